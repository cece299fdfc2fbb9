#include "OutputCheck.h"

#include <cmath>


namespace {

// Floating-point sums of millions of increments stay far below this, and it is far below
// the half unit of six decimals.
constexpr double SumError = 1e-9;
// Entries handed to the thread at a time, and batches it may lag behind before the
// conversion waits for it.
constexpr std::size_t BatchLines = 4096;
constexpr std::size_t MostBatchesWaiting = 8;

bool Differs(double source, double converted, double allowed) {
    return !(std::fabs(source - converted) <= allowed + SumError + std::fabs(source) * 1e-15);
}

}  // namespace

bool OutputChecker::Add(std::u16string_view entry, double x, double y, double z, bool sourceCopyInG91) {
    if (difference_.Line != 0) return false;
    ++line_;
    // The switch-over entry carries its inserted G91 line after a CR LF.
    bool read = true;
    for (std::size_t cut; read && (cut = entry.find(u"\r\n")) != std::u16string_view::npos; entry.remove_prefix(cut + 2))
        read = reader_.Read(entry.substr(0, cut));
    read = read && reader_.Read(entry, sourceCopyInG91);
    if (!read) {
        difference_ = {line_, reader_.Found() == OutputReader::Fault::CommentBroken ? u'(' : u'?', 0.0, 0.0};
        return false;
    }
    // Only what the reader knows is compared: before the program's first positions, and after
    // a reference return or a machine-coordinate move, neither side says where an axis is.
    const double source[] = {x, y, z};
    for (std::size_t a = 0; a < 3; ++a) {
        if (reader_.Known(a) && Differs(source[a], reader_.Position(a), settings_.Allowed)) {
            difference_ = {line_, static_cast<char16_t>(u'X' + a), source[a], reader_.Position(a)};
            return false;
        }
    }
    return true;
}

bool OutputChecker::AddCopied(std::u16string_view entry) {
    if (difference_.Line != 0) return false;
    ++line_;
    for (std::size_t cut; (cut = entry.find(u"\r\n")) != std::u16string_view::npos; entry.remove_prefix(cut + 2))
        reader_.Pass(entry.substr(0, cut));
    reader_.Pass(entry);
    return true;
}

BackgroundCheck::BackgroundCheck(const CheckSettings& settings, EntryWritten written)
    : written_(std::move(written)), worker_([this, settings] { Work(settings); }) {}

BackgroundCheck::~BackgroundCheck() {
    {
        std::lock_guard lock(mutex_);
        done_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    worker_.join();
}

void BackgroundCheck::Add(std::u16string_view entry, double x, double y, double z, bool sourceCopyInG91) {
    Append(entry, sourceCopyInG91 ? CopiedInG91 : 0, x, y, z);
}

void BackgroundCheck::AddCopied(std::u16string_view entry) { Append(entry, Copied, 0.0, 0.0, 0.0); }

void BackgroundCheck::AddRewrite(std::u16string_view line, const PlainRewrite& rewrite, double x, double y, double z) {
    filling_.Rewrites.push_back(rewrite);
    Append(line, Rewritten, x, y, z);
}

void BackgroundCheck::Append(std::u16string_view text, std::size_t mark, double x, double y, double z) {
    filling_.Text.append(text);
    filling_.Ends.push_back(filling_.Text.size() | mark);
    filling_.Positions.insert(filling_.Positions.end(), {x, y, z});
    if (filling_.Ends.size() == BatchLines) Hand(false);
}

void BackgroundCheck::Hand(bool last) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.size() < MostBatchesWaiting || finished_; });
    if (!filling_.Ends.empty()) queue_.push_back(std::move(filling_));
    if (spare_.empty()) {
        filling_ = Batch();
        filling_.Text.reserve(BatchLines * 32);
        filling_.Ends.reserve(BatchLines);
        filling_.Positions.reserve(3 * BatchLines);
    } else {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
    }
    filling_.Text.clear();
    filling_.Ends.clear();
    filling_.Positions.clear();
    filling_.Rewrites.clear();
    if (last) done_ = true;
    changed_.notify_all();
}

OutputDifference BackgroundCheck::Finish() {
    Hand(true);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return finished_; });
    return difference_;
}

void BackgroundCheck::Work(const CheckSettings& settings) {
    OutputChecker checker(settings);
    bool agrees = true;
    std::u16string written;
    while (true) {
        Batch batch;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !queue_.empty() || done_; });
            if (queue_.empty()) break;
            batch = std::move(queue_.front());
            queue_.pop_front();
        }
        changed_.notify_all();
        std::size_t start = 0;
        std::size_t rewrites = 0;
        for (std::size_t i = 0; agrees && i < batch.Ends.size(); ++i) {
            const std::size_t end = batch.Ends[i] & ~Marks;
            std::u16string_view entry = std::u16string_view(batch.Text).substr(start, end - start);
            if ((batch.Ends[i] & Rewritten) != 0) {
                WritePlainRewrite(written, entry, batch.Rewrites[rewrites++], settings.Decimals);
                entry = written;
            }
            if ((batch.Ends[i] & Copied) != 0)
                agrees = checker.AddCopied(entry);
            else
                agrees = checker.Add(entry, batch.Positions[3 * i], batch.Positions[3 * i + 1], batch.Positions[3 * i + 2],
                                     (batch.Ends[i] & CopiedInG91) != 0);
            if (agrees && written_) written_(entry);
            start = end;
        }
        std::lock_guard lock(mutex_);
        spare_.push_back(std::move(batch));
    }
    std::lock_guard lock(mutex_);
    difference_ = checker.Difference();
    finished_ = true;
    changed_.notify_all();
}

OutputDifference CheckOutput(const OutputCheckInput& input) {
    OutputChecker checker(input.Settings);
    const LineBuffer& output = *input.Output;
    std::u16string line;
    for (std::size_t i = 0; i < output.Count(); ++i) {
        const std::int32_t source = input.FirstEntry + static_cast<std::int32_t>(i);
        if (!checker.Add(output.Line(i, line), input.Source->GetX(source), input.Source->GetY(source),
                         input.Source->GetZ(source)))
            break;
    }
    return checker.Difference();
}
