#pragma once
// Converts an absolute (G90) NC program into an incremental (G91) one, line by line through
// the block model, checks the result by reading it back, and saves it beside the source.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ConvertedLine.h"
#include "G91Rules.h"
#include "LeastIncrementWords.h"
#include "LineBuffer.h"
#include "Messages.h"
#include "OutputCheck.h"
#include "OutputDecimals.h"
#include "Ncgeometry.h"
#include "RunView.h"
#include "SourceReadAhead.h"
#include "StreamedSource.h"
#include "TextFile.h"

// How much of a program the run wrote in G91: its motion blocks (blocks that name an axis
// whose words are positions) after the first absolute position, how many of them were written
// in G91 (rewritten, or the source's own G91 blocks), and the longest stretch of them copied
// as written in G90 or an unknown mode, with why.
struct G91Share {
    std::int32_t MotionBlocks = 0;
    std::int32_t WrittenInG91 = 0;
    // The first motion block copied as written (0: none), and why.
    std::int32_t FirstCopied = 0;
    MessageCode FirstWhy = MessageCode::None;
    std::int32_t FirstWhyLine = 0;
    // The longest stretch of motion blocks copied as written, from its first to its last
    // line (Blocks 0: none), why its first block was copied (a Copied* code) and the line
    // that is the reason (0: none).
    std::int32_t CopiedFirst = 0;
    std::int32_t CopiedLast = 0;
    std::int32_t CopiedBlocks = 0;
    MessageCode Why = MessageCode::None;
    std::int32_t WhyLine = 0;
};

// Starts a fresh block model for a program to run on the machine of the profile: one start block
// that stands every axis at no position, out of every figure, and the machine state where the
// control starts, reading lines as the control does.
void StartModelFor(qNcGeometry& model, const MachineProfile& profile);

// A message of the code that tells the share (the completion's, or one of its sentences).
Message ShareMessage(MessageCode code, const G91Share& share);

enum class RunResult {
    Converted,           // the converted program was saved
    Refused,             // the program cannot be converted as it stands, or none of its motion
                         // blocks could be written in G91; nothing written
    FileError,           // the source could not be read or the target not written
    CommentSyntaxError,  // unbalanced comment; the program ends with -1, nothing written
    Aborted,             // the operator confirmed an abort; the program ends with 1, nothing written
    Stopped,             // the run was stopped from outside (the window closed); nothing written
    CheckFailed,         // the converted program would move differently; nothing written
    Busy,                // a run was already in progress; nothing done
    OutOfMemory,         // the program did not fit in memory; nothing written
    Kept,                // the target exists and is to be kept (no-clobber); nothing converted
};

class ConversionRun {
public:
    explicit ConversionRun(RunView& view);

    // The whole run for one program: load, convert, check, save, report.
    RunResult Run(std::u16string_view sourcePath, std::u16string_view targetPath);
    // The exit button: ends the program when idle, asks to abort while a run is in progress.
    void AbortClick();
    // Stops a run in progress before its next line, without saving (the window is closing).
    void RequestStop() { stopRequested_ = true; }

    bool Running() const { return running_; }
    bool Converting() const { return converting_; }
    // What the conversion must know of the machine; taken at the start of the next run.
    void SetProfile(const MachineProfile& profile) { profile_ = profile; }
    const MachineProfile& Profile() const { return profile_; }
    // The whole output, kept only when asked for: the save is written as the run goes, and
    // the window shows the log as it is made.
    const LineBuffer& Log() const { return log_; }
    void KeepLog(bool keep) { keepLog_ = keep; }
    const qNcGeometry& Model() const { return model_; }
    // Whether the model keeps its histories (a value a block) for the whole program, for those
    // who read them after the run (the window's toolpath, tests). Without them the model keeps
    // only its newest entries, its state and its figures: memory that does not grow with the
    // program's length. Taken at the start of the next run.
    void KeepHistories(bool keep) { keepHistories_ = keep; }
    // Whether the model measures the program's figures (Model().Figures(): extents, lengths,
    // times), for those who show them. Taken at the start of the next run.
    void MeasureFigures(bool measure) { measureFigures_ = measure; }
    // The code page of files without a byte-order mark that are not UTF-8, for reading.
    void SetCodePage(std::string codePage) { codePage_ = std::move(codePage); }
    const std::string& CodePage() const { return codePage_; }
    // The encoding of the result: empty writes it in the source's own (its code page, UTF-8,
    // or UTF-16, with the byte-order mark it had); a name writes it in that, without a mark.
    void SetOutputCodePage(std::string codePage) { outputCodePage_ = std::move(codePage); }
    // The line end of the result (CR LF, LF or the source's).
    void SetLineEnding(LineEndingChoice ending) { lineEnding_ = ending; }
    // Convert and read back only, writing nothing (the target is not looked at).
    void SetCheckOnly(bool checkOnly) { checkOnly_ = checkOnly; }
    // An existing target is kept: such a run ends Kept.
    void SetKeepExistingTarget(bool keep) { keepExistingTarget_ = keep; }
    // Of the last run: the source's encoding and the result's.
    const TextEncoding& SourceEncoding() const { return sourceInfo_.Encoding; }
    const TextEncoding& OutputEncoding() const { return outputEncoding_; }
    // Of the last run: its source's lines, and the line after which "G91" was put (0: none).
    std::int32_t LineCount() const { return lineCount_; }
    std::int32_t SwitchOverLine() const { return switchOverLine_; }
    // Of the last run: how much of it was written in G91 (as far as it got).
    const G91Share& Share() const { return share_; }
    // Decimals of the rewritten coordinates: 0 follows the program (three, or as many as its
    // own coordinates use, up to nine); 1 to 6 fixes the count.
    void SetDecimals(int decimals) { askedDecimals_ = decimals; }
    int Decimals() const { return decimals_; }
    // Given the output's X, Y and Z after each entry as the read-back check reads them, on
    // the check's thread (CheckSettings::ReadBack); taken at the start of the next run.
    void SetReadBack(std::function<void(const ReadPositions&)> readBack) { readBack_ = std::move(readBack); }
    // The 1-based source line the run is at (0 before the first line), and its text as the
    // model reads it while the run is in progress.
    std::int32_t CurrentLine() const { return currentLine_; }
    std::u16string_view CurrentText() const { return line_; }

private:
    enum class LineOutcome { Logged, Refused, Ended };
    // Where the run starts, and where the model sends the machine at a tool change: no
    // position yet, so that the program's own first positions count.
    static constexpr double NoStartPosition = NcUnset;

    RunResult Convert(std::u16string_view sourcePath, std::u16string_view targetPath);
    std::int32_t ResultSwitchOverLine(std::u16string_view sourcePath) const;
    void StartFresh();
    void ChooseDecimals();
    LineOutcome ConvertLine(std::int32_t index, const SourceLine& read);
    // Starts reading the source's lines ahead of the run.
    void StartReadingAhead();
    void Quantize(const MachineState& after);
    void IncrementUnits(const ParsedBlock& block, std::size_t axis);
    // The most digits a number written may have (0: any): the control's limit once the output
    // carries more decimals than six, as a CAM program's may; up to six, as ever, none.
    int MostDigits() const { return decimals_ > 6 ? profile_.Reading.MostDigits : 0; }
    // False when it cannot be written (the program refused).
    bool RestoreModeAtEnd();
    bool FollowRotaryAxes(const ParsedBlock& block, bool incremental, const LineDecision& decision,
                          AxisIncrements& increments);
    ReadPositions SourcePositions(const LineState& state) const;
    void Refuse(const Message& message);
    // The current line cannot be converted, for the reason (and the earlier line it names).
    void RefuseLine(std::u16string_view line, MessageCode reason, std::int32_t reasonLine);
    // Counts the line's motion block in the share, written in G91 or copied and why.
    void CountShare(const LineState& state, const LineDecision& decision);
    void CloseCopiedStretch();
    // The share as the completion message gives it.
    bool OutputAgrees();
    void Finish();
    // The hole's Z and R as a series in G91 writes them. False where a level does not fit.
    bool CycleWords(const CycleHole& hole, CycleWordUnits& words) const;

    // The source lines after the current one, as the run reads them, for the rules to read a
    // cycle series ahead.
    class SourceAhead final : public LinesAhead {
    public:
        explicit SourceAhead(ConversionRun& run) : run_(run) {}
        void Rewind() override;
        bool Next(std::u16string_view& line) override;

    private:
        ConversionRun& run_;
        std::size_t next_ = 0;
        StreamedSource::Reader reader_{run_.streamed_};
        LeastIncrementWords words_;
        std::u16string buffer_;
    };

    RunView& view_;
    qNcGeometry model_;
    // The source: read a piece at a time from its file where it is plain ASCII (streamed_ open),
    // else loaded whole.
    StreamedSource streamed_;
    LineBuffer source_;
    LineBuffer log_;
    bool keepLog_ = false;
    bool keepHistories_ = true;
    bool measureFigures_ = true;
    // Whether plain lines are written out on the check's thread rather than here.
    bool checkWritesPlainLines_ = false;
    std::string codePage_;
    std::string outputCodePage_;
    LineEndingChoice lineEnding_ = DefaultLineEnding;
    bool checkOnly_ = false;
    bool keepExistingTarget_ = false;
    TextFileInfo sourceInfo_;
    TextEncoding outputEncoding_;
    std::int32_t lineCount_ = 0;
    std::int32_t switchOverLine_ = 0;
    G91Share share_;
    // The stretch of motion blocks copied as written that the run is in (Blocks 0: none).
    G91Share stretch_;
    // Whether an axis has had an absolute position yet; the line after which each axis, and
    // the distance mode, were last lost.
    bool anchored_ = false;
    std::array<std::int32_t, AxisCount> lostAfter_{};
    std::int32_t modeLostAfter_ = 0;
    MachineProfile profile_;
    G91Rules rules_;
    int askedDecimals_ = 0;
    int decimals_ = StandardDecimals;
    double unit_ = 0.001;  // one unit of the last decimal
    // The absolute position after the previous block and now, in units of the last decimal:
    // two arrays that change roles once a line is written (KeepUnits), as a copy would read
    // the position back right after the stores that made it.
    std::array<std::array<std::int64_t, 3>, 2> unitsOf_{};
    std::size_t now_ = 0;
    std::array<std::int64_t, 3>& Units() { return unitsOf_[now_]; }
    const std::array<std::int64_t, 3>& PreviousUnits() const { return unitsOf_[now_ ^ 1]; }
    void KeepUnits() { now_ ^= 1; }
    // Whether each axis's position fitted in units, after the previous block and now.
    std::array<std::array<bool, 3>, 2> quantized_{};
    const std::array<bool, 3>& Quantized() const { return quantized_[now_]; }
    const std::array<bool, 3>& PreviouslyQuantized() const { return quantized_[now_ ^ 1]; }
    // The rotary axes A, B, C after the previous block, in units, and whether each fitted.
    static constexpr std::size_t RotaryAxisCount = AxisCount - LinearAxisCount;
    std::array<std::int64_t, RotaryAxisCount> rotaryUnits_{};
    std::array<double, RotaryAxisCount> rotaryAt_{};  // the same in the program's units
    std::array<bool, RotaryAxisCount> rotaryFits_{true, true, true};
    // Whether a fixed decimal count rounds the program's own coordinates.
    bool roundsSource_ = false;
    // Reads the output back and hands it on to the save, as it is written.
    std::unique_ptr<TextFileWriter> output_;
    std::unique_ptr<BackgroundCheck> check_;
    std::function<void(const ReadPositions&)> readBack_;
    bool converting_ = false;
    bool abortRequested_ = false;
    bool running_ = false;
    bool stopRequested_ = false;
    int endedWith_ = 0;
    bool ended_ = false;
    std::int32_t currentLine_ = 0;
    // The source's lines, read ahead; the newest line the run took, and where the line after
    // it starts and the pre-pass stood after it, for reading ahead of it.
    std::unique_ptr<SourceReadAhead> readAhead_;
    std::u16string_view line_;
    // The line being converted as read ahead (where the line after it starts, where the
    // pre-pass stood after it), for reading ahead of it.
    const SourceLine* sourceLine_ = nullptr;
    // The line being written.
    ConvertedLine converted_;
    SourceAhead ahead_{*this};
};
