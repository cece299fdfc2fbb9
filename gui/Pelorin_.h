#pragma once
// The main window: the operator drops an NC program (or the folder holding NcFile.NC) on it,
// presses 実行 and reads the log; the converted program is saved beside the source. The
// window is the run's view: it shows the counters, the start position and the log, asks the
// questions, and serves its own input between lines.

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "ConversionRun.h"
#include "FileSelection.h"
#include "InputPump.h"
#include "RunView.h"

class QFrame;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QResizeEvent;
class QToolButton;

// The log box. A run logs every line of its program, millions of them in a CAM program: the
// box keeps the latest LineLimit() lines only, and says so in a strip above its text once it
// has let older ones go. Lines are collected as they come and shown together at Flush, since
// a widget update per line would cost more than converting the line.
class TLogMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    // Enough to scroll back a long way; the converted program, written from the run's own
    // log, holds every line.
    static constexpr int DefaultLineLimit = 10000;
    // A line is shown up to this many characters, then "…": a single line of megabytes (a
    // program without line ends) would otherwise be laid out whole whenever it is in view.
    static constexpr std::size_t LongestLineShown = 1000;

    explicit TLogMemo(QWidget* parent);

    void SetLineLimit(int lines);
    int LineLimit() const { return lineLimit_; }
    // One line of the log; a CR LF in it starts a line of its own in the box.
    void AddLine(std::u16string_view line);
    // Shows the lines added since the last flush.
    void Flush();
    // Empties the box, its note and the lines not yet shown.
    void ClearLog();
    // Whether lines of this log are no longer shown.
    bool ShowsTail() const { return tail_; }
    QLabel* Note() const { return note_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void AppendShortened(std::u16string_view line);
    void DropPendingHead();
    void ShowNote(bool shown);
    void PlaceNote();

    QLabel* note_;
    QString pending_;             // lines not yet shown, each ended by a line feed
    qsizetype pendingLines_ = 0;  // line feeds in pending_, at least (a line may hold one)
    int lineLimit_ = DefaultLineLimit;
    bool tail_ = false;
};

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
    void ShowFileError(const Message& problem) override;
    void ShowModelMessage(std::u16string_view text) override;
    void ProcessPendingInput() override;
    void EndProgram(int status) override;
    // Writes what the run produced since the last pass into the log and the line counter.
    void FlushRunDisplay();
    void ShowLineCounter();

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
    TLogMemo* Memo1 = nullptr;

    FileSelection selection_;
    // Owns the block model and the source lines; made after the controls it writes to.
    std::unique_ptr<ConversionRun> run_;
    ProgramEnd programEnd_;
    InputPump<> pump_;
    // Milliseconds between updates of the log during a run, at least.
    static constexpr qint64 LogInterval = 100;
    QElapsedTimer logShown_;  // since the log was last brought up to date in a run
    qint64 logWait_ = LogInterval;  // milliseconds from then to the next update
    std::int32_t currentLine_ = 0;
    std::int32_t shownLine_ = -1;
};
