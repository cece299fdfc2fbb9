// How many decimals the output carries, read from the program's own X, Y and Z words, in
// programs short enough to be read in one pass and long enough to be read in two halves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OutputDecimals.h"

namespace {

struct Case {
    const char* name;
    std::size_t lines;                 // CAM moves with three decimals, before the changes below
    std::vector<std::pair<std::size_t, std::u16string>> at;  // lines put in at these 0-based places
    int used;
    std::int32_t firstLineOver;        // with three decimals asked
};

LineBuffer Program(const Case& c) {
    std::vector<std::u16string> lines(c.lines, u"X1.234Y-5.678Z0.5");
    for (const auto& [index, text] : c.at) lines[index] = text;
    LineBuffer buffer;
    for (const std::u16string& line : lines) buffer.Append(line);
    return buffer;
}

TEST(OutputDecimalsTest, WordsOutsideCommentsCountWhereverTheyStand) {
    constexpr std::size_t Long = 200000;
    const Case cases[] = {
        {"short, three", 100, {}, 3, 0},
        {"short, five in code", 100, {{40, u"G01X1.23456"}}, 5, 41},
        {"short, five in a comment", 100, {{40, u"(X1.23456)"}}, 3, 0},
        {"short, only the first X counts", 100, {{40, u"X1.2X1.23456"}}, 3, 0},
        {"short, lower case is no word", 100, {{40, u"x1.23456"}}, 3, 0},
        {"short, nine", 100, {{7, u"Y0.123456789"}}, 9, 8},
        {"short, more than nine", 100, {{7, u"Y0.1234567891"}}, 9, 8},
        // Lines read sixteen bytes at a time, and the bytes after the last sixteen.
        {"short, a word past sixteen bytes", 100, {{40, u"G01 F1200. S8000 X1.23456 Y1."}}, 5, 41},
        {"short, a word in the last bytes", 100, {{40, u"G01 F1200. S8000 M03 A1.234567"}}, 6, 41},
        {"short, a word with a blank past sixteen bytes", 100, {{40, u"G01 F1200. S8000 X1.2 3456"}}, 5, 41},
        {"short, lower case past sixteen bytes", 100, {{40, u"G01 F1200. S8000 x1.23456"}}, 3, 0},
        {"short, a comment past sixteen bytes", 100, {{40, u"G01X1.2Y3.4Z5.6 F100.(X1.23456)"}}, 3, 0},
        {"short, a comment in the last bytes", 100, {{40, u"G01X1.2Y3.4Z5.6F100.(X1.23456"}, {41, u"X1.23456)"}}, 3, 0},
        // Where a word's number and its decimals end.
        {"short, a second point ends the number", 100, {{40, u"G01X1.23456.7"}}, 5, 41},
        {"short, a signed number", 100, {{40, u"G01Y-0.12345F100."}}, 5, 41},
        {"short, a number that starts with its point", 100, {{40, u"Z.1234"}}, 4, 41},
        {"short, a sign and a point", 100, {{40, u"X-.123456"}}, 6, 41},
        {"short, no digit after the point", 100, {{40, u"X12345.Y1.23456"}}, 5, 41},
        {"short, a sign after the digits ends the number", 100, {{40, u"X1-23456"}}, 3, 0},
        {"short, a dollar text is no coordinate", 100, {{40, u"X$1.23456"}}, 3, 0},
        {"long, three", Long, {}, 3, 0},
        {"long, five late", Long, {{Long - 2, u"Z-0.00001"}}, 5, Long - 1},
        {"long, four early and five late", Long, {{3, u"X0.0001"}, {Long - 2, u"Z-0.00001"}}, 5, 4},
        // A comment open across the middle of the program hides the words in it.
        {"long, comment open across the middle",
         Long,
         {{Long / 2 - 10, u"(OPEN"}, {Long / 2 + 5, u"X9.99999"}, {Long / 2 + 10, u"CLOSE)"}},
         3,
         0},
        {"long, a comment closed before the middle",
         Long,
         {{Long / 2 - 1, u"(T1)"}, {Long / 2 + 5, u"X9.99999"}},
         5,
         Long / 2 + 6},
        {"long, Japanese comment lines", Long, {{5, u"(\u5DE5\u5177)"}, {Long / 2 + 1, u"(\u4ED5\u4E0A\u3052 X1.23456)"}}, 3, 0},
    };
    for (const Case& c : cases) {
        const SourceDecimals decimals = DecimalsOf(Program(c), 3);
        EXPECT_EQ(decimals.Used, c.used) << c.name;
        EXPECT_EQ(decimals.FirstLineOver, c.firstLineOver) << c.name;
    }
}

}  // namespace
