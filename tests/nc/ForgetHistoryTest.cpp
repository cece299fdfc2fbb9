#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Ncgeometry.h"
#include "Services.h"
#include "Utf.h"

// A model that gives back its old entries as it goes must interpret every block exactly as
// one that keeps them all: the newest entries, and the state carried from block to block
// (modes, words, comments, diameter, statistics), stay intact.
TEST(ForgetHistoryTest, AModelThatForgetsReadsTheNewestEntriesAsOneThatKeepsAll) {
    ScopedServices quiet([](std::u16string_view) {}, [](int) {});
    qNcGeometry keeping, forgetting;
    for (int k = 0; k < 60000; ++k) {
        char line[96];
        switch (k % 11) {
            case 0: std::snprintf(line, sizeof line, "(PASS %d D=%d.)", k, 1 + k % 7); break;
            case 1: std::snprintf(line, sizeof line, "G02X%.3fY%.3fI1.J0F%d", k * 0.01, k * -0.02, 100 + k % 50); break;
            case 2: std::snprintf(line, sizeof line, "G91 X0.001 (LONG"); break;
            case 3: std::snprintf(line, sizeof line, "NOTE) G90 Z%.4f", k * 0.0001); break;
            case 4: std::snprintf(line, sizeof line, "G01 X%d.%03d Y$%d", k % 97, k % 1000, k); break;
            case 5: std::snprintf(line, sizeof line, "%s", std::string(static_cast<std::size_t>(k % 3000), 'X').c_str()); break;
            default: std::snprintf(line, sizeof line, "X%.3fY%.3fZ%.3f", k * 0.001, k * 0.002, -k * 0.0005); break;
        }
        const std::u16string text = Utf8ToUtf16(line);
        keeping.AddBlock(text);
        forgetting.AddBlock(text);
        if (k % 1000 == 999) forgetting.ForgetHistoryBefore(forgetting.BlockCount() - 2);
        ASSERT_EQ(forgetting.GetX(0), keeping.GetX(0)) << k;
        ASSERT_EQ(forgetting.GetY(0), keeping.GetY(0)) << k;
        ASSERT_EQ(forgetting.GetZ(0), keeping.GetZ(0)) << k;
        ASSERT_EQ(forgetting.GetCommentState(0), keeping.GetCommentState(0)) << k;
        ASSERT_EQ(forgetting.GetXText(0), keeping.GetXText(0)) << k;
        ASSERT_EQ(forgetting.GetCodeText(0), keeping.GetCodeText(0)) << k;
    }
    EXPECT_EQ(forgetting.ArcLength, keeping.ArcLength);
    EXPECT_EQ(forgetting.LinearTime, keeping.LinearTime);
    EXPECT_EQ(forgetting.GetDiameter(0), keeping.GetDiameter(0));
    EXPECT_EQ(forgetting.MaxX, keeping.MaxX);
}
