#include "StreamedSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <functional>
#include <cerrno>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "LineBuffer.h"
#include "ParallelParts.h"
#include "SourceFile.h"
#include "Utf.h"
#include "WordLanes.h"

namespace {

// Where the first CR or LF of data[from, to) stands; to where there is none.
std::size_t FindLineBreak(const char* data, std::size_t from, std::size_t to) {
    return FindEitherByte(data, from, to, '\n', '\r');
}

// Every byte of the line ASCII, and none NUL.
bool AsciiWithoutNul(std::string_view line) {
    std::uint64_t other = 0;
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; k + 16 <= line.size(); k += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + k));
        if (_mm_movemask_epi8(_mm_or_si128(bytes, _mm_cmpeq_epi8(bytes, zero))) != 0) return false;
    }
#endif
    for (; k + 8 <= line.size(); k += 8) {
        const std::uint64_t word = LoadWord(line.data() + k);
        other |= word | LanesEqual(word, '\0');
    }
    for (; k < line.size(); ++k) other |= line[k] == '\0' ? 0x80 : static_cast<unsigned char>(line[k]);
    return (other & 0x8080808080808080) == 0;
}

}  // namespace

bool StreamedSource::Open(std::u16string_view path) {
    Close();
    if (path == StandardStream) return false;
    fd_ = ::open(PathToBytes(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) return false;
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) > MaxProgramBytes) {
        Close();
        return false;
    }
    identity_ = {true, info.st_dev, info.st_ino};
    size_ = static_cast<std::uint64_t>(info.st_size);
    mtimeSec_ = info.st_mtim.tv_sec;
    mtimeNsec_ = info.st_mtim.tv_nsec;
    shortRead_ = false;

    // Every byte ASCII and none NUL, as a program nearly always is; its lines counted. Each of
    // Parts shares of the bytes is read at once with the others, twice: for the lines that
    // start in it, then, knowing the index of its first line, for where lines start.
    partStarts_.clear();
    lineOffsets_.clear();
    const std::uint64_t share = size_ / Parts + 1;
    std::array<PartLines, Parts> parts{};
    const auto inParts = [&](const std::function<void(std::size_t)>& work) {
        if (size_ >= BytesReadInShares) {
            RunInParts(Parts, work);
        } else {
            for (std::size_t p = 0; p < Parts; ++p) work(p);
        }
    };
    inParts([&](std::size_t p) { parts[p] = CountLines(p * share, (p + 1) * share); });
    bool plain = true;
    std::size_t lines = 0;
    for (PartLines& part : parts) {
        plain = plain && part.Plain;
        part.FirstIndex = lines;
        lines += part.Lines;
    }
    if (plain) {
        inParts([&](std::size_t p) { FindLineStarts(parts[p], p * share, p > 0); });
        for (const PartLines& part : parts) {
            lineOffsets_.insert(lineOffsets_.end(), part.Offsets.begin(), part.Offsets.end());
            // A share with no such line of its own finds the one after the next share's start.
            if (part.Found && (partStarts_.empty() || partStarts_.back().Offset != part.Start.Offset))
                partStarts_.push_back(part.Start);
        }
    }
    ending_ = parts[0].Ending;
    count_ = lines;
    if (count_ % LineOffsetStep == 0) lineOffsets_.push_back(size_);
    // Nothing past its size: a file of the kernel's that says it is empty and then gives text
    // is no file to read in pieces.
    char past = 0;
    const bool endsAtSize = ::pread(fd_, &past, 1, static_cast<off_t>(size_)) == 0;
    if (!plain || !endsAtSize || !Unchanged()) {
        Close();
        return false;
    }
    return true;
}

std::uint64_t StreamedSource::FirstLineStart(std::uint64_t from) const {
    if (from == 0) return 0;
    // From the byte before: the first line break at or after it ends where a line starts.
    char bytes[4096];
    for (std::uint64_t at = from - 1; at < size_;) {
        const ssize_t got = ::pread(fd_, bytes, sizeof bytes, static_cast<off_t>(at));
        if (got <= 0) return size_;
        const auto length = static_cast<std::size_t>(got);
        const std::size_t k = FindLineBreak(bytes, 0, length);
        if (k == length) {
            at += length;
            continue;
        }
        std::uint64_t start = at + k + 1;
        if (bytes[k] == '\r') {
            char next = 0;
            const bool more = k + 1 < length ? (next = bytes[k + 1], true)
                                             : ::pread(fd_, &next, 1, static_cast<off_t>(start)) == 1;
            if (more && next == '\n') ++start;
        }
        return start < size_ ? start : size_;
    }
    return size_;
}

StreamedSource::PartLines StreamedSource::CountLines(std::uint64_t begin, std::uint64_t end) const {
    PartLines part;
    part.First = FirstLineStart(begin);
    Reader reader(*this, SmallPieceBytes);
    reader.Seek(part.First, 0);
    std::string_view line;
    while (reader.Offset() < end && reader.Next(line)) {
        if (begin == 0 && reader.Index() == 1) part.Ending = FirstBreak(line.size(), reader.Offset());
        if (!AsciiWithoutNul(line)) {
            part.Plain = false;
            break;
        }
        ++part.Lines;
    }
    return part;
}

void StreamedSource::FindLineStarts(PartLines& part, std::uint64_t begin, bool findStart) const {
    Reader reader(*this, SmallPieceBytes);
    reader.Seek(part.First, part.FirstIndex);
    std::string_view line;
    for (std::size_t j = 0; j < part.Lines || (findStart && !part.Found); ++j) {
        const std::uint64_t start = reader.Offset();
        const std::size_t index = reader.Index();
        if (!reader.Next(line)) break;
        if (j < part.Lines && index % LineOffsetStep == 0) part.Offsets.push_back(start);
        if (findStart && !part.Found && start >= begin && !NarrowHoldsParenthesis(line)) {
            part.Found = true;
            part.Start = {start, index};
        }
    }
}

void StreamedSource::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    identity_ = {};
    size_ = 0;
    count_ = 0;
    partStarts_.clear();
    lineOffsets_.clear();
}

bool StreamedSource::Unchanged() const {
    struct stat info {};
    return fd_ >= 0 && !shortRead_ && ::fstat(fd_, &info) == 0 && static_cast<std::uint64_t>(info.st_size) == size_ &&
           info.st_mtim.tv_sec == mtimeSec_ && info.st_mtim.tv_nsec == mtimeNsec_;
}

void StreamedSource::Reader::Seek(std::uint64_t offset, std::size_t index) {
    index_ = index;
    // Ahead within the piece held (a reader that skips the lines another one reads): no read.
    if (offset >= offset_ && offset - offset_ <= end_ - begin_) {
        begin_ += static_cast<std::size_t>(offset - offset_);
        offset_ = offset;
        return;
    }
    begin_ = end_ = 0;
    read_ = offset_ = offset;
}

bool StreamedSource::Reader::Fill() {
    const std::uint64_t size = source_->size_;
    if (read_ >= size) return false;
    // What is not given out yet moves to the front; a line longer than the piece grows it.
    if (begin_ > 0) {
        std::memmove(piece_.data(), piece_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (piece_.size() < pieceBytes_) piece_.resize(pieceBytes_);
    if (end_ == piece_.size()) piece_.resize(2 * piece_.size());
    const std::size_t room = piece_.size() - end_;
    const std::size_t want = size - read_ < room ? static_cast<std::size_t>(size - read_) : room;
    for (;;) {
        const ssize_t got = ::pread(source_->fd_, piece_.data() + end_, want, static_cast<off_t>(read_));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // The file is shorter than it was: what was read of it is no longer the program.
            source_->shortRead_ = true;
            return false;
        }
        end_ += static_cast<std::size_t>(got);
        read_ += static_cast<std::uint64_t>(got);
        return true;
    }
}

LineEnding StreamedSource::FirstBreak(std::size_t length, std::uint64_t next) const {
    // The bytes between the first line and the second are its line break.
    if (next - length == 2) return LineEnding::CrLf;
    char c = 0;
    if (next - length != 1 || ::pread(fd_, &c, 1, static_cast<off_t>(length)) != 1) return LineEnding::CrLf;
    return c == '\n' ? LineEnding::Lf : LineEnding::Cr;
}

bool StreamedSource::Reader::Next(std::string_view& line) {
    std::size_t k = begin_;
    for (;;) {
        const char* data = piece_.data();
        k = FindLineBreak(data, k, end_);
        // A CR at the piece's end may be the first half of a CR LF.
        if (k < end_ && !(data[k] == '\r' && k + 1 == end_ && read_ < source_->size_)) break;
        const std::size_t scanned = k - begin_;
        if (!Fill()) {
            if (begin_ == end_) return false;
            k = end_;
            break;
        }
        k = begin_ + scanned;
    }
    const char* data = piece_.data();
    line = std::string_view(data + begin_, k - begin_);
    std::size_t next = k;
    if (k < end_) next += (data[k] == '\r' && k + 1 < end_ && data[k + 1] == '\n') ? 2 : 1;
    offset_ += next - begin_;
    begin_ = next;
    ++index_;
    return true;
}
