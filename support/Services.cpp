#include "Services.h"

#include <cstdio>
#include <cstdlib>

#include "Utf.h"
#include "Utility.h"

namespace {

void PrintToStandardError(std::u16string_view text) {
    const std::string utf8 = Utf16ToUtf8(text);
    std::fprintf(stderr, "%s\n", utf8.c_str());
}

MessageBoxHandler& MessageHandler() {
    thread_local MessageBoxHandler handler = PrintToStandardError;
    return handler;
}

ProgramEndHandler& EndHandler() {
    thread_local ProgramEndHandler handler = [](int status) { std::exit(status); };
    return handler;
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler previous = std::move(MessageHandler());
    MessageHandler() = handler ? std::move(handler) : MessageBoxHandler(PrintToStandardError);
    return previous;
}

ProgramEndHandler SetProgramEndHandler(ProgramEndHandler handler) {
    ProgramEndHandler previous = std::move(EndHandler());
    EndHandler() = handler ? std::move(handler) : ProgramEndHandler([](int status) { std::exit(status); });
    return previous;
}

void EndProgram(int status) { EndHandler()(status); }

void ShowMessageBox(std::u16string_view text) { MessageHandler()(text); }
