#include <gtest/gtest.h>

#include <string>

#include "Ncgcode.h"
#include "Utf.h"

namespace {

// The entry of one block as "group:text" for every group whose text differs from before.
std::string ChangedGroups(const qNcGCode& g, int block) {
    const qNcWord* groups[] = {&g.NonModalGroup, &g.MotionGroup, &g.PlaneGroup,
                               &g.DistanceGroup, &g.CutterCompGroup, &g.LengthOffsetGroup,
                               &g.CycleGroup, &g.ReturnLevelGroup, &g.WorkOffsetGroup};
    std::string changed;
    for (int k = 0; k < 9; ++k) {
        if (groups[k]->GetText(block) == groups[k]->GetText(block - 1)) continue;
        if (!changed.empty()) changed += ' ';
        changed += std::to_string(k) + ":" + Utf16ToUtf8(groups[k]->GetText(block));
    }
    return changed;
}

}  // namespace

TEST(GCodeGroupTest, AFreshSetHoldsTheDefaults) {
    qNcGCode g;
    EXPECT_EQ(g.GCodeCount, 1);
    EXPECT_EQ(g.NonModalGroup.GetText(0), u"G28");
    EXPECT_EQ(g.MotionGroup.GetText(0), u"G00");
    EXPECT_EQ(g.PlaneGroup.GetText(0), u"G17");
    EXPECT_EQ(g.DistanceGroup.GetText(0), u"G90");
    EXPECT_EQ(g.DistanceGroup.Get(0), 90.0);
    EXPECT_EQ(g.CutterCompGroup.GetText(0), u"G40");
    EXPECT_EQ(g.LengthOffsetGroup.GetText(0), u"G49");
    EXPECT_EQ(g.CycleGroup.GetText(0), u"G80");
    EXPECT_EQ(g.ReturnLevelGroup.GetText(0), u"G98");
    EXPECT_EQ(g.WorkOffsetGroup.GetText(0), u"G54");
}

// Each row is one block added to a fresh set; the groups it changes are named by their
// position in sorting order (0 non-modal, 1 motion, 2 plane, 3 distance, ... 8 work offset).
TEST(GCodeGroupTest, BlocksSortTheirGWordsIntoGroups) {
    struct Row {
        const char* shows;
        std::u16string_view block;
        const char* changed;
    } rows[] = {
        {"reference_return_in_incremental", u"G91G28X0.Y0.", "3:G91"},  // G28 is the default
        {"coordinate_setting", u"G92X0", "0:G92"},
        {"order_does_not_matter", u"G17G90G02X1.", "1:G02"},
        {"short_form_kept_as_written", u"G1X5.", "1:G1"},
        {"decimal_code_by_integer_part", u"G54.1P1", "8:G54.1"},
        {"g57_belongs_to_no_group", u"G57", ""},
        {"g55_enters_work_offsets", u"G55", "8:G55"},
        {"unknown_code_is_passed_over", u"G21G91X1.", "3:G91"},
        {"safety_line", u"G17G21G40G80G90G94", ""},
        {"safety_line_after_incremental", u"G94G91X5.", "3:G91"},
        {"known_code_before_unknown_sorts", u"G91G21X1.", "3:G91"},
        {"bare_g_is_no_g00", u"GX10.", ""},
        {"bare_g_is_passed_over", u"G G91", "3:G91"},
        {"no_g_at_all", u"X10.Y5.", ""},
        {"two_codes_of_one_group_keep_the_later", u"G00G01X5.", "1:G01"},
        {"dwell", u"G04X1.", "0:G04"},
        {"all_groups", u"G53G03G19G91G42G43G81G99G56", "0:G53 1:G03 2:G19 3:G91 4:G42 5:G43 6:G81 7:G99 8:G56"},
    };
    for (const Row& row : rows) {
        qNcGCode g;
        EXPECT_EQ(g.AddBlock(row.block), 2) << row.shows;
        EXPECT_EQ(ChangedGroups(g, 1), row.changed) << row.shows;
        EXPECT_EQ(g.MotionGroup.Count(), 2) << row.shows;  // one entry per group and block
        EXPECT_EQ(g.WorkOffsetGroup.TextCount(), 2) << row.shows;
    }
}

TEST(GCodeGroupTest, EveryGroupIsModal) {
    qNcGCode g;
    g.AddBlock(u"G01X10.");
    g.AddBlock(u"X20.");
    EXPECT_EQ(g.MotionGroup.Get(1), 1.0);
    EXPECT_EQ(g.MotionGroup.Get(2), 1.0);
    EXPECT_EQ(g.MotionGroup.GetText(2), u"G01");

    g.AddBlock(u"G04X1.");
    g.AddBlock(u"G01X5.");
    EXPECT_EQ(g.NonModalGroup.Get(3), 4.0);
    EXPECT_EQ(g.NonModalGroup.Get(4), 4.0);  // the one-shot group is carried too
    EXPECT_EQ(g.GCodeCount, 5);

    g.AddBlock(u"G54.1");
    EXPECT_EQ(g.WorkOffsetGroup.Get(5), 54.1);
}

TEST(GCodeGroupTest, TheNonModalCodeOfATextAloneMarksADwell) {
    ParsedBlock block;
    for (std::u16string_view dwell : {u"G04X2.5", u"G4P100", u"G21G04X1."}) {
        block.ReadCode(dwell);
        EXPECT_TRUE(block.Dwell()) << Utf16ToUtf8(dwell);
    }
    block.ReadCode(u"G41X5.");  // "G4" inside G41 is no dwell
    EXPECT_FALSE(block.Dwell());
}

// After an incremental reference return, a safety line with codes of no group among its G
// words must still bring the distance mode back to absolute.
TEST(GCodeGroupTest, ASafetyLineRestoresAbsoluteAfterIncremental) {
    qNcGCode g;
    g.AddBlock(u"G91G28Z0.");
    g.AddBlock(u"G17G21G40G80G90G94");
    EXPECT_EQ(g.DistanceGroup.Get(1), 91.0);
    EXPECT_EQ(g.DistanceGroup.Get(2), 90.0);
    EXPECT_EQ(g.DistanceGroup.GetText(2), u"G90");
}
