// Renders the window and its two dialogs into PNG files in the build folder, for anyone to
// look at how they come out on this machine's fonts.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <filesystem>

#include "Pelorin_.h"
#include "TempFolder.h"
#include "WindowDriver.h"

namespace {

bool Save(QWidget& widget, const char* name) {
    QDir().mkpath(QStringLiteral(PELORIN_PICTURE_DIR));
    const QPixmap picture = widget.grab();
    return !picture.isNull() && picture.save(QStringLiteral(PELORIN_PICTURE_DIR "/") + QLatin1String(name));
}

}  // namespace

TEST(PictureTest, RendersTheWindowAndItsDialogs) {
    TempFolder folder;
    TempFolder::Write(folder / "PART.NC", "G90G00X0Y0Z100.\r\nG01X10.Y5.\r\nG90G01X20.\r\n");
    TPelorin_Form1 window;
    window.show();
    EXPECT_TRUE(Save(window, "window-start.png"));

    ASSERT_TRUE(DropOn(&window, {QString::fromStdString((folder / "PART.NC").string())}));
    bool messageSaved = false, aboutSaved = false;
    {
        ModalAnswers answers({"OK"}, [&](QWidget& dialog) { messageSaved = Save(dialog, "message-dialog.png"); });
        Child<QPushButton>(window, "bbtnStart")->click();
    }
    EXPECT_TRUE(messageSaved);
    EXPECT_TRUE(Save(window, "window-converted.png"));
    // The same run with room for two lines of the log: the note above them.
    Child<TLogMemo>(window, "Memo1")->SetLineLimit(2);
    {
        ModalAnswers answers({"OK"});
        Child<QPushButton>(window, "bbtnStart")->click();
    }
    EXPECT_TRUE(Save(window, "window-log-tail.png"));
    {
        ModalAnswers answers({"OK"}, [&](QWidget& box) { aboutSaved = Save(box, "about-box.png"); });
        window.ShowAbout();
    }
    EXPECT_TRUE(aboutSaved);
}
