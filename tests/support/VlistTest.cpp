#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "Vlist.h"

TEST(ValueListTest, EmptyListsAnswerTheirMarker) {
    qDoubleList doubles;
    qIntList ints;
    EXPECT_EQ(doubles.Count(), 0);
    EXPECT_EQ(doubles.Get(0), -99991.999);
    EXPECT_EQ(doubles.Get(-3), -99991.999);
    EXPECT_EQ(ints.Count(), 0);
    EXPECT_EQ(ints.Get(5), -99991);
}

TEST(ValueListTest, ReadsAreClampedToTheEntriesThatExist) {
    qDoubleList single;
    EXPECT_EQ(single.Add(3.5), 1);
    EXPECT_EQ(single.Get(0), 3.5);
    EXPECT_EQ(single.Get(-1), 3.5);
    EXPECT_EQ(single.Get(7), 3.5);

    qIntList three;
    EXPECT_EQ(three.Add(1), 1);
    EXPECT_EQ(three.Add(2), 2);
    EXPECT_EQ(three.Add(3), 3);
    EXPECT_EQ(three.Get(1), 2);
    EXPECT_EQ(three.Get(3), 3);
    EXPECT_EQ(three.Get(-5), 1);
    EXPECT_EQ(three.Get(std::numeric_limits<std::int32_t>::max()), 3);
}

TEST(ValueListTest, ValuesComeBackBitForBit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {0.0, -0.0, 0.0, ListEmptyValue, nan, nan, -0.0};
    qDoubleList list;
    for (double v : values) list.Add(v);
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(list.Get(i)), std::bit_cast<std::uint64_t>(values[i])) << "entry " << i;
}

// Long runs of one value and runs that change every entry, across many pages, the way the
// histories of a real program look: every entry must read back as added.
TEST(ValueListTest, MixedRunsAcrossPagesReadBackExactly) {
    std::vector<double> expected;
    qDoubleList list;
    auto add = [&](double v) {
        expected.push_back(v);
        EXPECT_EQ(list.Add(v), static_cast<std::int32_t>(expected.size()));
    };
    for (int i = 0; i < 1000; ++i) add(5.0);                // constant pages
    for (int i = 0; i < 700; ++i) add(i * 0.001);           // changing every entry
    for (int i = 0; i < 300; ++i) add(i < 150 ? 1.0 : 2.0);  // one change inside a page
    for (int i = 0; i < 513; ++i) add(i % 256 == 255 ? -1.0 : 7.0);  // change on the last slot
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(list.Get(static_cast<std::int32_t>(i)), expected[i]) << "entry " << i;
    EXPECT_EQ(list.Get(1 << 30), expected.back());
}

// Repeating the newest value is a shortcut for adding it again; across page boundaries and in
// constant and varied pages both must leave the same history.
TEST(ValueListTest, RepeatingTheNewestValueEqualsAddingItAgain) {
    PagedValues<double> repeated;
    std::vector<double> expected;
    for (int i = 0; i < 2000; ++i) {
        if (i % 7 == 0 || i % 300 < 3) {
            const double v = i * 0.5;
            repeated.Add(v);
            expected.push_back(v);
        } else {
            repeated.Repeat();
            expected.push_back(expected.back());
        }
    }
    ASSERT_EQ(repeated.Count(), static_cast<std::int32_t>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(repeated.At(static_cast<std::int32_t>(i)), expected[i]) << "entry " << i;
}

// Pages given back as the list goes, slab after slab: every entry from the drop point on reads
// back exactly, and the storage cut after a drop never overlaps what is still read.
TEST(PagedValuesTest, GivingBackOldPagesKeepsEveryEntryFromTheDropPointOn) {
    PagedValues<double> values;
    auto expected = [](std::int32_t k) { return k % 3 == 0 ? 1.0 : k * 0.5; };
    std::int32_t kept = 0;
    for (std::int32_t k = 0; k < 300000; ++k) {
        values.Add(expected(k));
        if (k % 5000 == 4999) {
            kept = k - 10;
            values.DropBefore(kept);
        }
        if (k % 997 != 0) continue;
        for (std::int32_t i = kept; i <= k; i += 61) {
            ASSERT_EQ(values.At(i), expected(i)) << i << " at " << k;
        }
    }
}
