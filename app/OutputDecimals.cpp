#include "OutputDecimals.h"

#include <algorithm>
#include <string>

#include "LineCode.h"
#include "NcCommentScan.h"
#include "Ncgeometry.h"
#include "Ncword.h"

namespace {

int DecimalsOfNumber(std::u16string_view number) {
    const std::size_t point = number.find(u'.');
    return point == std::u16string_view::npos ? 0 : static_cast<int>(number.size() - point - 1);
}

}  // namespace

SourceDecimals DecimalsOf(const LineBuffer& lines, int asked) {
    SourceDecimals result;
    std::int32_t state = NoComment;
    std::u16string lineBuffer;
    std::u16string buffer;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        const std::u16string_view line = lines.Line(i, lineBuffer);
        const std::u16string_view code = CodeOfLine(line, state, buffer);
        if (line.find_first_of(u"()") != std::u16string_view::npos)
            state = KindStatusAfter(line, u"(", u")", state);
        else if (state == CommentClosed)
            state = NoComment;
        int used = 0;
        const LetterIndex letters(code);
        for (char16_t axis : {u'X', u'Y', u'Z'}) {
            const std::u16string_view number = NumberTextAt(code, letters.Find(axis));
            // Only the decimal form counts: a "$" text is no coordinate the output writes.
            if (!number.empty() && number[0] != u'$') used = std::max(used, DecimalsOfNumber(number));
        }
        if (used > asked && result.FirstLineOver == 0) result.FirstLineOver = static_cast<std::int32_t>(i + 1);
        result.Used = std::max(result.Used, std::min(used, MostDecimals));
    }
    return result;
}
