#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Ncgeometry.h"
#include "Services.h"
#include "Utf.h"

namespace {

std::string Show(std::u16string_view text) { return Utf16ToUtf8(text); }

// Everything a model shows before its first block: the machine at X0 Y0 Z500 in G90 G00 G17,
// one entry in every history, statistics empty, parentheses as the only comment delimiters.
void ExpectFreshState(const qNcGeometry& m) {
    EXPECT_EQ(m.BlockCount(), 1);

    EXPECT_EQ(m.GetX(0), 0.0);
    EXPECT_EQ(m.GetY(0), 0.0);
    EXPECT_EQ(m.GetZ(0), 500.0);
    EXPECT_EQ(Show(m.GetXText(0)), "X0.000");
    EXPECT_EQ(Show(m.GetYText(0)), "Y0.000");
    EXPECT_EQ(Show(m.GetZText(0)), "Z500.000");
    EXPECT_EQ(m.GetI(0), 0.0);
    EXPECT_EQ(Show(m.IWord.GetText(0)), "I0.000");
    EXPECT_EQ(Show(m.JWord.GetText(0)), "J0.000");
    EXPECT_EQ(Show(m.KWord.GetText(0)), "K0.000");
    EXPECT_EQ(Show(m.TWord.GetText(0)), "T00");
    EXPECT_EQ(Show(m.HWord.GetText(0)), "H00");
    EXPECT_EQ(Show(m.DWord.GetText(0)), "D00");
    EXPECT_EQ(m.GetFeed(0), 0);
    EXPECT_EQ(m.FWord.Count(), 0) << "the feed history has no entry for the machine before the program";

    EXPECT_EQ(m.MotionGroup.Get(0), 0.0);
    EXPECT_EQ(m.PlaneGroup.Get(0), 17.0);
    EXPECT_EQ(m.DistanceGroup.Get(0), 90.0);

    EXPECT_EQ(Show(m.GetBlockText(0)), "G90G00G17");
    EXPECT_EQ(m.GetCommentState(0), NoComment);
    EXPECT_EQ(Show(m.GetCommentText(0)), "");
    EXPECT_EQ(Show(m.GetCodeText(0)), "");
    EXPECT_EQ(m.GetCenterX(0), 0.0);
    EXPECT_EQ(m.GetCenterY(0), 0.0);
    EXPECT_EQ(m.GetCenterZ(0), 0.0);
    EXPECT_EQ(m.GetRadius(0), 0.0);
    EXPECT_EQ(m.GetDiameter(0), 10.0);

    // Exactly one entry everywhere, so the first block becomes entry 1 of every history.
    const std::initializer_list<const qDoubleList*> histories = {
        &m.XList,      &m.YList,        &m.ZList, &m.CenterXList, &m.CenterYList,    &m.CenterZList, &m.RadiusList,
        &m.DiameterList, &m.XWord,      &m.KWord, &m.DWord,       &m.MotionGroup,    &m.WorkOffsetGroup};
    for (const qDoubleList* list : histories) EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(m.CommentStateList.Count(), 1);
    EXPECT_EQ(m.BlockTextList.Count(), 1);
    EXPECT_EQ(m.CommentTextList.Count(), 1);
    EXPECT_EQ(m.CodeTextList.Count(), 1);

    EXPECT_EQ(m.MaxX, NcUnset);
    EXPECT_EQ(m.MaxY, NcUnset);
    EXPECT_EQ(m.MaxZ, NcUnset);
    EXPECT_EQ(m.MinX, 9999.0);
    EXPECT_EQ(m.MinY, 9999.0);
    EXPECT_EQ(m.MinZ, 9999.0);
    EXPECT_EQ(m.RapidLength, 0.0);
    EXPECT_EQ(m.LinearLength, 0.0);
    EXPECT_EQ(m.ArcLength, 0.0);
    EXPECT_EQ(m.RapidTime, 0.0);
    EXPECT_EQ(m.LinearTime, 0.0);
    EXPECT_EQ(m.ArcTime, 0.0);
    EXPECT_FALSE(m.XSeen);
    EXPECT_FALSE(m.YSeen);
    EXPECT_FALSE(m.ZSeen);
    EXPECT_TRUE(m.StatisticsOn);
    EXPECT_EQ(m.RapidFeed, 5000);
    EXPECT_EQ(m.StartX, 0.0);
    EXPECT_EQ(m.StartY, 0.0);
    EXPECT_EQ(m.StartZ, 500.0);

    EXPECT_EQ(Show(m.OpenDelimiters[0]), "(");
    EXPECT_EQ(Show(m.CloseDelimiters[0]), ")");
    EXPECT_EQ(Show(m.OpenDelimiters[1]), "");
    EXPECT_EQ(Show(m.CloseDelimiters[1]), "");
    EXPECT_EQ(Show(m.DiameterKeys[0]), "D=");
    EXPECT_EQ(Show(m.DiameterKeys[1]), "DIA=");
    EXPECT_EQ(Show(m.DiameterKeys[2]), "");
    EXPECT_EQ(Show(m.DiameterKeys[3]), "");
}

}  // namespace

TEST(GeometryStateTest, AFreshModelStandsForTheMachineBeforeTheProgram) {
    SCOPED_TRACE("default delimiters");
    ExpectFreshState(qNcGeometry());
}

TEST(GeometryStateTest, ConstructorArgumentsBecomeTheTwoCommentKinds) {
    const qNcGeometry m(u"[", u"]", u";", u"");
    EXPECT_EQ(Show(m.OpenDelimiters[0]), "[");
    EXPECT_EQ(Show(m.CloseDelimiters[0]), "]");
    EXPECT_EQ(Show(m.OpenDelimiters[1]), ";");
    EXPECT_EQ(Show(m.CloseDelimiters[1]), "");
}

TEST(GeometryStateTest, IndexZeroIsTheLatestEntryAndOtherIndicesClamp) {
    qNcGeometry m;
    // On a fresh model the latest entry is entry 0, and every index past it clamps to it.
    EXPECT_EQ(m.GetZ(1), 500.0);
    // The feed history is still empty: any index but 0 answers the empty-list marker.
    EXPECT_EQ(m.GetFeed(1), -99991);

    m.AddBlock(u"G01 X1. F100");
    m.AddBlock(u"X2. F200");
    m.AddBlock(u"X3. F300");
    ASSERT_EQ(m.BlockCount(), 4);

    struct Row {
        const char* shows;
        std::int32_t index;
        double x;
        const char* xText;
    };
    const Row rows[] = {
        {"index_0_is_the_latest_block", 0, 3.0, "X3."},
        {"index_3_is_the_latest_block_too", 3, 3.0, "X3."},
        {"index_1_is_the_first_block_not_the_latest", 1, 1.0, "X1."},
        {"past_the_end_values_clamp_texts_are_empty", 7, 3.0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        EXPECT_EQ(m.GetX(row.index), row.x);
        EXPECT_EQ(Show(m.GetXText(row.index)), row.xText);
    }
    EXPECT_EQ(m.GetX(-1), 0.0) << "a negative index reads entry 0, the machine before the program";
    EXPECT_EQ(m.GetZ(-5), 500.0);

    // The feed history is one entry short, so entry r holds the F of block r + 1.
    EXPECT_EQ(m.GetFeed(0), 300);
    EXPECT_EQ(m.GetFeed(3), 300) << "clamped to the last feed entry";
    EXPECT_EQ(m.GetFeed(2), 300);
    EXPECT_EQ(m.GetFeed(1), 200);
    EXPECT_EQ(m.GetFeed(-1), 100);
}

TEST(GeometryStateTest, ResetGivesBackAFreshModelWhateverCameBefore) {
    std::vector<std::string> events;
    ScopedServices services([&](std::u16string_view text) { events.push_back("message " + Show(text)); },
                            [&](int status) { events.push_back("end " + std::to_string(status)); });

    qNcGeometry m(u"[", u"]", u";", u"");
    // Leave behind every kind of state: moves in G91 G01 with a feed, an arc, a tool change,
    // a diameter, extents, a comment left open and then a comment error, changed settings.
    m.StartX = 1.0;
    m.StartY = 2.0;
    m.StartZ = 3.0;
    m.RapidFeed = 100;
    m.AddBlock(u"G91 G01 X5. Y5. Z-5. F100");
    m.AddBlock(u"G18 G03 X-5. I-2.5 K1.");
    m.AddBlock(u"M06 T2 [D=4]");
    m.AddBlock(u"G33 Z1. [OPEN");
    m.AddBlock(u"[[");
    m.StatisticsOn = false;
    ASSERT_EQ(m.GetCommentState(0), CommentError);
    const qNcGeometry* const identity = &m;

    m.Reset();

    EXPECT_EQ(&m, identity);
    ExpectFreshState(m);

    // And it goes on as a fresh model would: parentheses are comments again, no comment or
    // comment error is carried in, and the first block has no feed to count time with.
    m.AddBlock(u"G01 X10. F100 (D=6)");
    m.AddBlock(u"Y2.");
    EXPECT_TRUE(events.empty()) << "a comment error from before Reset is not reported";
    EXPECT_EQ(m.GetCommentState(1), CommentClosed);
    EXPECT_EQ(m.GetCommentState(2), NoComment);
    EXPECT_EQ(m.GetDiameter(1), 6.0);
    EXPECT_EQ(m.GetX(0), 10.0);
    EXPECT_EQ(m.GetY(0), 2.0);
    EXPECT_EQ(m.GetZ(0), 500.0);
    EXPECT_EQ(m.LinearLength, 12.0);
    EXPECT_EQ(m.LinearTime, 2.0 / 100 * 60) << "only the second block has a feed in force";
}
