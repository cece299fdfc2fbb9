#pragma once
// One address letter's history: per block, the word's value and the word as written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PagedValues.h"
#include "Vlist.h"

// The number text of the first word of letter in text, without the letter: a sign, a point
// or a digit followed by digits and at most one point, or "$" and the rest of the text.
// Empty when the letter is absent or no number follows it. A slice of text.
std::u16string_view ScanNumberText(std::u16string_view text, char16_t letter);

// The value of a number text as a word reads it: the longest decimal prefix, 0 when the text
// does not start with a sign, point or digit, or holds no digit.
double NumberTextValue(std::u16string_view numberText);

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

    // Fast paths for the records and the block model; each appends one entry as AddBlock
    // would for the equivalent text.
    // The entry of a cut number text (empty: the letter has no number here).
    std::int32_t AddNumberText(std::u16string_view numberText);
    // The entry of a number text whose value the caller already knows to be value.
    std::int32_t AddNumber(double value, std::u16string_view numberText);
    // The newest entry once more, as re-reading GetLastText() gives it.
    std::int32_t RepeatLast();
    // GetText(index) appended to out; nothing outside the history.
    void AppendText(std::u16string& out, std::int32_t index) const;
    bool TextIs(std::int32_t index, std::u16string_view text) const;

    std::int32_t IsReal;
    char16_t Letter;

private:
    // A word text is its letter and a number text. Number texts of up to 15 characters from
    // "0123456789+-." (nearly all) are packed into the 64 bits of the entry: the length in
    // the top four bits, then one character code per four bits. Any other number text is
    // kept in overflow_, and the entry holds its position there plus one, length bits zero.
    using PackedText = std::uint64_t;
    PackedText Pack(std::u16string_view numberText);
    std::u16string_view NumberTextOf(PackedText packed, char16_t* buffer) const;
    void AddEntry(double value, PackedText text, bool valueReadFromText);

    PagedValues<PackedText> texts_;
    std::vector<std::u16string> overflow_;
    // Whether the newest value is what its text reads as; only AddValue entries may differ.
    bool lastValueReadFromText_ = true;
};
