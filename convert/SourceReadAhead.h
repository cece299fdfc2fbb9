#pragma once
// The source's lines read ahead of the run, on a thread of their own: each line as the block
// model reads it (after the least-increment pre-pass where the control needs it), split into
// code and comments in the state the line before ended in, with its codes and words read. The
// run takes the lines in order while the next ones are read, so that its own thread goes to
// the machine and the rules, not to reading text.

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

struct SourceLine {
    // The line as the model reads it: as written, or as the pre-pass wrote it. As written
    // where the pre-pass cannot read it (Problem).
    std::u16string Text;
    ParsedBlock Block;  // read from Text
    MessageCode Problem = MessageCode::None;
    // The source no longer holds the line (a file changed while read): no line follows.
    bool Missing = false;
    // Where the line after it starts, in a source read a piece at a time.
    std::uint64_t NextOffset = 0;
    // The pre-pass's state after the line.
    LeastIncrementWords::Mark Words;
};

class SourceReadAhead {
public:
    // Reads line index of the source into text, and where the line after it starts (in a
    // source read a piece at a time); false where the source no longer holds it. Called on the
    // thread that reads ahead, for each line in order.
    using ReadLine = std::function<bool(std::size_t index, std::u16string& text, std::uint64_t& nextOffset)>;
    struct Setup {
        std::size_t Count = 0;  // lines of the source
        ReadLine Read;
        LineReading Reading;
        // The model's delimiters, copied.
        std::u16string Open1, Close1, Open2, Close2;
        // The pre-pass where the control reads numbers without a point in least increments
        // (its state at the first line); none otherwise.
        std::optional<LeastIncrementWords::Mark> Words;
        LineReading WordsReading;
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
    // Lines in a batch, and batches: one being taken, the one before it still held, and
    // the others being read.
    static constexpr std::size_t BatchLines = 512;
    static constexpr std::size_t Batches = 4;
    struct Batch {
        std::vector<SourceLine> Lines = std::vector<SourceLine>(BatchLines);
        std::size_t Count = 0;
    };

    void ReadAll();
    // Fills a batch from line first; false where the source ended short (the last one Missing).
    bool Fill(Batch& batch, std::size_t first);

    Setup setup_;
    CommentDelimiters delimiters_;
    std::int32_t state_ = 0;  // the comment state the next line read begins in
    std::optional<LeastIncrementWords> words_;
    std::vector<Batch> batches_ = std::vector<Batch>(Batches);
    // Batches are used in turn: the reader fills batch k mod Batches once the run has moved
    // past batch k - (Batches - 1).
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t filled_ = 0;   // batches filled so far
    std::size_t taken_ = 0;    // batches the run has begun to take
    bool stop_ = false;
    std::exception_ptr failure_;
    // The run's place.
    Batch* current_ = nullptr;
    std::size_t inBatch_ = 0;
    std::thread thread_;
};
