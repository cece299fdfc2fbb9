#pragma once
// What a conversion run shows and asks, so that the window and the command line drive the
// same run. Message modes: 1 OK; 2 OK and Cancel; 3 OK, Cancel and Abort. The result of a
// message is the button pressed: 1 OK, 2 Cancel (or closed), 3 Abort.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Messages.h"

class RunView {
public:
    virtual ~RunView() = default;

    // The log: emptied at the start of a run and after a refusal, one entry per source line.
    virtual void LogCleared() {}
    virtual void LineLogged(std::u16string_view /*line*/) {}
    // Whether the view reads the logged lines; one that does not may not be given all of them.
    virtual bool ShowsLog() const { return true; }
    virtual void ShowLineCount(std::int32_t /*total*/) {}
    virtual void ShowCurrentLine(std::int32_t /*number*/) {}
    // The position at which the program switched to incremental, as "X0.000", "Y0.000", "Z100.000".
    virtual void ShowStartPosition(std::u16string_view /*x*/, std::u16string_view /*y*/, std::u16string_view /*z*/) {}
    // "強制終了" while a run is in progress, "終了" when idle.
    virtual void ShowAbortCaption(std::u16string_view /*caption*/) {}
    virtual void FocusStartPosition() {}

    // A message of the run, in the catalogue's words: one line through ShowMessageText,
    // several through ShowMessageLines.
    virtual int ShowMessage(const Message& message, int mode) {
        const std::vector<std::u16string> lines = MessageLines(message);
        return lines.size() == 1 ? ShowMessageText(lines[0], mode) : ShowMessageLines(lines, mode);
    }
    virtual int ShowMessageText(std::u16string_view text, int mode) = 0;
    virtual int ShowMessageLines(const std::vector<std::u16string>& lines, int mode) = 0;
    // Something the operator should know that does not stop the run.
    virtual void ShowWarning(const Message& message) { ShowMessage(message, 1); }
    // A file that cannot be read or written.
    virtual void ShowFileError(const Message& problem) = 0;
    // The block model's own message box (caption "Message", one OK button).
    virtual void ShowModelMessage(std::u16string_view text) = 0;

    // Lets pending input (the abort button) be handled; called before every line.
    virtual void ProcessPendingInput() {}
    // Ends the program with the status. A view that returns lets the run stop by itself.
    virtual void EndProgram(int status) = 0;
};
