#include "Pelorin_.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

#include "ABOUT.h"
#include "FileResult.h"
#include "HelpDialog.h"
#include "MachineDialog.h"
#include "Pictures.h"
#include "QtText.h"
#include "Settings.h"
#include "SourcePanel.h"
#include "SubprogramDialog.h"
#include "SummaryPanel.h"
#include "ToolpathWindow.h"

namespace {

constexpr char DesignCaption[] = "Pelorin ";
constexpr char VersionCaption[] = " Ver1.2 ";
constexpr int HintPointSize = 20;
constexpr int LogPointSize = 10;
// The client area as designed; the window may grow from it, the log taking the room.
constexpr QSize DesignedArea(626, 304);
constexpr QRect DesignedLog(428, 2, 200, 300);

// The client area: as large as designed at least, and the size the window opens at.
class ClientArea : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return DesignedArea; }
    QSize minimumSizeHint() const override { return DesignedArea; }
};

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
    return TLogMemo::tr("ログは最後の %1 行だけを表示しています。変換データにはすべての行を保存します。");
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

void TLogMemo::AddLine(std::u16string_view line, std::int32_t sourceLine) {
    const qsizetype before = pending_.size();
    if (line.size() <= LongestLineShown)
        pending_.append(QStringView(line.data(), static_cast<qsizetype>(line.size())));
    else
        AppendShortened(line);
    const auto boxLines = static_cast<int>(QStringView(pending_).sliced(before).count(QLatin1Char('\n'))) + 1;
    pending_.append(QLatin1Char('\n'));
    pendingSources_.push_back({sourceLine, pending_.size() - before, boxLines});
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
// kept: the last lineLimit_ lines still fill the box.
void TLogMemo::DropPendingHead() {
    const auto drop = static_cast<std::size_t>(pendingLines_ - lineLimit_);
    qsizetype cut = 0;
    for (std::size_t i = 0; i < drop; ++i) cut += pendingSources_[i].Characters;
    pendingSources_.erase(pendingSources_.begin(), pendingSources_.begin() + static_cast<std::ptrdiff_t>(drop));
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
        boxSources_.clear();
        tail_ = true;
    }
    appendPlainText(pending_);
    for (const PendingLine& line : pendingSources_) boxSources_.insert(boxSources_.end(), line.BoxLines, line.Source);
    pending_.clear();
    pendingSources_.clear();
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
    // Lines the box held before the log (the hint before the first drop) stand for no line.
    const auto boxLines = static_cast<std::size_t>(text->blockCount());
    while (boxSources_.size() > boxLines) boxSources_.pop_front();
    while (boxSources_.size() < boxLines) boxSources_.push_front(0);
    if (tail_ && note_->isHidden()) ShowNote(true);
    if (marked_ != 0) MarkSourceLine(marked_);
}

std::int32_t TLogMemo::SourceLineAt(int boxLine) const {
    if (boxLine < 0 || static_cast<std::size_t>(boxLine) >= boxSources_.size()) return 0;
    return boxSources_[static_cast<std::size_t>(boxLine)];
}

// The first box line of the program line; -1 when not there. Program lines come in order,
// so the search may stop at the first smaller one from the end.
int TLogMemo::BoxLineOf(std::int32_t sourceLine) const {
    if (sourceLine <= 0) return -1;
    int found = -1;
    for (auto i = static_cast<int>(boxSources_.size()) - 1; i >= 0; --i) {
        const std::int32_t at = boxSources_[static_cast<std::size_t>(i)];
        if (at == sourceLine) found = i;
        else if (at != 0 && at < sourceLine) break;
    }
    return found;
}

bool TLogMemo::SelectSourceLine(std::int32_t sourceLine) {
    Flush();
    const int boxLine = BoxLineOf(sourceLine);
    if (boxLine < 0) return false;
    SelectLineFromItsStart(*this, boxLine);
    return true;
}

void TLogMemo::MarkSourceLine(std::int32_t sourceLine) {
    marked_ = sourceLine;
    QList<QTextEdit::ExtraSelection> marks;
    for (int boxLine = BoxLineOf(sourceLine); boxLine >= 0 && SourceLineAt(boxLine) == sourceLine; ++boxLine) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(QColor(255, 205, 205));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(document()->findBlockByNumber(boxLine));
        marks.append(mark);
    }
    setExtraSelections(marks);
}

void TLogMemo::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || textCursor().hasSelection()) return;
    const std::int32_t line = SourceLineAt(cursorForPosition(event->position().toPoint()).blockNumber());
    if (line > 0 && SourceLineClicked) SourceLineClicked(line);
}

void TLogMemo::ClearLog() {
    pending_.clear();
    pendingSources_.clear();
    boxSources_.clear();
    marked_ = 0;
    setExtraSelections({});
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
    // Where the operator left it; the first time at its designed size, where the desktop puts it.
    if (!restoreGeometry(WindowGeometrySetting())) resize(sizeHint());
    // The docks where the operator left them; the toolpath's is made first, so that it has
    // its place.
    Toolpath();
    if (!restoreState(WindowStateSetting())) toolpathDock_->hide();

    // Nothing is chosen yet (selection_ is empty); the caption carries the version.
    setWindowTitle(windowTitle() + QString::fromLatin1(VersionCaption));

    // Drops are taken by the window as a whole: no child takes a dropped path as text.
    setAcceptDrops(true);
    for (QWidget* child : findChildren<QWidget*>()) child->setAcceptDrops(false);

    Memo1->clear();
    SetPointSize(Memo1, HintPointSize);
    Memo1->appendPlainText(QStringLiteral("Drop!"));
    Memo1->appendPlainText(QStringLiteral("Nc-Data File"));

    btnAbort->setText(tr("終了"));
    bbtnStart->setEnabled(false);

    // The run keeps the start position, the flags, the source lines and the block model.
    run_ = std::make_unique<ConversionRun>(*this);
    // The window keeps what it shows (the toolpath record follows the model line by line),
    // not the model's histories.
    run_->KeepHistories(false);
}

TPelorin_Form1::~TPelorin_Form1() = default;

void TPelorin_Form1::BuildDesign() {
    setObjectName(QStringLiteral("Pelorin_Form1"));
    setWindowTitle(QString::fromLatin1(DesignCaption));
    // The icon the package installs, as the desktop's menus show it; the badge where the
    // program runs uninstalled.
    setWindowIcon(QIcon::fromTheme(QStringLiteral("pelorin"), QIcon(BadgePicture({64, 64}))));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    setFont(font);

    auto* form = new ClientArea(this);
    form->setObjectName(QStringLiteral("ClientArea"));
    form->setMinimumSize(DesignedArea);
    setCentralWidget(form);
    form->installEventFilter(this);

    Panel1 = Panel(form, "Panel1", {2, 2, 420, 160}, QFrame::Raised);
    // The design's captions of the panels are English.
    leditDir = LabeledEdit(Panel1, "leditDir", tr("Working Folder"), {12, 20, 391, 24});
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
    bbtnStart->setText(tr("実行"));
    bbtnStart->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    bbtnStart->setDefault(true);
    btnAbort = Place<QPushButton>(Panel2, "btnAbort", {330, 48, 75, 73});
    btnAbort->setText(tr("強制終了"));

    // The run reads none of these: they show what it took and where it is, to be copied.
    for (QLineEdit* shown : {leditDir, leditOrgFilename, leditNcFilename, editStartX, editStartY, editStartZ,
                             editCurrentNO, editAllNO})
        shown->setReadOnly(true);

    Memo1 = Place<TLogMemo>(form, "Memo1", DesignedLog);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The saved program is the run's own log; edits here would never reach it.
    Memo1->setReadOnly(true);
    Memo1->setUndoRedoEnabled(false);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addWidget(lblStatus, 1);
    statusBar()->setSizeGripEnabled(true);

    BuildMenus();
    BuildDocks();
    Memo1->SourceLineClicked = [this](std::int32_t line) { LogLineChosen(line); };

    connect(bbtnStart, &QPushButton::clicked, this, &TPelorin_Form1::bbtnStartClick);
    connect(btnAbort, &QPushButton::clicked, this, &TPelorin_Form1::btnAbortClick);
    connect(sbtnExplorerOpen, &QToolButton::clicked, this, &TPelorin_Form1::sbtnExplorerOpenClick);
    // A main window has no default button of its own: Enter presses the focused button, or
    // 実行 from anywhere else.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, &TPelorin_Form1::EnterPressed);
}

void TPelorin_Form1::BuildMenus() {
    QMenu* file = menuBar()->addMenu(tr("ファイル(&F)"));
    file->setObjectName(QStringLiteral("FileMenu"));
    QAction* open = file->addAction(tr("開く(&O)…"), this, &TPelorin_Form1::OpenFile);
    open->setObjectName(QStringLiteral("OpenAction"));
    open->setShortcut(QKeySequence::Open);
    recentMenu_ = file->addMenu(tr("最近使ったファイル(&R)"));
    recentMenu_->setObjectName(QStringLiteral("RecentMenu"));
    FillRecentMenu();

    QMenu* encoding = file->addMenu(tr("BOM のないファイルの文字コード(&E)"));
    encoding->setObjectName(QStringLiteral("EncodingMenu"));
    encodings_ = new QActionGroup(this);
    encodings_->setExclusive(true);
    QStringList offered = OfferedEncodings();
    const QString chosen = EncodingSetting();
    // A code page set by hand in the settings is offered as well.
    if (!offered.contains(chosen, Qt::CaseInsensitive)) offered.append(chosen);
    for (const QString& name : offered) {
        QAction* action = encoding->addAction(name);
        action->setObjectName(QStringLiteral("Encoding_") + name);
        action->setCheckable(true);
        action->setChecked(name.compare(chosen, Qt::CaseInsensitive) == 0);
        action->setData(name);
        encodings_->addAction(action);
    }
    connect(encodings_, &QActionGroup::triggered, this,
            [](QAction* action) { SetEncodingSetting(action->data().toString()); });

    BuildLineEndingMenu(*file);

    file->addSeparator();
    QAction* quit = file->addAction(tr("終了(&Q)"), this, &QWidget::close);
    quit->setObjectName(QStringLiteral("QuitAction"));
    quit->setShortcut(QKeySequence::Quit);

    QMenu* convert = menuBar()->addMenu(tr("変換(&C)"));
    convert->setObjectName(QStringLiteral("ConvertMenu"));
    runAction_ = convert->addAction(tr("実行(&R)"), this, &TPelorin_Form1::StartRun);
    runAction_->setObjectName(QStringLiteral("RunAction"));
    runAction_->setShortcut(QKeySequence(Qt::Key_F5));
    subprogramAction_ = convert->addAction(tr("サブプログラムを作る(&S)…"), this, &TPelorin_Form1::MakeSubprogram);
    subprogramAction_->setObjectName(QStringLiteral("SubprogramAction"));

    QMenu* machine = menuBar()->addMenu(tr("機械(&M)"));
    machine->setObjectName(QStringLiteral("MachineMenu"));
    QAction* settings = machine->addAction(tr("制御装置と設定(&S)…"), this, &TPelorin_Form1::OpenMachineDialog);
    settings->setObjectName(QStringLiteral("MachineAction"));

    QMenu* view = menuBar()->addMenu(tr("表示(&V)"));
    view->setObjectName(QStringLiteral("ViewMenu"));
    QAction* toolpath = view->addAction(tr("ツールパス(&T)"), this, &TPelorin_Form1::ShowToolpath);
    toolpath->setObjectName(QStringLiteral("ToolpathAction"));
    toolpath->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    BuildLanguageMenu(*view);

    QMenu* help = menuBar()->addMenu(tr("ヘルプ(&H)"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    QAction* usage = help->addAction(tr("使い方(&U)"), this, &TPelorin_Form1::ShowHelp);
    usage->setObjectName(QStringLiteral("HelpAction"));
    usage->setShortcut(QKeySequence::HelpContents);

    QAction* about = menuBar()->addAction(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("About1"));
    connect(about, &QAction::triggered, this, &TPelorin_Form1::ShowAbout);
}

void TPelorin_Form1::BuildLineEndingMenu(QMenu& file) {
    QMenu* menu = file.addMenu(tr("変換データの改行コード(&N)"));
    menu->setObjectName(QStringLiteral("LineEndingMenu"));
    auto* endings = new QActionGroup(this);
    endings->setExclusive(true);
    const LineEndingChoice chosen = LineEndingSetting();
    const struct {
        LineEndingChoice choice;
        QString caption;
    } choices[] = {{LineEndingChoice::CrLf, tr("CR LF (Windows の制御装置・転送ソフト)")},
                   {LineEndingChoice::Lf, tr("LF")},
                   {LineEndingChoice::Source, tr("元のプログラムと同じ")}};
    for (const auto& entry : choices) {
        QAction* action = menu->addAction(entry.caption);
        action->setObjectName(QStringLiteral("LineEnding_") + QString::fromLatin1(NameOfLineEnding(entry.choice)));
        action->setCheckable(true);
        action->setChecked(entry.choice == chosen);
        action->setData(static_cast<int>(entry.choice));
        endings->addAction(action);
    }
    connect(endings, &QActionGroup::triggered, this, [](QAction* action) {
        SetLineEndingSetting(static_cast<LineEndingChoice>(action->data().toInt()));
    });
}

void TPelorin_Form1::BuildLanguageMenu(QMenu& view) {
    // The language is read when the program starts (its captions are made once): a choice
    // here is kept in the setting the command line reads too, and shows from the next start.
    QMenu* language = view.addMenu(tr("言語(&L)"));
    language->setObjectName(QStringLiteral("LanguageMenu"));
    auto* languages = new QActionGroup(this);
    languages->setExclusive(true);
    const QString chosen = LanguageSetting();
    const struct {
        const char* name;
        QString caption;
        QString value;
    } choices[] = {{"Language_System", tr("システムに合わせる"), QString()},
                            {"Language_ja", QStringLiteral("日本語"), QStringLiteral("ja")},
                            {"Language_en", QStringLiteral("English"), QStringLiteral("en")}};
    for (const auto& choice : choices) {
        QAction* action = language->addAction(choice.caption);
        action->setObjectName(QLatin1String(choice.name));
        action->setCheckable(true);
        action->setChecked(choice.value == chosen);
        action->setData(choice.value);
        languages->addAction(action);
    }
    // A setting that is neither ja nor en is no choice: the window follows the system.
    if (languages->checkedAction() == nullptr) languages->actions().constFirst()->setChecked(true);
    connect(languages, &QActionGroup::triggered, this, [this](QAction* action) {
        SetLanguageSetting(action->data().toString());
        statusBar()->showMessage(tr("言語は次に起動したときから変わります。"), 10000);
    });
}

void TPelorin_Form1::FillRecentMenu() {
    recentMenu_->clear();
    const QStringList files = RecentFiles();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QAction* action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
        action->setObjectName(QStringLiteral("Recent%1").arg(i + 1));
        connect(action, &QAction::triggered, this, [this, path] { DropFiles(path); });
    }
    recentMenu_->setEnabled(!files.isEmpty());
}

void TPelorin_Form1::OpenFile() {
    if (run_->Running()) return;
    const QString folder = selection_.WorkFolder.empty() ? DefaultFolder() : ToQString(selection_.WorkFolder);
    QFileDialog dialog(this, tr("NC プログラムを開く"), folder);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({tr("NC プログラム (*.nc *.NC *.ngc *.NGC *.tap *.TAP *.cnc *.CNC *.eia *.EIA "
                              "*.mpf *.MPF *.min *.MIN *.gcode *.GCODE *.txt *.TXT)"),
                           tr("すべてのファイル (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    DropFiles(dialog.selectedFiles().constFirst());
}

void TPelorin_Form1::OpenArguments(const QStringList& arguments) {
    if (arguments.size() > 1 && !arguments.at(1).isEmpty()) DropFiles(arguments.at(1));
}

bool TPelorin_Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize) LayOutLog();
    return QMainWindow::eventFilter(watched, event);
}

// The panels keep their designed places; the log takes whatever the window has beyond its
// designed size.
void TPelorin_Form1::LayOutLog() {
    const QSize growth = centralWidget()->size() - DesignedArea;
    Memo1->setGeometry(DesignedLog.adjusted(0, 0, std::max(growth.width(), 0), std::max(growth.height(), 0)));
}

void TPelorin_Form1::BuildDocks() {
    setDockNestingEnabled(true);
    summaryDock_ = new QDockWidget(tr("実行の結果"), this);
    summaryDock_->setObjectName(QStringLiteral("SummaryDock"));
    summary_ = new SummaryPanel(summaryDock_);
    summary_->LineChosen = [this](std::int32_t line) { SummaryLineChosen(line); };
    summary_->MachineAsked = [this] { OpenMachineDialog(); };
    summaryDock_->setWidget(summary_);
    addDockWidget(Qt::BottomDockWidgetArea, summaryDock_);
    sourceDock_ = new QDockWidget(tr("元のプログラム"), this);
    sourceDock_->setObjectName(QStringLiteral("SourceDock"));
    source_ = new SourcePanel(sourceDock_);
    // The selected lines made into a sub-program from the box's own menu, too.
    source_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(source_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        std::unique_ptr<QMenu> menu(source_->createStandardContextMenu());
        menu->addSeparator();
        menu->addAction(subprogramAction_);
        menu->exec(source_->viewport()->mapToGlobal(at));
    });
    sourceDock_->setWidget(source_);
    addDockWidget(Qt::BottomDockWidgetArea, sourceDock_);
    splitDockWidget(summaryDock_, sourceDock_, Qt::Horizontal);
}

std::int32_t TPelorin_Form1::ShowSource() {
    LineBuffer lines;
    if (!LoadTextLines(selection_.SourcePath, EncodingSetting().toStdString(), lines).Ok) return 0;
    source_->Show(lines, markedLine_);
    return static_cast<std::int32_t>(lines.Count());
}

void TPelorin_Form1::MakeSubprogram() {
    if (run_->Running() || selection_.SourcePath.empty() || !bbtnStart->isEnabled()) return;
    std::int32_t from = 0, to = 0;
    // The selection of the source shown, which a drop shows; read again where it is not.
    const bool selected = source_->SelectedLines(from, to);
    const std::int32_t lines = ShowSource();
    if (lines == 0) return;
    if (!selected || !source_->SelectLines(from, to)) from = to = 1;
    const MachineProfile profile = MachineProfileSetting();
    const std::string control = ControlNameSetting();
    SubprogramDialog dialog(this, from, to, lines, profile.Reading.Subprogram, control);
    if (dialog.exec() != QDialog::Accepted) return;
    const SectionRequest request = dialog.Request();

    ClearProgramShown();
    Memo1->ClearLog();
    bbtnStart->setEnabled(false);
    SubprogramRun section(*this);
    section.SetProfile(profile, control);
    section.SetCodePage(EncodingSetting().toStdString());
    makingSubprogram_ = true;
    const RunResult result = section.Run(selection_.SourcePath, selection_.TargetPath, request);
    makingSubprogram_ = false;
    bbtnStart->setEnabled(true);
    lastSummary_.Result = result;
    const bool written = result == RunResult::Converted;
    lastSummary_.Target = written ? selection_.TargetPath : std::u16string();
    lastSummary_.Lines = lines;
    if (written) {
        lastSummary_.Subprogram = RunSummary::SubprogramMade{section.Number(), section.BodyLines(),
                                                             static_cast<std::int32_t>(section.Starts().size()),
                                                             request.From, request.To};
    }
    summary_->Show(lastSummary_);
    leditNcFilename->setText(written || result == RunResult::Kept ? ToQString(selection_.TargetName) : QString());
    ShowSource();
    if (written) ShowWrittenPath(profile.Reading.Subprogram, section.Number());
}

ToolpathWindow* TPelorin_Form1::Toolpath() {
    if (!toolpathWindow_) {
        toolpathDock_ = new QDockWidget(tr("ツールパスと数値"), this);
        toolpathDock_->setObjectName(QStringLiteral("ToolpathDock"));
        toolpathWindow_ = new ToolpathWindow(toolpathDock_);
        toolpathWindow_->setWindowFlags(Qt::Widget);
        toolpathWindow_->View()->LineClicked = [this](std::int32_t line) { PathLineChosen(line); };
        toolpathDock_->setWidget(toolpathWindow_);
        addDockWidget(Qt::RightDockWidgetArea, toolpathDock_);
        pathShown_ = false;
    }
    return toolpathWindow_;
}

void TPelorin_Form1::ShowToolpath() {
    ToolpathWindow* window = Toolpath();
    // The record is being filled while a run is in progress: the view waits for its end.
    if (!pathShown_ && !run_->Running()) {
        window->Show(&path_, figures_);
        window->View()->MarkLine(markedLine_);
        pathShown_ = true;
    }
    toolpathDock_->show();
    toolpathDock_->raise();
    window->show();
}

void TPelorin_Form1::OpenMachineDialog() {
    MachineDialog dialog(this);
    dialog.exec();
}

void TPelorin_Form1::SummaryLineChosen(std::int32_t line) {
    source_->SelectLine(line);
    if (!Memo1->SelectSourceLine(line)) PathLineChosen(line);
    LogLineChosen(line);
}

void TPelorin_Form1::StartRun() {
    if (bbtnStart->isEnabled()) bbtnStart->click();
}

void TPelorin_Form1::ClearProgramShown() {
    path_.Clear();
    figures_ = ProgramFigures();
    lastLoggedLine_ = 0;
    markedLine_ = 0;
    totalLines_ = 0;
    refusalShown_ = false;
    pathShown_ = false;
    pathIsWritten_ = false;
    if (toolpathWindow_) toolpathWindow_->Clear();
    lastSummary_ = RunSummary();
    summary_->Clear();
    source_->ClearSource();
    SetStatus(QString());
}

// The line may be longer than the window is wide: the whole of it is also its tip.
void TPelorin_Form1::SetStatus(const QString& text) {
    lblStatus->setText(text);
    lblStatus->setToolTip(text);
}

QString TPelorin_Form1::StatusText() const { return lblStatus->text(); }

void TPelorin_Form1::LogLineChosen(std::int32_t line) {
    if (run_->Running()) return;
    source_->SelectLine(line);
    if (path_.Lines() == 0) return;
    ShowToolpath();
    toolpathWindow_->View()->SelectLine(line);
}

void TPelorin_Form1::PathLineChosen(std::int32_t line) {
    if (pathIsWritten_) {
        toolpathWindow_->ShowChosen(tr("書いたプログラムを呼び出しどおりに実行した %1 番目のブロック").arg(line));
        return;
    }
    source_->SelectLine(line);
    if (Memo1->SelectSourceLine(line)) {
        toolpathWindow_->ShowChosen(tr("%1 行目").arg(line));
        return;
    }
    const QString note = tr("%1 行目はログにありません。ログは最後の %2 行だけを保持しています。")
                             .arg(line)
                             .arg(Memo1->LineLimit());
    toolpathWindow_->ShowChosen(note);
    statusBar()->showMessage(note, 10000);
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
    // Nothing of the program before stays on screen.
    for (QLineEdit* shown : {editStartX, editStartY, editStartZ, editCurrentNO, editAllNO}) shown->clear();
    ClearProgramShown();
    Memo1->ClearLog();
    SetPointSize(Memo1, LogPointSize);
    // A folder with no one program to take (several NcFile.NC in different case): nothing to
    // run, and it says so now rather than as a missing file once 実行 is pressed.
    if (selection_.Problem.Code != MessageCode::None) {
        bbtnStart->setEnabled(false);
        ShowFileError(selection_.Problem);
        return;
    }
    // A file that is not there (a recent one since removed, a name on the command line) is
    // told now, not once 実行 is pressed.
    if (const QString source = ToQString(selection_.SourcePath); !QFileInfo::exists(source)) {
        bbtnStart->setEnabled(false);
        ShowFileError(SystemFileFailure(MessageCode::FileCannotOpen, selection_.SourcePath, ENOENT).Problem);
        return;
    }
    AddRecentFile(ToQString(selection_.SourcePath));
    FillRecentMenu();
    bbtnStart->setEnabled(true);
    // Its lines, to be read and chosen from before a run.
    ShowSource();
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
    ClearProgramShown();
    bbtnStart->setEnabled(false);
    run_->SetProfile(MachineProfileSetting());
    run_->SetCodePage(EncodingSetting().toStdString());
    run_->SetLineEnding(LineEndingSetting());
    // On the check's thread: the window reads the converted path only once the run is over.
    run_->SetReadBack([this](const ReadPositions& at) { path_.AddReadBack(at); });
    const RunResult result = run_->Run(selection_.SourcePath, selection_.TargetPath);
    FlushRunDisplay();
    ShowSummary(result);
    // After a refusal the model is emptied: what it read was taken when the refusal was shown.
    if (!refusalShown_) TakeModel();
    bbtnStart->setEnabled(true);
    const bool showsPath = result == RunResult::Converted || result == RunResult::Refused ||
                           result == RunResult::CheckFailed;
    if (showsPath) ShowSource();
    if (showsPath && path_.Lines() > 0 && isVisible()) ShowToolpath();
}

void TPelorin_Form1::ShowSummary(RunResult result) {
    lastSummary_.Result = result;
    const bool written = result == RunResult::Converted;
    lastSummary_.Target = written ? selection_.TargetPath : std::u16string();
    lastSummary_.Lines = run_->LineCount();
    lastSummary_.SwitchOverLine = written ? run_->SwitchOverLine() : 0;
    // The share of a program written; a refused one says why in its own row.
    const G91Share& share = run_->Share();
    if (written && share.MotionBlocks > 0) lastSummary_.Share = share;
    summary_->Show(lastSummary_);
    // The field names the converted file only where there is one.
    leditNcFilename->setText(written || result == RunResult::Kept ? ToQString(selection_.TargetName) : QString());
}

void TPelorin_Form1::ShowWrittenPath(const SubprogramForm& form, std::int32_t number) {
    LineBuffer written;
    if (!LoadTextLines(selection_.TargetPath, EncodingSetting().toStdString(), written).Ok) return;
    const std::u16string call = SubprogramLine(form.Call, number);
    const std::u16string start = SubprogramLine(form.Start, number);
    const std::u16string end = SubprogramLine(form.End, number);
    std::u16string scratch;
    const std::size_t count = written.Count();
    std::size_t opens = count;
    for (std::size_t i = 0; i < count && opens == count; ++i)
        if (written.Line(i, scratch) == start) opens = i;
    std::vector<std::u16string> body;
    for (std::size_t i = opens + 1; i < count; ++i) {
        const std::u16string_view line = written.Line(i, scratch);
        if (line == end) break;
        body.emplace_back(line);
    }
    const MachineProfile profile = MachineProfileSetting();
    auto model = std::make_unique<qNcGeometry>();
    StartModelFor(*model, profile);
    for (std::size_t i = 0; i < opens; ++i) {
        const std::u16string line(written.Line(i, scratch));
        if (line != call) {
            model->AddBlock(line);
            continue;
        }
        for (const std::u16string& inside : body) model->AddBlock(inside);
    }
    path_.Clear();
    path_.Follow(*model);
    figures_ = FiguresOf(*model);
    figures_.Lines = static_cast<std::int32_t>(count);
    pathIsWritten_ = true;
    pathShown_ = false;
    if (isVisible()) ShowToolpath();
}

void TPelorin_Form1::TakeModel() {
    const qNcGeometry& model = run_->Model();
    path_.Follow(model);
    figures_ = FiguresOf(model);
    figures_.Lines = totalLines_;
    figures_.SwitchOverLine = run_->SwitchOverLine();
    if (figures_.SwitchOverLine > 0) {
        figures_.StartX = editStartX->text().toStdU16String();
        figures_.StartY = editStartY->text().toStdU16String();
        figures_.StartZ = editStartZ->text().toStdU16String();
    }
}

void TPelorin_Form1::btnAbortClick() { run_->AbortClick(); }

void TPelorin_Form1::closeEvent(QCloseEvent* event) {
    SetWindowGeometrySetting(saveGeometry());
    SetWindowStateSetting(saveState());
    // The run resumes once this event is handled; it stops before its next line and writes
    // nothing. What it works on belongs to the window object, which outlives the run.
    if (run_->Running()) run_->RequestStop();
    event->accept();
}

void TPelorin_Form1::ShowAbout() { ShowAboutBox(this, y(), x()); }

HelpDialog* TPelorin_Form1::ShowHelp() {
    if (help_ == nullptr) help_ = new HelpDialog(this);
    help_->show();
    help_->raise();
    help_->activateWindow();
    return help_;
}
