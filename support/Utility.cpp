#include "Utility.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

#include "Utf.h"
#include "WordLanes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Past the 18th significant digit of the smallest double (the 341st decimal) every
// decimal is zero; the cap keeps a wild count from asking for gigabytes of zeros.
constexpr int kMaxDecimals = 400;

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsSpace(char16_t c) { return c == u' ' || c == u'\u3000' || c == u'\t'; }

bool CanStartNumber(char16_t c) { return c == u'+' || c == u'-' || c == u'.' || IsAsciiDigit(c); }

// Length of the longest prefix of text that is a decimal number: sign, digits with at most
// one point, and an exponent only when digits follow its "e". 0 when no digit comes.
std::size_t NumberLength(std::u16string_view text) {
    std::size_t i = 0;
    const auto skipDigits = [&] {
        const std::size_t first = i;
        while (i < text.size() && IsAsciiDigit(text[i])) ++i;
        return i > first;
    };
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    bool hasDigits = skipDigits();
    if (i < text.size() && text[i] == u'.') {
        ++i;
        hasDigits = skipDigits() || hasDigits;
    }
    if (!hasDigits) return 0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        const std::size_t mantissaEnd = i++;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
        if (!skipDigits()) i = mantissaEnd;
    }
    return i;
}

// Converts the number at the front of text, which carries no spaces. from_chars ignores
// the C locale, so a program written with "." reads the same under a comma locale.
double ReadNumber(std::u16string_view text) {
    const std::size_t length = NumberLength(text);
    if (length == 0) return 0.0;
    // from_chars wants narrow characters and no leading "+"; the prefix is pure ASCII.
    std::string ascii;
    ascii.reserve(length);
    for (std::size_t i = text[0] == u'+' ? 1 : 0; i < length; ++i) ascii.push_back(static_cast<char>(text[i]));
    double value = 0.0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // Out of the range of a double counts as unreadable, like any other malformed number.
    return error == std::errc() ? value : 0.0;
}

void AppendAscii(std::u16string& out, std::string_view text) {
    for (const char c : text) out.push_back(static_cast<char16_t>(c));
}

// A finite double as decimal digits rounded at a given decimal: the digit at index i
// stands for 10^(exponent - i); digits beyond count are zeros.
struct RoundedDecimal {
    char digits[19] = {};
    int count = 0;
    int exponent = 0;
    bool negative = false;

    bool IsZero() const {
        return std::all_of(digits, digits + count, [](char d) { return d == '0'; });
    }
    char16_t DigitAt(int power) const {
        const int i = exponent - power;
        return i >= 0 && i < count ? static_cast<char16_t>(digits[i]) : u'0';
    }
};

// Expands the value to 18 significant digits and then rounds half away from zero at the
// last decimal. The two steps are deliberate: a double just below a half (1.0005 is stored
// as 1.000499999...) rounds down, one just above it (2.0005) rounds up.
RoundedDecimal RoundToDecimals(double value, int decimals) {
    // "-d.ddddddddddddddddde-308" fits with room to spare.
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 17);
    (void)error;  // Cannot fail: the buffer holds the longest 18-digit form.

    RoundedDecimal r;
    const char* c = text;
    r.negative = *c == '-';
    if (r.negative) ++c;
    for (; c != end && *c != 'e'; ++c) {
        if (*c != '.') r.digits[r.count++] = *c;
    }
    // Past the 'e'; from_chars takes a '-' but not a '+'.
    if (c != end) ++c;
    if (c != end && *c == '+') ++c;
    std::from_chars(c, end, r.exponent);

    const int last = r.exponent + decimals;  // index of the last digit that is kept
    if (last >= r.count - 1) return r;
    const bool roundUp = last >= -1 && r.digits[last + 1] >= '5';
    r.count = std::max(last + 1, 0);
    if (!roundUp) return r;
    int i = r.count - 1;
    while (i >= 0 && r.digits[i] == '9') r.digits[i--] = '0';
    if (i >= 0) {
        ++r.digits[i];
    } else {
        // 9.99 -> 10.0: the carry runs out of the front and adds a leading digit.
        std::memmove(r.digits + 1, r.digits, static_cast<std::size_t>(r.count));
        r.digits[0] = '1';
        ++r.count;
        ++r.exponent;
    }
    return r;
}

}  // namespace

// --- File names -------------------------------------------------------------------

bool IsDirectory(std::u16string_view path) {
    // An embedded NUL would silently ask about a shorter path.
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos) return false;
    struct stat info {};
    return ::stat(PathToBytes(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// --- Texts ------------------------------------------------------------------------

int FindText(std::u16string_view text, std::u16string_view sought) {
    const std::size_t at = text.find(sought);
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

std::u16string ReplaceText(std::u16string_view text, std::u16string_view sought,
                           std::u16string_view replacement) {
    std::u16string result(text);
    const std::size_t at = text.find(sought);
    if (at != std::u16string_view::npos) result.replace(at, sought.size(), replacement);
    return result;
}

std::u16string ReplaceAllText(std::u16string_view text, std::u16string_view sought,
                              std::u16string_view replacement) {
    if (text.empty() || sought == replacement) return std::u16string(text);
    // A replacement that brings the sought text back would be replaced forever; it is
    // replaced once instead. An empty sought text is in every replacement.
    if (replacement.find(sought) != std::u16string_view::npos) return ReplaceText(text, sought, replacement);

    std::u16string result(text);
    std::size_t from = 0;
    std::size_t at;
    while ((at = result.find(sought, from)) != std::u16string::npos) {
        result.replace(at, sought.size(), replacement);
        // Nothing before the replaced occurrence matched, so the next first occurrence
        // overlaps the replacement at the earliest: ('aabb' without 'ab' -> 'ab' -> '').
        from = at >= sought.size() - 1 ? at - (sought.size() - 1) : 0;
    }
    return result;
}

std::u16string DeleteSpaces(std::u16string_view text) {
    // Removing one kind of space can never create another, so one filtering pass gives
    // the same text as removing blanks, ideographic spaces and tabs one kind after another.
    std::u16string result;
    result.reserve(text.size());
    for (const char16_t c : text) {
        if (!IsSpace(c)) result.push_back(c);
    }
    return result;
}

std::u16string MidText(std::u16string_view text, int start, int count) {
    if (count <= 0) return std::u16string();
    const std::size_t first = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (first >= text.size()) return std::u16string();
    return std::u16string(text.substr(first, static_cast<std::size_t>(count)));
}

// --- Numbers ----------------------------------------------------------------------

double TextToDouble(std::u16string_view text, int start) {
    if (text.empty()) return 0.0;
    const std::u16string rest = DeleteSpaces(MidText(text, start, static_cast<int>(text.size())));
    // The number must begin right at start: 'X10' read from its first character is 0.
    if (rest.empty() || !CanStartNumber(rest[0])) return 0.0;
    return ReadNumber(rest);
}

double TextToDoubleAfter(std::u16string_view text, std::u16string_view key) {
    if (text.empty()) return 0.0;
    const std::u16string compact = DeleteSpaces(text);
    // The key loses its spaces too, so that 'D =' finds what 'D=' finds.
    const std::u16string compactKey = DeleteSpaces(key);
    const int at = FindText(compact, compactKey);
    // Callers look for the key first; should it be missing anyway, nothing is read.
    if (at < 0) return 0.0;

    std::u16string_view rest = std::u16string_view(compact).substr(static_cast<std::size_t>(at) + compactKey.size());
    const auto first = std::find_if(rest.begin(), rest.end(), CanStartNumber);
    if (first == rest.end()) return 0.0;
    rest.remove_prefix(static_cast<std::size_t>(first - rest.begin()));
    return ReadNumber(rest);
}

std::u16string IntToText(std::int32_t value, int digits) {
    const int width = digits >= 1 && digits <= 8 ? digits : 9;

    // Through unsigned so that the magnitude of INT32_MIN fits.
    const bool negative = value < 0;
    std::uint32_t magnitude = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    char16_t reversed[10];
    int length = 0;
    do {
        reversed[length++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);

    // As with "%0*d", the sign takes one of the width's places: -5 in 3 gives '-05'.
    const int zeros = std::max(width - length - (negative ? 1 : 0), 0);
    std::u16string result;
    result.reserve(static_cast<std::size_t>((negative ? 1 : 0) + zeros + length));
    if (negative) result.push_back(u'-');
    result.append(static_cast<std::size_t>(zeros), u'0');
    while (length > 0) result.push_back(reversed[--length]);
    return result;
}

std::u16string FloatToText(double value, int decimals) {
    std::u16string result;
    AppendFloatText(result, value, decimals);
    return result;
}

void AppendFloatText(std::u16string& out, double value, int decimals) {
    // A negative count writes no decimals, like a picture without any "0" after the point.
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    // No NC program holds these; they are spelt out rather than turned into a coordinate.
    if (!std::isfinite(value)) {
        AppendAscii(out, std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf");
        return;
    }

    const RoundedDecimal rounded = RoundToDecimals(value, decimals);
    // A value that rounds to zero is written without sign: -0.0004 gives '0.000'.
    const bool negative = rounded.negative && !rounded.IsZero();
    const int highestPower = std::max(rounded.exponent, 0);
    out.reserve(out.size() + static_cast<std::size_t>(negative + highestPower + 2 + decimals));
    if (negative) out.push_back(u'-');
    for (int power = highestPower; power >= -decimals; --power) {
        if (power == -1) out.push_back(u'.');
        out.push_back(rounded.DigitAt(power));
    }
}

bool RoundNearHalfToUnits(double value, int decimals, std::int64_t& units) {
    if (decimals < 0 || decimals > 9 || !std::isfinite(value)) return false;
    // Decided as FloatToText does, on the 18 significant digits.
    const RoundedDecimal rounded = RoundToDecimals(value, decimals);
    std::int64_t magnitude = 0;
    for (int power = std::max(rounded.exponent, 0); power >= -decimals; --power)
        magnitude = magnitude * 10 + (rounded.DigitAt(power) - u'0');
    units = rounded.negative ? -magnitude : magnitude;
    return true;
}

bool HoldsEither(std::u16string_view text, char16_t a, char16_t b) {
    const char16_t* units = text.data();
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        const std::uint64_t word = LoadWord(units + i);
        if ((LanesEqual(word, a) | LanesEqual(word, b)) != 0) return true;
    }
    for (; i < text.size(); ++i)
        if (units[i] == a || units[i] == b) return true;
    return false;
}

UnitsHeld HoldsAnyOf(std::u16string_view text, char16_t a, char16_t b, char16_t c, char16_t d, char16_t e) {
    const char16_t* units = text.data();
#if defined(__SSE2__)
    // Eight units a step; the last eight read again where they overlap the step before, as
    // whether a unit is held does not care how often it is looked at.
    if (text.size() >= 8) {
        const auto lanes = [](char16_t unit) { return _mm_set1_epi16(static_cast<short>(unit)); };
        const __m128i la = lanes(a), lb = lanes(b), lc = lanes(c), ld = lanes(d), le = lanes(e);
        __m128i first = _mm_setzero_si128(), second = _mm_setzero_si128();
        const auto take = [&](std::size_t at) {
            const __m128i word = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
            first = _mm_or_si128(first, _mm_or_si128(_mm_cmpeq_epi16(word, la),
                                                     _mm_or_si128(_mm_cmpeq_epi16(word, lb), _mm_cmpeq_epi16(word, lc))));
            second = _mm_or_si128(second, _mm_or_si128(_mm_cmpeq_epi16(word, ld), _mm_cmpeq_epi16(word, le)));
        };
        for (std::size_t at = 0; at + 8 <= text.size(); at += 8) take(at);
        if (text.size() % 8 != 0) take(text.size() - 8);
        return {_mm_movemask_epi8(first) != 0, _mm_movemask_epi8(second) != 0};
    }
#endif
    std::uint64_t first = 0, second = 0;
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        const std::uint64_t word = LoadWord(units + i);
        first |= LanesEqual(word, a) | LanesEqual(word, b) | LanesEqual(word, c);
        second |= LanesEqual(word, d) | LanesEqual(word, e);
    }
    UnitsHeld held{first != 0, second != 0};
    for (; i < text.size(); ++i) {
        held.First = held.First || units[i] == a || units[i] == b || units[i] == c;
        held.Second = held.Second || units[i] == d || units[i] == e;
    }
    return held;
}

std::size_t FindCrLf(std::u16string_view text) {
    const char16_t* units = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    // The CRs eight units a step; each one found looked at with the unit after it.
    const __m128i cr = _mm_set1_epi16(u'\r');
    for (; i + 8 <= size; i += 8) {
        const __m128i word = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        // Two bits a unit.
        for (auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(word, cr))); hits != 0;) {
            const auto low = static_cast<unsigned>(std::countr_zero(hits));
            const std::size_t at = i + low / 2;
            if (at + 1 < size && units[at + 1] == u'\n') return at;
            hits &= ~(3u << low);
        }
    }
#endif
    for (; i + 1 < size; ++i)
        if (units[i] == u'\r' && units[i + 1] == u'\n') return i;
    return std::u16string_view::npos;
}

void AppendUnitsText(std::u16string& out, std::int64_t units, int decimals) {
    // Written back to front into a buffer of the longest text, two digits at a time, then
    // appended at once: every coordinate of the output comes through here.
    static constexpr char Pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char16_t text[48];  // a sign, 20 digits, a point and 19 decimals
    char16_t* const end = text + sizeof text / sizeof text[0];
    char16_t* first = end;
    std::uint64_t magnitude = units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    // The last two digits of magnitude, which then loses them.
    const auto putPair = [&] {
        const std::size_t pair = 2 * static_cast<std::size_t>(magnitude % 100);
        magnitude /= 100;
        *--first = static_cast<char16_t>(Pairs[pair + 1]);
        *--first = static_cast<char16_t>(Pairs[pair]);
    };
    int fraction = std::clamp(decimals, 0, 19);
    for (; fraction >= 2; fraction -= 2) putPair();
    if (fraction == 1) {
        *--first = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    }
    if (decimals > 0) *--first = u'.';
    while (magnitude >= 100) putPair();
    // At least one digit before the point: '0.005'.
    if (magnitude >= 10)
        putPair();
    else
        *--first = static_cast<char16_t>(u'0' + magnitude);
    if (units < 0) *--first = u'-';
    out.append(first, static_cast<std::size_t>(end - first));
}
