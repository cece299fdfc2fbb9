// The comment scans on lines where cutting one comment out brings the pieces of a delimiter
// together (possible with delimiters of two characters, as "(*" and "*)"), and on lines of
// very many delimiters. The scans do not search the whole rest of a line again after every
// comment, so these are the cases where a shortcut would go wrong.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "NcCommentScan.h"
#include "Ncgeometry.h"
#include "Utf.h"

TEST(CommentScanTest, ADelimiterJoinedAcrossARemovedCommentCounts) {
    struct Row {
        const char* shows;
        std::u16string_view text;
        std::u16string_view open, close;
        bool startsInside;
        std::u16string_view code;
        std::vector<std::size_t> origins;
    } rows[] = {
        // "(" + "*" left around "(*)" form an open delimiter, which runs to the end.
        {"open_joined_from_both_sides", u"((*)*", u"(*", u"*)", false, u"", {}},
        {"open_joined_keeps_what_came_before", u"(((*)*", u"(*", u"*)", false, u"(", {0}},
        // What is left of "(*)" and the ")" after it close a comment begun before the line.
        {"close_joined", u"*(*))", u"(*", u"*)", false, u"", {}},
        {"joined_between_words", u"G1(*N*)X((*C*)*)Y2.", u"(*", u"*)", false, u"G1XY2.", {0, 1, 7, 16, 17, 18}},
        // A close left over once a comment is gone ends one begun earlier: all before it goes.
        {"close_after_the_comment_takes_the_words_before", u"X1.(*A(*B*)*)Y2.", u"(*", u"*)", false, u"Y2.",
         {13, 14, 15}},
        {"open_at_the_end_runs_out", u"X1.(*A*)(*", u"(*", u"*)", false, u"X1.", {0, 1, 2}},
        {"single_characters", u"a(b)c)d", u"(", u")", false, u"d", {6}},
        {"starting_inside", u"A)B(C)D", u"(", u")", true, u"BD", {2, 6}},
    };
    for (const Row& row : rows) {
        std::vector<std::size_t> origins(row.text.size());
        std::iota(origins.begin(), origins.end(), std::size_t{0});
        EXPECT_EQ(Utf16ToUtf8(RemoveKindComments(row.text, row.open, row.close, row.startsInside, &origins)),
                  Utf16ToUtf8(row.code))
            << row.shows;
        EXPECT_EQ(origins, row.origins) << row.shows;
        EXPECT_EQ(Utf16ToUtf8(RemoveKindComments(row.text, row.open, row.close, row.startsInside)),
                  Utf16ToUtf8(row.code))
            << row.shows;
    }
}

// Lines of a hundred thousand delimiters, as a damaged transfer may deliver: the state, the
// code and the comments come out as for any other line.
TEST(CommentScanTest, LinesOfManyDelimiters) {
    auto repeated = [](std::u16string_view part, int times) {
        std::u16string text;
        for (int i = 0; i < times; ++i) text += part;
        return text;
    };
    const std::u16string comments = u"X1." + repeated(u"(A)", 100000) + u"Y2.";
    EXPECT_EQ(KindStatusAfter(comments, u"(", u")", NoComment), CommentClosed);
    EXPECT_EQ(RemoveKindComments(comments, u"(", u")", false), u"X1.Y2.");
    EXPECT_EQ(ExtractKindComments(comments, u"(", u")", false), repeated(u"(A)", 100000));

    const std::u16string opens = repeated(u"(", 100000);
    EXPECT_EQ(KindStatusAfter(opens, u"(", u")", NoComment), CommentError);
    EXPECT_EQ(RemoveKindComments(opens, u"(", u")", false), u"");

    // Each close ends a comment begun earlier and takes everything before it.
    const std::u16string closes = repeated(u"A)", 100000) + u"Z";
    EXPECT_EQ(KindStatusAfter(closes, u"(", u")", CommentOpen), CommentError);
    EXPECT_EQ(RemoveKindComments(closes, u"(", u")", false), u"Z");
    EXPECT_EQ(ExtractKindComments(closes, u"(", u")", false), repeated(u"A)", 100000));
}
