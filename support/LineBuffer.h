#pragma once
// A list of lines kept in one buffer: appending a line costs no allocation of its own, and
// a program of millions of lines costs its characters plus eight bytes a line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class LineBuffer {
public:
    void Append(std::u16string_view line) {
        text_.append(line);
        ends_.push_back(text_.size());
    }
    // Appends a line built in place: append its characters to Text(), then call EndLine.
    std::u16string& Text() { return text_; }
    void EndLine() { ends_.push_back(text_.size()); }

    std::u16string_view Line(std::size_t index) const {
        const std::size_t start = index == 0 ? 0 : ends_[index - 1];
        return std::u16string_view(text_).substr(start, ends_[index] - start);
    }
    std::size_t Count() const { return ends_.size(); }
    // Where line index ends in Text().
    std::size_t EndOf(std::size_t index) const { return ends_[index]; }
    bool Empty() const { return ends_.empty(); }

    void Clear() {
        text_.clear();
        ends_.clear();
    }
    void Reserve(std::size_t characters, std::size_t lines) {
        text_.reserve(characters);
        ends_.reserve(lines);
    }
    // Gives the storage back, for a buffer that will not be used again soon.
    void Release() {
        std::u16string().swap(text_);
        std::vector<std::uint64_t>().swap(ends_);
    }

private:
    std::u16string text_;
    std::vector<std::uint64_t> ends_;
};
