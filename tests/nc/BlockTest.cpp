/*
 * Feeds lines of NC programs one at a time to a qNcGeometry and checks what they leave behind:
 * positions, words, tool diameter, lengths, times, extents and histories. A new model already
 * holds one entry at X0 Y0 Z500, so the first line added is block 1 and BlockCount is one more
 * than the number of lines fed; a getter asked for block 0 reads the newest block. Modes, axis
 * words and running totals carry over, so the order in which lines reach a model matters. Times
 * come out as length / feed * 60.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "Ncgeometry.h"
#include "Services.h"
#include "Utf.h"

namespace {

std::string Show(std::u16string_view text) { return Utf16ToUtf8(text); }

struct Position {
    double x, y, z;
};

// The comparison is exact, with no tolerance, so the expected values must be ones the sums reach
// exactly, as whole numbers do. Passing 0 checks the newest block.
void ExpectPosition(const qNcGeometry& m, std::int32_t block, Position expected) {
    EXPECT_EQ(m.GetX(block), expected.x);
    EXPECT_EQ(m.GetY(block), expected.y);
    EXPECT_EQ(m.GetZ(block), expected.z);
}

qNcGeometry Fed(const std::vector<std::u16string_view>& lines) {
    qNcGeometry m;
    for (std::u16string_view line : lines) m.AddBlock(line);
    return m;
}

// Cuts the stored double down to an integer so that codes compare as plain numbers. The history
// needs at least one entry, or the index becomes -1.
std::int32_t Newest(const qNcWord& group) { return static_cast<std::int32_t>(group.Get(group.Count() - 1)); }

// Records the comment-error report: the message and the program end, each with the number
// of blocks the model held when it came.
class RecordedServices {
public:
    // Both handlers refer to the model and to this object, so the model must outlive the recorder,
    // which must stay where it was built. BlockCount is read inside the handlers, at the moment of
    // the report, and so shows whether the new block was stored yet.
    explicit RecordedServices(const qNcGeometry& model)
        : services_(
              [this, &model](std::u16string_view text) {
                  events.push_back("message " + Show(text) + " at " + std::to_string(model.BlockCount()));
              },
              [this, &model](int status) {
                  events.push_back("end " + std::to_string(status) + " at " + std::to_string(model.BlockCount()));
              }) {}

    // Stands before services_, so it is built before the handlers that write to it are handed
    // over, and destroyed after the object that holds them.
    std::vector<std::string> events;

private:
    ScopedServices services_;
};

constexpr double Pi = std::numbers::pi;

}  // namespace

// After X10 Y5, G91 adds 2 to X and then 1 to Y, with G91 and G01 still in force although the last
// line names neither. Z keeps the 500 of a new model.
TEST(BlockTest, WorkedExample) {
    qNcGeometry m;
    struct Row {
        std::u16string_view line;
        Position after;
    };
    const Row rows[] = {
        {u"G00 X0 Y0", {0, 0, 500}},
        {u"G01 X10. Y5. F200", {10, 5, 500}},
        {u"G91 X2.", {12, 5, 500}},
        {u"(D=8) Y1.", {12, 6, 500}},
    };
    std::int32_t k = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(Show(row.line));
        // AddBlock returns the number of blocks after the addition. k still counts from 0 here, so
        // the first line gives 0 + 2 = 2; after the increment k is the number of the block just
        // added.
        EXPECT_EQ(m.AddBlock(row.line), k + 2);
        ++k;
        ExpectPosition(m, k, row.after);
        // From 0, 0 to 10, 5 the length is the root of 125, about 11.18, and at F200 the time is
        // about 3.35. The rapid length is zero because G00 X0 Y0 began and ended at the origin.
        if (k == 2) {
            EXPECT_DOUBLE_EQ(m.LinearLength, std::sqrt(125.0));
            EXPECT_DOUBLE_EQ(m.LinearTime, std::sqrt(125.0) / 200 * 60);
            EXPECT_EQ(m.RapidLength, 0.0);
        }
    }
    EXPECT_EQ(m.GetDiameter(3), 10.0);
    EXPECT_EQ(m.GetDiameter(4), 8.0);
    EXPECT_EQ(m.DistanceGroup.Get(4), 91.0);
    EXPECT_EQ(Show(m.GetXText(4)), "X2.") << "the block names no X and carries the last X word";
    EXPECT_DOUBLE_EQ(m.LinearLength, std::sqrt(125.0) + 2 + 1);
}

// All rows go through one model, so each expected position builds on the row before: from X30, the
// incremental X-10. gives 20. Inserting or moving a row can change what the rows below it must
// expect.
TEST(BlockTest, WholeProgramPositionAfterEveryBlock) {
    struct Row {
        const char* shows;
        std::u16string_view line;
        Position after;
    };
    const Row rows[] = {
        {"program_number_and_comment", u"O1000 (PLATE)", {0, 0, 500}},
        {"rapid_to_the_origin", u"G90 G54 G17 G00 X0 Y0", {0, 0, 500}},
        {"length_offset_approach", u"G43 Z50. H01", {0, 0, 50}},
        {"plunge", u"G01 Z-2. F100", {0, 0, -2}},
        {"x_alone", u"X30.", {30, 0, -2}},
        {"y_alone", u"Y20.", {30, 20, -2}},
        {"clockwise_arc", u"G02 X50. Y0 I20. J0", {50, 0, -2}},
        {"counter_clockwise_arc_back", u"G03 X30. Y20. I0 J20.", {30, 20, -2}},
        {"incremental_x", u"G91 X-10.", {20, 20, -2}},
        {"incremental_y_and_z", u"Y-5. Z3.", {20, 15, 1}},
        {"dwell_does_not_move", u"G04 X1.", {20, 15, 1}},
        {"comment_does_not_move", u"(CHECK X99 Y99)", {20, 15, 1}},
        {"reference_return_does_not_move", u"G28 X0 Y0 Z0", {20, 15, 1}},
        // Back in G90 an axis the block does not name stays where the increments took it.
        {"absolute_reference_return_keeps_the_position", u"G90 G28 Z0.", {20, 15, 1}},
        {"distance_mode_of_a_reference_return_holds_after_it", u"Z2.", {20, 15, 2}},
        {"incremental_reference_return_does_not_move", u"G91 G28 Z0.", {20, 15, 2}},
        {"back_in_g90_unnamed_axes_stay", u"G90 G00 Z100.", {20, 15, 100}},
        {"end_of_program", u"M30", {20, 15, 100}},
    };
    qNcGeometry m;
    std::int32_t k = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        m.AddBlock(row.line);
        ++k;
        ExpectPosition(m, k, row.after);
    }
    ASSERT_EQ(m.BlockCount(), k + 1);
    // Written afterwards, the history still holds the position of every block.
    ExpectPosition(m, 5, {30, 0, -2});
    ExpectPosition(m, 10, {20, 15, 1});
}

// G04 takes its X as a time, so the position stays at X10 Y5 in G90 and G91 alike. The non-modal
// group shows 28 until a line gives such a code, and 4 after a dwell. G40 and G41 also begin with
// a 4 but must still move: G41 X5. goes to X5 and keeps Y5.
TEST(BlockTest, DwellXIsATimeNotACoordinate) {
    struct Row {
        const char* shows;
        std::u16string_view setup;
        std::u16string_view line;
        Position after;
        std::int32_t nonModal;
    };
    const Row rows[] = {
        {"g04_x_in_g90", u"G00 X10. Y5.", u"G04 X2.5", {10, 5, 500}, 4},
        {"g04_x_in_g91", u"G91 G00 X10. Y5.", u"G04 X2.5", {10, 5, 500}, 4},
        {"short_g4", u"G00 X10. Y5.", u"G4 X1.5", {10, 5, 500}, 4},
        {"code_read_by_number", u"G00 X10. Y5.", u"G004 X1.5", {10, 5, 500}, 4},
        {"other_words_go_with_the_rewrite", u"G00 X10. Y5.", u"G04 X2.5 Y3. Z4.", {10, 5, 500}, 4},
        {"dwell_with_p_is_kept", u"G00 X10. Y5.", u"G04 P2500", {10, 5, 500}, 4},
        {"g41_is_no_dwell", u"G00 X10. Y5.", u"G41 X5.", {5, 5, 500}, 28},
        {"g40_is_no_dwell", u"G00 X10. Y5.", u"G40 X6. Y7.", {6, 7, 500}, 28},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        qNcGeometry m = Fed({row.setup, row.line});
        ExpectPosition(m, 2, row.after);
        EXPECT_EQ(Newest(m.NonModalGroup), row.nonModal);
    }

    // The word history never sees the dwell time.
    const qNcGeometry m = Fed({u"G00 X10.", u"G04 X2.5"});
    EXPECT_EQ(m.GetXWord(2), 10.0);
    EXPECT_EQ(Show(m.GetXText(2)), "X10.");
}

// G28 names axes here without moving them or marking them as seen. Its 5, 6 and 7 would alter each
// expected position, whether taken as absolute or added, so a move would be noticed.
TEST(BlockTest, ReferenceReturnDropsItsIntermediatePoint) {
    struct Row {
        const char* shows;
        std::vector<std::u16string_view> setup;  // ends in a dwell, so the non-modal group is not 28
        Position after;
        bool axesSeen;
    };
    const Row rows[] = {
        {"fresh_g90", {u"G04 P1"}, {0, 0, 500}, false},
        {"fresh_g91", {u"G91 G04 P1"}, {0, 0, 500}, false},
        {"after_moves_g90", {u"G00 X10. Y20. Z30.", u"G04 P1"}, {10, 20, 30}, true},
        {"after_moves_g91", {u"G91 G00 X10. Y20. Z-30.", u"G04 P1"}, {10, 20, 470}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        qNcGeometry m = Fed(row.setup);
        ASSERT_EQ(Newest(m.NonModalGroup), 4);
        m.AddBlock(u"G28 X5. Y6. Z7.");
        ExpectPosition(m, 0, row.after);
        EXPECT_EQ(Newest(m.NonModalGroup), 28);
        EXPECT_EQ(m.XSeen, row.axesSeen);
        EXPECT_EQ(m.YSeen, row.axesSeen);
        EXPECT_EQ(m.ZSeen, row.axesSeen);
    }
}

// In G90 the tool change goes to StartX, StartY and StartZ; in G91 the start is added like an axis
// word, so Z 530 becomes 530 - 9999 = -9469. The earlier totals and extents are dropped before the
// change's own move is counted, which leaves that move alone in them.
TEST(BlockTest, ToolChangeGoesToTheStartPositionAndStartsTheStatisticsOver) {
    struct Row {
        const char* shows;
        std::u16string_view first, second, change;
        Position before, after;
    };
    const Row rows[] = {
        {"g90_moves_to_the_start", u"G00 X10. Y20. Z30.", u"G01 X20. F100", u"M06 T2", {20, 20, 30},
         {-9999, -9999, -9999}},
        {"short_m6", u"G00 X10. Y20. Z30.", u"G01 X20. F100", u"M6T2", {20, 20, 30}, {-9999, -9999, -9999}},
        {"code_read_by_number", u"G00 X10. Y20. Z30.", u"G01 X20. F100", u"M006T2", {20, 20, 30},
         {-9999, -9999, -9999}},
        {"g91_adds_the_start", u"G91 G00 X10. Y20. Z30.", u"G01 X10. F100", u"M06 T2", {20, 20, 530},
         {20 - 9999, 20 - 9999, 530 - 9999}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        qNcGeometry m;
        m.StartX = m.StartY = m.StartZ = NcUnset;
        m.AddBlock(row.first);
        m.AddBlock(row.second);
        ExpectPosition(m, 2, row.before);
        // If this total were zero already, finding it zero after the tool change would prove
        // nothing.
        ASSERT_GT(m.RapidLength, 0.0);

        m.AddBlock(row.change);
        ExpectPosition(m, 3, row.after);
        EXPECT_EQ(Newest(m.TWord), 2);
        // Only the tool change's own move (in G01, the mode in force) is counted.
        const double dx = row.after.x - row.before.x, dy = row.after.y - row.before.y,
                     dz = row.after.z - row.before.z;
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        EXPECT_EQ(m.RapidLength, 0.0);
        EXPECT_EQ(m.RapidTime, 0.0);
        EXPECT_DOUBLE_EQ(m.LinearLength, length);
        EXPECT_DOUBLE_EQ(m.LinearTime, length / 100 * 60);
        // Highest and lowest agree on each axis: the extents begin again at the point where the
        // change ends, without the point it left.
        EXPECT_EQ(m.MaxX, row.after.x);
        EXPECT_EQ(m.MinX, row.after.x);
        EXPECT_EQ(m.MaxY, row.after.y);
        EXPECT_EQ(m.MinY, row.after.y);
        EXPECT_EQ(m.MaxZ, row.after.z);
        EXPECT_EQ(m.MinZ, row.after.z);
    }
}

// M codes are read by number, as the code table has them: M60 to M69 hold "M6" in their text
// and are no tool change.
TEST(BlockTest, CodesThatBeginWithM6AreNoToolChange) {
    for (std::u16string_view change : {u"M60", u"M61 T2", u"M66", u"M69"}) {
        SCOPED_TRACE(Show(change));
        qNcGeometry m;
        m.StartX = m.StartY = m.StartZ = NcUnset;
        m.AddBlock(u"G00 X10. Y20. Z30.");
        // A tool change would set this total back to zero, so finding it unchanged shows that the
        // statistics were not started over.
        const double rapid = m.RapidLength;
        m.AddBlock(change);
        ExpectPosition(m, 2, {10, 20, 30});
        EXPECT_EQ(m.RapidLength, rapid);
    }
}

// A ";" comment runs to the end of the line: the histories keep it apart from the code, and
// its words move nothing.
TEST(BlockTest, SemicolonCommentIsKeptApartFromTheCode) {
    const qNcGeometry m = Fed({u"G00 X1. ; NOTE X9. (A)"});
    EXPECT_EQ(Show(m.GetCodeText(1)), "G00 X1. ");
    EXPECT_EQ(Show(m.GetCommentText(1)), "; NOTE X9. (A)");
    EXPECT_EQ(m.GetX(1), 1.0);
    EXPECT_EQ(m.GetCommentState(1), CommentClosed);
}

// The X word of an earlier block is carried on but must not be applied again: after X10. a G91 Y5.
// leaves X at 10, not 20, and G90 Y0. leaves X at the 15 reached by the increment, not at the
// word's 5. A bare X adds nothing, while X 5. is read as X5. and gives 2 + 5 = 7.
TEST(BlockTest, IncrementalAxisWordsAndCarriedValues) {
    struct Row {
        const char* shows;
        std::vector<std::u16string_view> lines;
        double x;
    };
    const Row rows[] = {
        {"blank_inside_the_word_is_read_without_it", {u"G91 G01 X2. F100", u"X 5."}, 7.0},
        {"lower_case_letter_is_no_axis", {u"G91 G01 X2. F100", u"x3."}, 2.0},
        {"g90_keeps_an_unnamed_axis_where_the_machine_is", {u"G00 X10.", u"G91 G01 X5.", u"G90 Y0."}, 15.0},
        {"bare_letter_moves_nothing", {u"G91 G01 X2. F100", u"X Y5."}, 2.0},
        {"g91_block_without_x_keeps_x", {u"G00 X10.", u"G91 Y5."}, 10.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        const qNcGeometry m = Fed(row.lines);
        EXPECT_EQ(m.GetX(0), row.x);
    }
}

// The key is looked for in comment text only, and a value of 0 leaves the last diameter in place.
// DIA wins over D in either order, and a word that merely ends in D passes for the key, so END=5
// sets 5.
TEST(BlockTest, ToolDiameterFromComments) {
    struct Row {
        const char* shows;
        std::vector<std::u16string_view> lines;  // after a block that sets the diameter to 8
        double diameter;
    };
    const Row rows[] = {
        {"lower_case_key", {u"(dia=5)"}, 5.0},
        {"spaces_removed", {u"(TOOL D = 6)"}, 6.0},
        {"zero_keeps_the_last", {u"(D=0)"}, 8.0},
        {"small_diameter_counts", {u"(D=0.5)"}, 0.5},
        {"any_word_ending_in_d_counts", {u"(END=5)"}, 5.0},
        {"dia_wins_over_d", {u"(D=3 DIA=7)"}, 7.0},
        {"dia_wins_whatever_the_order", {u"(DIA=7 D=3)"}, 7.0},
        {"comment_without_key_keeps_the_last", {u"G01 X1. (NOTE)"}, 8.0},
        {"key_in_the_code_is_no_comment", {u"G01 X1. D=4"}, 8.0},
        {"key_on_the_line_that_closes_a_comment", {u"G00 (TOOL", u"D=6)"}, 6.0},
        {"key_on_a_line_inside_a_comment", {u"G00 (TOOL", u"D=6", u")"}, 6.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        qNcGeometry m;
        // 8 differs from the 10 of a new model, so a row that expects 8 shows that the last
        // diameter was kept, not that the default came back.
        m.AddBlock(u"(D=8)");
        ASSERT_EQ(m.GetDiameter(1), 8.0);
        for (std::u16string_view line : row.lines) m.AddBlock(line);
        EXPECT_EQ(m.GetDiameter(0), row.diameter);
    }
}

TEST(BlockTest, EmptyAndCommentOnlyLinesAreBlocks) {
    qNcGeometry m;
    m.AddBlock(u"G91 G01 X1. Y2. Z3. F100");
    m.AddBlock(u"");
    m.AddBlock(u"(ONLY A COMMENT)");
    ASSERT_EQ(m.BlockCount(), 4);

    ExpectPosition(m, 2, {1, 2, 503});
    ExpectPosition(m, 3, {1, 2, 503});
    EXPECT_EQ(Show(m.GetBlockText(2)), "");
    EXPECT_EQ(Show(m.GetBlockText(3)), "(ONLY A COMMENT)");
    EXPECT_EQ(Show(m.GetCodeText(3)), "");
    EXPECT_EQ(Show(m.GetCommentText(3)), "(ONLY A COMMENT)");
    EXPECT_EQ(m.GetCommentState(2), NoComment);
    EXPECT_EQ(m.GetCommentState(3), CommentClosed);

    // These histories grow by one entry per block here, even for a line with nothing to record, so
    // one index fits them all: the starting entry and three lines make 4. The arc histories keep
    // step because no line is a thread block.
    for (const qDoubleList* history :
         std::initializer_list<const qDoubleList*>{&m.XList, &m.YList, &m.ZList, &m.CenterXList, &m.CenterYList,
                                                   &m.CenterZList, &m.RadiusList, &m.DiameterList, &m.XWord,
                                                   &m.YWord, &m.ZWord, &m.IWord, &m.JWord, &m.KWord, &m.TWord,
                                                   &m.HWord, &m.DWord, &m.NonModalGroup, &m.MotionGroup,
                                                   &m.PlaneGroup, &m.DistanceGroup, &m.WorkOffsetGroup})
        EXPECT_EQ(history->Count(), 4);
    // Three lines leave three feeds, one fewer than the other histories hold, so a block number
    // cannot be used unchanged as an index here.
    EXPECT_EQ(m.FWord.Count(), 3);
    EXPECT_EQ(m.CommentStateList.Count(), 4);
    EXPECT_EQ(m.BlockTextList.Count(), 4);
    EXPECT_EQ(m.CommentTextList.Count(), 4);
    EXPECT_EQ(m.CodeTextList.Count(), 4);
    EXPECT_EQ(m.XWord.TextCount(), 4);
}

TEST(BlockTest, FirstBlockHasNoFeedForItsTime) {
    struct Row {
        const char* shows;
        std::int32_t rapidFeed;
        std::u16string_view line;
        double rapidLength, rapidTime, linearLength, arcLength;
    };
    const Row rows[] = {
        {"g01", 5000, u"G01 X10. F100", 0, 0, 10, 0},
        {"g02_full_circle", 5000, u"G02 I5. F100", 0, 0, 0, 10 * Pi},
        {"g03_full_circle", 5000, u"G03 J5. F100", 0, 0, 0, 10 * Pi},
        {"g00_takes_the_rapid_feed", 5000, u"G00 X10.", 10, 10.0 / 5000 * 60, 0, 0},
        {"g00_with_another_rapid_feed", 1000, u"G00 X10.", 10, 10.0 / 1000 * 60, 0, 0},
        {"g00_with_rapid_feed_0_counts_no_time", 0, u"G00 X10.", 10, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        qNcGeometry m;
        m.RapidFeed = row.rapidFeed;
        m.AddBlock(row.line);
        EXPECT_DOUBLE_EQ(m.RapidLength, row.rapidLength);
        EXPECT_DOUBLE_EQ(m.RapidTime, row.rapidTime);
        EXPECT_DOUBLE_EQ(m.LinearLength, row.linearLength);
        EXPECT_DOUBLE_EQ(m.ArcLength, row.arcLength);
        EXPECT_EQ(m.LinearTime, 0.0);
        EXPECT_EQ(m.ArcTime, 0.0);
    }
}

TEST(BlockTest, MissingFeedMakesANegativeTime) {
    // No F anywhere: the feed reads as the empty-list marker, truncated to -99991.
    const qNcGeometry m = Fed({u"G00 X0", u"G01 X10."});
    EXPECT_EQ(m.LinearLength, 10.0);
    // The G01 is on the second line because a first block counts no linear time. The result is
    // about -0.006.
    EXPECT_DOUBLE_EQ(m.LinearTime, 10.0 / -99991 * 60);
}

// From X10 Y0 on a circle of radius 10 around the origin.
TEST(BlockTest, ArcLengthAndTimeFollowTheSenseOfRotation) {
    struct Row {
        const char* shows;
        std::u16string_view line;
        double quarters;  // of the full circle
        double feed;
    };
    const Row rows[] = {
        {"g02_quarter_down", u"G02 X0 Y-10. I-10. J0 F100", 1, 100},
        {"g03_three_quarters_down", u"G03 X0 Y-10. I-10. J0 F100", 3, 100},
        {"g02_three_quarters_up", u"G02 X0 Y10. I-10. F100", 3, 100},
        {"g03_quarter_up", u"G03 X0 Y10. I-10. F100", 1, 100},
        {"g02_half", u"G02 X-10. Y0 I-10. F100", 2, 100},
        {"g02_closed_is_a_full_circle", u"G02 X10. Y0 I-10. F100", 4, 100},
        // A closed G03 is a full circle too, as a controller cuts it.
        {"g03_closed_is_a_full_circle", u"G03 X10. Y0 I-10. F100", 4, 100},
        {"feed_0_counts_length_not_time", u"G03 X10. Y0 I-10. F0", 4, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        qNcGeometry m = Fed({u"G00 X10. Y0"});
        const double rapidLength = m.RapidLength;
        m.AddBlock(row.line);
        // One quarter is 5 * pi, about 15.7, which takes about 9.42 at F100. G02 and G03 to the
        // same end share the circle between them, as 1 + 3 quarters.
        const double length = row.quarters / 4 * 20 * Pi;
        EXPECT_DOUBLE_EQ(m.ArcLength, length);
        if (row.feed == 0)
            EXPECT_EQ(m.ArcTime, 0.0);
        else
            EXPECT_DOUBLE_EQ(m.ArcTime, length / row.feed * 60);
        EXPECT_EQ(m.RapidLength, rapidLength);
        EXPECT_EQ(m.LinearLength, 0.0);
    }
}

// An arc's length is its turn in its own plane, in the sense the control turns it there (G18:
// clockwise as seen from +Y), and a helix adds its travel along the third axis. Each arc turns
// a quarter of a circle of radius 10.
TEST(BlockTest, ArcLengthIsTakenInTheArcsPlane) {
    const double quarter = 5 * Pi;
    struct Row {
        const char* shows;
        std::u16string_view start, arc;
        double length;
    } rows[] = {
        {"xy_quarter", u"G00 X10. Y0 Z0", u"G17 G03 X0 Y10. I-10. F100", quarter},
        {"xy_helix", u"G00 X10. Y0 Z0", u"G17 G03 X0 Y10. Z-3. I-10. F100", std::hypot(quarter, 3.0)},
        // From +X of the centre to +Z: a quarter counter-clockwise as seen from +Y, three as drawn on X, Z.
        {"zx_g02_quarter", u"G00 X10. Y0 Z0", u"G18 G02 X0 Z10. I-10. K0 F100", quarter},
        {"zx_g03_three_quarters", u"G00 X10. Y0 Z0", u"G18 G03 X0 Z10. I-10. K0 F100", 3 * quarter},
        {"zx_helix", u"G00 X10. Y0 Z0", u"G18 G02 X0 Y4. Z10. I-10. K0 F100", std::hypot(quarter, 4.0)},
        {"yz_g03_quarter", u"G00 X0 Y10. Z0", u"G19 G03 Y0 Z10. J-10. K0 F100", quarter},
        {"yz_g02_three_quarters", u"G00 X0 Y10. Z0", u"G19 G02 Y0 Z10. J-10. K0 F100", 3 * quarter},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        // The start line also takes Z from 500 to 0. Without that, a G18 or G19 arc with K0 would
        // have its centre at Z500 and its end at Z10, far off the circle.
        qNcGeometry m = Fed({row.start});
        m.AddBlock(row.arc);
        // Turn and travel combine like the sides of a right triangle: about 15.71 around and 3
        // down give about 15.99. The time is taken from this whole length, not from the turn
        // alone.
        EXPECT_NEAR(m.ArcLength, row.length, 1e-9);
        EXPECT_NEAR(m.ArcTime, row.length / 100 * 60, 1e-9);
    }
}

// A G33 block is stored and moves Z, yet adds no entry to the four arc histories and no length to
// the arc or linear totals. From then on the arc histories are shorter than the block count.
TEST(BlockTest, ThreadBlockAddsNoArcEntry) {
    qNcGeometry m = Fed({u"G00 X10. Y0", u"G03 X14. Y4. I4. F100"});
    const double arcLength = m.ArcLength;
    m.AddBlock(u"G33 Z-10. F1.5");
    ASSERT_EQ(m.BlockCount(), 4);
    ExpectPosition(m, 3, {14, 4, -10});
    EXPECT_EQ(m.CenterXList.Count(), 3);
    EXPECT_EQ(m.CenterYList.Count(), 3);
    EXPECT_EQ(m.CenterZList.Count(), 3);
    EXPECT_EQ(m.RadiusList.Count(), 3);
    // The index asked for is 3 while the arc entries end at 2, so the getter gives the last one:
    // the centre of the G03, at 10 + 4 = 14.
    EXPECT_EQ(m.GetCenterX(m.BlockCount() - 1), 14.0) << "the last arc entry that exists";
    EXPECT_EQ(m.GetRadius(0), 4.0);
    EXPECT_EQ(m.ArcLength, arcLength);
    EXPECT_EQ(m.LinearLength, 0.0);
    EXPECT_EQ(m.MinZ, -10.0) << "the extents still take the block's end";
}

// Block 1 leaves its comment open and block 2 closes it twice, which is an error. The report comes
// when the next block is added but before it is stored, so both events see 3 blocks: the starting
// entry and two lines.
TEST(BlockTest, CommentSyntaxErrorIsReportedWhileTheNextBlockIsAdded) {
    qNcGeometry m;
    RecordedServices recorded(m);

    m.AddBlock(u"E (F");
    m.AddBlock(u"G)) X3");
    ASSERT_EQ(m.GetCommentState(2), CommentError);
    EXPECT_TRUE(recorded.events.empty()) << "an error in the last block is never reported";

    m.AddBlock(u"X4");
    const std::vector<std::string> expected = {"message " + Show(u"コメント構文エラー") + " at 3",
                                               "end -1 at 3"};
    EXPECT_EQ(recorded.events, expected);
    // The handler returned, so the block is completed.
    EXPECT_EQ(m.BlockCount(), 4);
    EXPECT_EQ(m.GetX(3), 4.0);
    EXPECT_EQ(m.GetCommentState(3), CommentError);
}

// Comments that open on one line and close on a later one balance over the program and must not be
// reported. X goes 0, 5, 5, 1, 2, so the code around them is still read.
TEST(BlockTest, BalancedCommentsAcrossLinesReportNothing) {
    qNcGeometry m;
    RecordedServices recorded(m);
    for (std::u16string_view line : {u"G00 X0 (START OF", u"LONG NOTE) G01 X5", u"N1 (A) (B", u"C) X1", u"X2"})
        m.AddBlock(line);
    EXPECT_TRUE(recorded.events.empty());
    EXPECT_EQ(m.GetX(0), 2.0);
}
