/*
 * Turns an absolute NC program into an incremental one and saves it. Run loads the source, gives
 * the block model a start block and then one line at a time; ConvertLine reads the resulting
 * positions back from the model and rewrites the line's axis words as differences. The log
 * collects the converted lines for the view and is also what gets saved, once the last line has
 * passed. The view serves input between lines, so an abort arrives as a flag that the loop reads
 * before its next line.
 */
#include "ConversionRun.h"

#include "NcCommentScan.h"
#include "Services.h"
#include "TextFile.h"
#include "Truncate.h"
#include "Utility.h"

namespace {

constexpr char16_t RunningCaption[] = u"強制終了";
constexpr char16_t IdleCaption[] = u"終了";
constexpr char16_t RefusalText[] = u"G91の前に、\n 絶対座標系の位置決めが必要です。";
constexpr char16_t CompletionText[] = u"変換データを作成しました。";
// Begins with CR LF, so one log entry holds two output lines and the log still has one entry per
// source line.
constexpr char16_t SwitchOverLine[] = u"\r\nG91";
constexpr int Decimals = 3;
constexpr int AbortStatus = 1;
constexpr int AbortConfirmed = 1;
constexpr int ModeOk = 1;
constexpr int ModeOkCancel = 2;

const CommentDelimiters Parentheses{u"(", u")", u"", u""};

bool Contains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

bool HasParenthesis(std::u16string_view line) { return line.find_first_of(u"()") != std::u16string_view::npos; }

// Whether the line outside parentheses comments contains the text.
bool CodeContains(std::u16string_view line, std::u16string_view part) {
    if (!HasParenthesis(line)) return Contains(line, part);
    return Contains(RemoveComment(line, u"(", u")"), part);
}

std::u16string AxisText(char16_t letter, double value) {
    std::u16string text(1, letter);
    AppendFloatText(text, value, Decimals);
    return text;
}

}  // namespace

ConversionRun::ConversionRun(RunView& view) : view_(view), codePage_(DefaultCodePage) {
    model_.StartX = StartPositionX;
    model_.StartY = StartPositionY;
    model_.StartZ = StartPositionZ;
    view_.ShowAbortCaption(IdleCaption);
}

// A line with G28 counts as naming no axis, so its words are neither rewritten as increments nor a
// reason to refuse the run.
bool ConversionRun::HasAxisWord(std::u16string_view line, char16_t letter) {
    if (!HasParenthesis(line)) return !Contains(line, u"G28") && line.find(letter) != std::u16string_view::npos;
    const std::u16string code = RemoveComment(line, u"(", u")");
    return !Contains(code, u"G28") && code.find(letter) != std::u16string::npos;
}

void ConversionRun::StartFresh() {
    model_.Reset();
    model_.StartX = StartPositionX;
    model_.StartY = StartPositionY;
    model_.StartZ = StartPositionZ;
    converting_ = false;
    // An abort or stop left from an earlier run must not end the new one at its first line.
    abortRequested_ = false;
    stopRequested_ = false;
    ended_ = false;
    endedWith_ = 0;
    currentLine_ = 0;
    log_.Clear();
    view_.LogCleared();
}

// Each return from Run after running_ is set calls this first; without it the next start would be
// answered with Busy.
void ConversionRun::Finish() {
    source_.Release();
    running_ = false;
    view_.ShowAbortCaption(IdleCaption);
}

RunResult ConversionRun::Run(std::u16string_view sourcePath, std::u16string_view targetPath) {
    // A second start, or a drop, while a run is in progress would change what it works on.
    if (running_) return RunResult::Busy;
    running_ = true;
    view_.ShowAbortCaption(RunningCaption);
    StartFresh();

    // The start position becomes a block of its own, so the first source line already has a block
    // before it to subtract from.
    const std::u16string startBlock = AxisText(u'X', StartPositionX) + AxisText(u'Y', StartPositionY) +
                                      AxisText(u'Z', StartPositionZ);

    const FileResult loaded = LoadTextLines(sourcePath, codePage_, source_);
    if (!loaded.Ok) {
        view_.ShowFileError(loaded.Message);
        Finish();
        return RunResult::FileError;
    }

    // The block model reports an unbalanced comment and ends the program itself; the run
    // notes the end so that, where the view lets the program go on, nothing is written.
    ScopedServices services([this](std::u16string_view text) { view_.ShowModelMessage(text); },
                            [this](int status) {
                                ended_ = true;
                                endedWith_ = status;
                                view_.EndProgram(status);
                            });

    model_.AddBlock(startBlock);
    const auto total = static_cast<std::int32_t>(source_.Count());
    view_.ShowLineCount(total);

    for (std::int32_t i = 0; i < total; ++i) {
        // Input is served before the flags are read, so an abort confirmed here takes effect
        // before line i is converted.
        view_.ProcessPendingInput();
        if (abortRequested_) {
            abortRequested_ = false;
            view_.EndProgram(AbortStatus);
            Finish();
            return RunResult::Aborted;
        }
        if (stopRequested_) {
            Finish();
            return RunResult::Stopped;
        }
        const LineOutcome outcome = ConvertLine(i, source_.Line(static_cast<std::size_t>(i)));
        if (outcome == LineOutcome::Ended) {
            Finish();
            // The status the model passed to the end service tells the two cases apart: 1 is an
            // abort, any other value a comment error.
            return endedWith_ == AbortStatus ? RunResult::Aborted : RunResult::CommentSyntaxError;
        }
        if (outcome == LineOutcome::Refused) {
            Finish();
            return RunResult::Refused;
        }
    }

    // Reached only when every line was logged; an aborted, stopped or refused run returns earlier
    // and does not touch the target.
    const FileResult saved = SaveTextLines(targetPath, log_, codePage_);
    if (!saved.Ok) {
        view_.ShowFileError(saved.Message);
        Finish();
        return RunResult::FileError;
    }
    view_.ShowMessageLines({std::u16string(targetPath), CompletionText}, ModeOk);
    Finish();
    return RunResult::Converted;
}

ConversionRun::LineOutcome ConversionRun::ConvertLine(std::int32_t index, std::u16string_view line) {
    currentLine_ = index + 1;
    view_.ShowCurrentLine(currentLine_);

    // A reference return goes through the start position, which the window may have set.
    if (CodeContains(line, u"G28")) {
        model_.StartX = StartPositionX;
        model_.StartY = StartPositionY;
        model_.StartZ = StartPositionZ;
    }
    model_.AddBlock(line);
    // Set by the end service while AddBlock runs. The line is left out of the log.
    if (ended_) return LineOutcome::Ended;

    // h is the entry just added and h - 1 the one before, so their difference is this line's
    // movement.
    const std::int32_t h = model_.BlockCount() - 1;
    const double cx = model_.GetX(0), cy = model_.GetY(0), cz = model_.GetZ(0);
    const bool hx = HasAxisWord(line, u'X'), hy = HasAxisWord(line, u'Y'), hz = HasAxisWord(line, u'Z');
    // The comment state the line began in decides what of it is code.
    const std::int32_t stateBefore = model_.GetCommentState(h - 1);

    out_.assign(line);
    // converting_ is set further down, so the switch-over line passes here with its absolute words
    // and rewriting starts on the next line. If X goes from 10 to 12.5, the increment written is
    // 2.5.
    if (converting_) {
        if (hx) RewriteAxisWord(model_.XWord, model_.GetX(h) - model_.GetX(h - 1), h, stateBefore);
        if (hy) RewriteAxisWord(model_.YWord, model_.GetY(h) - model_.GetY(h - 1), h, stateBefore);
        if (hz) RewriteAxisWord(model_.ZWord, model_.GetZ(h) - model_.GetZ(h - 1), h, stateBefore);
    }

    const std::int32_t mode = TruncateToInt(model_.DistanceGroup.Get(h));
    // Until all three coordinates are known, absolute lines go to the log unchanged, because an
    // increment needs a known position to start from.
    if (mode == 90 && cx != NcUnset && cy != NcUnset && cz != NcUnset) {
        if (converting_) {
            ReplaceInCode(u"G90", u"G91", stateBefore);
        } else {
            // The switch-over line itself stays absolute; "G91" follows on a line of its own.
            converting_ = true;
            out_.append(SwitchOverLine);
            view_.ShowStartPosition(AxisText(u'X', cx), AxisText(u'Y', cy), AxisText(u'Z', cz));
        }
    }

    // Incremental movement before the switch-over has no absolute position to build on. A named
    // axis that still stands at 0 is let through; one at 5 refuses the run.
    if (mode == 91 && !converting_ && ((hx && cx != 0.0) || (hy && cy != 0.0) || (hz && cz != 0.0))) {
        Refuse();
        return LineOutcome::Refused;
    }

    log_.Append(out_);
    view_.LineLogged(out_);
    return LineOutcome::Logged;
}

// Takes the word's text at entry h from the model and looks for that text in out_. An empty text,
// or one not found in the code, leaves the line as it is.
void ConversionRun::RewriteAxisWord(const qNcWord& word, double increment, std::int32_t h, std::int32_t stateBefore) {
    word_.clear();
    word.AppendText(word_, h);
    if (word_.empty()) return;
    replacement_.assign(1, word.Letter);
    AppendFloatText(replacement_, increment, Decimals);
    ReplaceInCode(word_, replacement_, stateBefore);
}

// Replaces at most one occurrence. stateBefore lets the search leave out text belonging to a
// comment opened on an earlier line.
void ConversionRun::ReplaceInCode(std::u16string_view part, std::u16string_view replacement, std::int32_t stateBefore) {
    const std::size_t at = FindInCode(out_, part, Parentheses, stateBefore);
    if (at != std::u16string::npos) out_.replace(at, part.size(), replacement);
}

// The answer to the message is not used: log and model are emptied either way, and Run then
// returns without saving.
void ConversionRun::Refuse() {
    view_.ShowMessageText(RefusalText, ModeOkCancel);
    view_.FocusStartPosition();
    log_.Clear();
    view_.LogCleared();
    model_.Reset();
}

// With no run in progress the program ends at once. During a run a confirmed question only sets
// the flag, so that Run can leave its loop and release the source itself.
void ConversionRun::AbortClick() {
    if (!running_) {
        view_.EndProgram(AbortStatus);
        return;
    }
    if (view_.ShowMessageLines({u"Abort!!", u" ", u"強制終了します！"}, ModeOkCancel) == AbortConfirmed)
        abortRequested_ = true;
}
