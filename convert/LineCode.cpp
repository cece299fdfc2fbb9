#include "LineCode.h"

#include "NcCommentScan.h"
#include "Ncgcode.h"
#include "Ncgeometry.h"
#include "Utility.h"

namespace {

const CommentDelimiters Parentheses{u"(", u")", u"", u""};

}  // namespace

std::u16string LineNumberText(std::int32_t line) { return IntToText(line, 1) + u" 行目"; }

bool HasParenthesis(std::u16string_view line) { return HoldsEither(line, u'(', u')'); }

std::u16string_view CodeOfLine(std::u16string_view line, std::int32_t stateBefore, std::u16string& buffer) {
    if (!HasParenthesis(line)) return stateBefore == CommentOpen ? std::u16string_view() : line;
    buffer = CodeTextOf(line, Parentheses, stateBefore);
    return buffer;
}

bool CodeNamesAxis(const LetterIndex& code, char16_t letter) { return code.Has(letter) && !code.Contains(u"G28"); }

bool CodeIsDwell(std::u16string_view code, const LetterIndex& letters) {
    return (letters.Contains(u"G04") || letters.Contains(u"G4")) && qNcGCode::NonModalCodeOf(code) == 4;
}
