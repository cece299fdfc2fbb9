#pragma once
// The main window: the operator drops an NC program (or the folder holding NcFile.NC) on it,
// presses 実行 and reads the log; the converted program is saved beside the source. The
// window is the run's view: it shows the counters, the start position and the log, asks the
// questions, and serves its own input between lines.

#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "ConversionRun.h"
#include "FileSelection.h"
#include "InputPump.h"
#include "RunView.h"

class QFrame;
class QLabel;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TPelorin_Form1 : public QMainWindow, public RunView {
    Q_OBJECT

public:
    explicit TPelorin_Form1(QWidget* parent = nullptr);
    ~TPelorin_Form1() override;

    using ProgramEnd = std::function<void(int status)>;
    // How the program ends on the exit button, a confirmed abort or a comment syntax error.
    // By default the event loop stops with the status, which the program then returns.
    void SetProgramEnd(ProgramEnd end) { programEnd_ = std::move(end); }

    // What a drop does with its first path: takes it as the source program.
    void DropFiles(const QString& path);
    const FileSelection& Selection() const { return selection_; }
    const ConversionRun& Run() const { return *run_; }

    // The message dialog and the About box, placed from the window's current corner.
    int ShowMessageText(std::u16string_view text, int mode) override;
    int ShowMessageLines(const std::vector<std::u16string>& lines, int mode) override;
    void ShowAbout();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildDesign();
    void bbtnStartClick();
    void btnAbortClick();
    void sbtnExplorerOpenClick();
    void EnterPressed();
    bool AcceptsDrop(const QMimeData* mime) const;

    // The run's view.
    void LogCleared() override;
    void LineLogged(std::u16string_view line) override;
    void ShowLineCount(std::int32_t total) override;
    void ShowCurrentLine(std::int32_t number) override;
    void ShowStartPosition(std::u16string_view x, std::u16string_view y, std::u16string_view z) override;
    void ShowAbortCaption(std::u16string_view caption) override;
    void FocusStartPosition() override;
    void ShowFileError(std::u16string_view text) override;
    void ShowModelMessage(std::u16string_view text) override;
    void ProcessPendingInput() override;
    void EndProgram(int status) override;
    // Writes what the run produced since the last pass into the log and the line counter.
    void FlushRunDisplay();

    QFrame* Panel1 = nullptr;
    QLineEdit* leditDir = nullptr;
    QLineEdit* leditOrgFilename = nullptr;
    QLineEdit* leditNcFilename = nullptr;
    QToolButton* sbtnExplorerOpen = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* Panel3 = nullptr;
    QLineEdit* editStartX = nullptr;
    QLineEdit* editStartY = nullptr;
    QLineEdit* editStartZ = nullptr;
    QLineEdit* editCurrentNO = nullptr;
    QLineEdit* editAllNO = nullptr;
    QPushButton* bbtnStart = nullptr;
    QPushButton* btnAbort = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    FileSelection selection_;
    // Owns the block model and the source lines; made after the controls it writes to.
    std::unique_ptr<ConversionRun> run_;
    ProgramEnd programEnd_;
    InputPump<> pump_;
    QString pendingLog_;  // logged lines not yet in Memo1, each ended by a line feed
    std::int32_t currentLine_ = 0;
    std::int32_t shownLine_ = -1;
};
