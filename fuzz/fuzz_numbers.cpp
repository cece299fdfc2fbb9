// Reading and writing numbers: TextToDouble, TextToDoubleAfter, FloatToText and IntToText.
//
// Input: byte 0 the number of decimals (signed); bytes 1 to 8 a double; bytes 9 to 12 a
// start position (signed); the rest a UTF-8 text, and after its first NUL a key.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "Utf.h"
#include "Utility.h"

namespace {

constexpr std::size_t HeaderSize = 13;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// "-"? digits ("." digits)?, with exactly decimals digits after the point, no point for
// none, and no sign on a text that reads as zero.
void CheckShape(std::u16string_view text, int decimals) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == u'-';
    if (negative) ++i;
    const std::size_t firstDigit = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    FUZZ_CHECK(i > firstDigit);
    if (decimals > 0) {
        FUZZ_CHECK(i < text.size() && text[i] == u'.');
        FUZZ_CHECK(text.size() - (i + 1) == static_cast<std::size_t>(decimals));
        for (std::size_t k = i + 1; k < text.size(); ++k) FUZZ_CHECK(IsDigit(text[k]));
    } else {
        FUZZ_CHECK(i == text.size());
    }
    if (negative) FUZZ_CHECK(text.find_first_of(u"123456789") != std::u16string_view::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < HeaderSize) return 0;
    const int decimals = static_cast<std::int8_t>(data[0]);
    double value;
    std::memcpy(&value, data + 1, sizeof value);
    std::int32_t start;
    std::memcpy(&start, data + 9, sizeof start);
    const std::string_view rest(reinterpret_cast<const char*>(data + HeaderSize), size - HeaderSize);
    const std::size_t nul = rest.find('\0');
    const std::u16string text = Utf8ToUtf16(rest.substr(0, nul));
    const std::u16string key = nul == std::string_view::npos ? std::u16string() : Utf8ToUtf16(rest.substr(nul + 1));

    // Reading never fails and never gives what no number text holds.
    FUZZ_CHECK(std::isfinite(TextToDouble(text, start)));
    FUZZ_CHECK(std::isfinite(TextToDouble(text, 1)));
    FUZZ_CHECK(std::isfinite(TextToDoubleAfter(text, key)));

    // Writing: the shape for every finite value, and for values of the sizes coordinates
    // have, the text reads back within half a unit of its last decimal.
    const int places = decimals < 0 ? 0 : decimals;
    const std::u16string written = FloatToText(value, decimals);
    if (std::isfinite(value)) CheckShape(written, places);
    if (std::isfinite(value) && std::fabs(value) <= 1e9 && decimals >= 0 && decimals <= 9) {
        const double back = TextToDouble(written, 1);
        const double halfUnit = 0.5 * std::pow(10.0, -decimals);
        FUZZ_CHECK(std::fabs(back - value) <= halfUnit * (1 + 1e-9) + std::fabs(value) * 1e-15);
    }
    std::u16string appended = u"X";
    AppendFloatText(appended, value, decimals);
    FUZZ_CHECK(appended.substr(1) == written);

    const std::u16string integer = IntToText(start, decimals);
    FUZZ_CHECK(TextToDouble(integer, 1) == static_cast<double>(start));
    return 0;
}
