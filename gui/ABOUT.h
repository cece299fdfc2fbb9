#pragma once
// The About box: what the program does, its version and its history, placed like the message
// dialog 50 pixels right of and below the asking window's corner.

#include <QDialog>

class TqAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TqAboutBox(QWidget* owner);

    int OwnerTop = 0;
    int OwnerLeft = 0;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
};

// The summary text, one entry per line.
QStringList AboutLines();

void ShowAboutBox(QWidget* owner, int top, int left);
