#include "OutputCheck.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "Utility.h"

CheckSettings CheckSettingsOf(const MachineProfile& profile, int decimals) {
    CheckSettings check;
    check.Allowed = 0.5 * std::pow(10.0, -decimals);
    check.Decimals = decimals;
    check.ToolChangeKeepsMode = profile.ToolChangeKeepsMode;
    check.MotionlessM = profile.Reading.MotionlessM;
    check.LeastIncrementInput = profile.LeastIncrementInput;
    check.Letters.LowerAsUpper = profile.Reading.LowerCase == LetterCase::ReadAsUpper;
    check.Letters.NestedComments = profile.Reading.Parentheses == ParenthesisComments::Nest ||
                                   profile.Reading.Parentheses == ParenthesisComments::Either;
    return check;
}

namespace {

// Floating-point sums of millions of increments stay far below this, and it is far below
// the half unit of six decimals.
constexpr double SumError = 1e-9;
// Entries handed to the thread at a time, and batches it may lag behind before the
// conversion waits for it.
constexpr std::size_t BatchLines = 4096;
constexpr std::size_t MostBatchesWaiting = 8;
// The words a batch keeps room for per entry at first: a head, the positions, a rewrite and
// a line of about sixty characters.
constexpr std::size_t WordsOfAnEntry = 1 + ReadAxisCount + sizeof(PlainRewrite) / 8 + 16;

// A value written into a batch's words at word: where the words after it start.
template <typename Value>
const std::uint64_t* Take(const std::uint64_t* word, Value& value) {
    static_assert(std::is_trivially_copyable_v<Value> && sizeof(Value) % 8 == 0);
    std::memcpy(static_cast<void*>(&value), word, sizeof value);
    return word + sizeof value / 8;
}

bool Differs(double source, double converted, double allowed) {
    return !(std::fabs(source - converted) <= allowed + SumError + std::fabs(source) * 1e-15);
}

}  // namespace

Message DifferenceMessage(const OutputDifference& difference) {
    Message message = MessageOf(difference.Axis == u'('   ? MessageCode::CheckCommentBroken
                                : difference.Axis == u'?' ? MessageCode::CheckCannotFollow
                                                          : MessageCode::CheckPositionDiffers);
    message.Line = difference.Line;
    message.Axis = difference.Axis;
    message.Source = difference.Source;
    message.Converted = difference.Converted;
    message.Count = MostDecimals;
    return message;
}

bool OutputChecker::Add(std::u16string_view entry, const ReadPositions& source, bool sourceCopyInG91) {
    if (difference_.Line != 0) return false;
    ++line_;
    // The switch-over entry carries its inserted G91 line after a CR LF.
    bool read = true;
    for (std::size_t cut; read && (cut = FindCrLf(entry)) != std::u16string_view::npos; entry.remove_prefix(cut + 2))
        read = reader_.Read(entry.substr(0, cut));
    read = read && reader_.Read(entry, sourceCopyInG91);
    GiveReadBack(read);
    if (!read) {
        difference_ = {line_, reader_.Found() == OutputReader::Fault::CommentBroken ? u'(' : u'?', 0.0, 0.0};
        return false;
    }
    // Only what the reader knows is compared: before the program's first positions, and after
    // a reference return or a machine-coordinate move, neither side says where an axis is.
    static constexpr char16_t Letters[ReadAxisCount] = {u'X', u'Y', u'Z', u'A', u'B', u'C'};
    for (std::size_t a = 0; a < ReadAxisCount; ++a) {
        if (reader_.Known(a) && !std::isnan(source[a]) && Differs(source[a], reader_.Position(a), settings_.Allowed)) {
            difference_ = {line_, Letters[a], source[a], reader_.Position(a)};
            return false;
        }
    }
    return true;
}

bool OutputChecker::AddCopied(std::u16string_view entry) {
    if (difference_.Line != 0) return false;
    ++line_;
    for (std::size_t cut; (cut = FindCrLf(entry)) != std::u16string_view::npos; entry.remove_prefix(cut + 2))
        reader_.Pass(entry.substr(0, cut));
    reader_.Pass(entry);
    GiveReadBack(false);
    return true;
}

void OutputChecker::GiveReadBack(bool known) {
    if (!settings_.ReadBack) return;
    const double none = std::numeric_limits<double>::quiet_NaN();
    ReadPositions at;
    at.fill(none);
    for (std::size_t a = 0; known && a < 3; ++a)
        if (reader_.Known(a)) at[a] = reader_.Position(a);
    settings_.ReadBack(at);
}

BackgroundCheck::BackgroundCheck(const CheckSettings& settings, EntryWritten written)
    : written_(std::move(written)), worker_([this, settings] { Work(settings); }) {
    filling_.Words.Reserve(BatchLines * WordsOfAnEntry);
}

BackgroundCheck::~BackgroundCheck() {
    {
        std::lock_guard lock(mutex_);
        done_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    worker_.join();
}

void BackgroundCheck::Add(std::u16string_view entry, const ReadPositions& source, bool sourceCopyInG91) {
    Append(entry, sourceCopyInG91 ? CopiedInG91 : 0, source, nullptr);
}

void BackgroundCheck::AddCopied(std::u16string_view entry) { Append(entry, Copied, ReadPositions{}, nullptr); }

void BackgroundCheck::AddRewrite(std::u16string_view line, const PlainRewrite& rewrite, const ReadPositions& source) {
    Append(line, Rewritten, source, &rewrite);
}

void BackgroundCheck::Append(std::u16string_view text, std::uint64_t mark, const ReadPositions& source,
                             const PlainRewrite* rewrite) {
    // Room for the whole entry at once, then its words in order.
    static_assert(sizeof(ReadPositions) == ReadAxisCount * sizeof(std::uint64_t));
    const bool positions = mark != Copied;
    const std::size_t textBytes = text.size() * sizeof(char16_t);
    std::uint64_t* at = filling_.Words.Add(1 + (positions ? ReadAxisCount : 0) +
                                           (rewrite != nullptr ? sizeof(PlainRewrite) / 8 : 0) +
                                           StreamedWords::WordsOf(textBytes));
    at = StreamedWords::Stream(at, text.size() | mark);
    if (positions) at = StreamedWords::StreamValue(at, source);
    if (rewrite != nullptr) at = StreamedWords::StreamValue(at, *rewrite);
    StreamedWords::StreamBytes(at, text.data(), textBytes);
    if (++filling_.Entries == BatchLines) Hand(false);
}

void BackgroundCheck::Hand(bool last) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.size() < MostBatchesWaiting || finished_; });
    // A check that has stopped short (out of memory) reads nothing more: the batch is filled again.
    if (filling_.Entries > 0 && !finished_) {
        // What the batch's words hold reaches memory before the thread is told of it.
        StreamedWords::Published();
        queue_.push_back(std::move(filling_));
        if (spare_.empty()) {
            filling_ = Batch();
            filling_.Words.Reserve(BatchLines * WordsOfAnEntry);
        } else {
            filling_ = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    filling_.Words.Clear();
    filling_.Entries = 0;
    if (last) done_ = true;
    changed_.notify_all();
}

OutputDifference BackgroundCheck::Finish() {
    Hand(true);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return finished_; });
    if (outOfMemory_) throw std::bad_alloc();
    return difference_;
}

void BackgroundCheck::Work(const CheckSettings& settings) {
    try {
        CheckBatches(settings);
    } catch (const std::bad_alloc&) {
        // What the check held went with its frames. It reads nothing more, and Finish tells
        // the conversion's thread, which gives up the run as it does when its own memory ends.
        std::lock_guard lock(mutex_);
        outOfMemory_ = true;
        queue_.clear();
        finished_ = true;
        changed_.notify_all();
    }
}

void BackgroundCheck::CheckBatches(const CheckSettings& settings) {
    OutputChecker checker(settings);
    // A copy of its own: the batch being filled, written at every line, stands next to it.
    const EntryWritten handOn = written_;
    bool agrees = true;
    std::u16string text, written;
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
        const std::uint64_t* word = batch.Words.Data();
        for (std::size_t i = 0; agrees && i < batch.Entries; ++i) {
            const std::uint64_t head = *word++;
            const auto units = static_cast<std::size_t>(head & ~Marks);
            ReadPositions source{};
            if ((head & Copied) == 0) word = Take(word, source);
            PlainRewrite rewrite;
            if ((head & Rewritten) != 0) word = Take(word, rewrite);
            // Copied out of the words rather than read in place as text.
            text.resize(units);
            std::memcpy(text.data(), word, units * sizeof(char16_t));
            word += StreamedWords::WordsOf(units * sizeof(char16_t));
            std::u16string_view entry = text;
            if ((head & Rewritten) != 0) {
                WritePlainRewrite(written, entry, rewrite, settings.Decimals);
                entry = written;
            }
            if ((head & Copied) != 0)
                agrees = checker.AddCopied(entry);
            else
                agrees = checker.Add(entry, source, (head & CopiedInG91) != 0);
            if (agrees && handOn) handOn(entry);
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
        const double none = std::numeric_limits<double>::quiet_NaN();
        const ReadPositions at = {input.Source->GetX(source), input.Source->GetY(source), input.Source->GetZ(source),
                                  none, none, none};
        if (!checker.Add(output.Line(i, line), at))
            break;
    }
    return checker.Difference();
}
