#include "ConversionRun.h"

#include <algorithm>
#include <cmath>

#include "LineCode.h"
#include "NcCommentScan.h"
#include "OutputCheck.h"
#include "OutputDecimals.h"
#include "Services.h"
#include "TextFile.h"
#include "Truncate.h"
#include "Utility.h"

namespace {

constexpr char16_t RunningCaption[] = u"強制終了";
constexpr char16_t IdleCaption[] = u"終了";
constexpr char16_t EarlyIncrementalText[] = u"G91の前に、\n 絶対座標系の位置決めが必要です。";
constexpr char16_t CompletionText[] = u"変換データを作成しました。";
constexpr char16_t SwitchOverLine[] = u"\r\nG91";
constexpr char16_t OpenCommentAtSwitchOver[] =
    u"この行はコメントの途中で終わるため、次に入れる G91 がコメントになり、機械は G90 のままです";
constexpr char16_t PositionOutOfRange[] = u"位置が大きすぎて書けません";
constexpr int FieldDecimals = 3;
constexpr int AbortStatus = 1;
constexpr int AbortConfirmed = 1;
constexpr int ModeOk = 1;
constexpr int ModeOkCancel = 2;
constexpr std::int32_t NoCycle = 80;
// In place of a comment state: the line has no comment at all.
constexpr std::int32_t PlainLine = 100;

const CommentDelimiters Parentheses{u"(", u")", u"", u""};

bool Contains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

// Whether the line outside parentheses comments contains the text.
bool CodeContains(std::u16string_view line, std::u16string_view part) {
    if (!HasParenthesis(line)) return Contains(line, part);
    return Contains(RemoveComment(line, u"(", u")"), part);
}

std::u16string AxisText(char16_t letter, double value) {
    std::u16string text(1, letter);
    AppendFloatText(text, value, FieldDecimals);
    return text;
}


}  // namespace

ConversionRun::ConversionRun(RunView& view) : view_(view), codePage_(DefaultCodePage) {
    model_.StartX = StartPositionX;
    model_.StartY = StartPositionY;
    model_.StartZ = StartPositionZ;
    view_.ShowAbortCaption(IdleCaption);
}

bool ConversionRun::HasAxisWord(std::u16string_view line, char16_t letter) {
    if (!HasParenthesis(line)) return CodeNamesAxis(LetterIndex(line), letter);
    const std::u16string code = RemoveComment(line, u"(", u")");
    return CodeNamesAxis(LetterIndex(code), letter);
}

void ConversionRun::StartFresh() {
    model_.Reset();
    model_.StartX = StartPositionX;
    model_.StartY = StartPositionY;
    model_.StartZ = StartPositionZ;
    guard_ = ConstructGuard();
    converting_ = false;
    abortRequested_ = false;
    stopRequested_ = false;
    ended_ = false;
    endedWith_ = 0;
    currentLine_ = 0;
    roundsSource_ = false;
    log_.Clear();
    view_.LogCleared();
}

void ConversionRun::Finish() {
    // The check first: its thread writes to the save.
    check_.reset();
    output_.reset();
    source_.Release();
    running_ = false;
    view_.ShowAbortCaption(IdleCaption);
}

void ConversionRun::ChooseDecimals() {
    const bool fixed = askedDecimals_ > 0;
    const int asked = fixed ? std::min(askedDecimals_, MostDecimals) : MostDecimals;
    const SourceDecimals used = DecimalsOf(source_, asked);
    decimals_ = fixed ? asked : std::max(StandardDecimals, used.Used);
    roundsSource_ = used.FirstLineOver > 0;
    if (roundsSource_) {
        const std::u16string count = IntToText(decimals_, 1);
        view_.ShowWarning(LineNumberText(used.FirstLineOver) + u"から、座標が小数 " + count +
                          u" 桁より細かく書かれています。変換した座標は小数 " + count + u" 桁に丸めます。");
    }
}

RunResult ConversionRun::Run(std::u16string_view sourcePath, std::u16string_view targetPath) {
    // A second start, or a drop, while a run is in progress would change what it works on.
    if (running_) return RunResult::Busy;
    running_ = true;
    view_.ShowAbortCaption(RunningCaption);
    StartFresh();

    const std::u16string startBlock = AxisText(u'X', StartPositionX) + AxisText(u'Y', StartPositionY) +
                                      AxisText(u'Z', StartPositionZ);

    const FileResult loaded = LoadTextLines(sourcePath, codePage_, source_);
    if (!loaded.Ok) {
        view_.ShowFileError(loaded.Message);
        Finish();
        return RunResult::FileError;
    }
    // Reading a long program takes a good part of a tenth of a second, and so does reading
    // its decimals: the window answers in between. An abort asked for here is served before
    // the first line.
    view_.ProcessPendingInput();
    ChooseDecimals();
    // The output is about as long as the source.
    if (keepLog_) log_.Reserve(source_.Bytes() + source_.Bytes() / 8, source_.Count());

    // The block model reports an unbalanced comment and ends the program itself; the run
    // notes the end so that, where the view lets the program go on, nothing is written.
    ScopedServices services([this](std::u16string_view text) { view_.ShowModelMessage(text); },
                            [this](int status) {
                                ended_ = true;
                                endedWith_ = status;
                                view_.EndProgram(status);
                            });

    model_.AddBlock(startBlock);
    CheckSettings check;
    check.StartBlock = startBlock;
    check.StartX = StartPositionX;
    check.StartY = StartPositionY;
    check.StartZ = StartPositionZ;
    // Half a unit of the last decimal; where a fixed count rounds the program's own
    // coordinates, the switch-over line keeps its own and may stand up to half a unit more off.
    check.Allowed = 0.5 * std::pow(10.0, -decimals_) * (roundsSource_ ? 2 : 1);
    check.Decimals = decimals_;
    // Where no one reads the log as it is made, the check's thread writes out the plain
    // lines it is given anyway: the conversion's own thread does the less.
    checkWritesPlainLines_ = !keepLog_ && !view_.ShowsLog();
    output_ = std::make_unique<TextFileWriter>(targetPath, codePage_);
    check_ = std::make_unique<BackgroundCheck>(check, [this](std::u16string_view entry) { output_->Add(entry); });

    const auto total = static_cast<std::int32_t>(source_.Count());
    view_.ShowLineCount(total);

    for (std::int32_t i = 0; i < total; ++i) {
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
        const LineOutcome outcome = ConvertLine(i, source_.Line(static_cast<std::size_t>(i), line_));
        if (outcome == LineOutcome::Ended) {
            Finish();
            return endedWith_ == AbortStatus ? RunResult::Aborted : RunResult::CommentSyntaxError;
        }
        if (outcome == LineOutcome::Refused) {
            Finish();
            return RunResult::Refused;
        }
    }

    if (!OutputAgrees()) {
        Finish();
        return RunResult::CheckFailed;
    }
    const FileResult saved = output_->Commit();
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
    const bool startMoved =
        model_.StartX != StartPositionX || model_.StartY != StartPositionY || model_.StartZ != StartPositionZ;
    if (startMoved && CodeContains(line, u"G28")) {
        model_.StartX = StartPositionX;
        model_.StartY = StartPositionY;
        model_.StartZ = StartPositionZ;
    }
    model_.AddBlock(line);
    if (ended_) return LineOutcome::Ended;

    const std::int32_t h = model_.BlockCount() - 1;
    const double cx = model_.GetX(0), cy = model_.GetY(0), cz = model_.GetZ(0);
    // What of the line is code depends on the comment state it began in; a dwell's X is a
    // time, never a position.
    const std::int32_t stateBefore = model_.GetCommentState(h - 1);
    // The model reads comments in parentheses, as the run does: where it took the whole line
    // as its code, the line has no comment and none was open before it, and the model has
    // indexed its letters already.
    const LetterIndex& modelLetters = model_.CodeLetters();
    const bool plain = modelLetters.Text().data() == line.data() && modelLetters.Text().size() == line.size();
    const std::u16string_view code = plain ? line : CodeOfLine(line, stateBefore, code_);
    if (!plain) codeLetters_.Index(code);
    const LetterIndex& letters = plain ? modelLetters : codeLetters_;
    const bool dwell = CodeIsDwell(code, letters);
    const bool hx = !dwell && CodeNamesAxis(letters, u'X');
    const bool hy = !dwell && CodeNamesAxis(letters, u'Y');
    const bool hz = !dwell && CodeNamesAxis(letters, u'Z');
    const std::int32_t mode = TruncateToInt(model_.DistanceGroup.Get(h));

    bool writtenByCheck = false;

    LineFacts facts;
    facts.Number = currentLine_;
    facts.Code = code;
    facts.Letters = &letters;
    facts.AfterSwitchOver = converting_;
    facts.DistanceMode = mode;
    facts.RewritesAxes = converting_ && (hx || hy || hz);
    facts.CycleActive = TruncateToInt(model_.CycleGroup.Get(h)) != NoCycle;
    facts.Dwell = dwell;
    const std::u16string reason = guard_.Check(facts);
    if (!reason.empty()) {
        RefuseLine(currentLine_, line, reason);
        return LineOutcome::Refused;
    }

    if (converting_) {
        if (!Quantize(h)) {
            RefuseLine(currentLine_, line, PositionOutOfRange);
            return LineOutcome::Refused;
        }
        if (plain) {
            MakePlainRewrite(letters, {hx, hy, hz});
            // The line goes to the check as it is, to be written there, unless its text is
            // wanted here or its G90 is still to be replaced.
            writtenByCheck = checkWritesPlainLines_ && !letters.Contains(u"G90");
            if (!writtenByCheck) WritePlainRewrite(out_, line, rewrite_, decimals_);
        } else {
            out_.assign(line);
            if (hx) RewriteAxisWord(model_.XWord, 0, h, stateBefore);
            if (hy) RewriteAxisWord(model_.YWord, 1, h, stateBefore);
            if (hz) RewriteAxisWord(model_.ZWord, 2, h, stateBefore);
        }
        KeepUnits();
    } else {
        out_.assign(line);
    }

    if (mode == 90 && cx != NcUnset && cy != NcUnset && cz != NcUnset) {
        if (converting_) {
            if (letters.Contains(u"G90")) ReplaceInCode(u"G90", u"G91", plain ? PlainLine : stateBefore);
        } else {
            // The switch-over line itself stays absolute; "G91" follows on a line of its own,
            // which a comment still open at the end of the line would swallow.
            if (model_.GetCommentState(h) == CommentOpen) {
                RefuseLine(currentLine_, line, OpenCommentAtSwitchOver);
                return LineOutcome::Refused;
            }
            if (!Quantize(h)) {
                RefuseLine(currentLine_, line, PositionOutOfRange);
                return LineOutcome::Refused;
            }
            KeepUnits();
            converting_ = true;
            guard_.SwitchOver();
            out_.append(SwitchOverLine);
            view_.ShowStartPosition(AxisText(u'X', cx), AxisText(u'Y', cy), AxisText(u'Z', cz));
        }
    }

    if (mode == 91 && !converting_ && ((hx && cx != 0.0) || (hy && cy != 0.0) || (hz && cz != 0.0))) {
        Refuse(EarlyIncrementalText);
        return LineOutcome::Refused;
    }

    if (writtenByCheck) {
        check_->AddRewrite(line, rewrite_, cx, cy, cz);
        return LineOutcome::Logged;
    }
    if (keepLog_) log_.Append(out_);
    view_.LineLogged(out_);
    check_->Add(out_, cx, cy, cz);
    return LineOutcome::Logged;
}

// The absolute position after block h in units of the output's last decimal. Increments are
// differences of these, so that however long the program, the written increments add up to
// the rounded absolute position and never drift from it.
bool ConversionRun::Quantize(std::int32_t h) {
    std::array<std::int64_t, 3>& units = Units();
    return RoundToUnits(model_.GetX(h), decimals_, units[0]) && RoundToUnits(model_.GetY(h), decimals_, units[1]) &&
           RoundToUnits(model_.GetZ(h), decimals_, units[2]);
}

// In a line without comments the word the model read for an axis is the axis letter's first
// occurrence and its number: each is replaced where it stands, in one pass over the line
// (WritePlainRewrite). Made in place in a member: a rewrite returned by value would be copied
// as soon as it was stored.
void ConversionRun::MakePlainRewrite(const LetterIndex& letters, std::array<bool, 3> named) {
    static constexpr char16_t Axes[] = {u'X', u'Y', u'Z'};
    rewrite_.Count = 0;
    for (std::size_t a = 0; a < 3; ++a)
        if (named[a]) AddIncrement(rewrite_, letters.Find(Axes[a]), Units()[a] - PreviousUnits()[a]);
}

void ConversionRun::RewriteAxisWord(const qNcWord& word, std::int32_t axis, std::int32_t h, std::int32_t stateBefore) {
    word_.clear();
    word.AppendText(word_, h);
    if (word_.empty()) return;
    const auto a = static_cast<std::size_t>(axis);
    replacement_.assign(1, word.Letter);
    AppendUnitsText(replacement_, Units()[a] - PreviousUnits()[a], decimals_);
    ReplaceInCode(word_, replacement_, stateBefore);
}

void ConversionRun::ReplaceInCode(std::u16string_view part, std::u16string_view replacement, std::int32_t stateBefore) {
    // A line without comments is all code.
    const std::size_t at = stateBefore == PlainLine ? out_.find(part) : FindInCode(out_, part, Parentheses, stateBefore);
    if (at != std::u16string::npos) out_.replace(at, part.size(), replacement);
}

bool ConversionRun::OutputAgrees() {
    const OutputDifference difference = check_->Finish();
    if (difference.Line == 0) return true;

    std::u16string text = u"変換した結果を読み直すと、" + LineNumberText(difference.Line) + u"で";
    if (difference.Axis == u'(') {
        text += u"コメントの括弧が合いません。";
    } else {
        text += u"機械の位置が元のプログラムと違います (" + std::u16string(1, difference.Axis) + u": 元 " +
                FloatToText(difference.Source, MostDecimals) + u"、変換後 " +
                FloatToText(difference.Converted, MostDecimals) + u")。";
    }
    text += u"保存しません。";
    view_.ShowMessageText(text, ModeOkCancel);
    return false;
}

void ConversionRun::Refuse(std::u16string_view text) {
    view_.ShowMessageText(text, ModeOkCancel);
    view_.FocusStartPosition();
    log_.Clear();
    view_.LogCleared();
    model_.Reset();
}

void ConversionRun::RefuseLine(std::int32_t number, std::u16string_view line, std::u16string_view reason) {
    Refuse(LineNumberText(number) + u" '" + std::u16string(line) + u"' は G91 に変換できません。" +
           std::u16string(reason) + u"。");
}

void ConversionRun::AbortClick() {
    if (!running_) {
        view_.EndProgram(AbortStatus);
        return;
    }
    if (view_.ShowMessageLines({u"Abort!!", u" ", u"強制終了します！"}, ModeOkCancel) == AbortConfirmed)
        abortRequested_ = true;
}
