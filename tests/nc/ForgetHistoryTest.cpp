#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Ncgeometry.h"
#include "Services.h"
#include "Truncate.h"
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

// A model that records no histories interprets every block as one that records them: its
// newest entry is the recorded one's newest, its machine state and figures the same, while
// its histories stay at the start entry whatever the program's length.
TEST(ForgetHistoryTest, AModelWithoutHistoriesHasTheNewestEntryAndFiguresOfOneWithThem) {
    ScopedServices quiet([](std::u16string_view) {}, [](int) {});
    const char* const program[] = {
        "G90 G21 G17 G54", "T1 M06 (D=6.)", "G90 G00 X10. Y-5.", "G43 H1 Z50.", "G01 Z-1. F300.",
        "G02 X20. Y5. R10.", "G03 X10. Y-5. I-5. J-5.", "G04 X2.", "G91 X1. Y1. Z-0.5", "G90 G81 X30. Y30. Z-5. R2. F120",
        "X35.", "G91 G81 X5. Z-3. R-1. L3", "G80 G90", "G18 G02 X0. Z0. I-5. K0.", "G17", "G28 G91 Z0.",
        "G90 G00 X1. Y2. Z3.", "T2 M6 (DIA = 3.5)", "G90 G00 X-4. Y-4.", "G43 H2 Z20.", "G01 X$4 Y-2.5 F7.5", "(OPEN",
        "STILL) X9. G01 Y9.", "G53 G00 Z0.", "G00 X0. Y0. Z10.", "M30"};
    qNcGeometry recording, lean;
    lean.Histories = false;
    for (int pass = 0; pass < 200; ++pass) {
        for (const char* line : program) {
            const std::u16string text = Utf8ToUtf16(line);
            recording.AddBlock(text);
            lean.AddBlock(text);
            // The newest entries alike; the histories, written by their own readers of the
            // words and codes, hold the same newest values.
            const ModelEntry& newest = lean.Newest();
            const ModelEntry& recorded = recording.Newest();
            ASSERT_EQ(newest.Position, recorded.Position) << line;
            ASSERT_EQ(newest.Codes, recorded.Codes) << line;
            ASSERT_EQ(newest.Feed, recorded.Feed) << line;
            ASSERT_EQ(newest.Diameter, recorded.Diameter) << line;
            ASSERT_EQ(newest.CommentState, recorded.CommentState) << line;
            ASSERT_EQ(newest.ArcOffsets, recorded.ArcOffsets) << line;
            ASSERT_EQ(newest.Code(ModalGroup::Motion), TruncateToInt(recording.MotionGroup.Get(recording.BlockCount() - 1)));
            ASSERT_EQ(newest.Code(ModalGroup::Distance), TruncateToInt(recording.DistanceGroup.Get(recording.BlockCount() - 1)));
            ASSERT_EQ(newest.Code(ModalGroup::Plane), TruncateToInt(recording.PlaneGroup.Get(recording.BlockCount() - 1)));
            ASSERT_EQ(newest.Feed, recording.FWord.Get(recording.FWord.Count() - 1)) << line;
            if (newest.Code(ModalGroup::Motion) == 2 || newest.Code(ModalGroup::Motion) == 3) {
                ASSERT_EQ(newest.ArcOffsets[0], recording.GetI(0)) << line;
                ASSERT_EQ(newest.ArcOffsets[1], recording.GetJ(0)) << line;
                ASSERT_EQ(newest.ArcOffsets[2], recording.GetK(0)) << line;
            }
            ASSERT_EQ(lean.State().Known, recording.State().Known) << line;
            ASSERT_EQ(lean.State().Position, recording.State().Position) << line;
        }
    }
    const MoveFigures& a = lean.Figures();
    const MoveFigures& b = recording.Figures();
    EXPECT_EQ(a.Moves.LinearLength, b.Moves.LinearLength);
    EXPECT_EQ(a.Moves.ArcLength, b.Moves.ArcLength);
    EXPECT_EQ(a.Moves.LinearTime, b.Moves.LinearTime);
    EXPECT_EQ(a.Unmeasured, b.Unmeasured);
    EXPECT_GT(a.Moves.ArcLength, 0.0);
    ASSERT_EQ(a.Tools.size(), b.Tools.size());
    EXPECT_EQ(lean.BlockCount(), recording.BlockCount());
    EXPECT_EQ(lean.XList.Count(), 1);
    EXPECT_EQ(lean.XWord.TextCount(), 1);
    EXPECT_EQ(lean.DistanceGroup.Count(), 1);
}
