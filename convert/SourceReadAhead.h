#pragma once
// The source's lines read ahead of the run, on threads of their own: each line as the block
// model reads it (after the least-increment pre-pass where the control needs it), split into
// code and comments in the state the line before ended in, with its codes and words read. The
// run takes the lines in order while the next ones are read, so that its own thread goes to
// the machine and the rules, not to reading text. Each side waits for the other spinning a
// while before it sleeps, and the run asks for the lines a few ahead of the one it takes.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LeastIncrementWords.h"
#include "Messages.h"
#include "NcCommentScan.h"
#include "ParsedBlock.h"

// What the run reads of it first, and together: a line is read on another thread.
struct SourceLine {
    MessageCode Problem = MessageCode::None;
    // The source no longer holds the line (a file changed while read): no line follows.
    bool Missing = false;
    // Where the line after it starts, in a source read a piece at a time.
    std::uint64_t NextOffset = 0;
    // The pre-pass's state after the line.
    LeastIncrementWords::Mark Words;
    // The line as the model reads it: as written, or as the pre-pass wrote it. As written
    // where the pre-pass cannot read it (Problem).
    std::u16string Text;
    ParsedBlock Block;  // read from Text
};

class SourceReadAhead {
public:
    // Lines in a batch: the lines a thread reads at a time, from a line that is a multiple of it.
    static constexpr std::size_t BatchLines = 512;

    // Reads line index of the source into text, and where the line after it starts (in a
    // source read a piece at a time); false where the source no longer holds it. Each thread
    // that reads has one of its own, called for lines in ascending order: the lines of a
    // batch one after the other, with a jump to a later batch's first line between batches.
    using ReadLine = std::function<bool(std::size_t index, std::u16string& text, std::uint64_t& nextOffset)>;
    struct Setup {
        std::size_t Count = 0;  // lines of the source
        std::function<ReadLine()> NewReader;
        LineReading Reading;
        // The model's delimiters, copied.
        std::u16string Open1, Close1, Open2, Close2;
        // The pre-pass where the control reads numbers without a point in least increments
        // (its state at the first line); none otherwise.
        std::optional<LeastIncrementWords::Mark> Words;
        // The comment state the first line begins in.
        std::int32_t State = 0;
    };

    explicit SourceReadAhead(Setup setup);
    ~SourceReadAhead();
    SourceReadAhead(const SourceReadAhead&) = delete;
    SourceReadAhead& operator=(const SourceReadAhead&) = delete;

    // The next line, in order; at most Count() of them. Holds until the line after the next
    // is taken. Rethrows what stopped the reading thread (memory running out).
    const SourceLine& Next();

private:
    // Threads that read: batches in turn, each as if no comment were open before it. The
    // pre-pass carries more from line to line than the comment state: one thread reads then.
    // Reading a line takes about four times the run's step for it: five keep ahead of the
    // run where three and four fall behind it at times. Fewer where the process may run on
    // fewer processors than the run, the check and five readers need.
    static constexpr std::size_t Readers = 5;
    // Batches: one being taken, the one before it still held, and the others being read.
    static constexpr std::size_t Batches = 2 + 2 * Readers;
    // Each on cache lines of its own: a thread that reads one writes nothing near another.
    struct alignas(64) Batch {
        std::vector<SourceLine> Lines;  // BatchLines of them, once first filled
        std::size_t Count = 0;
        std::atomic<bool> Filled = false;
        // The comment state its first line was read in, and the one its last ends in.
        std::int32_t StateBefore = 0;
        std::int32_t StateAfter = 0;
    };

    // Stops the threads that read and waits for them.
    void Stop();
    // Reads the batches k = first, first + step, ... (first: the thread's number).
    void ReadBatches(std::size_t first, std::size_t step);
    // Wakes the thread that reads batch k, where it waits (mutex_ held).
    void WakeReaderOf(std::size_t k);
    // Fills a batch from line first; false where the source ended short (the last one Missing).
    bool Fill(Batch& batch, std::size_t first, const ReadLine& read, std::int32_t state,
              std::optional<LeastIncrementWords>& words);
    // The batch's lines read again from the state the one before ended in, as far as a line
    // ends in another state than it did.
    void ReadAgain(Batch& batch, std::int32_t state);
    void ReadLineBlock(SourceLine& line, std::int32_t& state);

    Setup setup_;
    CommentDelimiters delimiters_;
    // Batch k is read into batches_[k mod Batches] once the run has left the batch that was
    // there and the one after it.
    std::vector<Batch> batches_ = std::vector<Batch>(Batches);
    // Each thread that reads, and the run, is woken only where it waits and what it waits for
    // has come: waking a thread is a system call, and on a virtual machine an interrupt.
    std::mutex mutex_;
    std::condition_variable readerWake_[Readers];
    bool readerWaits_[Readers] = {};
    std::condition_variable runWake_;
    bool runWaits_ = false;
    // Written under mutex_, read by a thread that spins without it.
    std::atomic<std::size_t> taken_ = 0;  // batches the run has begun to take
    std::atomic<bool> stop_ = false;
    std::exception_ptr failure_;
    // The run's place, and the comment state the batch before the one it takes ended in: on a
    // cache line of its own, written at every line.
    alignas(64) Batch* current_ = nullptr;
    std::size_t inBatch_ = 0;
    std::int32_t stateBefore_ = 0;
    std::size_t readers_ = 1;
    std::vector<std::thread> threads_;
};
