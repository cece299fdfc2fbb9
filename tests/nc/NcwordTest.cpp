#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Ncword.h"
#include "Utf.h"
#include "Utility.h"

namespace {

std::string Show(std::u16string_view text) { return Utf16ToUtf8(text); }

}  // namespace

TEST(NcWordTest, ScanWordCutsTheNumberOfTheFirstWord) {
    struct Row {
        const char* shows;
        char16_t letter;
        std::u16string_view text;
        std::u16string_view number;
    } rows[] = {
        {"x_among_words", u'X', u"G01X10.Y20.", u"10."},
        {"y_among_words", u'Y', u"G01X10.Y20.", u"20."},
        {"absent_letter", u'Z', u"G01X10.Y20.", u""},
        {"leading_point", u'X', u"X.5", u".5"},
        {"negative_decimal", u'X', u"X-0.25Y1", u"-0.25"},
        {"bare_letter", u'X', u"X", u""},
        {"second_point_ends", u'X', u"X..5", u"."},
        {"blank_after_letter", u'X', u"X 10.", u""},
        {"lower_case_letter", u'X', u"x10.", u""},
        {"digits_without_letter", u'Y', u"10Y5", u"5"},
        {"letter_absent_digits_first", u'X', u"10Y5", u""},
        {"first_occurrence_only", u'X', u"X10.X20.", u"10."},
        {"dollar_takes_the_rest", u'X', u"X$AB1 Y2", u"$AB1 Y2"},
        {"sign_then_sign", u'X', u"X+-5", u"+"},
        {"second_point", u'X', u"X1.2.3", u"1.2"},
        {"feed_after_y", u'Y', u"Y-5.5F100", u"-5.5"},
        {"first_g_word", u'G', u"G90G01", u"90"},
        {"letter_without_number", u'G', u"GX10", u""},
    };
    for (const Row& row : rows) {
        qNcWord word(row.letter, 1);
        EXPECT_EQ(Show(word.ScanWord(row.text)), Show(row.number)) << row.shows;
    }
}

TEST(NcWordTest, AddBlockKeepsTheValueAndTheWordAsWritten) {
    struct Row {
        const char* shows;
        std::u16string_view block;
        double value;
        std::u16string_view text;
    } rows[] = {
        {"letter_absent", u"G00Y5.", ListEmptyValue, u""},
        {"integer", u"X10", 10.0, u"X10"},
        {"leading_zeros_kept", u"X010", 10.0, u"X010"},
        {"negative_point_first", u"X-.5", -0.5, u"X-.5"},
        {"point_alone", u"X.", 0.0, u"X."},
        {"sign_alone", u"X-", 0.0, u"X-"},
        {"dollar_form", u"X$1", 0.0, u"X$1"},
        {"three_decimals", u"G01X12.345Y1", 12.345, u"X12.345"},
        {"many_digits", u"X-1234567.123456789012", -1234567.123456789012, u"X-1234567.123456789012"},
        {"fifteen_characters", u"X-1234567.123456", -1234567.123456, u"X-1234567.123456"},
    };
    qNcWord word(u'X', 1);
    for (const Row& row : rows) {
        const std::int32_t count = word.AddBlock(row.block);
        EXPECT_EQ(count, word.Count()) << row.shows;
        EXPECT_EQ(word.Get(count - 1), row.value) << row.shows;
        EXPECT_EQ(Show(word.GetText(count - 1)), Show(row.text)) << row.shows;
    }
    // Every entry still reads back after the later ones were added.
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i)
        EXPECT_EQ(Show(word.GetText(i)), Show(rows[i].text)) << rows[i].shows;
}

TEST(NcWordTest, AddValueWritesDecimalsOrPaddedIntegers) {
    qNcWord x(u'X', 1);
    x.AddValue(1.0, 3);
    x.AddValue(500.0, 3);
    x.AddValue(-0.0625, 3);
    EXPECT_EQ(x.GetText(0), u"X1.000");
    EXPECT_EQ(x.GetText(1), u"X500.000");
    EXPECT_EQ(x.GetText(2), u"X-0.063");
    EXPECT_EQ(x.Get(2), -0.0625);

    qNcWord g(u'G', 0);
    g.AddValue(1.9, 2);
    g.AddValue(28.0, 2);
    EXPECT_EQ(g.Get(0), 1.9);
    EXPECT_EQ(g.GetText(0), u"G01");
    EXPECT_EQ(g.GetText(1), u"G28");

    qNcWord t(u'T', 0);
    t.AddValue(0.0, 2);
    EXPECT_EQ(t.GetText(0), u"T00");
}

TEST(NcWordTest, ReadsPastTheEndAreEmptyOrClamped) {
    qNcWord word(u'X', 1);
    EXPECT_EQ(word.GetLastText(), u"");
    word.AddBlock(u"X1.");
    word.AddBlock(u"X2.");
    word.AddBlock(u"X3.");
    EXPECT_EQ(word.TextCount(), 3);
    EXPECT_EQ(word.GetText(3), u"");
    EXPECT_EQ(word.GetLastText(), word.GetText(2));
    EXPECT_EQ(word.Get(3), 3.0);
}

// Carrying a word over re-reads its newest text, so a value given with AddValue comes back
// as its text reads.
TEST(NcWordTest, RepeatingTheNewestEntryReReadsItsText) {
    qNcWord g(u'G', 0);
    g.AddValue(1.9, 2);
    g.RepeatLast();
    EXPECT_EQ(g.Get(1), 1.0);
    EXPECT_EQ(g.GetText(1), u"G01");

    qNcWord x(u'X', 1);
    x.RepeatLast();
    EXPECT_EQ(x.Get(0), ListEmptyValue);
    EXPECT_EQ(x.GetText(0), u"");
    x.AddBlock(u"X$VAR");
    x.RepeatLast();
    EXPECT_EQ(x.Get(2), 0.0);
    EXPECT_EQ(x.GetText(2), u"X$VAR");
}

// The word's own number reader takes a short cut for short decimals; it must give the very
// double the general reader gives, sign of zero included.
TEST(NcWordTest, NumberValuesAgreeWithTheGeneralReaderBitForBit) {
    std::uint64_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 6364136223846793005ULL + 1442695040888963407ULL) >> 33; };
    const char16_t alphabet[] = u"0123456789.-+";
    for (int n = 0; n < 20000; ++n) {
        std::u16string text;
        const std::size_t length = 1 + next() % 20;
        for (std::size_t k = 0; k < length; ++k) text.push_back(alphabet[next() % (k == 0 ? 13 : 11)]);
        const std::u16string word = u"X" + text;
        const std::u16string_view number = ScanNumberText(word, u'X');
        const double fast = NumberTextValue(number);
        const double general = TextToDouble(number, 1);
        ASSERT_EQ(std::memcmp(&fast, &general, sizeof fast), 0) << Show(number) << " " << fast << " " << general;
    }
}

// Reading a word in one pass makes the entry that cutting its number text and reading that
// makes: the same value to the bit, the same text, and no entry where no number follows, as
// HasNumberAt tells ahead.
TEST(NcWordTest, AWordReadInOnePassMakesTheEntryOfItsNumberText) {
    std::uint64_t seed = 777;
    auto next = [&seed] { return (seed = seed * 6364136223846793005ULL + 1442695040888963407ULL) >> 33; };
    const char16_t alphabet[] = u"0123456789.-+$Y ";
    qNcWord onePass(u'X', 1), cut(u'X', 1);
    for (int n = 0; n < 20000; ++n) {
        std::u16string word = u"X";
        const std::size_t length = next() % 22;
        for (std::size_t k = 0; k < length; ++k) word.push_back(alphabet[next() % (k < 2 ? 16 : 11)]);
        const std::u16string_view number = NumberTextAt(word, 0);
        ASSERT_EQ(HasNumberAt(word, 0), !number.empty()) << Show(word);
        ASSERT_EQ(onePass.AddWordAt(word, 0), !number.empty()) << Show(word);
        if (number.empty()) continue;
        cut.AddNumberText(number);
        const std::int32_t last = cut.TextCount() - 1;
        ASSERT_EQ(onePass.TextCount(), cut.TextCount());
        const double a = onePass.Get(last), b = cut.Get(last);
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << Show(word) << " " << a << " " << b;
        ASSERT_EQ(Show(onePass.GetText(last)), Show(cut.GetText(last))) << Show(word);
    }
    EXPECT_FALSE(onePass.AddWordAt(u"X", std::u16string_view::npos));
    EXPECT_FALSE(HasNumberAt(u"X", std::u16string_view::npos));
}
