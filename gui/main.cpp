// pelorin: the desktop program. Drop an absolute (G90) NC program, or the folder holding
// NcFile.NC, on the window (or open it from the File menu) and press 実行; the incremental
// (G91) program is saved beside it.
//
//   pelorin [FILE]   opens the window with FILE chosen, as the desktop entry starts it

#include <QApplication>
#include <QLocale>
#include <QMessageBox>

#include <exception>

#include "Messages.h"
#include "Pelorin_.h"
#include "Settings.h"
#include "TemporaryFiles.h"
#include "WindowLanguage.h"

namespace {

// An exception that reaches the event loop is shown in an error box; the program goes on.
class Application : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            QMessageBox::critical(nullptr, QStringLiteral("Pelorin"), QString::fromLocal8Bit(error.what()));
        } catch (...) {
            QMessageBox::critical(nullptr, QStringLiteral("Pelorin"), QString());
        }
        return false;
    }
};

// The language of the window and its messages: the Language setting (ja or en), which
// pelorin-convert reads too, else the system's locale. It is taken once, at the start: the
// captions are set as the windows are built.
Language WindowLanguage() {
    const QString chosen = LanguageSetting();
    if (chosen == QLatin1String("ja")) return Language::Japanese;
    if (chosen == QLatin1String("en")) return Language::English;
    return LanguageOfLocale(QLocale::system().name().toStdString());
}

}  // namespace

int main(int argc, char** argv) {
    // A save interrupted by the session's end or a signal leaves no temporary file.
    RemoveTemporaryFilesOnSignals();
    Application application(argc, argv);
    // Desktops match the window to its desktop entry (its name, icon and "Open with") by this.
    QGuiApplication::setDesktopFileName(QStringLiteral("pelorin"));
    InstallWindowLanguage(WindowLanguage());
    TPelorin_Form1 window;
    window.show();
    // Qt has taken its own options out of the arguments by now.
    window.OpenArguments(QCoreApplication::arguments());
    // The exit button and a confirmed abort stop the loop with their status.
    return QApplication::exec();
}
