#include "ConversionRun.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

#include "FileSelection.h"
#include "OutputCheck.h"
#include "OutputDecimals.h"
#include "Services.h"
#include "TextFile.h"
#include "Truncate.h"
#include "Utility.h"

namespace {

constexpr int AbortStatus = 1;
constexpr int AbortConfirmed = 1;
constexpr int ModeOk = 1;
constexpr int ModeOkCancel = 2;

// The value of a word's number text in units of the last of decimals places, exactly: false
// where it has more decimals, is no plain decimal or does not fit.
bool WordUnits(std::u16string_view number, int decimals, std::int64_t& units) {
    std::size_t k = 0;
    const bool negative = !number.empty() && number[0] == u'-';
    if (!number.empty() && (number[0] == u'-' || number[0] == u'+')) ++k;
    constexpr std::int64_t Most = std::int64_t{1} << 59;
    std::int64_t value = 0;
    int places = -1, digits = 0;
    for (; k < number.size(); ++k) {
        const char16_t c = number[k];
        if (c == u'.' && places < 0) {
            places = 0;
            continue;
        }
        if (c < u'0' || c > u'9') return false;
        if (places >= 0 && ++places > decimals) return false;
        if (value > Most / 10) return false;
        value = value * 10 + (c - u'0');
        ++digits;
    }
    if (digits == 0) return false;
    for (int p = places < 0 ? 0 : places; p < decimals; ++p) {
        if (value > Most / 10) return false;
        value *= 10;
    }
    units = negative ? -value : value;
    return true;
}

// Whether a number of units written with decimals has at most most digits (0: any).
bool FitsDigits(std::int64_t units, int decimals, int most) {
    if (most <= 0) return true;
    std::uint64_t whole = units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    for (int d = 0; d < decimals; ++d) whole /= 10;
    int digits = decimals + 1;
    for (; whole >= 10; whole /= 10) ++digits;
    return digits <= most;
}

std::u16string AxisText(char16_t letter, double value) {
    std::u16string text(1, letter);
    AppendFloatText(text, value, CoordinateDecimals);
    return text;
}

}  // namespace

ConversionRun::ConversionRun(RunView& view) : view_(view), codePage_(DefaultCodePage) {
    model_.StartX = model_.StartY = model_.StartZ = NoStartPosition;
    view_.ShowAbortCaption(MessageText(MessageCode::AbortCaptionIdle));
}

void ConversionRun::StartFresh() {
    model_.Reset();
    model_.StartX = model_.StartY = model_.StartZ = NoStartPosition;
    rules_ = G91Rules(profile_);
    converting_ = false;
    abortRequested_ = false;
    stopRequested_ = false;
    ended_ = false;
    endedWith_ = 0;
    currentLine_ = 0;
    sourceLine_ = nullptr;
    lineCount_ = 0;
    switchOverLine_ = 0;
    share_ = stretch_ = {};
    anchored_ = false;
    lostAfter_ = {};
    modeLostAfter_ = 0;
    sourceInfo_ = {};
    roundsSource_ = false;
    rotaryUnits_ = {};
    rotaryAt_ = {};
    rotaryFits_ = {true, true, true};
    log_.Clear();
    view_.LogCleared();
}

void ConversionRun::Finish() {
    // The reading ahead first, as it reads the source (the model lets go of the line it holds
    // of it); then the check, as its thread writes to the save.
    model_.ReleaseBlock();
    readAhead_.reset();
    line_ = {};
    check_.reset();
    output_.reset();
    source_.Release();
    streamed_.Close();
    running_ = false;
    view_.ShowAbortCaption(MessageText(MessageCode::AbortCaptionIdle));
}

void ConversionRun::ChooseDecimals() {
    const bool fixed = askedDecimals_ > 0;
    const int asked = fixed ? std::min(askedDecimals_, MostDecimals) : MostDecimals;
    const bool lowerAsUpper = profile_.Reading.LowerCase == LetterCase::ReadAsUpper;
    SourceDecimals used;
    if (streamed_.IsOpen()) {
        const std::vector<StreamedSource::LineStart>& parts = streamed_.PartStarts();
        std::vector<std::size_t> starts;
        for (const StreamedSource::LineStart& part : parts) starts.push_back(part.Line);
        used = DecimalsInParts(streamed_.Count(), starts, asked, lowerAsUpper,
                               [this, &parts](std::size_t first, std::size_t last, DecimalsScan& scan) {
                                   StreamedSource::Reader reader(streamed_, StreamedSource::SmallPieceBytes);
                                   for (const StreamedSource::LineStart& part : parts)
                                       if (part.Line == first) reader.Seek(part.Offset, first);
                                   std::string_view line;
                                   while (reader.Index() < last && reader.Next(line)) scan.TakeNarrow(line);
                               });
    } else {
        used = DecimalsOf(source_, asked, lowerAsUpper);
    }
    decimals_ = OutputDecimalsFor(askedDecimals_, used.Used, profile_.LeastIncrementInput);
    unit_ = std::pow(10.0, -decimals_);
    roundsSource_ = used.FirstLineOver > 0;
    if (roundsSource_) {
        Message warning = MessageOf(MessageCode::CoordinatesRounded);
        warning.Line = used.FirstLineOver;
        warning.Count = decimals_;
        view_.ShowWarning(warning);
    }
}

// Where the source is a result of a conversion, the line of the G91 the conversion wrote: its
// name is a result's (TITLE-G91.EXT) and its first line with G91 is that line alone. 0 otherwise.
std::int32_t ConversionRun::ResultSwitchOverLine(std::u16string_view sourcePath) const {
    if (!IsTargetName(sourcePath)) return 0;
    // Read from the start, whether the source is loaded whole or read in pieces.
    std::u16string scratch;
    std::optional<StreamedSource::Reader> pieces;
    if (streamed_.IsOpen()) pieces.emplace(streamed_);
    for (std::size_t i = 0; i < static_cast<std::size_t>(lineCount_); ++i) {
        std::u16string_view line;
        if (pieces) {
            std::string_view narrow;
            if (!pieces->Next(narrow)) return 0;
            line = WidenBytes(narrow, scratch);
        } else {
            line = source_.Line(i, scratch);
        }
        const std::size_t at = line.find(u"G91");
        if (at == std::u16string_view::npos) continue;
        return line == u"G91" ? static_cast<std::int32_t>(i + 1) : 0;
    }
    return 0;
}

RunResult ConversionRun::Run(std::u16string_view sourcePath, std::u16string_view targetPath) {
    // A second start, or a drop, while a run is in progress would change what it works on.
    if (running_) return RunResult::Busy;
    try {
        return Convert(sourcePath, targetPath);
    } catch (const std::bad_alloc&) {
        // The memory the run holds goes first, the temporary file with it; the message needs little.
        Finish();
        model_.Reset();
        Message message = MessageOf(MessageCode::OutOfMemory);
        message.File = SourceName(sourcePath);
        view_.ShowFileError(message);
        return RunResult::OutOfMemory;
    }
}

RunResult ConversionRun::Convert(std::u16string_view sourcePath, std::u16string_view targetPath) {
    running_ = true;
    view_.ShowAbortCaption(MessageText(MessageCode::AbortCaptionRunning));
    StartFresh();

    if (KeepsAscii(codePage_) && streamed_.Open(sourcePath)) {
        // Its bytes are its characters, in the code page: as loading it whole would read it.
        sourceInfo_ = {streamed_.Identity(), {codePage_, false, streamed_.Ending()}};
        lineCount_ = static_cast<std::int32_t>(streamed_.Count());
    } else {
        const FileResult loaded = LoadTextLines(sourcePath, codePage_, source_, &sourceInfo_);
        if (!loaded.Ok) {
            view_.ShowFileError(loaded.Problem);
            Finish();
            return RunResult::FileError;
        }
        lineCount_ = static_cast<std::int32_t>(source_.Count());
    }
    outputEncoding_ = outputCodePage_.empty() ? sourceInfo_.Encoding : TextEncoding{outputCodePage_, false};
    outputEncoding_.Ending = ChosenLineEnding(lineEnding_, sourceInfo_.Encoding.Ending);
    SaveOptions save;
    save.Source = sourceInfo_.Identity;
    save.KeepExisting = keepExistingTarget_;
    save.WriteNothing = checkOnly_;
    output_ = std::make_unique<TextFileWriter>(targetPath, outputEncoding_, save);
    if (const FileResult& target = output_->Status(); !target.Ok) {
        const bool kept = target.Problem.Code == MessageCode::TargetKept;
        if (kept) view_.ShowWarning(target.Problem);
        else view_.ShowFileError(target.Problem);
        Finish();
        return kept ? RunResult::Kept : RunResult::FileError;
    }
    if (lineCount_ == 0) view_.ShowWarning(MessageOf(MessageCode::EmptyProgram));
    if (const std::int32_t written = ResultSwitchOverLine(sourcePath); written > 0) {
        Message result = MessageOf(MessageCode::SourceIsResult);
        result.File = SourceName(sourcePath);
        result.Line = written;
        view_.ShowWarning(result);
    }
    // Reading a long program takes a good part of a tenth of a second, and so does reading
    // its decimals: the window answers in between. An abort asked for here is served before
    // the first line.
    view_.ProcessPendingInput();
    // The lines are read while the decimals are.
    StartReadingAhead();
    ChooseDecimals();
    // The output is about as long as the source.
    const std::size_t sourceBytes = streamed_.IsOpen() ? static_cast<std::size_t>(streamed_.Bytes()) : source_.Bytes();
    if (keepLog_) log_.Reserve(sourceBytes + sourceBytes / 8, static_cast<std::size_t>(lineCount_));

    // The block model reports an unbalanced comment and ends the program itself; the run
    // notes the end so that, where the view lets the program go on, nothing is written.
    ScopedServices services([this](std::u16string_view text) { view_.ShowModelMessage(text); },
                            [this](int status) {
                                ended_ = true;
                                endedWith_ = status;
                                view_.EndProgram(status);
                            });

    StartModelFor(model_, profile_);
    model_.Histories = keepHistories_;
    model_.StatisticsOn = measureFigures_;
    CheckSettings check = CheckSettingsOf(profile_, decimals_);
    // Where a fixed count rounds the program's own coordinates, the switch-over line keeps its
    // own and may stand up to half a unit more off.
    if (roundsSource_) check.Allowed *= 2;
    check.ReadBack = readBack_;
    // Where no one reads the log as it is made, the check's thread writes out the plain
    // lines it is given anyway: the conversion's own thread does the less.
    checkWritesPlainLines_ = !keepLog_ && !view_.ShowsLog();
    check_ = std::make_unique<BackgroundCheck>(check, [this](std::u16string_view entry) { output_->Add(entry); });

    const std::int32_t total = lineCount_;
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
        const SourceLine& read = readAhead_->Next();
        if (read.Missing) {
            view_.ShowFileError(FileFailure(MessageCode::FileChangedWhileRead, SourceName(sourcePath)).Problem);
            Finish();
            return RunResult::FileError;
        }
        const LineOutcome outcome = ConvertLine(i, read);
        if (outcome == LineOutcome::Ended) {
            Finish();
            return endedWith_ == AbortStatus ? RunResult::Aborted : RunResult::CommentSyntaxError;
        }
        if (outcome == LineOutcome::Refused) {
            Finish();
            return RunResult::Refused;
        }
    }

    CloseCopiedStretch();
    if (share_.MotionBlocks > 0 && share_.WrittenInG91 == 0) {
        // Nothing of it would be incremental: not reported as converted.
        Message nothing = MessageOf(MessageCode::NothingInG91);
        nothing.Line = share_.FirstCopied;
        nothing.Total = share_.MotionBlocks;
        nothing.Reason = share_.FirstWhy;
        nothing.ReasonLine = share_.FirstWhyLine;
        Refuse(nothing);
        Finish();
        return RunResult::Refused;
    }
    if (!RestoreModeAtEnd()) {
        Finish();
        return RunResult::Refused;
    }
    if (!OutputAgrees()) {
        Finish();
        return RunResult::CheckFailed;
    }
    if (streamed_.IsOpen() && !streamed_.Unchanged()) {
        // Read more than once: the result would be of a program that never was.
        view_.ShowFileError(FileFailure(MessageCode::FileChangedWhileRead, SourceName(sourcePath)).Problem);
        Finish();
        return RunResult::FileError;
    }
    const FileResult saved = output_->Commit();
    if (!saved.Ok) {
        view_.ShowFileError(saved.Problem);
        Finish();
        return RunResult::FileError;
    }
    Message converted = ShareMessage(checkOnly_ ? MessageCode::CheckedNotWritten : MessageCode::Converted, share_);
    converted.File = TargetName(targetPath);
    view_.ShowMessage(converted, ModeOk);
    Finish();
    return RunResult::Converted;
}

ConversionRun::LineOutcome ConversionRun::ConvertLine(std::int32_t index, const SourceLine& read) {
    currentLine_ = index + 1;
    sourceLine_ = &read;
    view_.ShowCurrentLine(currentLine_);
    const std::u16string_view line = line_ = read.Text;
    if (read.Problem != MessageCode::None) {
        // The least-increment pre-pass cannot read it.
        RefuseLine(line, read.Problem, 0);
        return LineOutcome::Refused;
    }
    model_.AddBlock(read.Block);
    if (ended_) return LineOutcome::Ended;

    const ParsedBlock& block = model_.Block();
    LineState state = LineStateOf(model_, currentLine_);
    state.Ahead = &ahead_;
    const LineDecision decision = rules_.Decide(block, state);
    if (decision.Refusal == MessageCode::IncrementalBeforeAbsolute) {
        Refuse(MessageOf(decision.Refusal));
        return LineOutcome::Refused;
    }
    if (decision.Refusal != MessageCode::None) {
        RefuseLine(line, decision.Refusal, decision.ReasonLine);
        return LineOutcome::Refused;
    }
    for (const LineDecision::Warning& given : decision.Warnings) {
        if (given.Code == MessageCode::None) break;
        Message warning = MessageOf(given.Code);
        warning.Line = currentLine_;
        warning.ReasonLine = given.ReasonLine;
        view_.ShowWarning(warning);
    }

    CountShare(state, decision);
    if (decision.Verbatim) {
        // After the end of the main program: copied, and read back only for its comments.
        converted_.Keep(line);
        const std::u16string_view text = converted_.Text();
        if (keepLog_) log_.Append(text);
        view_.LineLogged(text);
        check_->AddCopied(text);
        return LineOutcome::Logged;
    }

    const bool incremental = model_.Newest().Code(ModalGroup::Distance) == 91;
    // Rotary axes are followed here, from their words: the block model knows X, Y and Z only.
    AxisIncrements increments{};
    if ((block.AxesNamed() & RotaryAxes) != 0) {
        if (!FollowRotaryAxes(block, incremental, decision, increments)) {
            RefuseLine(line, MessageCode::PositionOutOfRange, 0);
            return LineOutcome::Refused;
        }
    }

    if (converting_) {
        bool rewrites = false;
        for (const bool axis : decision.Rewrite) rewrites = rewrites || axis;
        rewrites = rewrites || decision.CycleZ || decision.CycleR || decision.RepeatsInPlace > 0;
        Quantize(*state.After);
        const std::array<bool, 3>& fits = Quantized();
        const std::array<bool, 3>& fitted = PreviouslyQuantized();
        const std::array<std::int64_t, 3>& units = Units();
        const std::array<std::int64_t, 3>& previous = PreviousUnits();
        for (std::size_t a = 0; a < LinearAxisCount; ++a) {
            if (!decision.Rewrite[a]) continue;
            if (!fits[a] || !fitted[a]) {
                RefuseLine(line, MessageCode::PositionOutOfRange, 0);
                return LineOutcome::Refused;
            }
            if (incremental) IncrementUnits(block, a);
            increments[a] = units[a] - previous[a];
            if (!FitsDigits(increments[a], decimals_, MostDigits())) {
                RefuseLine(line, MessageCode::TooManyDigits, 0);
                return LineOutcome::Refused;
            }
        }
        CycleWordUnits cycleWords;
        if ((decision.CycleZ || decision.CycleR) && !CycleWords(*state.Hole, cycleWords)) {
            RefuseLine(line, MessageCode::PositionOutOfRange, 0);
            return LineOutcome::Refused;
        }
        if ((decision.CycleZ && !FitsDigits(cycleWords.Z, decimals_, MostDigits())) ||
            (decision.CycleR && !FitsDigits(cycleWords.R, decimals_, MostDigits()))) {
            RefuseLine(line, MessageCode::TooManyDigits, 0);
            return LineOutcome::Refused;
        }
        if (rewrites || decision.G90BecomesG91) {
            if (!converted_.Convert(line, block, decision, increments, decimals_, cycleWords)) {
                RefuseLine(line, MessageCode::CycleSeriesMisread, 0);
                return LineOutcome::Refused;
            }
        } else
            converted_.Keep(line, decision.ModeLineBefore);
        KeepUnits();
    } else {
        converted_.Keep(line, decision.ModeLineBefore);
    }

    if (decision.SwitchOver) {
        // The switch-over line itself stays absolute; "G91" follows on a line of its own.
        Quantize(*state.After);
        if (!Quantized()[0] || !Quantized()[1] || !Quantized()[2]) {
            RefuseLine(line, MessageCode::PositionOutOfRange, 0);
            return LineOutcome::Refused;
        }
        KeepUnits();
        converting_ = true;
        switchOverLine_ = currentLine_;
        converted_.AddSwitchOver();
        view_.ShowStartPosition(AxisText(u'X', state.After->Position[0]),
                                AxisText(u'Y', state.After->Position[1]), AxisText(u'Z', state.After->Position[2]));
    }

    // Where no one reads the lines as they are made, a line that is the source line and its
    // increments goes to the check as it is, to be written there.
    const ReadPositions source = SourcePositions(state);
    if (checkWritesPlainLines_ && converted_.IncrementsOnly()) {
        check_->AddRewrite(line, converted_.Increments(), source);
        return LineOutcome::Logged;
    }
    const std::u16string_view text = converted_.Text();
    if (keepLog_) log_.Append(text);
    view_.LineLogged(text);
    check_->Add(text, source, converted_.AsWritten() && incremental);
    return LineOutcome::Logged;
}

// In G91 a hole's R is the distance from the initial level to the R plane and its Z the
// distance from the R plane to the bottom; each level is rounded as positions are, so that the
// output's levels are the rounded source levels.
bool ConversionRun::CycleWords(const CycleHole& hole, CycleWordUnits& words) const {
    std::int64_t initial = 0, r = 0, bottom = 0;
    if (!RoundToUnits(hole.Initial, decimals_, initial) || !RoundToUnits(hole.R, decimals_, r) ||
        !RoundToUnits(hole.Bottom, decimals_, bottom))
        return false;
    words.Z = bottom - r;
    words.R = r - initial;
    return true;
}

void ConversionRun::StartReadingAhead() {
    SourceReadAhead::Setup setup;
    setup.Count = static_cast<std::size_t>(lineCount_);
    if (streamed_.IsOpen()) {
        // A line kept one byte a character is widened as the whole-loaded source gives it.
        setup.NewReader = [this]() -> SourceReadAhead::ReadLine {
            return [this, reader = StreamedSource::Reader(streamed_)](std::size_t index, std::u16string& text,
                                                                      std::uint64_t& next) mutable {
                std::string_view narrow;
                // Another batch's first line: from the nearest line start kept before it,
                // unless the reader stands there already.
                if (index < reader.Index() || index - reader.Index() >= StreamedSource::LineOffsetStep) {
                    const StreamedSource::LineStart start = streamed_.StartBefore(index);
                    reader.Seek(start.Offset, start.Line);
                }
                while (reader.Index() < index)
                    if (!reader.Next(narrow)) return false;
                if (!reader.Next(narrow)) return false;
                WidenBytes(narrow, text);
                next = reader.Offset();
                return true;
            };
        };
    } else {
        setup.NewReader = [this]() -> SourceReadAhead::ReadLine {
            return [this](std::size_t index, std::u16string& text, std::uint64_t&) {
                source_.Line(index, text);
                return true;
            };
        };
    }
    setup.Reading = LineReadingOf(profile_.Reading);
    const CommentDelimiters delimiters = model_.Delimiters();
    setup.Open1 = delimiters.Open1;
    setup.Close1 = delimiters.Close1;
    setup.Open2 = delimiters.Open2;
    setup.Close2 = delimiters.Close2;
    // The least-increment pre-pass, from the first line.
    if (profile_.LeastIncrementInput) setup.Words = LeastIncrementWords::Mark{};
    // The run's start block, which the model reads first, holds no comment.
    setup.State = NoComment;
    readAhead_ = std::make_unique<SourceReadAhead>(std::move(setup));
}

void ConversionRun::SourceAhead::Rewind() {
    // From the line after the one being converted.
    const SourceLine& current = *run_.sourceLine_;
    next_ = static_cast<std::size_t>(run_.currentLine_);
    if (run_.streamed_.IsOpen()) reader_.Seek(current.NextOffset, next_);
    if (run_.profile_.LeastIncrementInput)
        words_ = LeastIncrementWords::At(LineReadingOf(run_.profile_.Reading), current.Words);
}

bool ConversionRun::SourceAhead::Next(std::u16string_view& line) {
    if (next_ >= static_cast<std::size_t>(run_.lineCount_)) return false;
    if (run_.streamed_.IsOpen()) {
        std::string_view narrow;
        if (!reader_.Next(narrow)) return false;
        line = WidenBytes(narrow, buffer_);
        ++next_;
    } else {
        line = run_.source_.Line(next_++, buffer_);
    }
    if (!run_.profile_.LeastIncrementInput) return true;
    // A line the pre-pass cannot read is refused when the run comes to it.
    std::u16string_view written;
    if (words_.Write(line, written) != MessageCode::None) return false;
    line = written;
    return true;
}

// Where the rotary axes the block names stand after it, in units: the word in G90, the
// position and the word in G91. The increments of those the rules rewrite. False when a
// position that is rewritten does not fit in units.
bool ConversionRun::FollowRotaryAxes(const ParsedBlock& block, bool incremental, const LineDecision& decision,
                                     AxisIncrements& increments) {
    for (std::size_t r = 0; r < RotaryAxisCount; ++r) {
        const std::size_t axis = LinearAxisCount + r;
        const std::size_t at = block.Letters().Find(AxisLetters[axis]);
        if (!HasNumberAt(block.Code(), at)) continue;
        std::int64_t word = 0;
        const bool fits = RoundToUnits(NumberTextValue(NumberTextAt(block.Code(), at)), decimals_, word);
        const std::int64_t before = rotaryUnits_[r];
        const bool fittedBefore = rotaryFits_[r];
        rotaryUnits_[r] = incremental ? before + word : word;
        rotaryAt_[r] = static_cast<double>(rotaryUnits_[r]) * unit_;
        rotaryFits_[r] = fits && (fittedBefore || !incremental);
        if (!decision.Rewrite[axis]) continue;
        if (!rotaryFits_[r] || !fittedBefore) return false;
        increments[axis] = rotaryUnits_[r] - before;
    }
    return true;
}

// The source's position after the line, for the check: X, Y and Z from the block model, the
// rotary axes from their words.
ReadPositions ConversionRun::SourcePositions(const LineState& state) const {
    return {state.After->Position[0],
            state.After->Position[1],
            state.After->Position[2],
            rotaryAt_[0],
            rotaryAt_[1],
            rotaryAt_[2]};
}

// The end of a file without an end code: the output leaves the control in the source's
// distance mode, on a line of its own after the last.
bool ConversionRun::RestoreModeAtEnd() {
    const DistanceMode mode = rules_.ModeLineAtEnd(model_.State());
    if (mode == DistanceMode::Unknown) return true;
    if (model_.Newest().CommentState == CommentOpen) {
        // The last line leaves a comment open: the line would be part of it.
        RefuseLine(line_, MessageCode::ModeLineInsideComment, 0);
        return false;
    }
    const std::u16string_view text = mode == DistanceMode::Absolute ? u"G90" : u"G91";
    if (keepLog_) log_.Append(text);
    view_.LineLogged(text);
    check_->Add(text, SourcePositions(LineStateOf(model_, currentLine_)));
    return true;
}

// The absolute position after the newest block in units of the output's last decimal. Increments are
// differences of these, so that however long the program, the written increments add up to
// the rounded absolute position and never drift from it. An axis without a known position
// may stand anywhere in the model: only the axes rewritten need to fit.
void ConversionRun::Quantize(const MachineState& after) {
    std::array<std::int64_t, 3>& units = Units();
    std::array<bool, 3>& fits = quantized_[now_];
    // A local, which the stores to units cannot change: its checks are made once.
    const int decimals = decimals_;
    for (std::size_t a = 0; a < 3; ++a) fits[a] = RoundToUnits(after.Position[a], decimals, units[a]);
}

// The position of a rewritten axis in G91 from its word's decimal text, exactly: the position
// before plus the word, where that is where the model, in binary, puts the axis to within its
// rounding (the word is then a plain increment). Long runs of increments are so summed
// without the drift of binary sums. (A G90 word's position is its value, which rounds to its
// own units exactly: a word has at most fifteen digits.)
void ConversionRun::IncrementUnits(const ParsedBlock& block, std::size_t axis) {
    std::int64_t word = 0;
    if (!WordUnits(block.Axis(axis).Number, decimals_, word)) return;
    const std::int64_t exact = PreviousUnits()[axis] + word;
    const std::int64_t rounded = Units()[axis];
    const std::int64_t off = exact > rounded ? exact - rounded : rounded - exact;
    // Within a unit, or a part in about a billion of the position, far below any step a
    // construct other than the word itself would make.
    const std::int64_t magnitude = rounded < 0 ? -rounded : rounded;
    if (off <= 1 + (magnitude >> 30)) Units()[axis] = exact;
}

bool ConversionRun::OutputAgrees() {
    const OutputDifference difference = check_->Finish();
    if (difference.Line == 0) return true;

    view_.ShowMessage(DifferenceMessage(difference), ModeOkCancel);
    return false;
}

void ConversionRun::Refuse(const Message& message) {
    view_.ShowMessage(message, ModeOkCancel);
    view_.FocusStartPosition();
    log_.Clear();
    view_.LogCleared();
    model_.Reset();
}

void ConversionRun::RefuseLine(std::u16string_view line, MessageCode reason, std::int32_t reasonLine) {
    Message message = MessageOf(MessageCode::LineRefused);
    message.Line = currentLine_;
    message.Text = line;
    message.Reason = reason;
    message.ReasonLine = reasonLine;
    Refuse(message);
}

void ConversionRun::CountShare(const LineState& state, const LineDecision& decision) {
    const MachineState& before = *state.Before;
    const MachineState& after = *state.After;
    const BlockEffects& fx = *state.Effects;
    const bool namesAxis = fx.NamesAxis;
    // A block that moves while nobody can say whether its words are positions or increments
    // (no G90 or G91 yet on a control whose power-on mode is not known) is one G91 could not
    // write: the program's motion has begun.
    if (fx.Mode == DistanceMode::Unknown && namesAxis && fx.WordsArePositions && !decision.Verbatim) anchored_ = true;
    if (anchored_ && !decision.Verbatim && namesAxis && fx.WordsArePositions) {
        ++share_.MotionBlocks;
        // Rewritten, or the source's own incremental block copied as it is: in G91 either way.
        bool rewritten = decision.CycleZ || decision.CycleR || fx.Mode == DistanceMode::Incremental;
        for (const bool axis : decision.Rewrite) rewritten = rewritten || axis;
        if (rewritten) {
            ++share_.WrittenInG91;
            CloseCopiedStretch();
        } else {
            if (stretch_.CopiedBlocks == 0) {
                // Why the stretch is copied: what its first block lacks.
                stretch_.CopiedFirst = state.Number;
                stretch_.Why = MessageCode::CopiedOwnCodes;
                stretch_.WhyLine = 0;
                if (before.Distance == DistanceMode::Unknown) {
                    stretch_.Why = MessageCode::CopiedModeUnknown;
                    stretch_.WhyLine = modeLostAfter_;
                } else if (!rules_.SwitchedOver() || decision.SwitchOver) {
                    stretch_.Why = MessageCode::CopiedBeforeAllKnown;
                } else if (fx.Cycle) {
                    stretch_.Why = MessageCode::CopiedCycleSeries;
                } else {
                    for (std::size_t a = 0; a < AxisCount; ++a) {
                        if (!fx.Named[a] || before.Known[a]) continue;
                        stretch_.Why = MessageCode::CopiedPositionUnknown;
                        stretch_.WhyLine = lostAfter_[a];
                        break;
                    }
                }
                if (share_.FirstCopied == 0) {
                    share_.FirstCopied = state.Number;
                    share_.FirstWhy = stretch_.Why;
                    share_.FirstWhyLine = stretch_.WhyLine;
                }
            }
            ++stretch_.CopiedBlocks;
            stretch_.CopiedLast = state.Number;
        }
    }
    // Most blocks leave what is known as it was.
    if (before.Known != after.Known || !anchored_) {
        for (std::size_t a = 0; a < AxisCount; ++a) {
            if (before.Known[a] && !after.Known[a]) lostAfter_[a] = state.Number;
            anchored_ = anchored_ || (a < LinearAxisCount && after.Known[a]);
        }
    }
    if (before.Distance != DistanceMode::Unknown && after.Distance == DistanceMode::Unknown) modeLostAfter_ = state.Number;
}

void ConversionRun::CloseCopiedStretch() {
    if (stretch_.CopiedBlocks > share_.CopiedBlocks) {
        share_.CopiedFirst = stretch_.CopiedFirst;
        share_.CopiedLast = stretch_.CopiedLast;
        share_.CopiedBlocks = stretch_.CopiedBlocks;
        share_.Why = stretch_.Why;
        share_.WhyLine = stretch_.WhyLine;
    }
    stretch_.CopiedBlocks = 0;
}

void StartModelFor(qNcGeometry& model, const MachineProfile& profile) {
    model.StartX = model.StartY = model.StartZ = NcUnset;
    // No position yet: the program gives the first.
    model.AddBlock(AxisText(u'X', NcUnset) + AxisText(u'Y', NcUnset) + AxisText(u'Z', NcUnset));
    // The start block stands every axis at no position: the model's extents, lengths and
    // times count from the program's own lines.
    model.ClearExtents();
    model.ClearLengths();
    model.ClearTimes();
    model.XSeen = model.YSeen = model.ZSeen = false;
    // The machine state starts where the control does: no position known, whatever the start
    // block put in the histories.
    model.SetBehaviour(BehaviourOf(profile));
    model.SetReading(LineReadingOf(profile.Reading));
}

Message ShareMessage(MessageCode code, const G91Share& share) {
    Message message = MessageOf(code);
    message.Total = share.MotionBlocks;
    message.Count = share.WrittenInG91;
    message.Blocks = share.CopiedBlocks;
    message.FirstLine = share.CopiedFirst;
    message.LastLine = share.CopiedLast;
    message.Reason = share.Why;
    message.ReasonLine = share.WhyLine;
    return message;
}

void ConversionRun::AbortClick() {
    if (!running_) {
        view_.EndProgram(AbortStatus);
        return;
    }
    if (view_.ShowMessage(MessageOf(MessageCode::ConfirmAbort), ModeOkCancel) == AbortConfirmed)
        abortRequested_ = true;
}
