#include "StreamedSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// Where in 64 bytes lines end and which bytes no plain program holds: bit i stands for byte i.
struct BlockBits {
    std::uint64_t Breaks = 0;  // an LF, or a CR that no LF follows: a line ends there
    std::uint64_t Other = 0;   // not ASCII, or NUL
};

// The bits of the 64 bytes at data, of which the first count are the file's; the byte after
// them, data[count], tells whether a CR at the end is half of a CR LF.
BlockBits BitsOfBlock(const char* data, std::size_t count) {
    std::uint64_t lf = 0, cr = 0, other = 0;
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n'), ret = _mm_set1_epi8('\r'), zero = _mm_setzero_si128();
    for (std::size_t k = 0; k < 64; k += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + k));
        const auto bits = [](__m128i mask) { return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(mask))); };
        lf |= bits(_mm_cmpeq_epi8(bytes, newline)) << k;
        cr |= bits(_mm_cmpeq_epi8(bytes, ret)) << k;
        other |= bits(_mm_or_si128(bytes, _mm_cmpeq_epi8(bytes, zero))) << k;
    }
#else
    for (std::size_t k = 0; k < 64; ++k) {
        const auto c = static_cast<unsigned char>(data[k]);
        lf |= std::uint64_t{c == '\n'} << k;
        cr |= std::uint64_t{c == '\r'} << k;
        other |= std::uint64_t{c == 0 || c >= 0x80} << k;
    }
#endif
    const std::uint64_t nextIsLf = data[64 < count ? 64 : count] == '\n' ? std::uint64_t{1} << 63 : 0;
    const std::uint64_t own = count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    // A CR whose next byte is an LF: that LF ends the line.
    const std::uint64_t lfAfter = (lf >> 1) | (count >= 64 ? nextIsLf : 0);
    return {(lf | (cr & ~lfAfter)) & own, other & own};
}

// The bits of positions [from, to) in a block that starts at at.
std::uint64_t BitsBetween(std::uint64_t at, std::uint64_t from, std::uint64_t to) {
    const auto below = [at](std::uint64_t end) {
        if (end <= at) return std::uint64_t{0};
        return end - at >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (end - at)) - 1;
    };
    return below(to) & ~below(from);
}

// Where the n-th (0-based) set bit of bits stands; bits has more than n.
unsigned NthBit(std::uint64_t bits, std::size_t n) {
    for (; n > 0; --n) bits &= bits - 1;
    return static_cast<unsigned>(std::countr_zero(bits));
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

    // Every byte ASCII and none NUL, as a program nearly always is; its lines counted, and
    // where some of them start. Each of Parts shares of the bytes is read at once with the
    // others, its lines counted from its own first; their indexes follow from the counts.
    partStarts_.clear();
    lineStarts_.clear();
    const std::uint64_t share = size_ / Parts + 1;
    std::array<PartLines, Parts> parts{};
    const auto inParts = [&](const std::function<void(std::size_t)>& work) {
        if (size_ >= BytesReadInShares) {
            RunInParts(Parts, work);
        } else {
            for (std::size_t p = 0; p < Parts; ++p) work(p);
        }
    };
    inParts([&](std::size_t p) { parts[p] = CountLines(p * share, (p + 1) * share, p > 0); });
    bool plain = true;
    std::size_t lines = 0;
    for (const PartLines& part : parts) {
        plain = plain && part.Plain;
        for (std::size_t k = 0; k < part.Offsets.size(); ++k)
            lineStarts_.push_back({part.Offsets[k], lines + k * LineOffsetStep});
        // A share with no such line of its own finds the one after the next share's start.
        if (const LineStart start{part.Start.Offset, lines + part.Start.Line};
            part.Found && (partStarts_.empty() || partStarts_.back().Offset != start.Offset))
            partStarts_.push_back(start);
        lines += part.Lines;
    }
    ending_ = parts[0].Ending;
    count_ = lines;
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

template <typename Visit>
void StreamedSource::ScanBlocks(std::uint64_t from, std::uint64_t to, Visit&& visit) const {
    constexpr std::size_t Piece = SmallPieceBytes;
    // The piece, the byte after it and the padding of a last block that is short.
    std::string bytes(Piece + 1 + 64, '\0');
    for (std::uint64_t at = from; at < to;) {
        const auto length = static_cast<std::size_t>(to - at < Piece ? to - at : Piece);
        const std::size_t asked = length + (at + length < size_ ? 1 : 0);
        if (!ReadBytes(bytes.data(), asked, at)) return;
        std::memset(bytes.data() + asked, 0, bytes.size() - asked);
        for (std::size_t k = 0; k < length; k += 64) visit(at + k, BitsOfBlock(bytes.data() + k, length - k));
        at += length;
    }
}

StreamedSource::PartLines StreamedSource::CountLines(std::uint64_t begin, std::uint64_t end, bool findStart) const {
    PartLines part;
    part.First = FirstLineStart(begin);
    const std::uint64_t stop = end < size_ ? end : size_;
    if (begin == 0 && size_ > 0) {
        Reader reader(*this, SmallPieceBytes);
        std::string_view line;
        if (reader.Next(line)) part.Ending = FirstBreak(line.size(), reader.Offset());
    }
    // The share's own bytes, plain or not; its lines: the first, and one after each break
    // before the share's last byte (a line starting at stop is the next share's). Line j
    // (from 0) is the one after the j-th break: every LineOffsetStep-th one's start is kept.
    std::uint64_t other = 0;
    std::size_t breaks = 0;
    std::size_t want = LineOffsetStep;
    if (part.First < stop) part.Offsets.push_back(part.First);
    ScanBlocks(begin, stop, [&](std::uint64_t at, const BlockBits& bits) {
        other |= bits.Other;
        const std::uint64_t ends = bits.Breaks & BitsBetween(at, part.First, stop - 1);
        const auto count = static_cast<std::size_t>(std::popcount(ends));
        for (; breaks + count >= want; want += LineOffsetStep)
            part.Offsets.push_back(at + NthBit(ends, want - breaks - 1) + 1);
        breaks += count;
    });
    part.Plain = other == 0;
    part.Lines = part.First < stop ? 1 + breaks : 0;
    if (!findStart || !part.Plain) return part;
    // Looked for on past the share where it holds none.
    Reader reader(*this, SmallPieceBytes);
    reader.Seek(part.First, 0);
    std::string_view line;
    while (true) {
        const std::uint64_t start = reader.Offset();
        const std::size_t index = reader.Index();
        if (!reader.Next(line)) break;
        if (!NarrowHoldsParenthesis(line)) {
            part.Found = true;
            part.Start = {start, index};
            break;
        }
    }
    return part;
}

StreamedSource::LineStart StreamedSource::StartBefore(std::size_t index) const {
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), index,
                                        [](std::size_t line, const LineStart& start) { return line < start.Line; });
    return after == lineStarts_.begin() ? LineStart{} : *(after - 1);
}

void StreamedSource::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    identity_ = {};
    size_ = 0;
    count_ = 0;
    partStarts_.clear();
    lineStarts_.clear();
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
    if (!source_->ReadBytes(piece_.data() + end_, want, read_)) return false;
    end_ += want;
    read_ += want;
    return true;
}

bool StreamedSource::ReadBytes(char* into, std::size_t bytes, std::uint64_t at) const {
    for (std::size_t got = 0; got < bytes;) {
        const ssize_t read = ::pread(fd_, into + got, bytes - got, static_cast<off_t>(at + got));
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) {
            // The file is shorter than it was: what was read of it is no longer the program.
            shortRead_ = true;
            return false;
        }
        got += static_cast<std::size_t>(read);
    }
    return true;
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
