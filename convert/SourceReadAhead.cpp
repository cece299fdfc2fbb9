#include "SourceReadAhead.h"

#include <algorithm>

#include "ParallelParts.h"
#include "Prefetch.h"
#include "SpinWait.h"

namespace {

// How long a thread spins for a batch before it sleeps: the run takes one every few tens of
// microseconds.
constexpr std::chrono::microseconds SpinTime{200};

}  // namespace

SourceReadAhead::SourceReadAhead(Setup setup) : setup_(std::move(setup)) {
    delimiters_ = {setup_.Open1, setup_.Close1, setup_.Open2, setup_.Close2};
    stateBefore_ = setup_.State;
    // The run's own thread and the check's take two processors.
    const std::size_t processors = UsableProcessors();
    const std::size_t others = processors > 2 ? processors - 2 : 1;
    const std::size_t readers = readers_ = setup_.Words ? 1 : std::min(Readers, others);
    threads_.reserve(readers);
    try {
        for (std::size_t r = 0; r < readers; ++r)
            threads_.emplace_back([this, r, readers] { ReadBatches(r, readers); });
    } catch (...) {
        // A thread that cannot start: those that did stop before the error goes on.
        Stop();
        throw;
    }
}

SourceReadAhead::~SourceReadAhead() { Stop(); }

void SourceReadAhead::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    for (std::condition_variable& wake : readerWake_) wake.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
}

void SourceReadAhead::ReadBatches(std::size_t first, std::size_t step) {
    try {
        const ReadLine read = setup_.NewReader();
        std::optional<LeastIncrementWords> words;
        if (setup_.Words) words.emplace(LeastIncrementWords::At(setup_.Reading, *setup_.Words));
        // One thread alone carries the state on; several read each batch as if no comment
        // were open before it, and the run reads one again where that was not so.
        std::int32_t state = setup_.State;
        for (std::size_t k = first; k * BatchLines < setup_.Count; k += step) {
            Batch& batch = batches_[k % Batches];
            const auto free = [&] { return stop_ || k + 2 < taken_ + Batches; };
            if (!SpinFor(free, SpinTime)) {
                std::unique_lock lock(mutex_);
                readerWaits_[first] = true;
                readerWake_[first].wait(lock, free);
                readerWaits_[first] = false;
            }
            if (stop_) return;
            if (step > 1) state = k == 0 ? setup_.State : NoComment;
            // Made by the thread that first fills it, rather than by the run before any
            // thread starts.
            if (batch.Lines.empty()) {
                batch.Lines.resize(BatchLines);
                for (SourceLine& line : batch.Lines) line.Block.SetReading(setup_.Reading);
            }
            const bool whole = Fill(batch, k * BatchLines, read, state, words);
            state = batch.StateAfter;
            {
                std::lock_guard lock(mutex_);
                batch.Filled = true;
                if (runWaits_) runWake_.notify_one();
            }
            if (!whole) return;
        }
    } catch (...) {
        std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
        runWake_.notify_one();
    }
}

void SourceReadAhead::WakeReaderOf(std::size_t k) {
    const std::size_t reader = k % readers_;
    if (readerWaits_[reader]) readerWake_[reader].notify_one();
}

void SourceReadAhead::ReadLineBlock(SourceLine& line, std::int32_t& state) {
    line.Block.Read(line.Text, delimiters_, state);
    state = line.Block.State();
    // The words' checks and values, read here rather than on the run's thread.
    (void)line.Block.Unreadable();
}

bool SourceReadAhead::Fill(Batch& batch, std::size_t first, const ReadLine& read, std::int32_t state,
                           std::optional<LeastIncrementWords>& words) {
    const std::size_t count = std::min(BatchLines, setup_.Count - first);
    // The batch's count is written once it is read: the run reads the count of the batch it
    // takes at every line, and a store a line would take the run's copy away each time.
    std::size_t lines = 0;
    batch.StateBefore = state;
    bool whole = true;
    for (std::size_t j = 0; j < count; ++j) {
        SourceLine& line = batch.Lines[j];
        lines = j + 1;
        line.Problem = MessageCode::None;
        line.Missing = !read(first + j, line.Text, line.NextOffset);
        if (line.Missing) {
            whole = false;
            break;
        }
        if (words) {
            std::u16string_view written;
            line.Problem = words->Write(line.Text, written);
            // A line the pre-pass cannot read is refused as it stands: nothing reads it further.
            if (line.Problem != MessageCode::None) continue;
            if (written.data() != line.Text.data()) line.Text.assign(written);
            line.Words = words->Where();
        }
        ReadLineBlock(line, state);
    }
    batch.Count = lines;
    batch.StateAfter = state;
    return whole;
}

void SourceReadAhead::ReadAgain(Batch& batch, std::int32_t state) {
    batch.StateBefore = state;
    for (std::size_t j = 0; j < batch.Count; ++j) {
        SourceLine& line = batch.Lines[j];
        if (line.Missing) break;
        const std::int32_t readAfter = line.Block.State();
        ReadLineBlock(line, state);
        // Each line after it was read in the state it begins in: nearly always after the first.
        if (state == readAfter) return;
    }
    batch.StateAfter = state;
}

const SourceLine& SourceReadAhead::Next() {
    if (current_ == nullptr || inBatch_ == current_->Count) {
        if (current_ != nullptr) stateBefore_ = current_->StateAfter;
        const std::size_t k = taken_;
        Batch& batch = batches_[k % Batches];
        SpinFor([&] { return batch.Filled.load(); }, SpinTime);
        std::unique_lock lock(mutex_);
        runWaits_ = true;
        runWake_.wait(lock, [&] { return batch.Filled || failure_; });
        runWaits_ = false;
        if (!batch.Filled) std::rethrow_exception(failure_);
        batch.Filled = false;
        ++taken_;
        // The batch that may now be read: the one Batches - 2 after this one.
        WakeReaderOf(k + Batches - 2);
        lock.unlock();
        // Read as if no comment were open before it, where one was (or a different state).
        if (batch.StateBefore != stateBefore_) ReadAgain(batch, stateBefore_);
        current_ = &batch;
        inBatch_ = 0;
    }
    // Lines a few ahead, written on a reader's core: asked for now, they are here when the
    // run comes to them. The line itself eight ahead; its text and codes four ahead, once
    // where they stand is here to be read.
    if (constexpr std::size_t Ahead = 8; inBatch_ + Ahead < current_->Count)
        PrefetchToRead(&current_->Lines[inBatch_ + Ahead], sizeof(SourceLine));
    if (constexpr std::size_t Ahead = 4; inBatch_ + Ahead < current_->Count) {
        const SourceLine& ahead = current_->Lines[inBatch_ + Ahead];
        PrefetchToRead(ahead.Text.data(), ahead.Text.size() * sizeof(char16_t));
        PrefetchToRead(ahead.Block.Codes().data(), ahead.Block.Codes().size() * sizeof(BlockCode));
    }
    return current_->Lines[inBatch_++];
}
