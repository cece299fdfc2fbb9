// The main window as the conversion run's view: counters, start position, log, questions and
// the input pump between lines.

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

#include <algorithm>

#include "MessageDlg.h"
#include "Pelorin_.h"
#include "QtText.h"
#include "ToolpathWindow.h"

namespace {

// The messages after which nothing is saved because of a line of the program.
bool IsRefusal(MessageCode code) {
    switch (code) {
    case MessageCode::LineRefused:
    case MessageCode::IncrementalBeforeAbsolute:
    case MessageCode::NothingInG91:
    case MessageCode::CheckPositionDiffers:
    case MessageCode::CheckCommentBroken:
    case MessageCode::CheckCannotFollow:
    case MessageCode::SectionLineRefused:
    case MessageCode::SectionOutsideProgram:
    case MessageCode::NoSubprogramForm:
    case MessageCode::NoProgramEnd:
    case MessageCode::SubprogramNumberUsed: return true;
    default: return false;
    }
}

// The standard picture of a message's kind.
QStyle::StandardPixmap PictureOf(MessageCode code) {
    if (IsRefusal(code) || code == MessageCode::CommentSyntaxError) return QStyle::SP_MessageBoxCritical;
    switch (code) {
    case MessageCode::Converted:
    case MessageCode::CheckedNotWritten: return QStyle::SP_MessageBoxInformation;
    case MessageCode::ConfirmAbort: return QStyle::SP_MessageBoxQuestion;
    default: return QStyle::SP_MessageBoxWarning;
    }
}

constexpr int ModeOk = 1;

}  // namespace

int TPelorin_Form1::ShowMessage(const Message& message, int mode) {
    if (IsRefusal(message.Code)) {
        ShowRefusal(message);
        lastSummary_.Stop = message;
        lastSummary_.Stop.Line = markedLine_;
        // The place names the line once; the reason follows without it. OK is the one
        // answer: nothing was written, whatever is pressed.
        Message at = MessageOf(MessageCode::RefusedAt);
        at.File = selection_.SourcePath;
        at.Line = markedLine_;
        // A refusal of no line (a control without sub-programs) names none.
        std::vector<std::u16string> lines = markedLine_ > 0 ? MessageLines(at) : std::vector<std::u16string>();
        lines.push_back(MessageBody(message));
        ShowMessageDlgLines(this, ToQStringList(lines), y(), x(), ModeOk, PictureOf(message.Code));
        return TqMessageDlg::Ok;
    }
    if (message.Code == MessageCode::Converted) {
        FlushRunDisplay();
        TqMessageDlg dialog(this);
        dialog.SetIcon(PictureOf(message.Code));
        for (const std::u16string& line : MessageLines(message)) dialog.AddLine(ToQString(line));
        const QString folder = QFileInfo(ToQString(message.File)).absolutePath();
        // Through a URL, never a shell: no path can become a command.
        dialog.AddOffer("bbtnOpenFolder", tr("フォルダを開く"),
                        [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
        dialog.SetMode(mode);
        dialog.OwnerTop = y();
        dialog.OwnerLeft = x();
        return dialog.exec();
    }
    FlushRunDisplay();
    TqMessageDlg dialog(this);
    dialog.SetIcon(PictureOf(message.Code));
    for (const std::u16string& line : MessageLines(message)) dialog.AddLine(ToQString(line));
    // A warning that names a setting of the machine offers to open it.
    if (NamesMachineSetting(message.Code) && mode == ModeOk)
        dialog.AddOffer("bbtnOpenMachine", tr("機械の設定…"), [this] { OpenMachineDialog(); });
    dialog.SetMode(mode);
    dialog.OwnerTop = y();
    dialog.OwnerLeft = x();
    return dialog.exec();
}

void TPelorin_Form1::ShowWarning(const Message& message) {
    lastSummary_.Warnings.push_back(message);
    RunView::ShowWarning(message);
}

// The log keeps its lines up to the refused one, which it shows and marks; the reason stays
// in the status line; the path read so far is taken before the run empties the model.
void TPelorin_Form1::ShowRefusal(const Message& message) {
    FlushRunDisplay();
    if (makingSubprogram_) {
        // The refusal names its source line itself, or none; no conversion's log or model.
        markedLine_ = message.Line;
        refusalShown_ = true;
        SetStatus(ToQString(selection_.SourceName) + QStringLiteral(": ") + ToQString(MessageText(message)).simplified());
        return;
    }
    TakeModel();
    markedLine_ = message.Line > 0 ? message.Line : currentLine_;
    // A line refused as it is read is not in the log yet; one refused for what comes after it
    // (an end inside a comment) is.
    const bool refusedAsRead =
        message.Code == MessageCode::LineRefused || message.Code == MessageCode::IncrementalBeforeAbsolute;
    if (refusedAsRead && markedLine_ == currentLine_ && lastLoggedLine_ != currentLine_) {
        const std::u16string text(message.Code == MessageCode::LineRefused ? message.Text : run_->CurrentText());
        Memo1->AddLine(text, markedLine_);
        Memo1->Flush();
    }
    Memo1->MarkSourceLine(markedLine_);
    Memo1->SelectSourceLine(markedLine_);
    refusalShown_ = true;
    // The reasons that name their line say it themselves.
    const QString where = message.Line > 0 ? ToQString(selection_.SourceName)
                                           : tr("%1 %2 行目").arg(ToQString(selection_.SourceName)).arg(markedLine_);
    SetStatus(where + QStringLiteral(": ") + ToQString(MessageText(message)).simplified());
}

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
    lastSummary_.Stop = problem;
    SetStatus(ToQString(MessageText(problem)).simplified());
    QMessageBox::critical(this, QStringLiteral("Pelorin"), ToQString(MessageText(problem)));
}

void TPelorin_Form1::ShowModelMessage(std::u16string_view text) {
    FlushRunDisplay();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Message"), ToQString(text), QMessageBox::Ok, this);
    box.exec();
}

void TPelorin_Form1::LogCleared() {
    if (!refusalShown_) Memo1->ClearLog();
}

// The mode line the output ends with comes after the last line, as a line of no source line.
void TPelorin_Form1::LineLogged(std::u16string_view line) {
    Memo1->AddLine(line, currentLine_ != lastLoggedLine_ ? currentLine_ : 0);
    lastLoggedLine_ = currentLine_;
}

void TPelorin_Form1::ShowLineCount(std::int32_t total) {
    editAllNO->setText(QString::number(total));
    totalLines_ = total;
    // Before the check is given its first line: its thread does not touch the record yet.
    path_.Reserve(total);
}

// Before each line is read the model holds the one before: the path follows it line by line.
void TPelorin_Form1::ShowCurrentLine(std::int32_t number) {
    currentLine_ = number;
    path_.Follow(run_->Model());
}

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
