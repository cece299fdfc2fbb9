#pragma once
// A list of lines kept in one buffer: appending a line costs no allocation of its own, and
// a program of millions of lines costs its characters plus eight bytes a line.
//
// A line whose code units are all below U+0100 (nearly every line of an NC program) is kept
// at one byte a unit; any other line at two. Reading a line gives it back in UTF-16 through a
// buffer of the caller's, which keeps its storage from one line to the next.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Resident.h"
#include "WordLanes.h"

// Bytes that stand each for the code unit of the same value (ASCII, or Latin-1), in UTF-16,
// held in out.
inline std::u16string_view WidenBytes(std::string_view bytes, std::u16string& out) {
    out.resize(bytes.size());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    for (char16_t& c : out) c = *in++;
    return out;
}

// Whether a line of bytes holds a comment delimiter '(' or ')'.
inline bool NarrowHoldsParenthesis(std::string_view line) {
    return FindEitherByte(line.data(), 0, line.size(), '(', ')') != line.size();
}

class LineBuffer {
public:
    void Append(std::u16string_view line) {
        bool narrow = true;
        for (const char16_t c : line) narrow &= c < 0x100;
        if (narrow) {
            const std::size_t start = bytes_.size();
            bytes_.resize(start + line.size());
            char* out = bytes_.data() + start;
            for (const char16_t c : line) *out++ = static_cast<char>(c);
            ends_.push_back(bytes_.size());
        } else {
            bytes_.append(reinterpret_cast<const char*>(line.data()), line.size() * sizeof(char16_t));
            ends_.push_back(bytes_.size() | WideLine);
        }
    }
    // Appends a line of bytes that stand each for the code unit of the same value (ASCII, or
    // Latin-1).
    void AppendBytes(std::string_view line) {
        bytes_.append(line);
        ends_.push_back(bytes_.size());
    }
    // Takes an ASCII text, line breaks included, as the whole storage and splits it into lines
    // at CR LF, LF and CR (a break at the very end adds no empty line): a program read from a
    // file becomes its lines without a copy. The breaks stay in the storage between the lines.
    void AdoptAsciiText(std::string&& text);

    // Line index in UTF-16, held in scratch.
    std::u16string_view Line(std::size_t index, std::u16string& scratch) const {
        const std::string_view stored = Stored(index);
        if (IsWide(index)) {
            scratch.resize(stored.size() / sizeof(char16_t));
            std::memcpy(scratch.data(), stored.data(), stored.size());
            return scratch;
        }
        return WidenBytes(stored, scratch);
    }
    // Line index as its bytes when it is kept one byte a unit; false when it is not.
    bool NarrowLine(std::size_t index, std::string_view& line) const {
        if (IsWide(index)) return false;
        line = Stored(index);
        return true;
    }
    std::size_t Count() const { return ends_.size(); }
    // Bytes the lines take, eight a line not counted (with the breaks of an adopted text).
    std::size_t Bytes() const { return bytes_.size(); }
    bool Empty() const { return ends_.empty(); }

    void Clear() {
        bytes_.clear();
        ends_.clear();
    }
    // Room for lines that hold about this many code units in all, so that filling the buffer
    // does not copy what it already holds.
    void Reserve(std::size_t units, std::size_t lines) {
        bytes_.reserve(units);
        ends_.reserve(lines);
        MakeResident(bytes_.data(), units);
        MakeResident(ends_.data(), lines * sizeof(std::uint64_t));
    }
    // Gives the storage back, for a buffer that will not be used again soon.
    void Release() {
        std::string().swap(bytes_);
        std::vector<std::uint64_t>().swap(ends_);
    }

private:
    static constexpr std::uint64_t WideLine = std::uint64_t{1} << 63;
    static constexpr int BreakShift = 61;
    static constexpr std::uint64_t EndMask = (std::uint64_t{1} << BreakShift) - 1;

    bool IsWide(std::size_t index) const { return (ends_[index] & WideLine) != 0; }
    std::string_view Stored(std::size_t index) const {
        std::size_t start = 0;
        if (index > 0) {
            const std::uint64_t before = ends_[index - 1];
            start = (before & EndMask) + ((before >> BreakShift) & 3);
        }
        const std::size_t end = ends_[index] & EndMask;
        return std::string_view(bytes_).substr(start, end - start);
    }

    std::string bytes_;
    // Where each line ends in bytes_. The top bit marks a line kept at two bytes a unit; the
    // two below it count the bytes of the line break after it that stay in bytes_ (an adopted
    // text keeps its CR LF there).
    std::vector<std::uint64_t> ends_;
};
