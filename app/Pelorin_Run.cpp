// The main window as the conversion run's view: counters, start position, log, questions and
// the input pump between lines.

#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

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

void TPelorin_Form1::ShowFileError(std::u16string_view text) {
    FlushRunDisplay();
    QMessageBox::critical(this, QStringLiteral("Pelorin"), ToQString(text));
}

void TPelorin_Form1::ShowModelMessage(std::u16string_view text) {
    FlushRunDisplay();
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Message"), ToQString(text), QMessageBox::Ok, this);
    box.exec();
}

void TPelorin_Form1::LogCleared() {
    pendingLog_.clear();
    Memo1->clear();
}

// Collected here and shown at the next pass: a widget update per line would cost more than
// converting the line.
void TPelorin_Form1::LineLogged(std::u16string_view line) {
    pendingLog_.append(QStringView(line.data(), static_cast<qsizetype>(line.size())));
    pendingLog_.append(QLatin1Char('\n'));
}

void TPelorin_Form1::ShowLineCount(std::int32_t total) { editAllNO->setText(QString::number(total)); }

void TPelorin_Form1::ShowCurrentLine(std::int32_t number) { currentLine_ = number; }

void TPelorin_Form1::ShowStartPosition(std::u16string_view x, std::u16string_view y, std::u16string_view z) {
    editStartX->setText(ToQString(x));
    editStartY->setText(ToQString(y));
    editStartZ->setText(ToQString(z));
}

void TPelorin_Form1::ShowAbortCaption(std::u16string_view caption) { btnAbort->setText(ToQString(caption)); }

void TPelorin_Form1::FocusStartPosition() { editStartX->setFocus(); }

void TPelorin_Form1::ProcessPendingInput() {
    if (!pump_.Due()) return;
    FlushRunDisplay();
    QCoreApplication::processEvents();
}

void TPelorin_Form1::EndProgram(int status) { programEnd_(status); }

void TPelorin_Form1::FlushRunDisplay() {
    if (!pendingLog_.isEmpty()) {
        pendingLog_.chop(1);
        // The switch-over line carries the inserted "G91" after an inner CR LF.
        pendingLog_.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        Memo1->appendPlainText(pendingLog_);
        pendingLog_.clear();
    }
    if (currentLine_ != shownLine_ && currentLine_ > 0) {
        editCurrentNO->setText(QString::number(currentLine_));
        shownLine_ = currentLine_;
    }
}
