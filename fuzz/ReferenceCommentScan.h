#pragma once
// The comment scans in their first, direct form: every step searches what is left of the line
// from its start and cuts the found comment out of a copy. Their cost grows with the square of
// a line's length, which is why the block model scans differently; their results are what the
// block model's scans must give, and fuzz_comment compares the two on every input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Ncgeometry.h"

namespace reference {

// 1-based position of the first occurrence, 0 when absent; an empty delimiter never occurs.
inline std::size_t Pos(std::u16string_view delimiter, std::u16string_view text) {
    if (delimiter.empty()) return 0;
    const std::size_t at = text.find(delimiter);
    return at == std::u16string_view::npos ? 0 : at + 1;
}

inline std::u16string_view Mid(std::u16string_view text, std::size_t start, std::size_t count) {
    if (start > text.size()) return {};
    return text.substr(start - 1, count);
}

inline std::u16string RemoveKindComments(std::u16string_view text, std::u16string_view open,
                                  std::u16string_view close, bool startsInside, std::vector<std::size_t>* origins) {
    if (text.empty()) return {};
    std::u16string s(text);
    std::size_t o = (open.empty() || startsInside) ? 1 : Pos(open, s);
    if (o == 0 && close.empty()) return s;
    std::size_t c = close.empty() ? s.size() : Pos(close, s);
    // A text that starts inside a comment has no open delimiter to measure for its first one.
    std::size_t openLength = startsInside ? 0 : open.size();
    while (!s.empty()) {
        if (o == 0 && c != 0) o = 1;         // a close with no open ends a comment begun earlier
        if (o != 0 && c == 0) c = s.size();  // an open with no close runs to the end
        if (o == 0) return s;
        if (c < o) o = 1;
        const std::size_t m = std::max(close.size(), openLength);
        s.erase(o - 1, c - o + m);
        if (origins) {
            const auto first = origins->begin() + static_cast<std::ptrdiff_t>(o - 1);
            origins->erase(first, first + static_cast<std::ptrdiff_t>(std::min(c - o + m, origins->size() - (o - 1))));
        }
        openLength = open.size();
        o = Pos(open, s);
        c = Pos(close, s);
        if (close.empty()) return s;  // only one end-of-line comment per line
    }
    return s;
}

inline std::u16string ExtractKindComments(std::u16string_view text, std::u16string_view open,
                                   std::u16string_view close, bool startsInside) {
    if (text.empty()) return {};
    std::size_t o = (open.empty() || startsInside) ? 1 : Pos(open, text);
    if (o == 0 && close.empty()) return {};
    std::size_t c = close.empty() ? text.size() : Pos(close, text);
    std::size_t openLength = startsInside ? 0 : open.size();
    std::u16string result;
    std::u16string_view rest = text;
    while (!rest.empty()) {
        if (o == 0 && c != 0) o = 1;
        if (o != 0 && c == 0) c = rest.size();
        if (o == 0) return result;
        if (c < o) o = 1;
        const std::size_t m = std::max(close.size(), openLength);
        result += Mid(rest, o, c - o + m);
        rest = c < rest.size() ? rest.substr(c) : std::u16string_view();
        openLength = open.size();
        o = Pos(open, rest);
        c = Pos(close, rest);
        if (close.empty()) break;
    }
    return result;
}

inline std::int32_t KindStatusAfter(std::u16string_view text, std::u16string_view open, std::u16string_view close,
                             std::int32_t previousState) {
    if (previousState != NoComment && previousState != CommentClosed && previousState != CommentOpen)
        return CommentError;
    std::size_t o = Pos(open, text);
    std::size_t c = Pos(close, text);
    if (o != 0 && close.empty()) return CommentClosed;  // an end-of-line comment
    if (previousState != CommentOpen && o == 0 && c == 0) return NoComment;
    // Nesting is counted; only the level at the end of the line decides.
    std::int32_t level = previousState == NoComment ? 1 : previousState;
    const std::size_t m = std::max(close.size(), open.size());
    std::u16string_view rest = text;
    while (o != 0 || c != 0) {
        std::size_t p;
        if (o == 0 || (c != 0 && c <= o)) {
            --level;
            p = c;
        } else {
            ++level;
            p = o;
        }
        rest = p + m - 1 <= rest.size() ? rest.substr(p + m - 1) : std::u16string_view();
        o = Pos(open, rest);
        c = Pos(close, rest);
    }
    if (level == 1 || level == 2) return close.empty() ? level - 1 : level;
    return CommentError;
}

}  // namespace reference
