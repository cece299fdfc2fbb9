#pragma once
// The last safeguard before a converted program is saved: read it back through a fresh block
// model and compare where it takes the machine with where the source does, block by block.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "LineBuffer.h"
#include "MachineProfile.h"
#include "Messages.h"
#include "PlainRewrite.h"
#include "StreamedWords.h"
#include "Ncgeometry.h"
#include "OutputDecimals.h"
#include "OutputReader.h"

struct OutputDifference {
    std::int32_t Line = 0;  // 1-based source line; 0 when the output agrees everywhere
    // The axis that stands elsewhere; '(' when the output has an unbalanced comment the source
    // has not; '?' when it moves an axis incrementally from no known position, or holds what
    // the reader cannot read where it runs incrementally.
    char16_t Axis = u'X';
    double Source = 0.0;
    double Converted = 0.0;
};

// The message that tells the operator what the check found.
Message DifferenceMessage(const OutputDifference& difference);

struct CheckSettings {
    // How far a converted position may stand from the source's: half a unit of the output's
    // last decimal, plus what a fixed decimal count rounded off the switch-over line.
    double Allowed = 0.0005;
    // Decimals of the increments in the lines the check writes out itself (AddRewrite).
    int Decimals = StandardDecimals;
    // Whether a tool change leaves the distance mode as it found it (the machine's profile).
    bool ToolChangeKeepsMode = false;
    // Whether the control reads numbers without a point in least input increments: the
    // output must then hold no such length word where it moves.
    bool LeastIncrementInput = false;
    // How the control reads letter case and comments holding "(" (the machine's profile).
    ReaderLetters Letters;
    // M codes beyond the common ones that the control runs without moving.
    OutputReader::MCodes MotionlessM{};
    // Given X, Y and Z of the output after each entry as the check read them (NaN where the
    // reader knows no position), in order, on the check's thread: the converted path for a
    // view that draws it. An entry that differs is given too, before the check stops.
    std::function<void(const ReadPositions& converted)> ReadBack;
};

// The check's settings for a machine and the output's decimals (half a unit of the last one
// allowed), the same for every run that checks what it writes.
CheckSettings CheckSettingsOf(const MachineProfile& profile, int decimals);

// Reads the output one entry (one source line) at a time with a reader of its own (it shares
// no reading with the block model that read the source), and compares every position the
// reader knows with the source's. It keeps no history: a check of millions of lines costs
// next to no memory.
class OutputChecker {
public:
    explicit OutputChecker(const CheckSettings& settings)
        : settings_(settings),
          reader_(settings.ToolChangeKeepsMode, settings.LeastIncrementInput, settings.Letters, settings.MotionlessM) {}
    // One output entry, which CR LF may split into several blocks, and the source's position
    // after its line (an axis the source does not follow: NaN). False once a difference has
    // been found.
    // sourceCopyInG91: the entry's last line is the source line as written, where the source
    // runs incrementally (OutputReader::Read).
    bool Add(std::u16string_view entry, const ReadPositions& source, bool sourceCopyInG91 = false);
    // An entry copied as written from the source and not followed (what comes after the end
    // of the main program): read for its comments only.
    bool AddCopied(std::u16string_view entry);
    const OutputDifference& Difference() const { return difference_; }

private:
    void GiveReadBack(bool known);

    CheckSettings settings_;
    OutputReader reader_;
    std::int32_t line_ = 0;
    OutputDifference difference_;
};

// The same check on a thread of its own, fed as the conversion goes, so that it costs the
// conversion next to no time on a machine with a second core. Every entry it has checked is
// also handed, on that thread and in order, to written (the save), until a difference is found.
using EntryWritten = std::function<void(std::u16string_view entry)>;
class BackgroundCheck {
public:
    explicit BackgroundCheck(const CheckSettings& settings, EntryWritten written = {});
    ~BackgroundCheck();
    BackgroundCheck(const BackgroundCheck&) = delete;
    BackgroundCheck& operator=(const BackgroundCheck&) = delete;

    void Add(std::u16string_view entry, const ReadPositions& source, bool sourceCopyInG91 = false);
    void AddCopied(std::u16string_view entry);
    // An entry the thread writes out itself: line with the rewrite applied (WritePlainRewrite).
    void AddRewrite(std::u16string_view line, const PlainRewrite& rewrite, const ReadPositions& source);
    // Waits for the thread to read everything given to it and returns what it found; throws
    // std::bad_alloc where the check (or the save it hands entries to) ran out of memory.
    OutputDifference Finish();

private:
    // The entries one after the other, each in whole words: a head (the text's length in
    // units and its marks), the source's position after it (ReadAxisCount values; none for
    // an entry copied as written), the rewrite of a marked entry, and the text. Written past
    // the conversion's caches: the check's thread read the batch last.
    struct Batch {
        StreamedWords Words;
        std::size_t Entries = 0;
    };
    // The top bit marks an entry to write out with a rewrite, the next one an entry copied as
    // written (AddCopied), the third a source line copied in G91.
    static constexpr std::uint64_t Rewritten = std::uint64_t{1} << 63;
    static constexpr std::uint64_t Copied = Rewritten >> 1;
    static constexpr std::uint64_t CopiedInG91 = Rewritten >> 2;
    static constexpr std::uint64_t Marks = Rewritten | Copied | CopiedInG91;
    // One entry into the batch being filled; mark is 0 or one of the marks.
    void Append(std::u16string_view text, std::uint64_t mark, const ReadPositions& source, const PlainRewrite* rewrite);
    void Hand(bool last);
    void Work(const CheckSettings& settings);
    void CheckBatches(const CheckSettings& settings);

    EntryWritten written_;
    // Written at every line, on cache lines of its own.
    alignas(64) Batch filling_;
    alignas(64) std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> queue_;
    // Batches the thread has read, given back to be filled again: their storage stays, so
    // that handing millions of lines over copies each once and touches no new memory.
    std::vector<Batch> spare_;
    bool done_ = false;
    bool finished_ = false;
    bool outOfMemory_ = false;
    OutputDifference difference_;
    std::thread worker_;
};

// The whole check at once, for an output already complete.
struct OutputCheckInput {
    const qNcGeometry* Source = nullptr;  // the model that read the source
    std::int32_t FirstEntry = 0;          // the source model's entry of the first source line
    CheckSettings Settings;
    const LineBuffer* Output = nullptr;   // one entry per source line
};
OutputDifference CheckOutput(const OutputCheckInput& input);
