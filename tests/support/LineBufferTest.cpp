#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LineBuffer.h"

namespace {

// Lines of every kind come back as they went in, whichever way each is kept.
TEST(LineBufferTest, EveryLineComesBackAsItWentIn) {
    const std::vector<std::u16string> lines = {
        u"G01X1.Y2.Z3.",    // ASCII
        u"",                // empty
        u"(caf\u00E9 \u00FF)",  // Latin-1 above U+007F: one byte a unit, never sign-extended
        u"(\u5DE5\u5177 T1)",   // Japanese: two bytes a unit
        u"\U0001F527",      // a surrogate pair
        u"M30",
    };
    LineBuffer buffer;
    for (const std::u16string& line : lines) buffer.Append(line);
    buffer.AppendBytes("%");

    ASSERT_EQ(buffer.Count(), lines.size() + 1);
    std::u16string scratch;
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(buffer.Line(i, scratch), lines[i]) << i;
    EXPECT_EQ(buffer.Line(lines.size(), scratch), u"%");

    std::string_view narrow;
    ASSERT_TRUE(buffer.NarrowLine(2, narrow));
    EXPECT_EQ(narrow, "(caf\xE9 \xFF)");
    EXPECT_FALSE(buffer.NarrowLine(3, narrow));
    EXPECT_FALSE(buffer.NarrowLine(4, narrow));
    ASSERT_TRUE(buffer.NarrowLine(5, narrow));
    EXPECT_EQ(narrow, "M30");
}

// A text taken as it is splits at CR LF, LF and CR wherever they fall against the eight-byte
// words it is searched in; lines appended after it follow on.
TEST(LineBufferTest, AnAdoptedTextSplitsAtEveryKindOfBreak) {
    const std::string long1(23, 'A'), long2(8, 'B');
    struct Row {
        const char* shows;
        std::string text;
        std::vector<std::string> lines;
    } rows[] = {
        {"empty", "", {}},
        {"no_break_at_the_end", "G01X1.", {"G01X1."}},
        {"cr_lf", "%\r\nO0001\r\nM30\r\n", {"%", "O0001", "M30"}},
        {"lf_and_lone_cr", "A\nB\rC\n", {"A", "B", "C"}},
        {"empty_lines", "\r\n\r\n\n\rX", {"", "", "", "", "X"}},
        {"lf_cr_is_two_breaks", "A\n\rB", {"A", "", "B"}},
        {"cr_lf_across_a_word", "1234567\r\n" + long1 + "\r\n" + long2, {"1234567", long1, long2}},
        {"tab_and_other_control_bytes_stay", "G01\tX1.\x0B\x0C\rY", {"G01\tX1.\x0B\x0C", "Y"}},
        {"cr_at_the_very_end", long2 + "\r", {long2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        LineBuffer buffer;
        buffer.Append(u"stale");
        buffer.AdoptAsciiText(std::string(row.text));
        buffer.Append(u"(\u5DE5)");
        buffer.AppendBytes("M30");
        ASSERT_EQ(buffer.Count(), row.lines.size() + 2);
        std::string_view narrow;
        for (std::size_t i = 0; i < row.lines.size(); ++i) {
            ASSERT_TRUE(buffer.NarrowLine(i, narrow));
            EXPECT_EQ(narrow, row.lines[i]) << i;
        }
        std::u16string scratch;
        EXPECT_EQ(buffer.Line(row.lines.size(), scratch), u"(\u5DE5)");
        EXPECT_EQ(buffer.Line(row.lines.size() + 1, scratch), u"M30");
    }
}

TEST(LineBufferTest, ClearAndReleaseEmptyIt) {
    LineBuffer buffer;
    buffer.Append(u"(\u5DE5)");
    buffer.Clear();
    EXPECT_TRUE(buffer.Empty());
    buffer.Append(u"X1.");
    std::u16string scratch;
    EXPECT_EQ(buffer.Line(0, scratch), u"X1.");
    buffer.Release();
    EXPECT_EQ(buffer.Count(), 0u);
    EXPECT_EQ(buffer.Bytes(), 0u);
}

}  // namespace
