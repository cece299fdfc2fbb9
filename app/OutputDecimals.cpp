#include "OutputDecimals.h"

#include <algorithm>
#include <string>

#include "LineCode.h"
#include "NcCommentScan.h"
#include "Ncgeometry.h"
#include "Ncword.h"

namespace {

template <typename Char>
int DecimalsOfNumber(std::basic_string_view<Char> number) {
    const std::size_t point = number.find(Char('.'));
    return point == std::basic_string_view<Char>::npos ? 0 : static_cast<int>(number.size() - point - 1);
}

// The most decimals of the code's first X, first Y and first Z word, found in one pass, as the
// words of the block read them. Only the decimal form counts: a "$" text is no coordinate the
// output writes.
template <typename Char>
int DecimalsOfCode(std::basic_string_view<Char> code) {
    int used = 0;
    unsigned seen = 0;
    for (std::size_t at = 0; at < code.size(); ++at) {
        const Char c = code[at];
        if (c < Char('X') || c > Char('Z')) continue;
        const unsigned axis = 1u << (c - Char('X'));
        if ((seen & axis) != 0) continue;
        seen |= axis;
        const std::basic_string_view<Char> number = NumberTextAt(code, at);
        if (!number.empty() && number[0] != Char('$')) used = std::max(used, DecimalsOfNumber(number));
        if (seen == 7) break;
    }
    return used;
}

bool HasParenthesis(std::string_view line) {
    bool found = false;
    for (const char c : line) found |= c == '(' || c == ')';
    return found;
}

}  // namespace

SourceDecimals DecimalsOf(const LineBuffer& lines, int asked) {
    SourceDecimals result;
    std::int32_t state = NoComment;
    std::u16string lineBuffer;
    std::u16string codeBuffer;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        int used = 0;
        // Nearly every line of a program is kept one byte a character and no comment starts or
        // ends in it.
        std::string_view narrow;
        if (lines.NarrowLine(i, narrow) && !HasParenthesis(narrow)) {
            if (state == CommentClosed) state = NoComment;
            if (state != CommentOpen) used = DecimalsOfCode(narrow);
        } else if (const std::u16string_view line = lines.Line(i, lineBuffer); !HasParenthesis(line)) {
            if (state == CommentClosed) state = NoComment;
            if (state != CommentOpen) used = DecimalsOfCode(line);
        } else {
            used = DecimalsOfCode(CodeOfLine(line, state, codeBuffer));
            state = KindStatusAfter(line, u"(", u")", state);
        }
        if (used > asked && result.FirstLineOver == 0) result.FirstLineOver = static_cast<std::int32_t>(i + 1);
        result.Used = std::max(result.Used, std::min(used, MostDecimals));
    }
    return result;
}
