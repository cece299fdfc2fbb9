#include "ConvertedLine.h"

#include "NcCommentScan.h"
#include "Utility.h"

namespace {

constexpr char16_t Axes[] = {u'X', u'Y', u'Z'};
constexpr char16_t SwitchOverLine[] = u"\r\nG91";
const CommentDelimiters Parentheses{u"(", u")", u"", u""};

}  // namespace

void ConvertedLine::Convert(std::u16string_view line, const ParsedBlock& block, const LineDecision& decision,
                            const std::array<std::int64_t, 3>& increments, int decimals) {
    line_ = line;
    decimals_ = decimals;
    const LetterIndex& letters = block.Letters();
    if (block.AllCode()) {
        // The word the model read for an axis is the axis letter's first occurrence and its
        // number: each is replaced where it stands.
        rewrite_.Count = 0;
        for (std::size_t a = 0; a < 3; ++a)
            if (decision.Rewrite[a]) AddIncrement(rewrite_, letters.Find(Axes[a]), increments[a]);
        incrementsOnly_ = !decision.G90BecomesG91;
        textMade_ = false;
        if (decision.G90BecomesG91) {
            Text();
            Replace(u"G90", u"G91", block);
        }
        return;
    }
    incrementsOnly_ = false;
    textMade_ = true;
    out_.assign(line);
    for (std::size_t a = 0; a < 3; ++a) {
        if (!decision.Rewrite[a]) continue;
        const std::u16string_view number = NumberTextAt(block.Code(), letters.Find(Axes[a]));
        if (number.empty()) continue;
        word_.assign(1, Axes[a]);
        word_.append(number);
        replacement_.assign(1, Axes[a]);
        AppendUnitsText(replacement_, increments[a], decimals);
        Replace(word_, replacement_, block);
    }
    if (decision.G90BecomesG91) Replace(u"G90", u"G91", block);
}

void ConvertedLine::Keep(std::u16string_view line) {
    line_ = line;
    out_.assign(line);
    incrementsOnly_ = false;
    textMade_ = true;
}

void ConvertedLine::AddSwitchOver() {
    Text();
    out_.append(SwitchOverLine);
    incrementsOnly_ = false;
}

std::u16string_view ConvertedLine::Text() {
    if (!textMade_) {
        WritePlainRewrite(out_, line_, rewrite_, decimals_);
        textMade_ = true;
    }
    return out_;
}

// The first occurrence of part in the code of the line written so far.
void ConvertedLine::Replace(std::u16string_view part, std::u16string_view replacement, const ParsedBlock& block) {
    const std::size_t at =
        block.AllCode() ? out_.find(part) : FindInCode(out_, part, Parentheses, block.StateBefore());
    if (at != std::u16string::npos) out_.replace(at, part.size(), replacement);
}
