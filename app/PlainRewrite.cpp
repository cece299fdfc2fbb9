/*
 * Copies a line while replacing the listed axis words with increments. The words must be in
 * ascending order of At, without overlap.
 */
#include "PlainRewrite.h"

#include "Ncword.h"
#include "Utility.h"

void WritePlainRewrite(std::u16string& out, std::u16string_view line, const PlainRewrite& rewrite, int decimals) {
    static constexpr char16_t Axes[] = {u'X', u'Y', u'Z'};
    out.clear();
    std::size_t from = 0;
    for (std::size_t k = 0; k < rewrite.Count; ++k) {
        const AxisIncrement& word = rewrite.Words[k];
        out.append(line.substr(from, word.At - from));
        out.push_back(Axes[word.Axis]);
        AppendUnitsText(out, word.Units, decimals);
        // Skips letter and number: X12.5 at 3 gives 3 + 1 + 4 = 8.
        from = word.At + 1 + NumberTextAt(line, word.At).size();
    }
    out.append(line.substr(from));
}
