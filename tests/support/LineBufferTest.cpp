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
