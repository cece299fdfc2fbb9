#include "PlainRewrite.h"

#include "Utility.h"

void WritePlainRewrite(std::u16string& out, std::u16string_view line, const PlainRewrite& rewrite, int decimals) {
    out.clear();
    std::size_t from = 0;
    for (std::size_t k = 0; k < rewrite.Count; ++k) {
        const AxisIncrement& word = rewrite.Words[k];
        out.append(line.substr(from, word.At + 1 - from));  // up to the letter, which stays
        AppendUnitsText(out, word.Units, decimals);
        from = word.At + 1 + word.Length;
    }
    out.append(line.substr(from));
}
