#include "Pelorin_.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <string>

#include "ABOUT.h"
#include "Pictures.h"
#include "QtText.h"
#include "Settings.h"

namespace {

constexpr char DesignCaption[] = "Pelorin ";
constexpr char VersionCaption[] = " Ver1.2 ";
constexpr int HintPointSize = 20;
constexpr int LogPointSize = 10;

template <class Widget>
Widget* Place(QWidget* parent, const char* name, QRect geometry) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

QFrame* Panel(QWidget* parent, const char* name, QRect geometry, QFrame::Shadow bevel) {
    auto* panel = Place<QFrame>(parent, name, geometry);
    panel->setFrameStyle(QFrame::Panel | bevel);
    return panel;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text, QRect geometry) {
    auto* label = Place<QLabel>(parent, name, geometry);
    label->setText(text);
    return label;
}

// An edit with its caption standing just above it.
QLineEdit* LabeledEdit(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    constexpr int LabelHeight = 16, LabelSpacing = 3;
    const QRect labelPlace(geometry.left(), geometry.top() - LabelSpacing - LabelHeight, geometry.width(), LabelHeight);
    auto* label = Label(parent, (std::string(name) + "Label").c_str(), caption, labelPlace);
    auto* edit = Place<QLineEdit>(parent, name, geometry);
    label->setBuddy(edit);
    return edit;
}

// Above the log once older lines have gone; %1 is the number of lines it keeps.
QString LogTailNote() {
    return QStringLiteral("ログは最後の %1 行だけを表示しています。変換データにはすべての行を保存します。");
}

void SetPointSize(QWidget* widget, int points) {
    QFont font = widget->font();
    font.setPointSize(points);
    widget->setFont(font);
}

}  // namespace

TLogMemo::TLogMemo(QWidget* parent) : QPlainTextEdit(parent), note_(new QLabel(this)) {
    note_->setObjectName(QStringLiteral("lblLogNote"));
    note_->setWordWrap(true);
    note_->setMargin(2);
    note_->hide();
}

void TLogMemo::SetLineLimit(int lines) { lineLimit_ = std::max(lines, 1); }

void TLogMemo::AddLine(std::u16string_view line) {
    if (line.size() <= LongestLineShown)
        pending_.append(QStringView(line.data(), static_cast<qsizetype>(line.size())));
    else
        AppendShortened(line);
    pending_.append(QLatin1Char('\n'));
    if (++pendingLines_ >= 2 * qsizetype{lineLimit_}) DropPendingHead();
}

// Each part of the line between CR LFs is shortened by itself, so that the "G91" after the
// switch-over line stays in view.
void TLogMemo::AppendShortened(std::u16string_view line) {
    for (std::size_t from = 0;;) {
        const std::size_t end = std::min(line.find(u"\r\n", from), line.size());
        const std::u16string_view part = line.substr(from, end - from);
        pending_.append(QStringView(part.data(), static_cast<qsizetype>(std::min(part.size(), LongestLineShown))));
        if (part.size() > LongestLineShown) pending_.append(QChar(0x2026));
        if (end == line.size()) return;
        pending_.append(QLatin1String("\r\n"));
        from = end + 2;
    }
}

// However long the lines wait, those the box would let go as soon as they reach it are not
// kept: the text after the last lineLimit_ line feeds still fills the box.
void TLogMemo::DropPendingHead() {
    qsizetype cut = 0;
    for (qsizetype drop = pendingLines_ - lineLimit_; drop > 0; --drop)
        cut = pending_.indexOf(QLatin1Char('\n'), cut) + 1;
    pending_.remove(0, cut);
    pendingLines_ = lineLimit_;
    tail_ = true;
}

void TLogMemo::Flush() {
    if (pending_.isEmpty()) return;
    if (pendingLines_ > lineLimit_) DropPendingHead();
    pending_.chop(1);
    // The switch-over line carries the inserted "G91" after an inner CR LF.
    pending_.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextDocument* text = document();
    if (pendingLines_ >= lineLimit_ && !text->isEmpty()) {
        // Every line shown now would go: starting afresh costs less than cutting them.
        clear();
        tail_ = true;
    }
    appendPlainText(pending_);
    pending_.clear();
    pendingLines_ = 0;
    // The document counts the lines as it shows them. The oldest beyond the limit are cut by
    // position: a cursor that moves block by block (setMaximumBlockCount uses one) lays out
    // every block it passes, which would cost more than converting the lines.
    if (const int excess = text->blockCount() - lineLimit_; excess > 0) {
        QTextCursor cut(text);
        cut.setPosition(text->findBlockByNumber(excess).position(), QTextCursor::KeepAnchor);
        cut.removeSelectedText();
        tail_ = true;
    }
    if (tail_ && note_->isHidden()) ShowNote(true);
}

void TLogMemo::ClearLog() {
    pending_.clear();
    pendingLines_ = 0;
    tail_ = false;
    clear();
    ShowNote(false);
}

void TLogMemo::ShowNote(bool shown) {
    note_->setText(shown ? LogTailNote().arg(lineLimit_) : QString());
    note_->setVisible(shown);
    PlaceNote();
}

void TLogMemo::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    PlaceNote();
}

// The strip stands above the text, as wide as it, beside the vertical scroll bar; the text
// moves down by its height.
void TLogMemo::PlaceNote() {
    if (note_->isHidden()) {
        setViewportMargins(0, 0, 0, 0);
        return;
    }
    const QRect text = viewport()->geometry();
    const int height = note_->heightForWidth(text.width());
    setViewportMargins(0, height, 0, 0);
    note_->setGeometry(text.left(), contentsRect().top(), text.width(), height);
}

TPelorin_Form1::TPelorin_Form1(QWidget* parent)
    : QMainWindow(parent), programEnd_([](int status) { QCoreApplication::exit(status); }) {
    BuildDesign();

    // Nothing is chosen yet (selection_ is empty); the caption carries the version.
    setWindowTitle(windowTitle() + QString::fromLatin1(VersionCaption));

    // Drops are taken by the window as a whole: no child takes a dropped path as text.
    setAcceptDrops(true);
    for (QWidget* child : findChildren<QWidget*>()) child->setAcceptDrops(false);

    Memo1->clear();
    SetPointSize(Memo1, HintPointSize);
    Memo1->appendPlainText(QStringLiteral("Drop!"));
    Memo1->appendPlainText(QStringLiteral("Nc-Data File"));

    btnAbort->setText(QStringLiteral("終了"));
    bbtnStart->setEnabled(false);

    // The run keeps the start position, the flags, the source lines and the block model.
    run_ = std::make_unique<ConversionRun>(*this);
}

TPelorin_Form1::~TPelorin_Form1() = default;

void TPelorin_Form1::BuildDesign() {
    setObjectName(QStringLiteral("Pelorin_Form1"));
    setWindowTitle(QString::fromLatin1(DesignCaption));
    setWindowIcon(QIcon(BadgePicture({64, 64})));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    setFont(font);

    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("ClientArea"));
    form->setFixedSize(626, 304);
    setCentralWidget(form);
    move(0, 0);

    Panel1 = Panel(form, "Panel1", {2, 2, 420, 160}, QFrame::Raised);
    leditDir = LabeledEdit(Panel1, "leditDir", QStringLiteral("Working Folde"), {12, 20, 391, 24});
    leditOrgFilename =
        LabeledEdit(Panel1, "leditOrgFilename", QStringLiteral("Original Nc Data Filename"), {12, 70, 289, 24});
    leditNcFilename =
        LabeledEdit(Panel1, "leditNcFilename", QStringLiteral("Converted Nc Data Filename"), {12, 120, 289, 24});
    sbtnExplorerOpen = Place<QToolButton>(Panel1, "sbtnExplorerOpen", {368, 55, 39, 38});
    sbtnExplorerOpen->setAutoRaise(true);
    sbtnExplorerOpen->setIcon(QIcon(FolderPicture({32, 32})));
    sbtnExplorerOpen->setIconSize({32, 32});
    sbtnExplorerOpen->setToolTip(QStringLiteral("Working Folder"));

    Panel2 = Panel(form, "Panel2", {2, 164, 420, 138}, QFrame::Raised);
    Panel3 = Panel(Panel2, "Panel3", {2, 2, 160, 130}, QFrame::Sunken);
    Label(Panel3, "lblStartPosition", QStringLiteral("Start Position"), {10, 10, 105, 25});
    Label(Panel3, "lblX", QStringLiteral("X"), {30, 30, 20, 25});
    Label(Panel3, "lblY", QStringLiteral("Y"), {30, 60, 20, 25});
    Label(Panel3, "lblZ", QStringLiteral("Z"), {30, 90, 20, 25});
    editStartX = Place<QLineEdit>(Panel3, "editStartX", {50, 30, 89, 24});
    editStartY = Place<QLineEdit>(Panel3, "editStartY", {50, 60, 89, 24});
    editStartZ = Place<QLineEdit>(Panel3, "editStartZ", {50, 90, 89, 24});

    editCurrentNO = Place<QLineEdit>(Panel2, "editCurrentNO", {180, 10, 60, 24});
    Label(Panel2, "lblPer", QStringLiteral("/"), {248, 12, 5, 16});
    editAllNO = Place<QLineEdit>(Panel2, "editAllNO", {260, 10, 60, 24});
    bbtnStart = Place<QPushButton>(Panel2, "bbtnStart", {180, 48, 137, 74});
    bbtnStart->setText(QStringLiteral("実行"));
    bbtnStart->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    bbtnStart->setDefault(true);
    btnAbort = Place<QPushButton>(Panel2, "btnAbort", {330, 48, 75, 73});
    btnAbort->setText(QStringLiteral("強制終了"));

    Memo1 = Place<TLogMemo>(form, "Memo1", {428, 2, 200, 300});
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The saved program is the run's own log; edits here would never reach it.
    Memo1->setReadOnly(true);
    Memo1->setUndoRedoEnabled(false);

    QAction* about = menuBar()->addAction(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("About1"));
    connect(about, &QAction::triggered, this, &TPelorin_Form1::ShowAbout);

    connect(bbtnStart, &QPushButton::clicked, this, &TPelorin_Form1::bbtnStartClick);
    connect(btnAbort, &QPushButton::clicked, this, &TPelorin_Form1::btnAbortClick);
    connect(sbtnExplorerOpen, &QToolButton::clicked, this, &TPelorin_Form1::sbtnExplorerOpenClick);
    // A main window has no default button of its own: Enter presses the focused button, or
    // 実行 from anywhere else.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, &TPelorin_Form1::EnterPressed);
}

void TPelorin_Form1::EnterPressed() {
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused != bbtnStart) {
        focused->click();
        return;
    }
    if (bbtnStart->isEnabled()) bbtnStart->click();
}

// A drop while a run is in progress would change the file under the run: refused.
bool TPelorin_Form1::AcceptsDrop(const QMimeData* mime) const {
    return !run_->Running() && mime && mime->hasUrls() && !mime->urls().isEmpty() &&
           mime->urls().constFirst().isLocalFile();
}

void TPelorin_Form1::dragEnterEvent(QDragEnterEvent* event) {
    if (AcceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPelorin_Form1::dragMoveEvent(QDragMoveEvent* event) {
    if (AcceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPelorin_Form1::dropEvent(QDropEvent* event) {
    if (!AcceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    DropFiles(event->mimeData()->urls().constFirst().toLocalFile());
    event->acceptProposedAction();
}

void TPelorin_Form1::DropFiles(const QString& path) {
    if (run_->Running()) return;
    raise();
    activateWindow();
    selection_ = SelectSource(path.toStdU16String());
    leditDir->setText(ToQString(selection_.WorkFolder));
    leditOrgFilename->setText(ToQString(selection_.SourceName));
    leditNcFilename->setText(ToQString(selection_.TargetName));
    Memo1->ClearLog();
    SetPointSize(Memo1, LogPointSize);
    bbtnStart->setEnabled(true);
}

void TPelorin_Form1::sbtnExplorerOpenClick() {
    // The folder of the last drop, not whatever the edit box has been changed to. The file
    // manager is asked through a URL, never a shell, so no path can become a command.
    const QString folder = selection_.WorkFolder.empty() ? DefaultFolder() : ToQString(selection_.WorkFolder);
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void TPelorin_Form1::bbtnStartClick() {
    // A second press during a run (served by the run's own input pump) is refused.
    if (run_->Running() || selection_.SourcePath.empty()) return;
    pump_.Restart();
    logShown_.start();
    logWait_ = LogInterval;
    currentLine_ = 0;
    shownLine_ = -1;
    run_->SetProfile(MachineProfileSetting());
    run_->Run(selection_.SourcePath, selection_.TargetPath);
    FlushRunDisplay();
}

void TPelorin_Form1::btnAbortClick() { run_->AbortClick(); }

void TPelorin_Form1::closeEvent(QCloseEvent* event) {
    // The run resumes once this event is handled; it stops before its next line and writes
    // nothing. What it works on belongs to the window object, which outlives the run.
    if (run_->Running()) run_->RequestStop();
    event->accept();
}

void TPelorin_Form1::ShowAbout() { ShowAboutBox(this, y(), x()); }
