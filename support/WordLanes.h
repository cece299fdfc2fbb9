#pragma once
// Comparing the units of a text a 64-bit word at a time: eight bytes, or four UTF-16 units,
// per step instead of one, for the scans every line goes through.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The top bit of each lane of word whose unit equals unit, every other bit clear. Exact: no
// carry crosses from one lane into the next. Unit is char (eight lanes) or char16_t (four).
template <typename Unit>
constexpr std::uint64_t LanesEqual(std::uint64_t word, Unit unit) {
    constexpr std::uint64_t Ones = sizeof(Unit) == 1 ? 0x0101010101010101 : 0x0001000100010001;
    constexpr std::uint64_t Low = sizeof(Unit) == 1 ? 0x7F7F7F7F7F7F7F7F : 0x7FFF7FFF7FFF7FFF;
    using Lane = std::conditional_t<sizeof(Unit) == 1, unsigned char, char16_t>;
    const std::uint64_t x = word ^ (Ones * static_cast<Lane>(unit));
    return ~(((x & Low) + Low) | x | Low);
}

// The word of units starting at at, which may stand anywhere.
template <typename Unit>
inline std::uint64_t LoadWord(const Unit* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The first lane (lowest address) whose top bit is set in hits, a value of LanesEqual that is not
// zero; LoadWord puts the first unit in the lowest bits.
template <typename Unit>
constexpr std::size_t LowestLane(std::uint64_t hits) {
    static_assert(std::endian::native == std::endian::little, "LoadWord's lanes are read little-endian");
    return static_cast<std::size_t>(std::countr_zero(hits)) / (8 * sizeof(Unit));
}

// Where the first byte a or b of data[from, to) stands; to where there is none. Sixteen bytes
// a step: lines are short, and two calls of memchr spend most of their time setting up.
inline std::size_t FindEitherByte(const char* data, std::size_t from, std::size_t to, char a, char b) {
    std::size_t k = from;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(a), second = _mm_set1_epi8(b);
    for (; k + 16 <= to; k += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + k));
        const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, first), _mm_cmpeq_epi8(bytes, second)));
        if (hits != 0) return k + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hits)));
    }
#endif
    for (; k + 8 <= to; k += 8) {
        const std::uint64_t word = LoadWord(data + k);
        if (const std::uint64_t hits = LanesEqual(word, a) | LanesEqual(word, b); hits != 0)
            return k + LowestLane<char>(hits);
    }
    for (; k < to; ++k)
        if (data[k] == a || data[k] == b) return k;
    return to;
}
