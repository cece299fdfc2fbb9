#include "LineBuffer.h"

#include <bit>

#include "WordLanes.h"

namespace {

// Line feeds, and carriage returns, in text: the lines a text holds, near enough to reserve
// room for them. In blocks of a fixed size, which the compiler turns into vector code.
std::size_t BreakCount(std::string_view text) {
    constexpr std::size_t Block = 64;
    std::size_t feeds = 0, returns = 0, i = 0;
    for (; i + Block <= text.size(); i += Block) {
        unsigned char blockFeeds = 0, blockReturns = 0;
        for (std::size_t k = 0; k < Block; ++k) {
            blockFeeds += text[i + k] == '\n';
            blockReturns += text[i + k] == '\r';
        }
        feeds += blockFeeds;
        returns += blockReturns;
    }
    for (; i < text.size(); ++i) {
        feeds += text[i] == '\n';
        returns += text[i] == '\r';
    }
    // CR LF counts once, and a program breaks its lines one way.
    return feeds > returns ? feeds : returns;
}

// The first CR or LF in [at, end), or end. A word at a time: a line of a program is a few
// words long.
inline const char* NextBreak(const char* at, const char* end) {
    for (; at + sizeof(std::uint64_t) <= end; at += sizeof(std::uint64_t)) {
        const std::uint64_t word = LoadWord(at);
        const std::uint64_t breaks = LanesEqual(word, '\n') | LanesEqual(word, '\r');
        if (breaks != 0) return at + std::countr_zero(breaks) / 8;
    }
    while (at < end && *at != '\n' && *at != '\r') ++at;
    return at;
}

}  // namespace

void LineBuffer::AdoptAsciiText(std::string&& text) {
    static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");
    Clear();
    bytes_ = std::move(text);
    ends_.reserve(BreakCount(bytes_) + 1);
    MakeResident(ends_.data(), ends_.capacity() * sizeof(std::uint64_t));
    const char* const begin = bytes_.data();
    const char* const end = begin + bytes_.size();
    const char* start = begin;
    while (start < end) {
        const char* const lineEnd = NextBreak(start, end);
        if (lineEnd == end) {
            ends_.push_back(static_cast<std::uint64_t>(end - begin));
            break;
        }
        const std::uint64_t breakBytes = (*lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n') ? 2 : 1;
        ends_.push_back(static_cast<std::uint64_t>(lineEnd - begin) | breakBytes << BreakShift);
        start = lineEnd + breakBytes;
    }
}
