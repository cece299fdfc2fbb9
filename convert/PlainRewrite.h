#pragma once
// The rewrite of a line without comments: its X, Y and Z words written as increments. Made
// where the line is converted; written out there, or on the check's thread when no one reads
// the log as it is made.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct AxisIncrement {
    std::size_t At = 0;      // position of the axis letter (X, Y or Z) in the line
    std::size_t Length = 0;  // of the number after it, as written
    std::int64_t Units = 0;  // the increment, in units of the last decimal
};

struct PlainRewrite {
    std::array<AxisIncrement, 3> Words{};  // in the order they stand in the line
    std::size_t Count = 0;
};

// Adds a word; the words may come in any order. Inline, from the parts: a line's words are
// added one after the other, and a copy of a whole word through memory would wait on the
// stores that made it.
inline void AddIncrement(PlainRewrite& rewrite, std::size_t at, std::size_t length, std::int64_t units) {
    // At most three words: kept in the order they stand as they come.
    std::size_t k = rewrite.Count++;
    for (; k > 0 && at < rewrite.Words[k - 1].At; --k) rewrite.Words[k] = rewrite.Words[k - 1];
    rewrite.Words[k].At = at;
    rewrite.Words[k].Length = length;
    rewrite.Words[k].Units = units;
}

// line with the number of each word of rewrite replaced by its increment, written with
// decimals decimals.
void WritePlainRewrite(std::u16string& out, std::u16string_view line, const PlainRewrite& rewrite, int decimals);
