/*
 * Reduces an NC line to its code outside parentheses comments and answers questions about that
 * code.
 */
#include "LineCode.h"

#include "NcCommentScan.h"
#include "Ncgcode.h"
#include "Ncgeometry.h"

namespace {

const CommentDelimiters Parentheses{u"(", u")", u"", u""};

bool Contains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

}  // namespace

// The result views line or buffer, so both must stay unchanged while it is used.
std::u16string_view CodeOfLine(std::u16string_view line, std::int32_t stateBefore, std::u16string& buffer) {
    if (line.find_first_of(u"()") == std::u16string_view::npos)
        return stateBefore == CommentOpen ? std::u16string_view() : line;
    buffer = CodeTextOf(line, Parentheses, stateBefore);
    return buffer;
}

bool CodeNamesAxis(std::u16string_view code, char16_t letter) {
    return !Contains(code, u"G28") && code.find(letter) != std::u16string_view::npos;
}

bool CodeIsDwell(std::u16string_view code) {
    // "G4" also matches G43, so the parsed code number decides.
    return (Contains(code, u"G04") || Contains(code, u"G4")) && qNcGCode::NonModalCodeOf(code) == 4;
}
