/*
 * Checks that a text list returns its entries unchanged, whichever width they are stored in and
 * wherever they fall in the paged storage. A list can also share a pool with others, in which case
 * its entries may be references to stretches of text that another list added.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TextList.h"
#include "Utf.h"

namespace {

std::string Show(const std::u16string& text) { return Utf16ToUtf8(text); }

}  // namespace

TEST(TextListTest, TextsOfEveryKindReadBackAsAdded) {
    const std::u16string texts[] = {
        u"",
        u"G01X10.Y-5.5F200",
        u"(caf\u00e9 \u00b0C)",               // Latin-1: one byte per unit
        u"(\u5de5\u5177 \u30c9\u30ea\u30eb)",  // Japanese: two bytes per unit
        u"(\U0001F600)",                        // a surrogate pair
        u"",
        u"G01X10.Y-5.5F200",
    };
    qTextList list;
    for (const auto& text : texts) list.Add(text);
    // The loop below indexes texts by the list's count, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(list.Count(), static_cast<std::int32_t>(std::size(texts)));
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(Show(list.Get(i)), Show(texts[i])) << "entry " << i;
}

TEST(TextListTest, OutsideTheListTheTextIsEmpty) {
    qTextList list;
    EXPECT_EQ(list.Get(0), u"");
    list.Add(u"X1");
    EXPECT_EQ(list.Get(1), u"");
    EXPECT_EQ(list.Get(-1), u"");
    std::u16string out = u"A";
    list.AppendTo(out, 5);
    EXPECT_EQ(out, u"A");
}

// Texts that fill pages exactly, cross them, and exceed a page or the plain length field.
TEST(TextListTest, PageBoundariesAndOversizedTextsKeepEveryText) {
    std::vector<std::u16string> expected;
    qTextList list;
    auto add = [&](std::u16string text) {
        // The list gets its text before the move, which leaves the source unspecified.
        list.Add(text);
        expected.push_back(std::move(text));
    };
    // Lengths cycle from 1 to 37 units, about 1.14 million in all, so these short texts alone run
    // past the first page at uneven offsets.
    for (int i = 0; i < 60000; ++i) add(u"X" + std::u16string(static_cast<std::size_t>(i % 37), u'0' + static_cast<char16_t>(i % 10)));
    add(std::u16string(3u << 20, u'A'));        // three pages of narrow text
    add(u"after");
    add(std::u16string(700000, u'\u3042'));    // wide, more than a page in bytes
    add(std::u16string(9u << 20, u'B'));        // longer than a plain reference can say
    add(u"tail");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::u16string got = list.Get(static_cast<std::int32_t>(i));
        ASSERT_EQ(got.size(), expected[i].size()) << "entry " << i;
        // A plain truth check reports only the index, where ASSERT_EQ would print texts of up to
        // nine million units.
        ASSERT_TRUE(got == expected[i]) << "entry " << i;
    }
}

TEST(TextListTest, ListsSharingAPoolReferToStretchesOfOneText) {
    auto pool = std::make_shared<TextPool>();
    qTextList blocks(pool);
    qTextList codes(pool);
    blocks.Add(u"G01X1.(NOTE)");
    const TextPool::Ref whole = blocks.RefAt(0);

    TextPool::Ref code, comment;
    // TrySlice takes a zero-based start and a length within the given reference: units 0 to 5 are
    // the code and 6 to 11 the comment.
    ASSERT_TRUE(pool->TrySlice(whole, 0, 6, code));
    ASSERT_TRUE(pool->TrySlice(whole, 6, 6, comment));
    codes.AddRef(code);
    codes.AddRef(comment);
    codes.AddRef(whole);
    EXPECT_EQ(codes.Get(0), u"G01X1.");
    EXPECT_EQ(codes.Get(1), u"(NOTE)");
    EXPECT_EQ(codes.Get(2), u"G01X1.(NOTE)");
    EXPECT_TRUE(pool->Equals(comment, u"(NOTE)"));
    EXPECT_FALSE(pool->Equals(comment, u"(NOTE("));

    TextPool::Ref beyond;
    // The whole text has 12 units, and 6 plus 7 reaches 13, so the slice is refused rather than
    // shortened.
    EXPECT_FALSE(pool->TrySlice(whole, 6, 7, beyond));
}
