/*
 * Reads the number text after an address letter into a value, and keeps one value and one text for
 * each entry of a word's history. Text is cut out and converted either in steps (ScanNumberText,
 * NumberTextValue, Pack) or in the single pass of AddWordAt, and both ways must give the same
 * entry. The adding methods end in AddEntry, which appends to the value list and the text list
 * together, so one index serves both. Reading back goes through NumberTextOf, which unpacks the
 * 64-bit form or looks the text up in overflow_.
 */
#include "Ncword.h"

#include <type_traits>

#include "Truncate.h"
#include "Utility.h"

namespace {

// A character's position here is its four-bit code, so the order must match the codes that
// PackNumberText and AddWordAt write: 10 for plus, 11 for minus, 12 for the point.
constexpr char16_t PackedChars[] = u"0123456789+-.";
constexpr int PackedMaxLength = 15;

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }


}  // namespace

std::u16string_view NumberTextAt(std::u16string_view text, std::size_t at) {
    std::size_t point;
    return NumberTextAt(text, at, point);
}
std::string_view NumberTextAt(std::string_view text, std::size_t at) {
    std::size_t point;
    return NumberTextAt(text, at, point);
}

double NumberTextValue(std::u16string_view numberText) {
    // Nearly every word is a short decimal: its digits as an integer of at most 15 digits,
    // divided by a power of ten. Both are exact doubles, so the one rounding of the division
    // gives the correctly rounded value, the same as a full decimal conversion.
    std::size_t k = 0;
    bool negative = false;
    if (k < numberText.size() && (numberText[k] == u'+' || numberText[k] == u'-')) negative = numberText[k++] == u'-';
    std::uint64_t mantissa = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; k < numberText.size(); ++k) {
        const char16_t c = numberText[k];
        if (IsAsciiDigit(c)) {
            // Past 19 digits this can wrap around, which does no harm: ScannedDecimalValue ignores
            // the mantissa once there are more than 15 digits.
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - u'0');
            ++digits;
            decimals += point;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    return ScannedDecimalValue(numberText, mantissa, digits, decimals, negative);
}

double ScannedDecimalValue(std::u16string_view numberText, std::uint64_t mantissa, int digits, int decimals,
                           bool negative) {
    if (digits == 0) return 0.0;  // no digit: a lone sign or point, or the "$" form
    // Decimals are counted among the digits, so they are at most 15 here too and stay inside the
    // table of powers. For "-12.50" the mantissa is 1250 with 2 decimals, giving -12.5.
    if (digits <= ExactDecimalDigits) return ShortDecimalValue(mantissa, decimals, negative);
    return TextToDouble(numberText, 1);  // many digits: the general reader
}

std::u16string qNcWord::ScanWord(std::u16string_view text) const {
    return std::u16string(ScanNumberText(text, Letter));
}

qNcWord::PackedText qNcWord::Pack(std::u16string_view numberText) {
    const PackedText packed = PackNumberText(numberText);
    if (packed != 0 || numberText.empty()) return packed;
    overflow_.emplace_back(numberText);
    // The size after the append is the position plus one, so 0 remains free to mean an entry
    // without a word.
    return overflow_.size();
}

// The view points into buffer, which needs room for PackedMaxLength characters, or into overflow_,
// so it must be used before another text is added there.
std::u16string_view qNcWord::NumberTextOf(PackedText packed, char16_t* buffer) const {
    const auto length = static_cast<std::size_t>(packed >> 60);
    if (length == 0) {
        if (packed == 0) return {};
        return overflow_[packed - 1];
    }
    int shift = 56;
    for (std::size_t k = 0; k < length; ++k, shift -= 4)
        buffer[k] = PackedChars[(packed >> shift) & 0xF];
    return {buffer, length};
}

void qNcWord::AddEntry(double value, PackedText text, bool valueReadFromText) {
    Add(value);
    texts_.Add(text);
    lastValueReadFromText_ = valueReadFromText;
}

std::int32_t qNcWord::AddNumberText(std::u16string_view numberText) {
    if (numberText.empty())
        AddEntry(ListEmptyValue, 0, true);
    else
        AddEntry(NumberTextValue(numberText), Pack(numberText), true);
    return TextCount();
}

// The value must be what the packed text reads as, because RepeatLast will copy the entry without
// checking it.
std::int32_t qNcWord::AddPackedNumber(double value, std::uint64_t packed) {
    AddEntry(value, packed, true);
    return TextCount();
}

// NumberTextAt, NumberTextValue and PackNumberText of a word in one pass over its characters:
// each word of nearly every block is read this way, and three passes cost three times one.
bool qNcWord::AddWordAt(std::u16string_view text, std::size_t at) {
    // The test for npos has to come first, since npos + 1 wraps to 0 and would pass the length
    // test.
    if (at == std::u16string_view::npos || at + 1 >= text.size()) return false;
    const std::size_t start = at + 1;
    const char16_t first = text[start];
    if (first == u'$') {
        AddNumberText(text.substr(start));
        return true;
    }
    std::size_t end = start;
    bool negative = false;
    std::uint64_t packed = 0;
    int shift = 56;
    if (first == u'+' || first == u'-') {
        negative = first == u'-';
        packed = std::uint64_t{negative ? 11u : 10u} << shift;
        shift -= 4;
        ++end;
    } else if (!StartsNumber(first)) {
        return false;
    }
    std::uint64_t mantissa = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; end < text.size(); ++end) {
        const char16_t c = text[end];
        std::uint64_t code;
        if (IsAsciiDigit(c)) {
            code = static_cast<std::uint64_t>(c - u'0');
            mantissa = mantissa * 10 + code;
            ++digits;
            decimals += point;
        } else if (c == u'.' && !point) {
            code = 12;
            point = true;
        } else {
            break;
        }
        // The fifteenth character uses shift 0. Later ones are not packed, as a negative shift is
        // undefined, and such a text takes the general way below.
        if (shift >= 0) packed |= code << shift;
        shift -= 4;
    }
    const std::u16string_view number = text.substr(start, end - start);
    // A text that packs has at most 15 digits, which the reading above takes exactly; a
    // longer one is read the general way.
    if (number.size() > PackedMaxLength) {
        AddNumberText(number);
        return true;
    }
    // For "-1.5" the four-bit groups are 4 (the length), 11, 1, 12, 5, and the rest stay zero.
    packed |= std::uint64_t{number.size()} << 60;
    const double value = ScannedDecimalValue(number, mantissa, digits, decimals, negative);
    AddEntry(value, packed, true);
    return true;
}

std::int32_t qNcWord::AddBlock(std::u16string_view text) {
    return AddNumberText(ScanNumberText(text, Letter));
}

std::int32_t qNcWord::RepeatLastRead() {
    if (texts_.Count() == 0) return AddNumberText({});
    const PackedText last = texts_.Last();
    char16_t buffer[PackedMaxLength];
    // The text's own value replaces one given to AddValue, which may differ from it. Passing the
    // packed form on lets a repeated long text share its string in overflow_.
    AddEntry(last == 0 ? ListEmptyValue : NumberTextValue(NumberTextOf(last, buffer)), last, true);
    return TextCount();
}

std::int32_t qNcWord::AddValue(double value, std::int32_t digits) {
    const std::u16string number =
        IsReal == 1 ? FloatToText(value, digits) : IntToText(TruncateToInt(value), digits);
    AddEntry(value, Pack(number), false);
    return TextCount();
}

void qNcWord::AppendText(std::u16string& out, std::int32_t index) const {
    if (index < 0 || index >= texts_.Count()) return;
    const PackedText packed = texts_.At(index);
    if (packed == 0) return;
    char16_t buffer[PackedMaxLength];
    out.push_back(Letter);
    out.append(NumberTextOf(packed, buffer));
}

std::u16string qNcWord::GetText(std::int32_t index) const {
    std::u16string text;
    AppendText(text, index);
    return text;
}

// An empty history asks for index -1, which AppendText turns into an empty text.
std::u16string qNcWord::GetLastText() const { return GetText(TextCount() - 1); }
