#include <algorithm>
#include <numeric>
#include <vector>

#include "NcCommentScan.h"
#include "Ncgeometry.h"

namespace {

constexpr std::size_t None = std::u16string_view::npos;

// 1-based position of the first occurrence, 0 when absent; an empty delimiter never occurs.
std::size_t Pos(std::u16string_view delimiter, std::u16string_view text) {
    if (delimiter.empty()) return 0;
    const std::size_t at = text.find(delimiter);
    return at == None ? 0 : at + 1;
}

std::u16string_view Mid(std::u16string_view text, std::size_t start, std::size_t count) {
    if (start > text.size()) return {};
    return text.substr(start - 1, count);
}

// The first occurrence of a delimiter in a text at or after a position, remembered: the scans
// below move forward through a line, and asking the text again from the start of what is
// left for every comment would make a long line of many delimiters cost its length squared.
class NextOccurrence {
public:
    NextOccurrence(std::u16string_view text, std::u16string_view delimiter) : text_(text), delimiter_(delimiter) {}

    // 0-based position of the first occurrence that begins at or after from, or None; an
    // empty delimiter never occurs.
    std::size_t From(std::size_t from) {
        if (delimiter_.empty()) return None;
        // Nothing lies between where the last search began and what it found.
        if (searched_ && searchedFrom_ <= from && (found_ == None || found_ >= from)) return found_;
        searched_ = true;
        searchedFrom_ = from;
        found_ = from >= text_.size() ? None : text_.find(delimiter_, from);
        return found_;
    }
    // 1-based position in the rest of the text from base, 0 when there is none.
    std::size_t PosFrom(std::size_t base) {
        const std::size_t at = From(base);
        return at == None ? 0 : at - base + 1;
    }

private:
    std::u16string_view text_;
    std::u16string_view delimiter_;
    bool searched_ = false;
    std::size_t searchedFrom_ = 0;
    std::size_t found_ = None;
};

// A line as comments are cut out of it, front to back: the characters kept so far, then the
// line from tail on. What is kept holds no whole delimiter (it is what came before the first
// one), so a delimiter can only begin in its last few characters and run on into the tail, or
// lie in the tail, where the remembered searches find it.
class CutText {
public:
    CutText(std::u16string_view text, std::vector<std::size_t>* origins) : text_(text), origins_(origins) {}

    std::size_t Size() const { return kept_.size() + (text_.size() - tail_); }
    bool Empty() const { return Size() == 0; }

    // 1-based position of the first occurrence of delimiter, 0 when there is none.
    std::size_t Pos(std::u16string_view delimiter, NextOccurrence& next) const {
        if (delimiter.empty()) return 0;
        const std::size_t reach = delimiter.size() - 1;
        for (std::size_t j = kept_.size() > reach ? kept_.size() - reach : 0; j < kept_.size(); ++j) {
            if (MatchesAt(j, delimiter)) return j + 1;
        }
        const std::size_t at = next.From(tail_);
        return at == None ? 0 : kept_.size() + (at - tail_) + 1;
    }

    // Removes count characters from the 0-based position at, fewer where the text ends.
    void Erase(std::size_t at, std::size_t count) {
        if (at < kept_.size()) {
            const std::size_t fromKept = kept_.size() - at;
            kept_.resize(at);
            if (origins_) keptOrigins_.resize(at);
            tail_ += std::min(count > fromKept ? count - fromKept : 0, text_.size() - tail_);
            return;
        }
        const std::size_t before = std::min(at - kept_.size(), text_.size() - tail_);
        kept_.append(text_.substr(tail_, before));
        if (origins_) {
            const auto first = origins_->begin() + static_cast<std::ptrdiff_t>(tail_);
            keptOrigins_.insert(keptOrigins_.end(), first, first + static_cast<std::ptrdiff_t>(before));
        }
        tail_ += before;
        tail_ += std::min(count, text_.size() - tail_);
    }

    // The text as it now stands; the origins, when given, cut in step with it.
    std::u16string Finish() {
        kept_.append(text_.substr(tail_));
        if (origins_) {
            keptOrigins_.insert(keptOrigins_.end(), origins_->begin() + static_cast<std::ptrdiff_t>(tail_),
                                origins_->end());
            origins_->swap(keptOrigins_);
        }
        return std::move(kept_);
    }

private:
    bool MatchesAt(std::size_t j, std::u16string_view delimiter) const {
        for (std::size_t i = 0; i < delimiter.size(); ++i) {
            const std::size_t x = j + i;
            if (x < kept_.size()) {
                if (kept_[x] != delimiter[i]) return false;
            } else {
                const std::size_t inText = tail_ + (x - kept_.size());
                if (inText >= text_.size() || text_[inText] != delimiter[i]) return false;
            }
        }
        return true;
    }

    std::u16string_view text_;
    std::vector<std::size_t>* origins_;
    std::u16string kept_;
    std::vector<std::size_t> keptOrigins_;
    std::size_t tail_ = 0;
};

}  // namespace

std::u16string RemoveKindComments(std::u16string_view text, std::u16string_view open,
                                  std::u16string_view close, bool startsInside, std::vector<std::size_t>* origins) {
    if (text.empty()) return {};
    CutText s(text, origins);
    NextOccurrence nextOpen(text, open), nextClose(text, close);
    std::size_t o = (open.empty() || startsInside) ? 1 : s.Pos(open, nextOpen);
    if (o == 0 && close.empty()) return s.Finish();
    std::size_t c = close.empty() ? s.Size() : s.Pos(close, nextClose);
    // A text that starts inside a comment has no open delimiter to measure for its first one.
    std::size_t openLength = startsInside ? 0 : open.size();
    while (!s.Empty()) {
        if (o == 0 && c != 0) o = 1;         // a close with no open ends a comment begun earlier
        if (o != 0 && c == 0) c = s.Size();  // an open with no close runs to the end
        if (o == 0) return s.Finish();
        if (c < o) o = 1;
        const std::size_t m = std::max(close.size(), openLength);
        s.Erase(o - 1, c - o + m);
        openLength = open.size();
        o = s.Pos(open, nextOpen);
        c = s.Pos(close, nextClose);
        if (close.empty()) return s.Finish();  // only one end-of-line comment per line
    }
    return s.Finish();
}

std::u16string ExtractKindComments(std::u16string_view text, std::u16string_view open,
                                   std::u16string_view close, bool startsInside) {
    if (text.empty()) return {};
    NextOccurrence nextOpen(text, open), nextClose(text, close);
    std::size_t o = (open.empty() || startsInside) ? 1 : nextOpen.PosFrom(0);
    if (o == 0 && close.empty()) return {};
    std::size_t c = close.empty() ? text.size() : nextClose.PosFrom(0);
    std::size_t openLength = startsInside ? 0 : open.size();
    std::u16string result;
    // What is left of the text is always the text from base on.
    std::size_t base = 0;
    while (base < text.size()) {
        const std::u16string_view rest = text.substr(base);
        if (o == 0 && c != 0) o = 1;
        if (o != 0 && c == 0) c = rest.size();
        if (o == 0) return result;
        if (c < o) o = 1;
        const std::size_t m = std::max(close.size(), openLength);
        result += Mid(rest, o, c - o + m);
        base = c < rest.size() ? base + c : text.size();
        openLength = open.size();
        o = nextOpen.PosFrom(base);
        c = nextClose.PosFrom(base);
        if (close.empty()) break;
    }
    return result;
}

std::int32_t KindStatusAfter(std::u16string_view text, std::u16string_view open, std::u16string_view close,
                             std::int32_t previousState) {
    if (previousState != NoComment && previousState != CommentClosed && previousState != CommentOpen)
        return CommentError;
    NextOccurrence nextOpen(text, open), nextClose(text, close);
    std::size_t o = nextOpen.PosFrom(0);
    std::size_t c = nextClose.PosFrom(0);
    if (o != 0 && close.empty()) return CommentClosed;  // an end-of-line comment
    if (previousState != CommentOpen && o == 0 && c == 0) return NoComment;
    // Nesting is counted; only the level at the end of the line decides. Wide enough that no
    // line, however many delimiters it holds, takes it past its range.
    std::int64_t level = previousState == NoComment ? 1 : previousState;
    const std::size_t m = std::max(close.size(), open.size());
    // What is left of the text is always the text from base on.
    std::size_t base = 0;
    while (o != 0 || c != 0) {
        std::size_t p;
        if (o == 0 || (c != 0 && c <= o)) {
            --level;
            p = c;
        } else {
            ++level;
            p = o;
        }
        base = p + m - 1 <= text.size() - base ? base + p + m - 1 : text.size();
        o = nextOpen.PosFrom(base);
        c = nextClose.PosFrom(base);
    }
    if (level == 1 || level == 2) return static_cast<std::int32_t>(close.empty() ? level - 1 : level);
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
