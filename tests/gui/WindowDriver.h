#pragma once
// Drives the window the way the operator does: drops paths on it through the platform's drop
// route, finds its controls by name, and answers the modal dialogs that come up.

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

template <class T>
T* Child(const QObject& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (!child) throw std::runtime_error(std::string("no control ") + name);
    return child;
}

inline std::string Text(const QString& text) { return text.toStdString(); }

// Drags the paths from outside over the window and drops them where the widget is, as the
// platform delivers it: to the window's native window, which hands it to the widget under the
// pointer or the nearest parent that takes drops. True when the drop was taken.
inline bool DropOn(QWidget* over, const QStringList& paths) {
    QWidget* window = over->window();
    QWindow* native = window->windowHandle();
    if (!native) throw std::runtime_error("the window is not shown");
    QMimeData mime;
    QList<QUrl> urls;
    QStringList asText;
    for (const QString& path : paths) {
        urls.append(QUrl::fromLocalFile(path));
        asText.append(urls.back().toString());
    }
    mime.setUrls(urls);
    // File managers offer the paths as plain text too, which an edit box would take.
    mime.setText(asText.join(QLatin1Char('\n')));
    const QPoint at = over->mapTo(window, over->rect().center());

    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(native, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    if (enter.isAccepted()) QCoreApplication::sendEvent(native, &move);
    if (!enter.isAccepted() || !move.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(native, &leave);
        return false;
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(native, &drop);
    return drop.isAccepted();
}

// Answers modal dialogs in the order they come up. An answer is the caption of the button to
// press ("OK", "Cancel", "Abort"), "Escape" for that key, or "close" for the frame's close
// box. A dialog that comes up with no answer left is closed through its frame and noted.
class ModalAnswers {
public:
    struct Seen {
        std::string title;
        std::string text;
        std::vector<std::string> buttons;  // the captions shown, left to right
        QPoint position;
    };

    explicit ModalAnswers(std::deque<std::string> answers, std::function<void(QWidget&)> look = {})
        : answers_(std::move(answers)), look_(std::move(look)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(0);
    }

    std::vector<Seen> seen;
    // Dialogs that came up with no answer left, buttons that were not there.
    std::vector<std::string> problems;
    std::size_t Left() const { return answers_.size(); }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || busy_) return;
        busy_ = true;
        // Marked on the dialog itself: a later dialog may come up at the same address.
        if (!modal->property("answered").toBool()) {
            modal->setProperty("answered", true);
            Record(*modal);
        }
        std::string answer = "close";
        if (answers_.empty()) {
            problems.push_back("no answer left for \"" + Text(modal->windowTitle()) + "\"");
        } else {
            answer = answers_.front();
            answers_.pop_front();
        }
        Press(*modal, answer);
        busy_ = false;
    }

    void Record(QWidget& modal) {
        Seen s;
        s.title = Text(modal.windowTitle());
        if (auto* box = qobject_cast<QMessageBox*>(&modal))
            s.text = Text(box->text());
        else if (auto* rich = modal.findChild<QTextEdit*>())
            s.text = Text(rich->toPlainText());
        else if (auto* plain = modal.findChild<QPlainTextEdit*>())
            s.text = Text(plain->toPlainText());
        std::vector<QAbstractButton*> buttons;
        for (QAbstractButton* b : modal.findChildren<QAbstractButton*>())
            if (b->isVisible()) buttons.push_back(b);
        std::sort(buttons.begin(), buttons.end(), [&](QAbstractButton* a, QAbstractButton* b) {
            return a->mapTo(&modal, QPoint()).x() < b->mapTo(&modal, QPoint()).x();
        });
        for (QAbstractButton* b : buttons) s.buttons.push_back(Text(b->text().remove(QLatin1Char('&'))));
        s.position = modal.pos();
        if (look_) look_(modal);
        seen.push_back(std::move(s));
    }

    void Press(QWidget& modal, const std::string& answer) {
        if (answer == "close") {
            // What the close box does: the platform asks the native window to close.
            QCloseEvent close;
            QCoreApplication::sendEvent(modal.windowHandle(), &close);
            return;
        }
        if (answer == "Escape") {
            QWidget* focused = modal.focusWidget();
            QTest::keyClick(focused ? focused : &modal, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton* b : modal.findChildren<QAbstractButton*>()) {
            if (b->isVisible() && b->text().remove(QLatin1Char('&')) == QString::fromStdString(answer)) {
                b->click();
                return;
            }
        }
        problems.push_back("no button " + answer);
        QCloseEvent close;
        QCoreApplication::sendEvent(modal.windowHandle(), &close);
    }

    std::deque<std::string> answers_;
    std::function<void(QWidget&)> look_;
    QTimer timer_;
    bool busy_ = false;
};
