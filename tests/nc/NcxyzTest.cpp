/*
 * Checks that records of NC address words keep one entry per block, with a word's value and text
 * under the same index. AddValues seeds a record, AddBlock parses a block and appends to it, and a
 * word missing from the block repeats the previous entry, except for arc offsets, which return to
 * zero. Each block builds on the ones before it, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "Ncxyz.h"

namespace {

struct Seeded : qNcXYZIJK {
    // The seed is entry 0, so the first block lands at index 1 and AddBlock returns 2. Seeded
    // values are written with three decimals, as in Z500.000, while parsed words keep their own
    // spelling, as in X10.
    Seeded() { AddValues(0.0, 0.0, 500.0, 0.0, 0.0, 0.0); }
};

}  // namespace

TEST(AddressRecordTest, CoordinatesCarryOverAndArcOffsetsFallBackToZero) {
    Seeded r;
    EXPECT_EQ(r.AddBlock(u"G01X10."), 2);
    EXPECT_EQ(r.XWord.Get(1), 10.0);
    EXPECT_EQ(r.XWord.GetText(1), u"X10.");
    EXPECT_EQ(r.YWord.GetText(1), u"Y0.000");
    EXPECT_EQ(r.ZWord.Get(1), 500.0);
    EXPECT_EQ(r.ZWord.GetText(1), u"Z500.000");
    EXPECT_EQ(r.IWord.GetText(1), u"I0.000");
    EXPECT_EQ(r.JWord.GetText(1), u"J0.000");
    EXPECT_EQ(r.KWord.GetText(1), u"K0.000");

    r.AddBlock(u"G02X5.Y5.I2.5");
    EXPECT_EQ(r.IWord.Get(2), 2.5);
    EXPECT_EQ(r.IWord.GetText(2), u"I2.5");
    EXPECT_EQ(r.JWord.Get(2), 0.0);
    EXPECT_EQ(r.JWord.GetText(2), u"J0.000");

    r.AddBlock(u"X7.");
    EXPECT_EQ(r.IWord.Get(3), 0.0);  // offsets are not carried
    EXPECT_EQ(r.IWord.GetText(3), u"I0.000");
    EXPECT_EQ(r.YWord.GetText(3), u"Y5.");

    r.AddBlock(u"G00XY5.");  // X without a number keeps the last X
    EXPECT_EQ(r.XWord.Get(4), 7.0);
    EXPECT_EQ(r.XWord.GetText(4), u"X7.");

    // The first X of a block wins, so 10 is stored. One seed and five blocks make six entries,
    // even for K, which no block named.
    r.AddBlock(u"X10.X20.");
    EXPECT_EQ(r.XWord.Get(5), 10.0);
    EXPECT_EQ(r.XYCount, 6);
    EXPECT_EQ(r.XWord.Count(), 6);
    EXPECT_EQ(r.KWord.TextCount(), 6);
}

TEST(AddressRecordTest, AnUnseededRecordHasNothingToCarry) {
    qNcXY r;
    EXPECT_EQ(r.AddBlock(u"G00"), 1);
    EXPECT_EQ(r.XWord.Get(0), ListEmptyValue);
    EXPECT_EQ(r.XWord.GetText(0), u"");
    r.AddBlock(u"G00");
    EXPECT_EQ(r.YWord.Get(1), ListEmptyValue);
    EXPECT_EQ(r.YWord.GetText(1), u"");
    r.AddBlock(u"X3.");
    EXPECT_EQ(r.XWord.Get(2), 3.0);
    EXPECT_EQ(r.YWord.GetText(2), u"");
    EXPECT_EQ(r.XYCount, 3);

    qNcXYZIJK offsets;
    offsets.AddBlock(u"G01");
    EXPECT_EQ(offsets.IWord.Get(0), ListEmptyValue);  // the zero rule needs an earlier entry
    offsets.AddBlock(u"G01");
    EXPECT_EQ(offsets.IWord.GetText(1), u"I0.000");
}

TEST(AddressRecordTest, FeedStartsEmptyAndIsCarried) {
    qNcFeed feed;
    feed.AddBlock(u"G01X1.");
    EXPECT_EQ(feed.FWord.Get(0), ListEmptyValue);
    EXPECT_EQ(feed.FWord.GetText(0), u"");
    EXPECT_EQ(feed.GetFeed(1), -99991);
    feed.AddBlock(u"F150.7");
    feed.AddBlock(u"X2.");
    EXPECT_EQ(feed.FWord.GetText(2), u"F150.7");
    EXPECT_EQ(feed.FeedCount, 3);
    // GetFeed counts from one, unlike FWord.Get: 0 lies before the first entry and gives 0,
    // whereas 1 gave that entry's empty marker, cut to an integer.
    EXPECT_EQ(feed.GetFeed(0), 0);
    EXPECT_EQ(feed.GetFeed(5), 150);  // clamped to the third, truncated
}

TEST(AddressRecordTest, ToolWordsAreIntegerWordsCarriedOver) {
    qNcTool tool;
    EXPECT_EQ(tool.AddValues(0, 0, 0, 2), 1);
    EXPECT_EQ(tool.TWord.GetText(0), u"T00");
    tool.AddBlock(u"T12");
    tool.AddBlock(u"G43H01");
    EXPECT_EQ(tool.TWord.GetText(2), u"T12");
    EXPECT_EQ(tool.TWord.Get(2), 12.0);
    EXPECT_EQ(tool.HWord.GetText(2), u"H01");
    EXPECT_EQ(tool.DWord.GetText(2), u"D00");
    EXPECT_EQ(tool.ToolCount, 3);
}
