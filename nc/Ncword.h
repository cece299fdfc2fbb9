#pragma once
// One address letter's history: per block, the word's value and the word as written.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "PagedValues.h"
#include "Vlist.h"

// Where each upper-case letter first occurs in a block text, found in one pass, so that the
// words of a block are looked up without scanning the text once for every letter.
class LetterIndex {
public:
    explicit LetterIndex(std::u16string_view text) { Index(text); }
    // Indexes text in place of the text indexed so far, without a copy of the index.
    void Index(std::u16string_view text) {
        text_ = text;
        first_.fill(Absent);
        lower_ = 0;
        if (text.size() >= Absent) return;  // beyond any line a program holds: plain searches
        // Backwards, so that the first occurrence is the one that stays. Without a branch per
        // character: letters and digits alternate too often for one to be guessed right. A
        // character that is no upper-case letter is noted in the spare slot at the end.
        // The lower-case set is gathered in a local: as a member it would be read back from
        // memory after every store to first_, which might have changed it.
        std::uint32_t lowerSeen = 0;
        for (std::size_t i = text.size(); i-- > 0;) {
            const unsigned upper = static_cast<unsigned>(text[i]) - u'A';
            const unsigned lower = static_cast<unsigned>(text[i]) - u'a';
            first_[upper < Letters ? upper : Letters] = static_cast<std::uint32_t>(i);
            lowerSeen |= static_cast<std::uint32_t>(lower < Letters) << (lower & 31);
        }
        lower_ = lowerSeen;
    }
    // Position of the first occurrence of an upper-case letter, or npos.
    std::size_t Find(char16_t letter) const {
        if (text_.size() >= Absent) return text_.find(letter);
        const std::uint32_t at = first_[static_cast<std::size_t>(letter - u'A')];
        return at == Absent ? std::u16string_view::npos : at;
    }
    bool Has(char16_t letter) const { return Find(letter) != std::u16string_view::npos; }
    // The text indexed: the very view given, so that whether an index is that of a given
    // text can be told by comparing views.
    std::u16string_view Text() const { return text_; }
    // Whether the text holds any lower-case letter (a-z).
    bool HasAnyLower() const {
        if (text_.size() >= Absent) {
            for (const char16_t c : text_)
                if (c >= u'a' && c <= u'z') return true;
            return false;
        }
        return lower_ != 0;
    }

private:
    static constexpr std::uint32_t Absent = 0xFFFFFFFF;
    static constexpr unsigned Letters = 26;
    std::u16string_view text_;
    std::array<std::uint32_t, Letters + 1> first_;
    std::uint32_t lower_;
};

// The number text of the word whose letter stands at position at of text, without the
// letter: a sign, a point or a digit followed by digits and at most one point, or "$" and
// the rest of the text. Empty when at is npos or no number follows the letter.
std::u16string_view NumberTextAt(std::u16string_view text, std::size_t at);
// The same for a text of one byte a character.
std::string_view NumberTextAt(std::string_view text, std::size_t at);
// Whether a number text begins with c: a digit, a sign, a point, or the "$" form.
constexpr bool StartsNumber(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'$';
}
// NumberTextAt, and where its decimal point stands in it (npos: none, or the "$" form): the
// digits after it are its decimals, found in the same pass. Inline: the decimals scan reads
// every axis word of a program so before its first line is converted.
template <typename Char>
std::basic_string_view<Char> NumberTextAt(std::basic_string_view<Char> text, std::size_t at, std::size_t& point) {
    constexpr std::size_t None = std::basic_string_view<Char>::npos;
    const auto digit = [](Char c) { return c >= Char('0') && c <= Char('9'); };
    point = None;
    if (at == None || at + 1 >= text.size()) return {};
    const std::size_t start = at + 1;
    const Char first = text[start];
    // Views made from their ends: every place is within the text already.
    const auto part = [&](std::size_t end) { return std::basic_string_view<Char>(text.data() + start, end - start); };
    if (first == Char('$')) return part(text.size());
    if (!StartsNumber(static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(first)))) return {};
    // The digits before the point, the point (the first character may be it), the digits
    // after it: anything else ends the number, a second point too.
    const std::size_t size = text.size();
    std::size_t end = start + 1;
    if (first != Char('.')) {
        while (end < size && digit(text[end])) ++end;
        if (end == size || text[end] != Char('.')) return part(end);
        ++end;
    }
    point = end - 1 - start;
    while (end < size && digit(text[end])) ++end;
    return part(end);
}
// Whether NumberTextAt(text, at) is not empty, told by the character after the letter alone.
inline bool HasNumberAt(std::u16string_view text, std::size_t at) {
    return at != std::u16string_view::npos && at + 1 < text.size() && StartsNumber(text[at + 1]);
}
// The same for the first word of letter in text. A slice of text.
inline std::u16string_view ScanNumberText(std::u16string_view text, char16_t letter) {
    return NumberTextAt(text, text.find(letter));
}

// The value of a number text as a word reads it: the longest decimal prefix, 0 when the text
// does not start with a sign, point or digit, or holds no digit.
double NumberTextValue(std::u16string_view numberText);

// Digits whose integer a double holds exactly.
inline constexpr int ExactDecimalDigits = 15;
// The value of a decimal of at most ExactDecimalDigits digits, read as their integer and the
// count of them after the point. Both are exact doubles, so the one rounding of the division
// gives the correctly rounded value, the same as a full decimal conversion.
inline double ShortDecimalValue(std::uint64_t digits, int decimals, bool negative) {
    static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double value = static_cast<double>(digits) / PowersOfTen[decimals];
    return negative ? -value : value;
}
// The value of a number text scanned as its digits' integer, how many digits it has and how
// many of them follow the point, and its sign: NumberTextValue of it, without reading it again
// where it has at most ExactDecimalDigits digits.
double ScannedDecimalValue(std::u16string_view numberText, std::uint64_t mantissa, int digits, int decimals,
                           bool negative);

// A number text of up to 15 characters from "0123456789+-." packed into 64 bits: the length in
// the top four bits, then one character code per four bits. 0 for an empty text or one that
// does not pack.
constexpr std::uint64_t PackNumberText(std::u16string_view numberText) {
    if (numberText.size() > 15) return 0;
    std::uint64_t packed = std::uint64_t{numberText.size()} << 60;
    int shift = 56;
    for (char16_t c : numberText) {
        std::uint64_t code;
        if (c >= u'0' && c <= u'9') code = static_cast<std::uint64_t>(c - u'0');
        else if (c == u'+') code = 10;
        else if (c == u'-') code = 11;
        else if (c == u'.') code = 12;
        else return 0;
        packed |= code << shift;
        shift -= 4;
    }
    return numberText.empty() ? 0 : packed;
}

// Decimals of the coordinates the program writes itself (a start position, a default entry,
// a converted coordinate unless the program's own use more): three, as shops write them.
inline constexpr int CoordinateDecimals = 3;

class qNcWord : public qDoubleList {
public:
    // isReal 1: texts made from numbers carry decimals (X, Y, Z, I, J, K, F);
    // isReal 0: they are zero-padded integers (G, T, H, D).
    qNcWord(char16_t letter, std::int32_t isReal) : IsReal(isReal), Letter(letter) {}
    qNcWord(qNcWord&&) noexcept = default;
    qNcWord& operator=(qNcWord&&) noexcept = default;
    ~qNcWord() override = default;

    std::u16string ScanWord(std::u16string_view text) const;
    // Appends this block's entry read from text; returns TextCount().
    std::int32_t AddBlock(std::u16string_view text);
    // Appends an entry made from a number (a start or default entry); returns TextCount().
    std::int32_t AddValue(double value, std::int32_t digits);

    std::u16string GetText(std::int32_t index) const;
    std::u16string GetLastText() const;
    std::int32_t TextCount() const { return texts_.Count(); }
    // Entries before index will not be read again; their storage is given back.
    void ForgetBefore(std::int32_t index) {
        qDoubleList::ForgetBefore(index);
        texts_.DropBefore(index);
    }

    // Fast paths for the records and the block model; each appends one entry as AddBlock
    // would for the equivalent text.
    // The entry of a cut number text (empty: the letter has no number here).
    std::int32_t AddNumberText(std::u16string_view numberText);
    // The entry of the word whose letter stands at position at of text, as
    // AddNumberText(NumberTextAt(text, at)) makes it; false, and no entry, when no number
    // follows the letter (or at is npos).
    bool AddWordAt(std::u16string_view text, std::size_t at);
    // The same for a number text packed ahead (PackNumberText), such as a constant's.
    std::int32_t AddPackedNumber(double value, std::uint64_t packed);
    // The newest entry once more, as re-reading GetLastText() gives it.
    std::int32_t RepeatLast() {
        // Nearly every word of a block is one the block does not name: the newest entry once
        // more, without reading its text again.
        if (lastValueReadFromText_ && texts_.Count() != 0) {
            Items.Repeat();
            return texts_.Repeat();
        }
        return RepeatLastRead();
    }
    // GetText(index) appended to out; nothing outside the history.
    void AppendText(std::u16string& out, std::int32_t index) const;

    std::int32_t IsReal;
    char16_t Letter;

private:
    // A word text is its letter and a number text. Number texts that pack (nearly all) are
    // kept in the 64 bits of the entry (PackNumberText). Any other number text is kept in
    // overflow_, and the entry holds its position there plus one, length bits zero.
    using PackedText = std::uint64_t;
    PackedText Pack(std::u16string_view numberText);
    std::u16string_view NumberTextOf(PackedText packed, char16_t* buffer) const;
    void AddEntry(double value, PackedText text, bool valueReadFromText);
    // RepeatLast for an empty history or a newest value not read from its text.
    std::int32_t RepeatLastRead();

    PagedValues<PackedText> texts_;
    std::vector<std::u16string> overflow_;
    // Whether the newest value is what its text reads as; only AddValue entries may differ.
    bool lastValueReadFromText_ = true;
};
