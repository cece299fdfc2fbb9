// Lines that controls read differently (lower-case letters, blanks inside words, a "(" inside a
// comment, coordinates of many decimals), converted under each reading a control may have:
// what is read, what is refused with its line, and what the output writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Controls.h"
#include "Converting.h"
#include "MachineProfile.h"

namespace {

const std::vector<std::string> Start = {"G90 G54 G17 G21", "G00 X0 Y0", "G43 Z50. H01", "G01 Z-1. F100"};

std::vector<std::string> After(std::initializer_list<std::string> more) {
    std::vector<std::string> lines = Start;
    lines.insert(lines.end(), more);
    return lines;
}

// Start converted with the decimals given, then more lines of output.
std::vector<std::string> Converted(const std::string& startZ, std::initializer_list<std::string> more) {
    std::vector<std::string> lines = {"G90 G54 G17 G21", "G00 X0 Y0", "G43 Z50. H01\r\nG91", "G01 Z" + startZ + " F100"};
    lines.insert(lines.end(), more);
    lines.push_back("G90");
    return lines;
}

MachineProfile Reading(LetterCase letters, BlanksInWords blanks, ParenthesisComments parentheses, int mostDigits = 8) {
    MachineProfile profile;
    profile.Reading.LowerCase = letters;
    profile.Reading.Blanks = blanks;
    profile.Reading.Parentheses = parentheses;
    profile.Reading.MostDigits = mostDigits;
    return profile;
}

// The first line where two outputs differ, both shown; empty where they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t line = 1, start = 0;
    for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) {
        if (a[k] != b[k]) {
            const auto lineOf = [&](const std::string& s) { return s.substr(start, s.find('\r', start) - start); };
            return "line " + std::to_string(line) + ": '" + lineOf(a) + "' / '" + lineOf(b) + "'";
        }
        if (a[k] == '\n') ++line, start = k + 1;
    }
    return a.size() == b.size() ? "" : "lengths " + std::to_string(a.size()) + " / " + std::to_string(b.size());
}

}  // namespace

TEST(ControlReadingTest, LinesAreReadAsTheChosenControlReadsThem) {
    using L = LetterCase;
    using B = BlanksInWords;
    using P = ParenthesisComments;
    const MachineProfile strictest = Reading(L::Alarm, B::Error, P::Either);
    const MachineProfile upper = Reading(L::ReadAsUpper, B::Error, P::Either);
    const MachineProfile blanks = Reading(L::Alarm, B::Ignored, P::Either);
    const MachineProfile alarm = Reading(L::Alarm, B::Error, P::NestedIsAlarm);
    const MachineProfile nest = Reading(L::Alarm, B::Error, P::Nest);
    const MachineProfile firstClose = Reading(L::Alarm, B::Error, P::CloseAtFirst);
    const MachineProfile anyDigits = Reading(L::ReadAsUpper, B::Ignored, P::NestedIsAlarm, 0);
    // Numbers without a point in least input increments (IS-B), lower case read as upper,
    // parentheses nesting.
    MachineProfile increments = Reading(L::ReadAsUpper, B::Error, P::Nest);
    increments.LeastIncrementInput = true;
    increments.Reading.LeastIncrement = IncrementSystem::IsB;
    struct Row {
        const char* shows;
        const MachineProfile& profile;
        std::vector<std::string> lines;
        std::string refusal;  // part of the message; empty: the program converts
        std::vector<std::string> expected;
    } rows[] = {
        // Letter case.
        {"lower_case_alarms", strictest, After({"g1 x5. f250"}), "小文字のアドレス", {}},
        {"lower_case_read_as_upper_keeps_its_case", upper, After({"g1 x5. f250", "z1.000", "g90 y2."}), "",
         Converted("-51.000", {"g1 x5.000 f250", "z2.000", "g91 y2.000"})},
        {"lower_case_word_among_comments", upper, After({"x5. (x9. drill) y1."}), "",
         Converted("-51.000", {"x5.000 (x9. drill) y1.000"})},
        {"lower_case_in_a_comment_only", strictest, After({"X5. (drill x9.)"}), "",
         Converted("-51.000", {"X5.000 (drill x9.)"})},
        {"lower_case_decimals_count", upper, After({"x1.2345"}), "", Converted("-51.0000", {"x1.2345"})},
        // A keyword, not the U word of a lathe.
        {"program_name_of_letters", upper, {"o1 sub", "G90 G0 X0 Y0 Z5."}, "'o1 sub' は G91 に変換できません。変換の知らない語", {}},
        // Blanks inside words.
        {"blank_after_the_letter_where_it_is_an_error", strictest, After({"X 45."}), "軸の文字の後に数値が読めません", {}},
        {"blanks_left_out_the_word_replaced_whole", blanks, After({"G1 X 45. Y -0.25", "G0Z  0.1000"}), "",
         Converted("-51.0000", {"G1 X45.0000 Y-0.2500", "G0Z1.1000"})},
        {"blank_inside_the_g90_rewritten", blanks, After({"G 90 X5.", "G9 0 Y1."}), "",
         Converted("-51.000", {"G91 X5.000", "G91 Y1.000"})},
        {"blank_inside_the_number", blanks, After({"X1 0.5 (X1 1.)"}), "", Converted("-51.000", {"X10.500 (X1 1.)"})},
        // A "(" inside a comment.
        {"nested_where_it_alarms", alarm, After({"G1 X5. (A (B) )"}), "コメントの中の '('", {}},
        {"nested_same_words_either_way", strictest, After({"G1 X5. (A (B) ) Y1.", "($Message(\"T1\") )"}), "",
         Converted("-51.000", {"G1 X5.000 (A (B) ) Y1.000", "($Message(\"T1\") )"})},
        {"nested_words_differ", strictest, After({"( T1 | 2\" FACE MILL (SFM 600.0) | H1 )"}), "コメントの中の '('", {}},
        {"nested_words_differ_before_a_word", strictest, After({"G1 X5. (A (B) C) Y1."}), "コメントの中の '('", {}},
        {"nested_where_they_nest", nest, After({"(T1 (SFM 600.) H1) X5."}), "", Converted("-51.000", {"(T1 (SFM 600.) H1) X5.000"})},
        {"nested_where_the_first_close_ends", firstClose, After({"(T1 (SFM) X5."}), "",
         Converted("-51.000", {"(T1 (SFM) X5.000"})},
        {"nested_left_open_is_refused", nest, After({"(T1 (SFM) X5."}), "コメントの中の '('", {}},
        // A point-less word in increments, in any case, outside comments only.
        {"lower_case_word_in_increments", increments, {"G21", "G90 G0 X0 Y0 Z5.", "G1 x10 F100", "X2."}, "",
         {"G21", "G90 G0 X0 Y0 Z5.\r\nG91", "G1 x0.0100 F100", "X1.9900", "G90"}},
        // A cycle series is read ahead as the run reads it: the lower-case r of its second
        // hole is 2 mm, below the initial level, and the series goes into G91.
        {"lower_case_series_read_ahead_in_increments", increments,
         {"G21", "G90 G0 X0 Y0 Z5.", "G81 X10 Y10 Z-2000 R1000 F100", "x20 y20 r2000", "X30 Y30", "G80", "X0 Y0"}, "",
         {"G21", "G90 G0 X0 Y0 Z5.\r\nG91", "G81 X0.0100 Y0.0100 Z-3.0000 R-4.0000 F100",
          "x0.0100 y0.0100 r-3.0000 Z-4.0000", "X0.0100 Y0.0100", "G80", "X-0.0300 Y-0.0300", "G90"}},
        {"nested_comment_keeps_its_words", increments, {"G21", "G90 G0 X0 Y0 Z5.", "(T1 (A) X10) X10"}, "",
         {"G21", "G90 G0 X0 Y0 Z5.\r\nG91", "(T1 (A) X10) X0.0100", "G90"}},
        // Many decimals: exact, within the control's digits.
        {"nine_decimals_exact", anyDigits, After({"X1.123456789", "X-12.5"}), "",
         Converted("-51.000000000", {"X1.123456789", "X-13.623456789"})},
        {"seven_decimals_within_eight_digits", strictest, {"G90 G0 X0 Y0 Z1.", "X1.1234567", "Y-0.0000001"}, "",
         {"G90 G0 X0 Y0 Z1.\r\nG91", "X1.1234567", "Y-0.0000001", "G90"}},
        {"seven_decimals_beyond_eight_digits", strictest, After({"X1.1234567"}), "桁数", {}},
    };
    for (const Row& row : rows)
        ExpectConversion(ConvertProgram(Program(row.lines), 0, row.profile), row.shows, row.refusal, row.expected);
}

// A long run of increments of nine decimals is written word for word: the positions are summed
// from the words' decimal texts, not in binary, where the sums drift across half a unit of the
// last decimal now and then and a difference of rounded sums is a unit off the word.
TEST(ControlReadingTest, IncrementsOfManyDecimalsAreExactOverALongRun) {
    std::vector<std::string> lines = {"G90 G0 X98765.432109876 Y0 Z1.", "G91"};
    constexpr int Steps = 20000;
    for (int k = 0; k < Steps; ++k) lines.push_back(k % 2 ? "G1 X0.100000001 F100" : "G1 X-0.033333337 F100");
    MachineProfile profile;
    profile.Reading.MostDigits = 0;
    const Conversion c = ConvertProgram(Program(lines), 0, profile);
    ASSERT_EQ(c.Result, RunResult::Converted) << (c.Events.empty() ? "" : c.Events[0]);
    std::vector<std::string> expected = {"G90 G0 X98765.432109876 Y0 Z1.\r\nG91", "G91"};
    for (int k = 0; k < Steps; ++k) expected.push_back(k % 2 ? "G1 X0.100000001 F100" : "G1 X-0.033333337 F100");
    EXPECT_EQ(FirstDifference(c.Output, Program(expected)), "");
}

// Real programs with such lines, converted for their control: each converts, keeping the lines
// it reads as that control does, or is refused with the line that control cannot read so.
TEST(ControlReadingTest, RealProgramsConvertForTheirControl) {
    const std::filesystem::path corpus = PELORIN_CORPUS_DIR;
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus of real programs beside the project";
    const ControlList controls = LoadControls("");
    struct Row {
        const char* file;
        const char* control;
        std::string refusal;  // part of the message; empty: the program converts
        std::string output;   // a line of the output, CR LF ended, or of the refusal
    } rows[] = {
        // G64 with lower-case P and Q (path blending), read as LinuxCNC reads it.
        {"fanuc_post_rgh_inch_lcnc.ngc", "linuxcnc", "", "G64p.001q.005\r\n"},
        // CAM output with eight decimals, kept exact.
        {"trochoidal_metric_large_lcnc.ngc", "linuxcnc", "", "G1 X-0.19521782 Y0.20836801\r\n"},
        {"trochoidal_metric_large_lcnc.ngc", "generic", "桁数", "20 行目"},
        // An I word with a blank inside, read without it, copied as written.
        {"two_tools_cutter_comp_lcnc.ngc", "linuxcnc", "", "G3 I -20\r\n"},
        // Blocks starting with a blank, G18 arcs with R: rewritten.
        {"stellabee_inch_g18_huge_lcnc.ngc", "linuxcnc", "", "G3 X-0.125000 Z-0.124992 R0.125000\r\n"},
        // After its tool change the program's own G90 block is rewritten in G91.
        {"haas_stepblock_o78241_inch.nc", "haas", "", "G01 G91 Y-1.9500 F20. (FEED TO Y -0.5)\r\n"},
    };
    for (const Row& row : rows) {
        const std::filesystem::path path = corpus / row.file;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        Message problem;
        const ControlEntry* control = FindControl(controls, row.control, problem);
        ASSERT_NE(control, nullptr) << row.control;
        const Conversion c = ConvertProgram(TempFolder::Read(path), 0, control->Control.Profile);
        const std::string shows = std::string(row.file) + " for " + row.control;
        if (row.refusal.empty()) {
            EXPECT_EQ(c.Result, RunResult::Converted) << shows << "\n" << (c.Events.empty() ? "" : c.Events.back());
            EXPECT_NE(c.Output.find(row.output), std::string::npos) << shows;
            continue;
        }
        EXPECT_EQ(c.Result, RunResult::Refused) << shows;
        ASSERT_FALSE(c.Events.empty()) << shows;
        EXPECT_NE(c.Events[0].find(row.refusal), std::string::npos) << shows << "\n" << c.Events[0];
        EXPECT_NE(c.Events[0].find(row.output), std::string::npos) << shows << "\n" << c.Events[0];
    }
}
