// The main window as the conversion run's view: counters, start position, log, questions and
// the input pump between lines.

#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

#include "MessageDlg.h"
#include "Pelorin_.h"
#include "QtText.h"

int TPelorin_Form1::ShowMessageText(std::u16string_view text, int mode) {
    FlushRunDisplay();
    return ShowMessageDlg(this, ToQString(text), y(), x(), mode);
}

int TPelorin_Form1::ShowMessageLines(const std::vector<std::u16string>& lines, int mode) {
    FlushRunDisplay();
    return ShowMessageDlgLines(this, ToQStringList(lines), y(), x(), mode);
}

void TPelorin_Form1::ShowFileError(const Message& problem) {
    FlushRunDisplay();
    QMessageBox::critical(this, QStringLiteral("Pelorin"), ToQString(MessageText(problem)));
}

void TPelorin_Form1::ShowModelMessage(std::u16string_view text) {
    FlushRunDisplay();
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Message"), ToQString(text), QMessageBox::Ok, this);
    box.exec();
}

void TPelorin_Form1::LogCleared() { Memo1->ClearLog(); }

void TPelorin_Form1::LineLogged(std::u16string_view line) { Memo1->AddLine(line); }

void TPelorin_Form1::ShowLineCount(std::int32_t total) { editAllNO->setText(QString::number(total)); }

void TPelorin_Form1::ShowCurrentLine(std::int32_t number) { currentLine_ = number; }

void TPelorin_Form1::ShowStartPosition(std::u16string_view x, std::u16string_view y, std::u16string_view z) {
    editStartX->setText(ToQString(x));
    editStartY->setText(ToQString(y));
    editStartZ->setText(ToQString(z));
}

void TPelorin_Form1::ShowAbortCaption(std::u16string_view caption) { btnAbort->setText(ToQString(caption)); }

void TPelorin_Form1::FocusStartPosition() { editStartX->setFocus(); }

// The counter follows every pass, the log only every LogInterval at most. A line costs the log
// box about as much as its conversion, and of the lines that go by faster than anyone reads,
// only those the box still holds at its next update need to reach it.
void TPelorin_Form1::ProcessPendingInput() {
    if (!pump_.Due()) return;
    if (logShown_.hasExpired(logWait_)) {
        FlushRunDisplay();
    } else {
        ShowLineCounter();
    }
    QCoreApplication::processEvents();
}

void TPelorin_Form1::EndProgram(int status) { programEnd_(status); }

void TPelorin_Form1::FlushRunDisplay() {
    QElapsedTimer took;
    took.start();
    Memo1->Flush();
    // Where an update takes long (the box starts afresh with LineLimit() lines when as many
    // came since the last one), the next waits the longer: the log takes at most a fifth of
    // the run's time.
    logWait_ = std::max(LogInterval, 4 * took.elapsed());
    logShown_.start();
    ShowLineCounter();
}

void TPelorin_Form1::ShowLineCounter() {
    if (currentLine_ != shownLine_ && currentLine_ > 0) {
        editCurrentNO->setText(QString::number(currentLine_));
        shownLine_ = currentLine_;
    }
}
