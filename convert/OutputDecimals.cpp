#include "OutputDecimals.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "NcCommentScan.h"
#include "Ncgeometry.h"
#include "Ncword.h"
#include "ParallelParts.h"
#include "StreamedSource.h"
#include "Utility.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

template <typename Char>
bool IsBlankUnit(Char c) {
    return c == Char(' ') || c == Char('\t');
}

// The decimals of the word whose letter stands at at, read as the block model reads a word
// with blanks inside: a run of blanks before a sign, point or digit is left out.
template <typename Char>
int DecimalsOfJoinedWord(std::basic_string_view<Char> code, std::size_t at) {
    int decimals = 0;
    bool point = false, started = false;
    for (std::size_t i = at + 1; i < code.size(); ++i) {
        const Char c = code[i];
        if (IsBlankUnit(c)) continue;
        const bool digit = c >= Char('0') && c <= Char('9');
        if (digit) decimals += point;
        else if (c == Char('.') && !point) point = true;
        else if ((c != Char('+') && c != Char('-')) || started) break;
        started = true;
    }
    return decimals;
}

// The axis bit (X 1, Y 2, Z 4, A 8, B 16, C 32) of an ASCII character, upper case only or
// either case.
struct AxisBits {
    std::array<std::uint8_t, 128> Upper{}, Either{};
    constexpr AxisBits() {
        constexpr char Letters[] = "XYZABC";
        for (unsigned k = 0; k < 6; ++k) {
            const auto upper = static_cast<unsigned char>(Letters[k]);
            Upper[upper] = Either[upper] = static_cast<std::uint8_t>(1u << k);
            Either[upper - 'A' + 'a'] = static_cast<std::uint8_t>(1u << k);
        }
    }
};
constexpr AxisBits AxisBitsOf{};

// The most decimals of the code's first X, Y, Z, A, B and C word, as the words of the block
// read them, taken letter by letter. Only the decimal form counts: a "$" text is no
// coordinate the output writes.
template <typename Char>
class AxisDecimals {
public:
    AxisDecimals(std::basic_string_view<Char> code, bool lowerAsUpper)
        : code_(code), bits_(lowerAsUpper ? AxisBitsOf.Either : AxisBitsOf.Upper) {}
    // The character at at, where it is an axis letter seen the first time; true once every
    // axis is seen.
    bool Take(std::size_t at) {
        const auto c = static_cast<std::make_unsigned_t<Char>>(code_[at]);
        const unsigned axis = c < 128 ? bits_[c] : 0u;
        if (axis == 0 || (seen_ & axis) != 0) return false;
        seen_ |= axis;
        // The word's number as the block reads it, and the digits after its point.
        std::size_t point = 0;
        const std::basic_string_view<Char> number = NumberTextAt(code_, at, point);
        if (point != std::basic_string_view<Char>::npos) used_ = std::max(used_, static_cast<int>(number.size() - point - 1));
        const std::size_t next = at + 1 + number.size();
        if (next < code_.size() && IsBlankUnit(code_[next])) used_ = std::max(used_, DecimalsOfJoinedWord(code_, at));
        return seen_ == 63;
    }
    int Used() const { return used_; }

private:
    std::basic_string_view<Char> code_;
    const std::array<std::uint8_t, 128>& bits_;
    int used_ = 0;
    unsigned seen_ = 0;
};

template <typename Char>
int DecimalsOfCode(std::basic_string_view<Char> code, bool lowerAsUpper) {
    AxisDecimals<Char> axes(code, lowerAsUpper);
    for (std::size_t at = 0; at < code.size(); ++at)
        if (axes.Take(at)) break;
    return axes.Used();
}

// DecimalsOfCode of a line of bytes that holds no '(' or ')', into used; false where it holds
// one. Sixteen bytes at a time, looking only at those that may be letters (from 'A' on):
// a line of a program is mostly digits.
bool DecimalsOfPlainNarrowLine(std::string_view code, bool lowerAsUpper, int& used) {
#if defined(__SSE2__)
    AxisDecimals<char> axes(code, lowerAsUpper);
    const __m128i beforeLetters = _mm_set1_epi8('A' - 1);
    const __m128i open = _mm_set1_epi8('('), close = _mm_set1_epi8(')');
    bool done = false;
    std::size_t k = 0;
    // Sixteen bytes from from, of which those from k on are looked at for letters.
    const auto chunk = [&](std::size_t from) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(code.data() + from));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, open), _mm_cmpeq_epi8(bytes, close))) != 0)
            return false;
        // Signed: from 'A' to 0x7F.
        for (auto letters = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(bytes, beforeLetters))) >> (k - from)
                            << (k - from);
             letters != 0 && !done; letters &= letters - 1)
            done = axes.Take(from + static_cast<std::size_t>(std::countr_zero(letters)));
        return true;
    };
    for (; k + 16 <= code.size(); k += 16)
        if (!chunk(k)) return false;
    // The last bytes with those before them, in a line long enough: looked at again for
    // parentheses, and for letters from the first byte not looked at yet.
    if (k < code.size() && code.size() >= 16) {
        if (!chunk(code.size() - 16)) return false;
        k = code.size();
    }
    for (; k < code.size(); ++k) {
        const char c = code[k];
        if (c == '(' || c == ')') return false;
        if (!done && static_cast<signed char>(c) >= 'A') done = axes.Take(k);
    }
    used = axes.Used();
    return true;
#else
    if (NarrowHoldsParenthesis(code)) return false;
    used = DecimalsOfCode(code, lowerAsUpper);
    return true;
#endif
}

const CommentDelimiters Parentheses{u"(", u")", u"", u""};

bool HasParenthesis(std::u16string_view line) { return HoldsEither(line, u'(', u')'); }

// Lines [first, last) of a program kept whole, into the scan.
void ScanLines(const LineBuffer& lines, std::size_t first, std::size_t last, DecimalsScan& scan) {
    std::u16string lineBuffer;
    for (std::size_t i = first; i < last; ++i) {
        std::string_view narrow;
        if (lines.NarrowLine(i, narrow)) scan.TakeNarrow(narrow);
        else scan.Take(lines.Line(i, lineBuffer));
    }
}

// Where parts of the lines may be read apart from one another: after each eighth of them, a
// line without comments, after which the state is the same whether the lines before it
// closed a comment or had none.
std::vector<std::size_t> PartStarts(const LineBuffer& lines) {
    constexpr std::size_t Parts = StreamedSource::Parts;
    std::vector<std::size_t> starts;
    std::string_view narrow;
    for (std::size_t k = 1; k < Parts; ++k) {
        std::size_t i = std::max(lines.Count() * k / Parts, starts.empty() ? 0 : starts.back() + 1);
        while (i < lines.Count() && !(lines.NarrowLine(i, narrow) && !NarrowHoldsParenthesis(narrow))) ++i;
        if (i < lines.Count()) starts.push_back(i);
    }
    return starts;
}

}  // namespace

void DecimalsScan::TakeNarrow(std::string_view line) {
    // Nearly every line of a program is kept one byte a character and no comment starts or
    // ends in it.
    int used = 0;
    if (!DecimalsOfPlainNarrowLine(line, lowerAsUpper_, used)) {
        Take(WidenBytes(line, wide_));
        return;
    }
    if (state_ == CommentClosed) state_ = NoComment;
    Count(state_ != CommentOpen ? used : 0);
}

void DecimalsScan::Take(std::u16string_view line) {
    int used = 0;
    if (!HasParenthesis(line)) {
        if (state_ == CommentClosed) state_ = NoComment;
        if (state_ != CommentOpen) used = DecimalsOfCode(line, lowerAsUpper_);
    } else {
        code_ = CodeTextOf(line, Parentheses, state_);
        used = DecimalsOfCode(std::u16string_view(code_), lowerAsUpper_);
        state_ = KindStatusAfter(line, u"(", u")", state_);
    }
    Count(used);
}

void DecimalsScan::Count(int used) {
    ++line_;
    if (used > asked_ && result_.FirstLineOver == 0) result_.FirstLineOver = line_;
    result_.Used = std::max(result_.Used, std::min(used, MostDecimals));
}

SourceDecimals DecimalsInParts(std::size_t count, const std::vector<std::size_t>& starts, int asked, bool lowerAsUpper,
                               const DecimalsRange& scanRange) {
    auto scan = [&](std::size_t first, std::size_t last, std::int32_t state) {
        DecimalsScan range(asked, lowerAsUpper, state, static_cast<std::int32_t>(first));
        scanRange(first, last, range);
        return range;
    };
    // The parts' first lines: 0, then each start far enough after the one before.
    std::vector<std::size_t> firsts{0};
    for (const std::size_t start : starts)
        if (start < count && start >= firsts.back() + LinesToScanInParts && count - start >= LinesToScanInParts)
            firsts.push_back(start);
    const std::size_t parts = firsts.size();
    firsts.push_back(count);
    // The parts at once (RunInParts), each as if no comment were open before it.
    std::vector<std::optional<DecimalsScan>> scans(parts);
    RunInParts(parts, [&](std::size_t p) { scans[p] = scan(firsts[p], firsts[p + 1], NoComment); });
    SourceDecimals result;
    for (std::size_t p = 0; p < parts; ++p) {
        // A comment still open (or broken) where two parts meet: the part once more, in order.
        const std::int32_t before = p == 0 ? NoComment : scans[p - 1]->State();
        if (before != NoComment && before != CommentClosed) scans[p] = scan(firsts[p], firsts[p + 1], before);
        const SourceDecimals& part = scans[p]->Result();
        result.Used = std::max(result.Used, part.Used);
        if (result.FirstLineOver == 0) result.FirstLineOver = part.FirstLineOver;
    }
    return result;
}

SourceDecimals DecimalsOf(const LineBuffer& lines, int asked, bool lowerAsUpper) {
    const std::vector<std::size_t> starts =
        lines.Count() < 2 * LinesToScanInParts ? std::vector<std::size_t>{} : PartStarts(lines);
    return DecimalsInParts(lines.Count(), starts, asked, lowerAsUpper,
                           [&](std::size_t first, std::size_t last, DecimalsScan& scan) {
                               ScanLines(lines, first, last, scan);
                           });
}

int OutputDecimalsFor(int askedDecimals, int usedDecimals, bool leastIncrementInput) {
    constexpr int InchIncrementDecimals = 4;
    if (askedDecimals > 0) return std::min(askedDecimals, MostDecimals);
    const int decimals = std::max(StandardDecimals, usedDecimals);
    return leastIncrementInput ? std::max(decimals, InchIncrementDecimals) : decimals;
}
