#include <algorithm>
#include <numeric>
#include <vector>

#include "NcCommentScan.h"
#include "Ncgeometry.h"

namespace {

// 1-based position of the first occurrence, 0 when absent; an empty delimiter never occurs.
std::size_t Pos(std::u16string_view delimiter, std::u16string_view text) {
    if (delimiter.empty()) return 0;
    const std::size_t at = text.find(delimiter);
    return at == std::u16string_view::npos ? 0 : at + 1;
}

std::u16string_view Mid(std::u16string_view text, std::size_t start, std::size_t count) {
    if (start > text.size()) return {};
    return text.substr(start - 1, count);
}

}  // namespace

std::u16string RemoveKindComments(std::u16string_view text, std::u16string_view open,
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

std::u16string ExtractKindComments(std::u16string_view text, std::u16string_view open,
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

std::int32_t KindStatusAfter(std::u16string_view text, std::u16string_view open, std::u16string_view close,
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

std::int32_t CommentStatusOf(std::u16string_view text, const CommentDelimiters& d, std::int32_t previousState,
                             std::int32_t storedState) {
    std::int32_t result = KindStatusAfter(text, d.Open1, d.Close1, previousState);
    if ((result == NoComment || result == CommentClosed) && !d.Open2.empty()) {
        const std::u16string rest = RemoveKindComments(text, d.Open1, d.Close1, storedState == CommentOpen);
        if (!rest.empty()) result = KindStatusAfter(rest, d.Open2, d.Close2, previousState);
    }
    return result;
}

std::u16string CommentTextOf(std::u16string_view text, const CommentDelimiters& d, std::int32_t storedState) {
    const bool inside = storedState == CommentOpen;
    std::u16string result = ExtractKindComments(text, d.Open1, d.Close1, inside);
    if ((storedState == NoComment || storedState == CommentClosed) && !d.Open2.empty()) {
        const std::u16string rest = RemoveKindComments(text, d.Open1, d.Close1, inside);
        if (!rest.empty()) result += ExtractKindComments(rest, d.Open2, d.Close2, inside);
    }
    return result;
}

std::u16string CodeTextOf(std::u16string_view text, const CommentDelimiters& d, std::int32_t storedState) {
    const bool inside = storedState == CommentOpen;
    std::u16string code = RemoveKindComments(text, d.Open1, d.Close1, inside);
    if ((storedState == NoComment || storedState == CommentClosed) && !d.Open2.empty() && !code.empty())
        code = RemoveKindComments(code, d.Open2, d.Close2, inside);
    return code;
}

std::size_t FindInCode(std::u16string_view text, std::u16string_view part, const CommentDelimiters& d,
                       std::int32_t storedState) {
    const bool inside = storedState == CommentOpen;
    if (d.Open2.empty() && !d.Open1.empty() && !d.Close1.empty() && Pos(d.Open1, text) == 0 &&
        Pos(d.Close1, text) == 0)
        return inside ? std::u16string_view::npos : text.find(part);

    // Where each character of the code text came from in the line.
    std::vector<std::size_t> origins(text.size());
    std::iota(origins.begin(), origins.end(), std::size_t{0});
    std::u16string code = RemoveKindComments(text, d.Open1, d.Close1, inside, &origins);
    if ((storedState == NoComment || storedState == CommentClosed) && !d.Open2.empty() && !code.empty())
        code = RemoveKindComments(code, d.Open2, d.Close2, inside, &origins);
    if (part.empty()) return origins.empty() ? std::u16string_view::npos : origins.front();
    for (std::size_t at = code.find(part); at != std::u16string::npos; at = code.find(part, at + 1)) {
        // A match that spans a removed comment is not in the line as written.
        if (origins[at + part.size() - 1] - origins[at] == part.size() - 1) return origins[at];
    }
    return std::u16string_view::npos;
}

std::u16string RemoveComment(std::u16string_view text, std::u16string_view open, std::u16string_view close) {
    return RemoveKindComments(text, open, close, false);
}

// --- Members of the block model ----------------------------------------------------

std::int32_t qNcGeometry::CommentKindStatus(std::u16string_view text, std::u16string_view open,
                                            std::u16string_view close, std::int32_t i) const {
    return KindStatusAfter(text, open, close, i < 1 ? NoComment : CommentStateList.Get(i - 1));
}

std::u16string qNcGeometry::ExtractComment(std::u16string_view text, std::u16string_view open,
                                           std::u16string_view close, std::int32_t i) const {
    return ExtractKindComments(text, open, close, GetCommentState(i) == CommentOpen);
}

std::u16string qNcGeometry::RemoveBlockComment(std::u16string_view text, std::u16string_view open,
                                               std::u16string_view close, std::int32_t i) const {
    return RemoveKindComments(text, open, close, GetCommentState(i) == CommentOpen);
}

std::int32_t qNcGeometry::CommentStatus(std::int32_t i) const {
    const std::int32_t r = Resolve(i);
    return CommentStatusOf(BlockTextList.Get(r), Delimiters(), r < 1 ? NoComment : CommentStateList.Get(r - 1),
                           GetCommentState(r));
}

std::u16string qNcGeometry::CommentText(std::int32_t i) const {
    const std::int32_t r = Resolve(i);
    return CommentTextOf(BlockTextList.Get(r), Delimiters(), GetCommentState(r));
}

std::u16string qNcGeometry::CodeText(std::int32_t i) const {
    const std::int32_t r = Resolve(i);
    return CodeTextOf(BlockTextList.Get(r), Delimiters(), GetCommentState(r));
}
