#pragma once
// A view that answers every question as told and writes down what the run showed.

#include <functional>
#include <string>
#include <vector>

#include "RunView.h"
#include "Utf.h"

class RecordingView : public RunView {
public:
    // One line per event, in order; texts in UTF-8 with line feeds written as "\n".
    std::vector<std::string> Events;
    std::vector<std::string> Log;
    std::string StartX, StartY, StartZ;
    std::string AbortCaption;
    std::int32_t LineCount = -1;
    int Answer = 1;  // the button pressed for every message
    std::function<void()> OnPendingInput;
    // False: the view says it does not read the log, and the run may leave lines out of it.
    bool ReadsLog = true;

    void LogCleared() override { Log.clear(); }
    void LineLogged(std::u16string_view line) override { Log.push_back(Utf16ToUtf8(line)); }
    bool ShowsLog() const override { return ReadsLog; }
    void ShowLineCount(std::int32_t total) override { LineCount = total; }
    void ShowStartPosition(std::u16string_view x, std::u16string_view y, std::u16string_view z) override {
        StartX = Utf16ToUtf8(x), StartY = Utf16ToUtf8(y), StartZ = Utf16ToUtf8(z);
    }
    void ShowAbortCaption(std::u16string_view caption) override { AbortCaption = Utf16ToUtf8(caption); }
    void FocusStartPosition() override { Events.push_back("focus start position"); }
    int ShowMessageText(std::u16string_view text, int mode) override {
        Events.push_back("message " + std::to_string(mode) + ": " + Escaped(text));
        return Answer;
    }
    int ShowMessageLines(const std::vector<std::u16string>& lines, int mode) override {
        std::u16string text;
        for (const auto& line : lines) text += (text.empty() ? u"" : u" | ") + line;
        return ShowMessageText(text, mode);
    }
    void ShowWarning(const Message& message) override { Events.push_back("warning: " + Escaped(MessageText(message))); }
    void ShowFileError(const Message& problem) override {
        Events.push_back("file error: " + Escaped(MessageText(problem)));
    }
    void ShowModelMessage(std::u16string_view text) override { Events.push_back("model message: " + Escaped(text)); }
    void ProcessPendingInput() override {
        if (OnPendingInput) OnPendingInput();
    }
    void EndProgram(int status) override { Events.push_back("end program " + std::to_string(status)); }

    static std::string Escaped(std::u16string_view text) {
        std::string out;
        for (char c : Utf16ToUtf8(text)) {
            if (c == '\n') out += "\\n";
            else out += c;
        }
        return out;
    }
};
