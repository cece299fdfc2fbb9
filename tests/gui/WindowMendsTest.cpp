// What the window shows and keeps around a run: fields that only show, what a new drop
// clears, 実行 during a run, a refusal left on screen, the window's size and place, the File
// menu, and the completion's offer of the result's folder.

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "QtText.h"
#include "Settings.h"
#include "ToolpathWindow.h"
#include "WindowRun.h"

namespace {

constexpr char TwoLines[] = "G90G00X0Y0Z100.\r\nG01X10.Y5.\r\nG90G01X20.\r\n";

QSettings PelorinSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Pelorin"), QStringLiteral("Pelorin"));
}

// Takes the URLs the window asks the desktop to open, instead of starting a file manager.
class FolderCatcher : public QObject {
    Q_OBJECT

public:
    FolderCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~FolderCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    std::vector<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

// Settings of their own for one test, emptied before and after.
struct FreshSettings {
    FreshSettings() { PelorinSettings().clear(); }
    ~FreshSettings() { PelorinSettings().clear(); }
};

}  // namespace

// The run reads none of the fields: typing goes nowhere, while the text can still be
// selected and copied.
TEST(WindowMendsTest, TheFieldsTheRunDoesNotReadOnlyShow) {
    WindowRun run(TwoLines);
    for (const char* name : {"leditDir", "leditOrgFilename", "leditNcFilename", "editStartX", "editStartY",
                             "editStartZ", "editCurrentNO", "editAllNO"}) {
        SCOPED_TRACE(name);
        auto* field = run.Control<QLineEdit>(name);
        const QString before = field->text();
        EXPECT_TRUE(field->isReadOnly());
        EXPECT_TRUE(field->isEnabled());
        QTest::keyClicks(field, QStringLiteral("mine.nc"));
        EXPECT_EQ(field->text(), before);
    }
    auto* target = run.Control<QLineEdit>("leditNcFilename");
    target->selectAll();
    EXPECT_EQ(Text(target->selectedText()), "PART-G91.NC");
    ModalAnswers answers({"OK"});
    run.Start();
    EXPECT_TRUE(run.Exists("PART-G91.NC"));
}

TEST(WindowMendsTest, ANewDropClearsWhatThePreviousProgramShowed) {
    WindowRun run(TwoLines);
    {
        ModalAnswers answers({"OK"});
        run.Start();
    }
    ASSERT_EQ(run.Shown("editStartZ"), "Z100.000");
    ASSERT_TRUE(run.window.Toolpath()->isVisible());
    ASSERT_GT(run.window.Path().Lines(), 0);

    TempFolder::Write(run.folder / "OTHER.NC", TwoLines);
    ASSERT_TRUE(DropOn(&run.window, {Q(run.folder / "OTHER.NC")}));
    for (const char* name : {"editStartX", "editStartY", "editStartZ", "editCurrentNO", "editAllNO"})
        EXPECT_EQ(run.Shown(name), "") << name;
    EXPECT_EQ(run.window.Path().Lines(), 0);
    EXPECT_TRUE(std::isnan(run.window.Toolpath()->View()->PlaceOf(1).x()));  // nothing drawn
    EXPECT_EQ(Text(Child<QLabel>(*run.window.Toolpath(), "figLines")->text()), "0");
}

TEST(WindowMendsTest, StartIsDisabledWhileARunIsInProgress) {
    WindowRun run(TwoLines);
    auto* start = run.Control<QPushButton>("bbtnStart");
    bool enabledDuringRun = true;
    run.DuringTheRun([&] { enabledDuringRun = start->isEnabled(); });
    ModalAnswers answers({"OK"});
    run.Start();
    EXPECT_FALSE(enabledDuringRun);
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(answers.seen.size(), 1u);
}

// A refusal keeps the log up to the refused line, marks it, names the file and the line in
// its dialog and keeps its reason in the status line until the next drop.
TEST(WindowMendsTest, ARefusalStaysOnScreenWithItsLineMarked) {
    struct Row {
        const char* shows;
        const char* program;
        std::int32_t line;
        const char* log;
        const char* reason;  // in the status line
    } rows[] = {
        {"refused_line", "G90G00X0Y0Z100.\r\nG01X10.Y5.\r\nG16X1.\r\nX3.\r\n", 3,
         "G90G00X0Y0Z100.\nG91\nG01X10.000Y5.000\nG16X1.", "G16X1."},
        {"incremental_before_absolute", "G90G00X0Y0\r\nG91G01X5.\r\nG01X1.\r\n", 2, "G90G00X0Y0\nG91G01X5.",
         "絶対座標系の位置決めが必要です"},
        // Refused after its last line was logged: the line is marked, not logged again.
        {"end_inside_a_comment", "G90G00X0Y0Z100.\r\nG01X10.\r\nG01X20.(OPEN\r\n", 3,
         "G90G00X0Y0Z100.\nG91\nG01X10.000\nG01X10.000(OPEN", "コメントの中"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        WindowRun run(row.program);
        std::string statusAsked;
        ModalAnswers answers({"OK"}, [&](QWidget&) { statusAsked = Text(run.window.StatusText()); });
        run.Start();

        ASSERT_EQ(answers.seen.size(), 1u);
        const std::string where = "ファイル " + (run.folder / "PART.NC").string() + " の " + std::to_string(row.line) + " 行目\n";
        EXPECT_EQ(answers.seen[0].text.rfind(where, 0), 0u) << answers.seen[0].text;
        EXPECT_EQ(run.Log(), row.log);
        // The refused line is marked: the last line of the box, all across.
        auto* log = run.Control<TLogMemo>("Memo1");
        const auto marks = log->extraSelections();
        ASSERT_EQ(marks.size(), 1);
        EXPECT_EQ(marks[0].cursor.blockNumber(), log->document()->blockCount() - 1);
        EXPECT_EQ(log->SourceLineAt(marks[0].cursor.blockNumber()), row.line);
        const std::string status = Text(run.window.StatusText());
        EXPECT_EQ(statusAsked, status);
        EXPECT_EQ(status.rfind("PART.NC", 0), 0u) << status;
        EXPECT_NE(status.find(" " + std::to_string(row.line) + " 行目"), std::string::npos) << status;
        EXPECT_NE(status.find(row.reason), std::string::npos) << status;
        EXPECT_TRUE(run.Control<QLabel>("lblStatus")->isVisible());
        EXPECT_FALSE(run.Exists("PART-G91.NC"));
        // The path read up to the refused line is shown, the line marked.
        EXPECT_EQ(run.window.Toolpath()->View()->MarkedLine(), row.line);

        QTest::qWait(1);
        EXPECT_EQ(Text(run.window.StatusText()), status);
        QDir().mkpath(QStringLiteral(PELORIN_PICTURE_DIR));
        run.window.grab().save(QStringLiteral(PELORIN_PICTURE_DIR "/window-refused-") + QLatin1String(row.shows) +
                               QStringLiteral(".png"));
        ASSERT_TRUE(DropOn(&run.window, {Q(run.folder / "PART.NC")}));
        EXPECT_EQ(run.window.StatusText(), QString());
        EXPECT_TRUE(log->extraSelections().isEmpty());
    }
}

// A folder holding NcFile.NC only in other cases, more than once (ncfile.nc, NCFILE.NC), names
// no program: the drop says why at once, in a box and the status line as a file error is
// shown, and 実行 stays off instead of finding no NcFile.NC later.
TEST(WindowMendsTest, AFolderOfSeveralNcFilesInOtherCasesIsNotTaken) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"ncfile.nc", "NCFILE.NC"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(TwoLines);
    }
    TPelorin_Form1 window;
    window.show();
    ModalAnswers answers({"OK"});
    ASSERT_TRUE(DropOn(&window, {folder.path()}));

    ASSERT_EQ(window.Selection().Problem.Code, MessageCode::FolderProgramAmbiguous);
    const QString problem = ToQString(MessageText(window.Selection().Problem));
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].title, "Pelorin");
    EXPECT_EQ(answers.seen[0].text, Text(problem));
    EXPECT_NE(answers.seen[0].text.find("NcFile.NC"), std::string::npos);
    EXPECT_EQ(window.StatusText(), problem.simplified());
    EXPECT_FALSE(Child<QPushButton>(window, "bbtnStart")->isEnabled());
    EXPECT_TRUE(answers.problems.empty());
}

// The window opens at its designed size wherever the desktop puts it, grows with the log
// taking the room, and opens again at the size and place it was closed at.
TEST(WindowMendsTest, TheWindowGrowsAndKeepsItsSizeAndPlace) {
    FreshSettings fresh;
    QRect closedAt;
    {
        TPelorin_Form1 window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.centralWidget()->size(), QSize(626, 304));
        EXPECT_EQ(window.centralWidget()->minimumSize(), QSize(626, 304));
        window.resize(window.size() + QSize(300, 200));
        QCoreApplication::processEvents();
        EXPECT_EQ(window.centralWidget()->size(), QSize(926, 504));
        EXPECT_EQ(Child<QWidget>(window, "Memo1")->geometry(), QRect(428, 2, 500, 500));
        EXPECT_EQ(Child<QWidget>(window, "Panel1")->geometry(), QRect(2, 2, 420, 160));
        EXPECT_EQ(Child<QWidget>(window, "Panel2")->geometry(), QRect(2, 164, 420, 138));
        window.move(window.pos() + QPoint(40, 30));
        closedAt = window.geometry();
        window.close();
    }
    EXPECT_FALSE(PelorinSettings().value(QStringLiteral("WindowGeometry")).toByteArray().isEmpty());
    TPelorin_Form1 again;
    again.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(again.geometry().size(), closedAt.size());
    EXPECT_EQ(again.geometry().topLeft(), closedAt.topLeft());
    EXPECT_EQ(Child<QWidget>(again, "Memo1")->geometry(), QRect(428, 2, 500, 500));
}

TEST(WindowMendsTest, OpenChoosesAProgramAndKeepsItAmongTheRecentFiles) {
    FreshSettings fresh;
    WindowRun run(TwoLines);
    TempFolder::Write(run.folder / "OTHER.NC", TwoLines);
    QString folderOffered;
    QTimer::singleShot(0, &run.window, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        folderOffered = dialog->directory().absolutePath();
        dialog->selectFile(Q(run.folder / "OTHER.NC"));
        static_cast<QDialog*>(dialog)->accept();
    });
    Child<QAction>(run.window, "OpenAction")->trigger();

    EXPECT_EQ(folderOffered, Q(run.folder.Path()));
    EXPECT_EQ(run.Shown("leditOrgFilename"), "OTHER.NC");
    EXPECT_EQ(run.Shown("leditNcFilename"), "OTHER-G91.NC");
    const QStringList recent = PelorinSettings().value(QStringLiteral("RecentFiles")).toStringList();
    ASSERT_EQ(recent.size(), 2);
    EXPECT_EQ(recent[0], Q(run.folder / "OTHER.NC"));
    EXPECT_EQ(recent[1], Q(run.folder / "PART.NC"));

    // The second recent file chooses PART.NC again, and becomes the first.
    auto* menu = Child<QMenu>(run.window, "RecentMenu");
    ASSERT_EQ(menu->actions().size(), 2);
    Child<QAction>(run.window, "Recent2")->trigger();
    EXPECT_EQ(run.Shown("leditOrgFilename"), "PART.NC");
    EXPECT_EQ(PelorinSettings().value(QStringLiteral("RecentFiles")).toStringList().first(), Q(run.folder / "PART.NC"));
}

// A program in another code page (here CP1252, whose euro sign CP932 cannot read) is read once
// its encoding is chosen in the File menu; the choice is the setting the command line reads
// too. (A UTF-8 program is read as UTF-8 whatever the setting.)
TEST(WindowMendsTest, TheEncodingChosenInTheFileMenuReadsTheProgram) {
    FreshSettings fresh;
    const std::string program = "(PRICE 10\x80)\r\nG90G00X0Y0Z100.\r\nG01X10.Y5.\r\n";
    WindowRun run(program);
    EXPECT_TRUE(Child<QAction>(run.window, "Encoding_CP932")->isChecked());
    {
        ModalAnswers answers({"OK"});
        run.Start();
        ASSERT_EQ(answers.seen.size(), 1u);
        EXPECT_NE(answers.seen[0].text.find("CP932"), std::string::npos) << answers.seen[0].text;
    }
    EXPECT_NE(Text(run.window.StatusText()).find("CP932"), std::string::npos);
    EXPECT_FALSE(run.Exists("PART-G91.NC"));

    Child<QAction>(run.window, "Encoding_CP1252")->trigger();
    EXPECT_EQ(PelorinSettings().value(QStringLiteral("Encoding")).toString(), QStringLiteral("CP1252"));
    {
        ModalAnswers answers({"OK"});
        run.Start();
    }
    // Written back in the source's own code page.
    EXPECT_EQ(run.Read("PART-G91.NC"), "(PRICE 10\x80)\r\nG90G00X0Y0Z100.\r\nG91\r\nG01X10.000Y5.000\r\nG90\r\n");
    TPelorin_Form1 another;
    EXPECT_TRUE(Child<QAction>(another, "Encoding_CP1252")->isChecked());
}

// The language chosen in the View menu is the setting the command line reads too; it shows from
// the next start, and the window says so. Following the system removes the setting.
TEST(WindowMendsTest, TheLanguageChosenInTheViewMenuIsKeptForTheNextStart) {
    FreshSettings fresh;
    TPelorin_Form1 window;
    EXPECT_TRUE(Child<QAction>(window, "Language_System")->isChecked());
    Child<QAction>(window, "Language_en")->trigger();
    EXPECT_EQ(LanguageSetting(), QStringLiteral("en"));
    EXPECT_EQ(Text(window.statusBar()->currentMessage()), "言語は次に起動したときから変わります。");
    EXPECT_EQ(Text(Child<QPushButton>(window, "bbtnStart")->text()), "実行");
    {
        TPelorin_Form1 next;
        EXPECT_TRUE(Child<QAction>(next, "Language_en")->isChecked());
    }
    Child<QAction>(window, "Language_System")->trigger();
    EXPECT_FALSE(PelorinSettings().contains(QStringLiteral("Language")));
}

// "pelorin FILE", as the desktop entry starts it, opens the window with FILE chosen.
TEST(WindowMendsTest, AFileOnTheCommandLineIsChosen) {
    TempFolder folder;
    TempFolder::Write(folder / "PART.NC", TwoLines);
    TPelorin_Form1 window;
    window.OpenArguments({QStringLiteral("pelorin")});
    EXPECT_FALSE(Child<QPushButton>(window, "bbtnStart")->isEnabled());
    window.OpenArguments({QStringLiteral("pelorin"), Q(folder / "PART.NC")});
    EXPECT_EQ(Text(Child<QLineEdit>(window, "leditNcFilename")->text()), "PART-G91.NC");
    EXPECT_TRUE(Child<QPushButton>(window, "bbtnStart")->isEnabled());
}

TEST(WindowMendsTest, QuitClosesTheWindow) {
    WindowRun run(TwoLines);
    Child<QAction>(run.window, "QuitAction")->trigger();
    EXPECT_FALSE(run.window.isVisible());
    EXPECT_EQ(run.endedWith, NotEnded);
}

TEST(WindowMendsTest, TheCompletionOffersTheFolderOfTheResult) {
    FolderCatcher catcher;
    WindowRun run(TwoLines);
    ModalAnswers answers({"フォルダを開く"});
    run.Start();
    ASSERT_EQ(catcher.opened.size(), 1u);
    EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(Q(run.folder.Path())));
    EXPECT_TRUE(run.Exists("PART-G91.NC"));
}

#include "WindowMendsTest.moc"
