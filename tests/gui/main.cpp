// The window's tests run on Qt's offscreen platform unless told otherwise, so they need no
// display.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

namespace {

QtMessageHandler standardHandler = nullptr;

// The offscreen platform says so for every window it cannot raise or resize by hints.
void QuietAboutOffscreenLimits(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    standardHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    // The tests of the program's end run in a child process of their own; a fresh process,
    // not a fork of one that already runs Qt's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    standardHandler = qInstallMessageHandler(QuietAboutOffscreenLimits);
    QApplication application(argc, argv);
    // The window keeps its place, recent files and encoding in the user's settings: the tests
    // keep theirs in a folder of their own, never the user's.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    // Closing a test's window must not end the others.
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
