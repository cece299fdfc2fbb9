#pragma once
// The conversion run on a terminal: questions are answered OK, messages go to standard
// error with the file and line they concern, the completion lines to standard output.

#include <chrono>
#include <cstdint>
#include <string>

#include "RunView.h"

class CliView : public RunView {
public:
    CliView(bool quiet, bool progress) : quiet_(quiet), progress_(progress) {}

    // Names the file the next messages concern.
    void BeginFile(std::u16string path);
    void EndFile();
    int EndedWith() const { return endedWith_; }

    // The converted lines go to the file only.
    bool ShowsLog() const override { return false; }
    void ShowLineCount(std::int32_t total) override { total_ = total; }
    void ShowCurrentLine(std::int32_t number) override;
    int ShowMessageText(std::u16string_view text, int mode) override;
    int ShowMessageLines(const std::vector<std::u16string>& lines, int mode) override;
    void ShowWarning(const Message& message) override;
    void ShowFileError(const Message& problem) override;
    void ShowModelMessage(std::u16string_view text) override;
    // One file's end is not the end of the others: the status is kept for the exit code.
    void EndProgram(int status) override { endedWith_ = status; }

private:
    void PrintAt(std::int32_t line, std::u16string_view text) const;
    void ClearProgress();

    bool quiet_;
    bool progress_;
    std::u16string path_;
    std::int32_t total_ = 0;
    std::int32_t current_ = 0;
    int endedWith_ = 0;
    bool progressShown_ = false;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point lastProgress_;
};
