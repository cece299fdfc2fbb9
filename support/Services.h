#pragma once
// The two ways the core reaches beyond itself: a modal message and ending the program.
// The window installs a dialog, the command line prints to standard error, tests record.

#include <functional>
#include <string_view>

using MessageBoxHandler = std::function<void(std::u16string_view text)>;
using ProgramEndHandler = std::function<void(int status)>;

// Each returns the handler it replaces. An empty handler restores the default:
// messages go to standard error, and ending the program calls std::exit. Handlers belong to
// the thread that installs them, so that a block model checking output on a thread of its
// own answers to its own handlers.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
ProgramEndHandler SetProgramEndHandler(ProgramEndHandler handler);

// Ends the program with the given exit status through the installed handler. A handler
// that returns (a test, or a front end that converts several files) lets the caller go on.
void EndProgram(int status);

// Installs handlers for the life of the object, then puts the previous ones back.
class ScopedServices {
public:
    ScopedServices(MessageBoxHandler message, ProgramEndHandler end)
        : previousMessage_(SetMessageBoxHandler(std::move(message))),
          previousEnd_(SetProgramEndHandler(std::move(end))) {}
    ~ScopedServices() {
        SetMessageBoxHandler(std::move(previousMessage_));
        SetProgramEndHandler(std::move(previousEnd_));
    }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    MessageBoxHandler previousMessage_;
    ProgramEndHandler previousEnd_;
};
