#include "CliView.h"

#include <cstdio>

#include "Utf.h"

namespace {

// Progress appears only for a file that takes longer than this, and is refreshed at most
// this often.
constexpr auto ProgressDelay = std::chrono::seconds(2);
constexpr auto ProgressInterval = std::chrono::milliseconds(250);
constexpr int ModeOk = 1;

void Print(std::FILE* stream, std::u16string_view text) {
    const std::string utf8 = Utf16ToUtf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    std::fputc('\n', stream);
}

}  // namespace

void CliView::BeginFile(std::u16string path) {
    path_ = std::move(path);
    total_ = current_ = 0;
    endedWith_ = 0;
    started_ = lastProgress_ = std::chrono::steady_clock::now();
}

void CliView::EndFile() { ClearProgress(); }

void CliView::ShowCurrentLine(std::int32_t number) {
    current_ = number;
    if (!progress_ || quiet_ || (number & 0x3FF) != 0) return;  // the clock is read every 1024 lines
    const auto now = std::chrono::steady_clock::now();
    if (now - started_ < ProgressDelay || now - lastProgress_ < ProgressInterval) return;
    lastProgress_ = now;
    progressShown_ = true;
    const std::string name = Utf16ToUtf8(path_);
    std::fprintf(stderr, "\r%s: %d / %d", name.c_str(), number, total_);
    std::fflush(stderr);
}

void CliView::ClearProgress() {
    if (!progressShown_) return;
    std::fputs("\r\033[K", stderr);
    progressShown_ = false;
}

// "PATH:LINE: TEXT", or "PATH: TEXT" for line 0.
void CliView::PrintAt(std::int32_t line, std::u16string_view text) const {
    std::u16string message = path_;
    if (line > 0) {
        message.push_back(u':');
        message.append(Utf8ToUtf16(std::to_string(line)));
    }
    message.append(u": ");
    message.append(text);
    Print(stderr, message);
}

int CliView::ShowMessageText(std::u16string_view text, int mode) {
    ClearProgress();
    if (mode == ModeOk && quiet_) return ModeOk;
    if (mode == ModeOk)
        Print(stdout, text);
    else
        PrintAt(current_, text);
    return ModeOk;
}

int CliView::ShowMessageLines(const std::vector<std::u16string>& lines, int mode) {
    std::u16string text;
    for (const auto& line : lines) {
        if (!text.empty()) text += u'\n';
        text += line;
    }
    return ShowMessageText(text, mode);
}

void CliView::ShowWarning(const Message& message) {
    ClearProgress();
    std::u16string text = path_;
    text.append(u": ");
    text.append(MessageText(message));
    Print(stderr, text);
}

void CliView::ShowFileError(const Message& problem) {
    ClearProgress();
    // A file error already names its file, and its line where it has one.
    Print(stderr, MessageText(problem));
}

void CliView::ShowModelMessage(std::u16string_view text) {
    ClearProgress();
    // The block model reports an unbalanced comment while reading the line after it.
    PrintAt(current_ - 1, text);
}
