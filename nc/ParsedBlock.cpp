#include "ParsedBlock.h"

#include "Utility.h"

namespace {

// Whether text holds a or b; single characters, as comment delimiters nearly always are, are
// looked for in one pass.
bool ContainsEither(std::u16string_view text, std::u16string_view a, std::u16string_view b) {
    if (a.size() != 1 || b.size() != 1)
        return text.find(a) != std::u16string_view::npos || text.find(b) != std::u16string_view::npos;
    return HoldsEither(text, a[0], b[0]);
}

// The state a line holds when it has no comment delimiter at all.
std::int32_t StateOfPlainLine(std::int32_t previous) {
    if (previous == NoComment || previous == CommentClosed) return NoComment;
    if (previous == CommentOpen) return CommentOpen;
    return CommentError;
}

}  // namespace

void ParsedBlock::Read(std::u16string_view text, const CommentDelimiters& delimiters, std::int32_t previousState) {
    text_ = text;
    stateBefore_ = previousState;
    withoutDelimiters_ = delimiters.Open2.empty() && !delimiters.Open1.empty() && !delimiters.Close1.empty() &&
                         !ContainsEither(text, delimiters.Open1, delimiters.Close1);
    if (withoutDelimiters_) {
        state_ = StateOfPlainLine(previousState);
        code_ = previousState == CommentOpen ? std::u16string_view() : text;
        comment_ = previousState == CommentOpen ? text : std::u16string_view();
    } else {
        state_ = CommentStatusOf(text, delimiters, previousState, previousState);
        codeBuffer_ = CodeTextOf(text, delimiters, previousState);
        commentBuffer_ = CommentTextOf(text, delimiters, previousState);
        code_ = codeBuffer_;
        comment_ = commentBuffer_;
    }
    ReadCodes();
}

void ParsedBlock::ReadCode(std::u16string_view code) {
    text_ = code;
    code_ = code;
    comment_ = {};
    stateBefore_ = state_ = NoComment;
    withoutDelimiters_ = true;
    ReadCodes();
}

void ParsedBlock::ReadCodes() {
    letters_.Index(code_);
    codes_.clear();
    sorted_ = {};
    kinds_ = 0;
    dwell_ = false;
    // G words from left to right, then M words. A bare letter has no number and is no code:
    // it belongs to no group. Of two codes of one group the later one counts, as on a control.
    std::int8_t nonModal = -1;
    for (const char16_t letter : {u'G', u'M'}) {
        for (std::size_t at = letters_.Find(letter); at != std::u16string_view::npos;) {
            const std::u16string_view number = NumberTextAt(code_, at);
            if (!number.empty()) {
                BlockCode& code = codes_.emplace_back();
                code.Letter = letter;
                code.Number = number;
                code.Value = NumberTextValue(number);
                code.Row = FindNcCode(letter, code.Value);
                code.At = at;
                if (code.Row) {
                    kinds_ |= 1u << static_cast<unsigned>(code.Row->Kind);
                    if (letter == u'G' && code.Row->Group != ModalGroup::None) {
                        sorted_[static_cast<std::size_t>(code.Row->Group)] = number;
                        if (code.Row->Group == ModalGroup::NonModal) nonModal = static_cast<std::int8_t>(code.Row->Kind);
                    }
                }
            }
            at = code_.find(letter, at + 1 + number.size());
        }
        if (letter == u'G') gCount_ = codes_.size();
    }
    dwell_ = nonModal == static_cast<std::int8_t>(CodeKind::Dwell);
}
