#include "SourceReadAhead.h"

#include <algorithm>

SourceReadAhead::SourceReadAhead(Setup setup) : setup_(std::move(setup)) {
    delimiters_ = {setup_.Open1, setup_.Close1, setup_.Open2, setup_.Close2};
    state_ = setup_.State;
    if (setup_.Words) {
        LeastIncrementWords start;
        start.SetReading(setup_.WordsReading);
        words_.emplace(start.ContinuedFrom(*setup_.Words));
    }
    for (Batch& batch : batches_)
        for (SourceLine& line : batch.Lines) line.Block.SetReading(setup_.Reading);
    thread_ = std::thread([this] { ReadAll(); });
}

SourceReadAhead::~SourceReadAhead() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SourceReadAhead::ReadAll() {
    try {
        for (std::size_t k = 0; k * BatchLines < setup_.Count; ++k) {
            {
                std::unique_lock lock(mutex_);
                // Batch k takes the place of batch k - Batches, which the run must have left
                // along with the one after it.
                changed_.wait(lock, [&] { return stop_ || k + 2 < taken_ + Batches; });
                if (stop_) return;
            }
            const bool whole = Fill(batches_[k % Batches], k * BatchLines);
            {
                std::lock_guard lock(mutex_);
                filled_ = k + 1;
            }
            changed_.notify_all();
            if (!whole) return;
        }
    } catch (...) {
        std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
        changed_.notify_all();
    }
}

bool SourceReadAhead::Fill(Batch& batch, std::size_t first) {
    const std::size_t count = std::min(BatchLines, setup_.Count - first);
    batch.Count = 0;
    for (std::size_t j = 0; j < count; ++j) {
        SourceLine& line = batch.Lines[j];
        batch.Count = j + 1;
        line.Problem = MessageCode::None;
        line.Missing = !setup_.Read(first + j, line.Text, line.NextOffset);
        if (line.Missing) return false;
        if (words_) {
            std::u16string_view written;
            line.Problem = words_->Write(line.Text, written);
            // A line the pre-pass cannot read is refused as it stands: nothing reads it further.
            if (line.Problem != MessageCode::None) continue;
            if (written.data() != line.Text.data()) line.Text.assign(written);
            line.Words = words_->Where();
        }
        line.Block.Read(line.Text, delimiters_, state_);
        state_ = line.Block.State();
        // The words' checks and values, read here rather than on the run's thread.
        (void)line.Block.Unreadable();
    }
    return true;
}

const SourceLine& SourceReadAhead::Next() {
    if (current_ == nullptr || inBatch_ == current_->Count) {
        std::unique_lock lock(mutex_);
        const std::size_t k = taken_;
        changed_.wait(lock, [&] { return filled_ > k || failure_; });
        if (filled_ <= k) std::rethrow_exception(failure_);
        current_ = &batches_[k % Batches];
        inBatch_ = 0;
        ++taken_;
        lock.unlock();
        changed_.notify_all();
    }
    return current_->Lines[inBatch_++];
}
