/*
 * Checks how lines of an NC program are parted into code and comment, and which comment state a
 * line hands to the next. The free functions are given the state to begin with, while the model's
 * methods take a block index and look it up: CommentKindStatus at the block before,
 * RemoveBlockComment and ExtractComment at the block itself. A model must therefore be fed its
 * lines in program order before these methods are asked about a block.
 */
#include <gtest/gtest.h>

#include <string>

#include "NcCommentScan.h"
#include "Ncgeometry.h"
#include "Services.h"
#include "Utf.h"

namespace {

std::string Show(std::u16string_view text) { return Utf16ToUtf8(text); }

// The empty second pair means that no second comment kind is looked for, so lines are split by
// parentheses alone.
const CommentDelimiters Parentheses{u"(", u")", u"", u""};

// Swallows the comment-error report so that a model can be fed past an unbalanced comment.
class QuietServices {
public:
    // Both handlers do nothing and return, so the AddBlock that reports an error goes on and
    // stores its block.
    QuietServices() : services_([](std::u16string_view) {}, [](int) {}) {}

private:
    ScopedServices services_;
};

// Block 1 leaves a comment open, block 2 closes it: block 2 begins inside a comment and
// block 3 would begin outside.
qNcGeometry ModelWithACarriedComment() {
    qNcGeometry m;
    m.AddBlock(u"G00 (OPEN");
    m.AddBlock(u"CLOSE) X1");
    return m;
}

}  // namespace

// A comment carried over several lines, with the states, code and comment texts each line
// gets while it is interpreted, and what the model stores for it afterwards.
TEST(CommentTest, CommentsCarryFromLineToLine) {
    struct Row {
        const char* shows;
        std::u16string_view line;
        std::int32_t state;
        std::u16string_view code;
        std::u16string_view comment;
        double x;  // the position the code text moves to
        // The stored split is made once the line's own state is stored: a line that ends
        // inside a comment is then taken to begin inside it too.
        std::u16string_view storedCode;
        std::u16string_view storedComment;
    };
    // N1 (A) (B shows both splits. Interpreted from outside a comment, its comment text is (A)(B
    // and N1 is code. The stored split begins inside, since the line itself ended open, so
    // everything up to the first close is comment, N1 included, and only the blank before (B is
    // left as code.
    const Row rows[] = {
        {"comment_inside_a_line", u"G01 X10 (ROUGH) Y5", 1, u"G01 X10  Y5", u"(ROUGH)", 10.0, u"G01 X10  Y5",
         u"(ROUGH)"},
        {"comment_left_open", u"G00 X0 (START OF", 2, u"G00 X0 ", u"(START OF", 0.0, u"", u"G00 X0 (START OF"},
        {"comment_closed_on_the_next_line", u"LONG NOTE) G01 X5", 1, u" G01 X5", u"LONG NOTE)", 5.0, u" G01 X5",
         u"LONG NOTE)"},
        {"plain_line_after_a_closed_comment", u"G01 X6", 0, u"G01 X6", u"", 6.0, u"G01 X6", u""},
        {"closed_then_open_comment", u"N1 (A) (B", 2, u"N1  ", u"(A)(B", 6.0, u" ", u"N1 (A)(B"},
        {"continued_then_inner_comment", u"C) X1 (D) Y2", 1, u" X1  Y2", u"C)(D)", 1.0, u" X1  Y2", u"C)(D)"},
        {"open_again", u"E (F", 2, u"E ", u"(F", 1.0, u"", u"E (F"},
        {"one_close_too_many", u"G)) X3", CommentError, u" X3", u"G))", 3.0, u" X3", u"G))"},
        {"error_is_sticky", u"X4", CommentError, u"X4", u"", 4.0, u"X4", u""},
    };

    QuietServices quiet;
    qNcGeometry m;
    std::int32_t previous = NoComment;
    std::int32_t k = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        EXPECT_EQ(CommentStatusOf(row.line, Parentheses, previous, previous), row.state);
        EXPECT_EQ(Show(CodeTextOf(row.line, Parentheses, previous)), Show(row.code));
        EXPECT_EQ(Show(CommentTextOf(row.line, Parentheses, previous)), Show(row.comment));

        m.AddBlock(row.line);
        ++k;
        EXPECT_EQ(m.GetCommentState(k), row.state);
        EXPECT_EQ(m.CommentStatus(k), row.state) << "the state depends on the line before only";
        EXPECT_EQ(m.GetX(k), row.x);
        EXPECT_EQ(Show(m.GetBlockText(k)), Show(row.line));
        EXPECT_EQ(Show(m.GetCodeText(k)), Show(row.storedCode));
        EXPECT_EQ(Show(m.GetCommentText(k)), Show(row.storedComment));
        EXPECT_EQ(Show(m.CodeText(k)), Show(row.storedCode));
        EXPECT_EQ(Show(m.CommentText(k)), Show(row.storedComment));
        // The row's expected state is handed on, not the model's, so one wrong state does not
        // spread to the checks of the free functions in later rows.
        previous = row.state;
    }
}

// Block 2 begins and ends inside the comment, so its words neither move the axes, which leaves Z
// at 500, nor mark them as seen. On the third line X7. still belongs to the comment and only X6.,
// after the close, is read.
TEST(CommentTest, LinesInsideACommentAreNotInterpreted) {
    qNcGeometry m;
    m.AddBlock(u"G00 (START");
    m.AddBlock(u"X5. Y5. Z5.");
    EXPECT_EQ(m.GetCommentState(2), CommentOpen);
    EXPECT_EQ(m.GetX(2), 0.0);
    EXPECT_EQ(m.GetY(2), 0.0);
    EXPECT_EQ(m.GetZ(2), 500.0);
    EXPECT_FALSE(m.XSeen);
    EXPECT_EQ(Show(m.GetCodeText(2)), "");
    EXPECT_EQ(Show(m.GetCommentText(2)), "X5. Y5. Z5.");
    m.AddBlock(u"X7.) X6.");
    EXPECT_EQ(m.GetCommentState(3), CommentClosed);
    EXPECT_EQ(m.GetX(3), 6.0);
    EXPECT_TRUE(m.XSeen);
}

// The expected states follow a level that starts at 1 inside a carried comment and at 0 otherwise,
// rises at an open and falls at a close. A final 0 means closed, or no comment if no delimiter was
// met; 1 means open; other levels are an error. It may dip in between: a)(b goes to -1 and back to
// 0. Begun inside, ((x) ends at 1 + 2 - 1 = 2, an error.
TEST(CommentTest, KindStatusCountsNestingAndOnlyTheFinalLevelDecides) {
    struct Row {
        const char* shows;
        std::u16string_view text;
        bool startsInside;
        std::int32_t state;
    };
    const Row rows[] = {
        {"close_then_open_ends_inside_nothing_carried", u"a)(b", false, CommentClosed},
        {"nested_and_closed", u"((x))", false, CommentClosed},
        {"nested_one_level_left_open", u"((x)", false, CommentOpen},
        {"two_opens_nest_too_deep", u"((", false, CommentError},
        {"close_without_open", u"x)", false, CommentError},
        {"open_at_the_end", u"(x", false, CommentOpen},
        {"no_delimiter", u"x", false, NoComment},
        {"empty_text", u"", false, NoComment},
        {"nested_comment_on_one_line", u"N1 (A (B) C)", false, CommentClosed},
        {"no_delimiter_inside_a_comment_stays_inside", u"x", true, CommentOpen},
        {"close_ends_the_carried_comment", u"x)", true, CommentClosed},
        {"open_inside_a_carried_comment_ends_too_deep", u"((x)", true, CommentError},
        {"empty_text_inside_a_comment", u"", true, CommentOpen},
    };
    const qNcGeometry m = ModelWithACarriedComment();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        // The state of block i is judged against the stored state of block i - 1.
        const std::int32_t i = row.startsInside ? 2 : 1;
        EXPECT_EQ(m.CommentKindStatus(row.text, u"(", u")", i), row.state);
        EXPECT_EQ(KindStatusAfter(row.text, u"(", u")", row.startsInside ? CommentOpen : NoComment), row.state);
    }
    EXPECT_EQ(m.CommentKindStatus(u"x", u"(", u")", 3), NoComment) << "block 2 ended outside the comment";
    EXPECT_EQ(m.CommentKindStatus(u"(x", u"(", u")", 0), CommentOpen) << "index 0 has no block before it";
}

// After a stored error the balance of a line no longer matters: even an empty text gives an error.
// 3 is not a known state and is treated the same way. The code of such a line is still split off
// and moves the axes.
TEST(CommentTest, AStoredErrorOrUnknownStateMakesEveryLaterLineAnError) {
    QuietServices quiet;
    qNcGeometry m;
    m.AddBlock(u"((");
    ASSERT_EQ(m.GetCommentState(1), CommentError);
    EXPECT_EQ(m.CommentKindStatus(u"x", u"(", u")", 2), CommentError);
    EXPECT_EQ(m.CommentKindStatus(u"", u"(", u")", 2), CommentError);
    EXPECT_EQ(KindStatusAfter(u"x", u"(", u")", 3), CommentError) << "no such state";
    m.AddBlock(u"(BALANCED) X1");
    EXPECT_EQ(m.GetCommentState(2), CommentError);
    EXPECT_EQ(m.GetX(2), 1.0) << "the code is still interpreted";
}

// The first open pairs with the first close after it, whatever the nesting, and a close left
// without an open takes everything before it. In N1 (A (B) C) the part (A (B) goes first; the
// close after C then has no open and removes the rest, N1 included.
TEST(CommentTest, RemoveCommentStripsEveryCommentWithItsDelimiters) {
    struct Row {
        const char* shows;
        std::u16string_view text;
        std::u16string_view result;
    };
    const Row rows[] = {
        {"two_comments", u"A(B)C(D)E", u"ACE"},
        {"close_first_ends_a_comment_begun_earlier", u"a)b(c", u"b"},
        {"leading_close", u")X", u"X"},
        {"second_close_removes_everything_before_it", u"((a)b)c", u"c"},
        {"open_at_the_end_runs_to_the_end", u"X(1)(2", u"X"},
        {"nested_comment_leaves_nothing", u"N1 (A (B) C)", u""},
        {"open_alone", u"(", u""},
        {"close_alone", u")", u""},
        {"empty_text", u"", u""},
        {"no_comment", u"G01 X1.", u"G01 X1."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        EXPECT_EQ(Show(RemoveComment(row.text, u"(", u")")), Show(row.result));
    }
}

// The counterpart of removal: from a)b(c the parts a) and (c are joined without a separator, while
// b, the code between them, is dropped.
TEST(CommentTest, ExtractCommentCollectsTheCommentsWithTheirDelimiters) {
    struct Row {
        const char* shows;
        std::u16string_view text;
        std::u16string_view result;
    };
    const Row rows[] = {
        {"two_comments", u"A(B)C(D)E", u"(B)(D)"},
        {"close_first_and_open_at_the_end", u"a)b(c", u"a)(c"},
        {"no_comment", u"x", u""},
        {"empty_text", u"", u""},
    };
    // It is never fed a line, so index 0 reads the state a new model begins with and each text is
    // taken to begin outside a comment.
    const qNcGeometry fresh;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        EXPECT_EQ(Show(fresh.ExtractComment(row.text, u"(", u")", 0)), Show(row.result));
    }
}

TEST(CommentTest, ATextThatBeginsInsideACommentHasNoOpenDelimiterForItsFirstComment) {
    const qNcGeometry m = ModelWithACarriedComment();
    ASSERT_EQ(m.GetCommentState(1), CommentOpen);
    ASSERT_EQ(m.GetCommentState(2), CommentClosed);
    // The text is taken as the one of a block whose own stored state is that of block i.
    EXPECT_EQ(Show(m.RemoveBlockComment(u"A(B)C(D)E", u"(", u")", 1)), "CE");
    EXPECT_EQ(Show(m.ExtractComment(u"A(B)C(D)E", u"(", u")", 1)), "A(B)(D)");
    EXPECT_EQ(Show(m.RemoveBlockComment(u"A(B)C(D)E", u"(", u")", 0)), "ACE") << "the latest block ended outside";
    EXPECT_EQ(Show(m.ExtractComment(u"A(B)C(D)E", u"(", u")", 7)), "(B)(D)") << "clamped to the latest block";

    // Only the close is measured for the comment the text begins in.
    qNcGeometry longOpen(u"[[", u"]");
    longOpen.AddBlock(u"G00 [[OPEN");
    ASSERT_EQ(longOpen.GetCommentState(1), CommentOpen);
    EXPECT_EQ(Show(longOpen.RemoveBlockComment(u"A]BC", u"[[", u"]", 1)), "BC");
    EXPECT_EQ(Show(longOpen.ExtractComment(u"A]BC", u"[[", u"]", 1)), "A]");
}

// With an empty close the comment ends with the line. The state is then closed, not open, so the
// next line begins outside, and a second semicolon is only text of the same comment: A;B;C gives A
// and ;B;C.
TEST(CommentTest, EndOfLineCommentHasAnEmptyClose) {
    struct Row {
        const char* shows;
        std::u16string_view text;
        std::u16string_view code;
        std::u16string_view comment;
        std::int32_t state;
    };
    const Row rows[] = {
        {"comment_to_the_end_of_the_line", u"G01 X1 ;NOTE", u"G01 X1 ", u";NOTE", CommentClosed},
        {"no_comment", u"G01 X1", u"G01 X1", u"", NoComment},
        {"only_one_end_of_line_comment", u"A;B;C", u"A", u";B;C", CommentClosed},
    };
    const qNcGeometry fresh;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        EXPECT_EQ(Show(RemoveComment(row.text, u";", u"")), Show(row.code));
        EXPECT_EQ(Show(fresh.ExtractComment(row.text, u";", u"", 0)), Show(row.comment));
        EXPECT_EQ(fresh.CommentKindStatus(row.text, u";", u"", 1), row.state);
    }
}

TEST(CommentTest, SecondCommentKindLooksOnlyAtWhatTheFirstLeaves) {
    qNcGeometry m(u"(", u")", u";", u"");

    m.AddBlock(u"G01 X1. (A) ;NOTE X9");
    EXPECT_EQ(m.GetCommentState(1), CommentClosed);
    EXPECT_EQ(Show(m.GetCodeText(1)), "G01 X1.  ");
    EXPECT_EQ(Show(m.GetCommentText(1)), "(A);NOTE X9");
    EXPECT_EQ(m.GetX(1), 1.0) << "the X after ';' is comment";

    m.AddBlock(u"G01 Y2. ;(D=3");
    EXPECT_EQ(m.GetCommentState(2), CommentOpen) << "the open '(' inside ';' is a kind-1 comment left open";
    EXPECT_EQ(m.GetY(2), 2.0);

    // A line that begins inside a comment is split by the first kind only while it is
    // interpreted; the stored split, made with its own state, takes the second kind off too.
    m.AddBlock(u"Z5.) ;Z7.");
    EXPECT_EQ(m.GetCommentState(3), CommentClosed);
    EXPECT_EQ(m.GetZ(3), 7.0) << "Z5. lies in the carried comment, ';' is not looked at";
    EXPECT_EQ(Show(m.GetCodeText(3)), " ");
    EXPECT_EQ(Show(m.GetCommentText(3)), "Z5.);Z7.");
}

// The state of the second kind replaces that of the first, judged against the same state of
// the line before; the text it is judged on is what the first kind leaves.
TEST(CommentTest, SecondKindStateReplacesTheFirst) {
    struct Row {
        const char* shows;
        std::u16string_view before;  // empty: the line is the first block
        std::u16string_view line;
        std::int32_t state;
        double diameter;
    };
    // In the second row the first kind is closed, but the second finds no bracket in the rest and
    // makes the state NoComment, so the diameter stays at 10. In the third the rest has no bracket
    // either, but the line before ended open, so the state stays open and D=5 is read.
    const Row rows[] = {
        {"both_kinds_closed", u"", u"N1 [NOTE] (D=5) X1", CommentClosed, 5.0},
        {"first_kind_only_gives_no_comment", u"", u"(D=5) X1", NoComment, 10.0},
        {"carried_first_kind_closed_second_kind_sees_the_carried_state", u"G00 (OPEN", u"D=5) X1", CommentOpen, 5.0},
        {"second_kind_left_open", u"", u"(D=5) X1 [NOTE", CommentOpen, 5.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        qNcGeometry m(u"(", u")", u"[", u"]");
        if (!row.before.empty()) m.AddBlock(row.before);
        m.AddBlock(row.line);
        EXPECT_EQ(m.GetCommentState(0), row.state);
        EXPECT_EQ(m.GetX(0), 1.0);
        // A diameter is read only from a line whose state is not NoComment.
        EXPECT_EQ(m.GetDiameter(0), row.diameter);
    }
}

// A lone ] would count as a close without an open if the second kind were looked for. An empty
// open turns that kind off, so models that differ only in the second close must agree on each
// line.
TEST(CommentTest, AnEmptySecondOpenDelimiterNeverChangesAResult) {
    const std::u16string_view lines[] = {
        u"G01 X1 ] Y2", u"N1 (A]) (B", u"C] X1 ]", u"]", u"(x]) ]]", u"G00 X3 ]", u"",
    };
    QuietServices quiet;
    qNcGeometry plain;
    qNcGeometry withClose(u"(", u")", u"", u"]");
    std::int32_t k = 0;
    // The first line begins outside a comment. The second leaves one open, and no later line ends
    // it, as (x]) ]] adds one open and one close. The remaining lines therefore compare the models
    // inside a carried comment.
    for (std::u16string_view line : lines) {
        SCOPED_TRACE(Show(line));
        plain.AddBlock(line);
        withClose.AddBlock(line);
        ++k;
        EXPECT_EQ(withClose.GetCommentState(k), plain.GetCommentState(k));
        EXPECT_EQ(Show(withClose.GetCodeText(k)), Show(plain.GetCodeText(k)));
        EXPECT_EQ(Show(withClose.GetCommentText(k)), Show(plain.GetCommentText(k)));
        EXPECT_EQ(withClose.CommentStatus(k), plain.CommentStatus(k));
        EXPECT_EQ(withClose.GetX(k), plain.GetX(k));
        EXPECT_EQ(withClose.GetY(k), plain.GetY(k));
    }
}
