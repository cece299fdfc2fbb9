#include "Utility.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "Utf.h"

namespace {

// --- File names -------------------------------------------------------------------

TEST(FileNameTest, IsDirectoryOnlyForExistingDirectories) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "pelorin_is_directory";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "part.nc";
    std::ofstream(file) << "G90\n";

    EXPECT_TRUE(IsDirectory(Utf8ToUtf16(folder.string())));
    EXPECT_TRUE(IsDirectory(Utf8ToUtf16(folder.string() + "/")));
    EXPECT_FALSE(IsDirectory(Utf8ToUtf16(file.string())));
    EXPECT_FALSE(IsDirectory(Utf8ToUtf16((folder / "missing").string())));
    EXPECT_FALSE(IsDirectory(u""));
    // Text after a NUL must not be dropped, turning the path into its directory.
    EXPECT_FALSE(IsDirectory(Utf8ToUtf16(folder.string()) + std::u16string(1, u'\0') + u"x"));

    std::filesystem::remove_all(folder);
}

// --- Texts ------------------------------------------------------------------------

TEST(TextTest, FindTextGivesZeroBasedPositionOrMinusOne) {
    struct Row {
        const char* shows;
        std::u16string_view text;
        std::u16string_view sought;
        int position;
    };
    const Row rows[] = {
        {"found inside", u"G01X10", u"X", 3},
        {"first of several", u"X1X2", u"X", 0},
        {"case matters", u"g01", u"G", -1},
        {"absent", u"G01X10", u"Y", -1},
        {"empty sought in empty text", u"", u"", 0},
        {"empty sought in a text", u"G01", u"", 0},
        {"nothing found in empty text", u"", u"X", -1},
        {"sought longer than text", u"X", u"X1", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        EXPECT_EQ(FindText(row.text, row.sought), row.position);
    }
}

TEST(TextTest, ReplaceFirstAndReplaceUntilNothingChanges) {
    struct Row {
        const char* shows;
        std::u16string_view text;
        std::u16string_view sought;
        std::u16string_view replacement;
        std::u16string_view first;
        std::u16string_view all;
    };
    const Row rows[] = {
        {"repeated word", u"G01G01", u"G01", u"", u"G01", u""},
        {"removals bring new occurrences together", u"aabb", u"ab", u"", u"ab", u""},
        {"deeply nested occurrences", u"xaaabbby", u"ab", u"", u"xaabby", u"xy"},
        {"non-empty replacement", u"X1X2", u"X", u"Y", u"Y1X2", u"Y1Y2"},
        {"absent sought text", u"G01", u"X", u"", u"G01", u"G01"},
        {"empty text", u"", u"X", u"Y", u"", u""},
        {"replacement equal to the sought text", u"X1X2", u"X", u"X", u"X1X2", u"X1X2"},
        // The loop would never end; the one replacement of ReplaceText is the result.
        {"empty sought text goes in front", u"G01", u"", u"N", u"NG01", u"NG01"},
        {"replacement containing the sought text", u"X1", u"X", u"XX", u"XX1", u"XX1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        EXPECT_EQ(ReplaceText(row.text, row.sought, row.replacement), row.first);
        EXPECT_EQ(ReplaceAllText(row.text, row.sought, row.replacement), row.all);
    }
}

TEST(TextTest, DeleteSpacesRemovesBlanksIdeographicSpacesAndTabsOnly) {
    EXPECT_EQ(DeleteSpaces(u"X 10.\tY\u30005"), u"X10.Y5");
    EXPECT_EQ(DeleteSpaces(u"  G01\r\n\t X1 "), u"G01\r\nX1");
    EXPECT_EQ(DeleteSpaces(u" \t\u3000"), u"");
}

// Four or eight units are compared at a time (the last ones again where they overlap): a unit
// is found wherever it stands against those groups, and units that share a byte with it, or
// differ only in the top bit, are not it.
TEST(TextTest, HoldsEitherFindsTheUnitsAndNoLookAlike) {
    const char16_t alphabet[] = {u'X',      u'1',      u'.',      u'(',      u')',      u'\uFF08', u'\u2800',
                                 u'\u0128', u'\u8028', u'\u00A9', u';',      u' ',      u'\u203B', u'\u0120'};
    constexpr std::size_t Letters = sizeof alphabet / sizeof alphabet[0];
    std::uint64_t seed = 4242;
    auto next = [&seed] { return (seed = seed * 6364136223846793005ULL + 1442695040888963407ULL) >> 33; };
    for (int n = 0; n < 20000; ++n) {
        std::u16string text(next() % 27, u'X');
        for (char16_t& unit : text) unit = alphabet[next() % (n % 2 ? Letters : 3 + next() % (Letters - 2))];
        bool expected = false, delimiter = false, other = false;
        for (const char16_t unit : text) {
            expected |= unit == u'(' || unit == u')';
            delimiter |= unit == u'(' || unit == u')' || unit == u';';
            other |= unit == u' ' || unit == u'\t';
        }
        ASSERT_EQ(HoldsEither(text, u'(', u')'), expected) << Utf16ToUtf8(text);
        const UnitsHeld held = HoldsAnyOf(text, u'(', u')', u';', u' ', u'\t');
        ASSERT_EQ(held.First, delimiter) << Utf16ToUtf8(text);
        ASSERT_EQ(held.Second, other) << Utf16ToUtf8(text);
    }
    // A CR LF among CRs and LFs alone and their look-alikes (a unit that shares the byte).
    const char16_t breaks[] = {u'X', u'\r', u'\n', u'\u0D0D', u'\u0A0A', u'\u0D00', u'\u000D'};
    for (int n = 0; n < 20000; ++n) {
        std::u16string text(next() % 27, u'X');
        for (char16_t& unit : text) unit = breaks[next() % (sizeof breaks / sizeof breaks[0])];
        ASSERT_EQ(FindCrLf(text), std::u16string_view(text).find(u"\r\n")) << Utf16ToUtf8(text);
    }
    EXPECT_TRUE(HoldsEither(u"\u8000", u'\u8000', u'\u8000'));
    EXPECT_FALSE(HoldsEither(u"\u0000\u0000\u0000\u0000", u'\u8000', u';'));
}

TEST(TextTest, MidTextClampsStartAndCount) {
    struct Row {
        const char* shows;
        int start;
        int count;
        std::u16string_view result;
    };
    const Row rows[] = {
        {"inside", 2, 2, u"BC"},
        {"start below one counts as one", 0, 2, u"AB"},
        {"negative start counts as one", -5, 1, u"A"},
        {"start after the last character", 6, 1, u""},
        {"count beyond the end", 4, 10, u"DE"},
        {"zero count", 2, 0, u""},
        {"negative count", 2, -1, u""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        EXPECT_EQ(MidText(u"ABCDE", row.start, row.count), row.result);
    }
    EXPECT_EQ(MidText(u"", 1, 1), u"");
}

// --- Numbers ----------------------------------------------------------------------

TEST(NumberTest, TextToDoubleReadsTheNumberThatBeginsAtStart) {
    struct Row {
        const char* shows;
        std::u16string_view text;
        int start;
        double value;
    };
    const Row rows[] = {
        {"trailing point", u"10.", 1, 10.0},
        {"leading point with sign", u"-.5", 1, -0.5},
        {"leading plus", u"+3", 1, 3.0},
        {"second point ends the number", u"1.2.3", 1, 1.2},
        {"letter at start", u"X10", 1, 0.0},
        {"start on the number", u"X10", 2, 10.0},
        {"start below one counts as one", u"7", 0, 7.0},
        {"start after the end", u"X10", 4, 0.0},
        {"lone sign", u"-", 1, 0.0},
        {"lone point", u".", 1, 0.0},
        {"empty text", u"", 1, 0.0},
        {"blanks inside the number", u"X- 1 2.5", 2, -12.5},
        {"exponent", u"2.5E-1", 1, 0.25},
        {"exponent without digits is left out", u"1e+X", 1, 1.0},
        {"text after the number", u"12.5Y3", 1, 12.5},
        {"beyond the range of a double", u"1e999", 1, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        EXPECT_EQ(TextToDouble(row.text, row.start), row.value);
    }
}

TEST(NumberTest, TextToDoubleAfterReadsTheFirstNumberAfterTheKey) {
    struct Row {
        const char* shows;
        std::u16string_view text;
        std::u16string_view key;
        double value;
    };
    const Row rows[] = {
        {"blanks around the number", u"G04 X 1.5", u"X", 1.5},
        {"blanks inside the key's occurrence", u"D = 12.5", u"D=", 12.5},
        {"blanks inside the key", u"D=12.5", u"D =", 12.5},
        {"other characters are skipped", u"DIA=ABC12", u"DIA=", 12.0},
        {"nothing after the key", u"D=", u"D=", 0.0},
        {"only the first occurrence of the key counts", u"X1X2", u"X", 1.0},
        {"empty key reads from the start", u"R-4.25", u"", -4.25},
        {"sign without digits", u"X-Y5", u"X", 0.0},
        {"absent key", u"G01X10", u"Y", 0.0},
        {"empty text", u"", u"X", 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        EXPECT_EQ(TextToDoubleAfter(row.text, row.key), row.value);
    }
}

TEST(NumberTest, IntToTextPadsWithZerosToTheClampedWidth) {
    struct Row {
        const char* shows;
        std::int32_t value;
        int digits;
        std::u16string_view text;
    };
    const Row rows[] = {
        {"padded", 7, 2, u"07"},
        {"zero digits mean nine", 7, 0, u"000000007"},
        {"negative digits mean nine", 7, -3, u"000000007"},
        {"more than nine digits mean nine", 7, 12, u"000000007"},
        {"longer numbers are not cut", 123, 1, u"123"},
        {"minus sign takes a place", -5, 3, u"-05"},
        {"minus sign beyond the width", -5, 1, u"-5"},
        {"zero", 0, 1, u"0"},
        {"largest", INT32_MAX, 1, u"2147483647"},
        {"smallest", INT32_MIN, 9, u"-2147483648"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        EXPECT_EQ(IntToText(row.value, row.digits), row.text);
    }
}

TEST(NumberTest, FloatToTextRoundsHalfAwayFromZeroAfter18Digits) {
    struct Row {
        const char* shows;
        double value;
        int decimals;
        std::u16string_view text;
    };
    const Row rows[] = {
        {"whole number", 1.0, 3, u"1.000"},
        {"negative rounded", -12.3456, 3, u"-12.346"},
        {"1.0005 is stored just below the half", 1.0005, 3, u"1.000"},
        {"2.0005 is stored just above the half", 2.0005, 3, u"2.001"},
        {"exact half goes up", 0.0625, 3, u"0.063"},
        {"exact negative half goes down", -0.0625, 3, u"-0.063"},
        {"negative value rounding to zero has no sign", -0.0004, 3, u"0.000"},
        {"negative zero has no sign", -0.0, 3, u"0.000"},
        {"zero", 0.0, 3, u"0.000"},
        {"integer digit before the point", 0.5, 3, u"0.500"},
        {"half at the first decimal of a tiny value", 0.0005, 3, u"0.001"},
        {"far below the last decimal", 1e-300, 3, u"0.000"},
        {"carry into a new digit", 9.9996, 3, u"10.000"},
        {"negative carry", -999.9995, 3, u"-1000.000"},
        {"no point with zero decimals", 12.7, 0, u"13"},
        {"half with zero decimals", 12.5, 0, u"13"},
        {"negative half with zero decimals", -0.5, 0, u"-1"},
        {"negative decimals write none", 12.5, -2, u"13"},
        {"all integer digits, no separator", 1234567.891, 2, u"1234567.89"},
        {"zeros beyond 18 digits", 1e20, 1, u"100000000000000000000.0"},
        {"digits past the 18th are zeros", 0.1, 20, u"0.10000000000000000600"},
        {"not a number", std::nan(""), 3, u"nan"},
        {"infinity", std::numeric_limits<double>::infinity(), 3, u"inf"},
        {"negative infinity", -std::numeric_limits<double>::infinity(), 3, u"-inf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        EXPECT_EQ(FloatToText(row.value, row.decimals), row.text);
    }
}

TEST(NumberTest, AppendFloatTextAddsToWhatIsThere) {
    std::u16string line = u"X";
    AppendFloatText(line, -0.5, 3);
    line += u"Y";
    AppendFloatText(line, 12.0, 3);
    EXPECT_EQ(line, u"X-0.500Y12.000");
}

TEST(NumberTest, PointIsUsedWhateverTheLocale) {
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    }
    EXPECT_EQ(FloatToText(-12.3456, 3), u"-12.346");
    EXPECT_EQ(TextToDouble(u"12.5", 1), 12.5);
    EXPECT_EQ(TextToDoubleAfter(u"X1,5", u"X"), 1.0);
    std::setlocale(LC_ALL, "C");
}

}  // namespace

// Rounding to units must agree with the written text for every value, the halves the
// written text decides by its 18 digits included; the units text must read back the same.
TEST(NumberTest, UnitsAgreeWithTheWrittenText) {
    const double halves[] = {1.0005, 2.0005, 0.0625, -0.0625, -0.0004, -0.0, 12.5, 0.00049999999999999999, 123456.5};
    std::uint64_t seed = 99;
    auto next = [&seed] { return (seed = seed * 6364136223846793005ULL + 1442695040888963407ULL) >> 11; };
    std::vector<double> values(std::begin(halves), std::end(halves));
    for (int n = 0; n < 20000; ++n) {
        const double magnitude = static_cast<double>(next() % 2000000) / static_cast<double>(1 + next() % 20000);
        values.push_back(n % 2 ? -magnitude : magnitude);
        values.push_back(static_cast<double>(static_cast<std::int64_t>(next() % 2000001) - 1000000) / 2000.0);
    }
    for (const double value : values) {
        for (int decimals : {0, 1, 2, 3, 4, 5, 6}) {
            std::int64_t units = 0;
            ASSERT_TRUE(RoundToUnits(value, decimals, units)) << value;
            std::u16string written;
            AppendUnitsText(written, units, decimals);
            ASSERT_EQ(written, FloatToText(value, decimals)) << value << " with " << decimals;
        }
    }
    std::int64_t units = 0;
    EXPECT_FALSE(RoundToUnits(std::numeric_limits<double>::infinity(), 3, units));
    EXPECT_FALSE(RoundToUnits(1e300, 3, units));
}
