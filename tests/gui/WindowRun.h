#pragma once
// A window with a program dropped on it, driven as the operator drives it, for the tests of
// runs started from the window.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "Pelorin_.h"
#include "TempFolder.h"
#include "WindowDriver.h"

inline constexpr int NotEnded = 1000;

inline QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// A window whose program end is written down instead of ending the tests, with a program
// dropped on it.
struct WindowRun {
    TempFolder folder;
    TPelorin_Form1 window;
    int endedWith = NotEnded;

    explicit WindowRun(const std::string& source, const std::string& name = "PART.NC") {
        window.SetProgramEnd([this](int status) { endedWith = status; });
        window.show();
        TempFolder::Write(folder / name, source);
        if (!DropOn(&window, {Q(folder / name)})) throw std::runtime_error("drop refused");
    }

    template <class T = QWidget>
    T* Control(const char* name) const {
        return Child<T>(window, name);
    }
    std::string Shown(const char* edit) const { return Text(Control<QLineEdit>(edit)->text()); }
    std::string Log() const { return Text(Control<QPlainTextEdit>("Memo1")->toPlainText()); }
    void Start() const { Control<QPushButton>("bbtnStart")->click(); }
    // Runs the action at the run's first pass over pending input, before its first line.
    void DuringTheRun(std::function<void()> action) { QTimer::singleShot(0, &window, std::move(action)); }
    std::string Read(const std::string& name) const { return TempFolder::Read(folder / name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder / name); }
};

