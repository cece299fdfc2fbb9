// The converted program must drive the machine along the same path as its source: what G91
// cannot keep is refused with the line and the reason, increments never drift, and every
// output is read back before it is saved.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ConversionRun.h"
#include "Converting.h"
#include "OutputCheck.h"
#include "RecordingView.h"
#include "TempFolder.h"
#include "Utf.h"
#include "Utility.h"

namespace {

Conversion Convert(const std::vector<std::string>& lines, int decimals = 0) {
    return ConvertProgram(Program(lines), decimals);
}

const std::vector<std::string> Start = {"G90 G54 G17 G21", "G00 X0 Y0", "G43 Z50. H01", "G01 Z-1. F100"};

std::vector<std::string> After(std::initializer_list<std::string> more) {
    std::vector<std::string> lines = Start;
    lines.insert(lines.end(), more);
    return lines;
}

}  // namespace

TEST(G91SafetyTest, ConstructsG91CannotKeepAreRefusedWithTheirLine) {
    struct Row {
        const char* shows;
        std::vector<std::string> lines;
        std::string says;  // part of the message: the line and the reason
    } rows[] = {
        {"tool_change", After({"X10.", "T2 M06", "X20."}), "6 行目 'T2 M06' は G91 に変換できません。工具交換"},
        {"short_tool_change", After({"M6 T2"}), "5 行目 'M6 T2'"},
        {"tool_change_with_leading_zeros", After({"T2 M006"}), "工具交換"},
        {"drilling_cycle", After({"G81 X10. Y10. Z-5. R2. F80"}), "固定サイクル"},
        {"peck_cycle", After({"G83 X10. Z-5. R2. Q1."}), "固定サイクル"},
        {"cycle_left_in_force", {"G90 G00 X0 Y0 G81 Z-5. R2.", "X10."}, "G80 で解除されない"},
        {"machine_coordinates", After({"G53 Z0."}), "機械座標"},
        {"coordinate_setting", After({"G92 X0 Y0"}), "機械座標"},
        {"local_coordinates", After({"G52 X10."}), "機械座標"},
        {"data_setting", After({"G10 L2 P1 X0"}), "機械座標"},
        {"inch_units", After({"G20"}), "単位の切り替え"},
        {"metric_units_in_a_safety_line", After({"G17 G21 G40 G80 G90 G94"}), "単位の切り替え"},
        {"polar", After({"G16"}), "極座標"},
        {"rotation", After({"G68 X0 Y0 R45."}), "極座標"},
        {"scaling", After({"G51 P2"}), "極座標"},
        {"mirror", After({"G51.1 X0"}), "極座標"},
        {"subprogram_call", After({"M98 P1000"}), "サブプログラム"},
        {"subprogram_end", After({"M99"}), "サブプログラム"},
        {"macro_call", After({"G65 P9010 A1."}), "サブプログラム"},
        {"fourth_axis", After({"X10. A90."}), "X, Y, Z 以外の軸"},
        {"u_axis", After({"U5."}), "X, Y, Z 以外の軸"},
        {"blank_after_the_letter", After({"X 10."}), "軸の文字の後に数値が読めません"},
        {"lower_case_letter", After({"x10."}), "小文字のアドレス"},
        {"bare_letter", After({"X Y5."}), "軸の文字の後に数値が読めません"},
        {"macro_variable", After({"X#101"}), "軸の文字の後に数値が読めません"},
        {"switch_over_inside_a_comment", {"G90 G00 X0 Y0 Z10. (APPROACH", "SAFE HEIGHT)", "X1."}, "コメントの途中で終わる"},
        {"absolute_intermediate_point", After({"G28 Z39."}), "G28/G30 の中間点"},
        {"absolute_intermediate_point_g90", After({"G90 G28 X0 Y0"}), "G28/G30 の中間点"},
        {"second_reference_point", After({"G30 Z0."}), "G28/G30 の中間点"},
        {"move_after_a_reference_return", After({"G91 G28 Z0.", "G90 G00 X10."}), "6 行目 'G90 G00 X10.' は G91 に変換できません。5 行目の原点復帰"},
        {"length_offset_change", After({"X10.", "G43 H02 Z20."}), "6 行目の工具長補正の変更"},
        {"length_offset_cancel_then_move", After({"G49", "X5."}), "5 行目の工具長補正の変更"},
        {"work_offset_change", After({"X10.", "G55", "X20."}), "6 行目のワーク座標系の変更"},
        {"extended_work_offset", After({"G54.1 P1", "X20."}), "5 行目のワーク座標系の変更"},
        {"early_incremental_move", {"G91 G01 X10.", "G90 X0 Y0 Z0"}, "G91の前に、\\n 絶対座標系の位置決めが必要です。"},
    };
    for (const Row& row : rows) {
        const Conversion c = Convert(row.lines);
        EXPECT_EQ(c.Result, RunResult::Refused) << row.shows;
        ASSERT_FALSE(c.Events.empty()) << row.shows;
        EXPECT_NE(c.Events[0].find(row.says), std::string::npos) << row.shows << "\n" << c.Events[0];
        EXPECT_EQ(c.Output, "") << row.shows;
    }
}

TEST(G91SafetyTest, ProgramsThatKeepTheirMeaningStillConvert) {
    struct Row {
        const char* shows;
        std::vector<std::string> lines;
        std::vector<std::string> expected;
    } rows[] = {
        {"ends_after_a_reference_return", After({"X10.", "G91 G28 Z0.", "G28 X0 Y0", "M30"}),
         {"G90 G54 G17 G21", "G00 X0 Y0", "G43 Z50. H01\r\nG91", "G01 Z-51.000 F100", "X10.000", "G91 G28 Z0.",
          "G28 X0 Y0", "M30"}},
        {"work_offset_named_again", After({"G54 X10."}),
         {"G90 G54 G17 G21", "G00 X0 Y0", "G43 Z50. H01\r\nG91", "G01 Z-51.000 F100", "G54 X10.000"}},
        {"dwell_time_is_no_position", After({"X10.", "G04 X10.", "G04 X 2.5"}),
         {"G90 G54 G17 G21", "G00 X0 Y0", "G43 Z50. H01\r\nG91", "G01 Z-51.000 F100", "X10.000", "G04 X10.",
          "G04 X 2.5"}},
        {"g90_in_a_comment_stays", After({"(G90 NOTE) G90 X5."}),
         {"G90 G54 G17 G21", "G00 X0 Y0", "G43 Z50. H01\r\nG91", "G01 Z-51.000 F100", "(G90 NOTE) G91 X5.000"}},
        {"words_in_a_long_comment_are_no_words", After({"(START OF NOTE", "X99. G90 M06 A1.", "END OF NOTE) X1."}),
         {"G90 G54 G17 G21", "G00 X0 Y0", "G43 Z50. H01\r\nG91", "G01 Z-51.000 F100", "(START OF NOTE",
          "X99. G90 M06 A1.", "END OF NOTE) X1.000"}},
        {"incremental_reference_return_before_the_start", {"G91 G28 Z0.", "G90 G00 X0 Y0 Z10.", "X1."},
         {"G91 G28 Z0.", "G90 G00 X0 Y0 Z10.\r\nG91", "X1.000"}},
        // The end of the program leaves the control absolute, as its source does, for a control
        // that keeps its modes into the next program.
        {"program_end_restores_absolute", After({"X10.", "M30", "%"}),
         {"G90 G54 G17 G21", "G00 X0 Y0", "G43 Z50. H01\r\nG91", "G01 Z-51.000 F100", "X10.000", "G90\r\nM30", "%"}},
        {"program_end_with_its_own_g90", After({"X10.", "G90 M30"}),
         {"G90 G54 G17 G21", "G00 X0 Y0", "G43 Z50. H01\r\nG91", "G01 Z-51.000 F100", "X10.000", "G90 M30"}},
        {"incremental_source_ends_incremental", After({"G91 X1.", "M30"}),
         {"G90 G54 G17 G21", "G00 X0 Y0", "G43 Z50. H01\r\nG91", "G01 Z-51.000 F100", "G91 X1.000", "M30"}},
        {"after_the_end_a_program_switches_anew", After({"X10.", "M02", "G90 G00 X0 Y0 Z5.", "X1."}),
         {"G90 G54 G17 G21", "G00 X0 Y0", "G43 Z50. H01\r\nG91", "G01 Z-51.000 F100", "X10.000", "G90\r\nM02",
          "G90 G00 X0 Y0 Z5.\r\nG91", "X1.000"}},
    };
    for (const Row& row : rows) {
        const Conversion c = Convert(row.lines);
        EXPECT_EQ(c.Result, RunResult::Converted) << row.shows << "\n" << (c.Events.empty() ? "" : c.Events[0]);
        EXPECT_EQ(c.Output, Program(row.expected)) << row.shows;
    }
}

// With more decimals in the source than the output writes, each increment is the difference
// of the two positions rounded to units, so the written increments always add up to the
// rounded absolute position: nothing drifts however long the program.
TEST(G91SafetyTest, IncrementsAddUpToTheRoundedPositionWithoutDrift) {
    std::vector<std::string> lines = {"G90 G00 X0 Y0 Z0"};
    for (int k = 1; k <= 3000; ++k) {
        char line[64];
        std::snprintf(line, sizeof line, "G01 X%.4f Y%.4f", k * 0.0004, k * 1.0007 - 0.0003 * (k % 7));
        lines.push_back(line);
    }
    const Conversion c = Convert(lines, 3);
    ASSERT_EQ(c.Result, RunResult::Converted);
    ASSERT_FALSE(c.Events.empty());
    EXPECT_NE(c.Events[0].find("2 行目から、座標が小数 3 桁より細かく"), std::string::npos) << c.Events[0];

    std::vector<std::string> out;
    std::string rest = c.Output;
    for (std::size_t cut; (cut = rest.find("\r\n")) != std::string::npos; rest.erase(0, cut + 2)) out.push_back(rest.substr(0, cut));
    ASSERT_EQ(out.size(), lines.size() + 1);
    std::int64_t sumX = 0, sumY = 0;
    for (int k = 1; k <= 3000; ++k) {
        const std::string& line = out[static_cast<std::size_t>(k) + 1];
        const std::size_t x = line.find('X'), y = line.find('Y');
        sumX += std::llround(std::stod(line.substr(x + 1, y - x - 1)) * 1000);
        sumY += std::llround(std::stod(line.substr(y + 1)) * 1000);
        std::int64_t expectedX = 0, expectedY = 0;
        ASSERT_TRUE(RoundToUnits(k * 0.0004, 3, expectedX));
        ASSERT_TRUE(RoundToUnits(std::stod(lines[static_cast<std::size_t>(k)].substr(lines[static_cast<std::size_t>(k)].find('Y') + 1)), 3, expectedY));
        ASSERT_EQ(sumX, expectedX) << "line " << k + 1;
        ASSERT_EQ(sumY, expectedY) << "line " << k + 1;
    }
    EXPECT_EQ(sumX, 1200);  // 3000 moves of +0.0004 are 1.2, not 0.000 each
}

TEST(G91SafetyTest, TheOutputKeepsTheSourcesPrecision) {
    struct Row {
        const char* shows;
        std::vector<std::string> lines;
        int decimals;
        std::string lastLine;
        bool warns;
    } rows[] = {
        {"three_decimals_as_ever", {"G90 G00 X0 Y0 Z0", "X1.5"}, 0, "X1.500", false},
        {"four_decimal_inch_program", {"G90 G00 X0 Y0 Z0", "X1.2345"}, 0, "X1.2345", false},
        {"five_decimal_cam_program", {"G90 G00 X0.00001 Y0 Z0", "X1.5"}, 0, "X1.49999", false},
        {"more_than_six_are_rounded", {"G90 G00 X0 Y0 Z0", "X1.1234567"}, 0, "X1.123457", true},
        {"fixed_count", {"G90 G00 X0 Y0 Z0", "X1.5"}, 4, "X1.5000", false},
        // The double nearest 1.2345 lies below the half, as its written text shows.
        {"fixed_count_below_the_sources", {"G90 G00 X0 Y0 Z0", "X1.2345"}, 3, "X1.234", true},
        {"comments_do_not_count", {"G90 G00 X0 Y0 Z0 (X1.23456)", "X1.5"}, 0, "X1.500", false},
    };
    for (const Row& row : rows) {
        const Conversion c = Convert(row.lines, row.decimals);
        ASSERT_EQ(c.Result, RunResult::Converted) << row.shows;
        EXPECT_NE(c.Output.find("\r\n" + row.lastLine + "\r\n"), std::string::npos) << row.shows << "\n" << c.Output;
        EXPECT_EQ(!c.Events.empty() && c.Events[0].rfind("warning: ", 0) == 0, row.warns) << row.shows;
    }
}

// The read-back compares the output's positions with the source's: silent on a correct
// conversion, even where a position lies exactly half a unit from the written one, and
// firing on the first line of a corrupted one.
TEST(G91SafetyTest, TheReadBackFiresOnACorruptedOutputOnly) {
    TempFolder folder;
    TempFolder::Write(folder / "P.NC", Program({"G90 G00 X0 Y0 Z10.", "G01 X1.0005", "X2.0005", "Y3.", "Z1."}));
    RecordingView view;
    ConversionRun run(view);
    run.KeepLog(true);
    run.SetDecimals(3);
    ASSERT_EQ(run.Run(folder.U16("P.NC"), folder.U16("P-G91.NC")), RunResult::Converted);

    OutputCheckInput input;
    input.Source = &run.Model();
    input.FirstEntry = 2;
    input.Output = &run.Log();
    input.Settings.Allowed = 0.0005;
    EXPECT_EQ(CheckOutput(input).Line, 0);

    std::u16string scratch;
    for (std::size_t corrupt = 1; corrupt < run.Log().Count(); ++corrupt) {
        LineBuffer corrupted;
        for (std::size_t i = 0; i < run.Log().Count(); ++i) {
            std::u16string line(run.Log().Line(i, scratch));
            if (i == corrupt) line = ReplaceText(line, u".", u"1.");  // one digit more in a word
            corrupted.Append(line);
        }
        input.Output = &corrupted;
        EXPECT_EQ(CheckOutput(input).Line, static_cast<std::int32_t>(corrupt + 1)) << Utf16ToUtf8(run.Log().Line(corrupt, scratch));
    }
}

// Real programs from other people either convert or are refused with a named line. Those
// that convert give the same file whether the check writes the plain lines out or not.
TEST(G91SafetyTest, RealProgramsConvertOrAreRefusedWithALine) {
    const std::filesystem::path corpus = PELORIN_CORPUS_DIR;
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus of real programs beside the project";
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (entry.path().extension() == ".md") continue;
        TempFolder folder;
        TempFolder::Write(folder / "P.NC", TempFolder::Read(entry.path()));
        RecordingView view;
        ConversionRun run(view);
        run.SetCodePage("UTF-8");
        const RunResult result = run.Run(folder.U16("P.NC"), folder.U16("P-G91.NC"));
        const std::string name = entry.path().filename().string();
        if (result == RunResult::Converted) {
            RecordingView quiet;
            quiet.ReadsLog = false;
            ConversionRun alone(quiet);
            alone.SetCodePage("UTF-8");
            ASSERT_EQ(alone.Run(folder.U16("P.NC"), folder.U16("Q-G91.NC")), RunResult::Converted) << name;
            EXPECT_EQ(TempFolder::Read(folder / "Q-G91.NC"), TempFolder::Read(folder / "P-G91.NC")) << name;
            std::printf("converts: %s\n", name.c_str());
            continue;
        }
        ASSERT_EQ(result, RunResult::Refused) << name << "\n" << (view.Events.empty() ? "" : view.Events[0]);
        EXPECT_GT(run.CurrentLine(), 0) << name;
        std::printf("refused:  %s: %s\n", name.c_str(), view.Events[0].c_str());
    }
}

// Words read as the controls read them, through the whole conversion: what every control reads
// alike converts as they read it; what controls read differently, or what is not read as they
// read it, is refused with its line.
TEST(G91SafetyTest, WordsAreReadAsTheControlsReadThem) {
    const std::vector<std::string> switched = {"G90 G54 G17 G21", "G00 X0 Y0", "G43 Z50. H01\r\nG91", "G01 Z-51.000 F100"};
    auto then = [&](std::initializer_list<std::string> more) {
        std::vector<std::string> lines = switched;
        lines.insert(lines.end(), more);
        return lines;
    };
    struct Row {
        const char* shows;
        std::vector<std::string> lines;
        std::string refusal;            // part of the message; empty: the program converts
        std::vector<std::string> expected;
    } rows[] = {
        // Arc centres in incremental (Fusion's first line) are no distance mode.
        {"arc_centre_mode_is_no_distance_mode", {"G90 G94 G91.1 G40 G49 G17", "G00 X0 Y0 Z10.", "G01 X5. F100"}, "",
         {"G90 G94 G91.1 G40 G49 G17", "G00 X0 Y0 Z10.\r\nG91", "G01 X5.000 F100"}},
        {"g90_1_is_not_the_g90_rewritten", After({"G90.1 G90 X5."}), "", then({"G90.1 G91 X5.000"})},
        {"semicolon_comment_is_left_alone", After({"G1 X10 F100 ; now Y7", "Y5."}), "",
         then({"G1 X10.000 F100 ; now Y7", "Y5.000"})},
        {"code_with_leading_zeros_is_a_dwell", After({"G004 X1.5"}), "", then({"G004 X1.5"})},
        {"blanks_inside_codes_read_without_them", {"G 90 G00 X0 Y0 Z10.", "G9 1 X5.", "G90 X7."}, "",
         {"G 90 G00 X0 Y0 Z10.\r\nG91", "G9 1 X5.000", "G91 X2.000"}},
        // X is 45 here (40 + 5), not its last word, 5.
        {"incremental_section_then_absolute", After({"X40. Y25.", "G91 G1 X5. Y-5.", "G1 Z-1.", "G90 G1 Y60.", "X0."}),
         "", then({"X40.000 Y25.000", "G91 G1 X5.000 Y-5.000", "G1 Z-1.000", "G91 G1 Y40.000", "X-45.000"})},
        {"machine_move_leaves_its_axis_without_a_position", {"G53 G0 Z0.", "G90 G00 X0 Y0", "X5.", "Z10.", "X6."}, "",
         {"G53 G0 Z0.", "G90 G00 X0 Y0", "X5.", "Z10.\r\nG91", "X1.000"}},
        {"no_position_is_no_number", {"G91 X9999. Y9999. Z9999.", "G90 X1."}, "G91の前に", {}},
        {"blank_inside_an_axis_number", After({"X1 0"}), "軸の文字の後に数値が読めません", {}},
        {"blank_inside_the_g90_to_rewrite", After({"G 90 X5."}), "語の中に空白", {}},
        {"lower_case_code", After({"g91"}), "小文字のアドレス", {}},
        {"lower_case_before_the_switch", {"g90 G00 X0 Y0 Z10."}, "小文字のアドレス", {}},
        {"parenthesis_inside_a_comment", After({"G1 X10. F100 (SEE (A)", "X20."}), "コメントの中の '('", {}},
        {"sign_without_digits", After({"X-"}), "軸の文字の後に数値が読めません", {}},
        {"point_without_digits", After({"X."}), "軸の文字の後に数値が読めません", {}},
        {"two_signs", After({"X--5."}), "軸の文字の後に数値が読めません", {}},
        {"plus_minus", After({"X+-5."}), "軸の文字の後に数値が読めません", {}},
        {"too_many_digits", After({"X1234567890.1234567"}), "軸の文字の後に数値が読めません", {}},
        {"two_words_of_one_axis", After({"X5. X6."}), "同じ軸の語", {}},
        {"two_codes_of_one_group", After({"G90 G91 X5."}), "同じグループの G コード", {}},
        {"optional_block_skip", After({"/X5."}), "オプショナルブロックスキップ", {}},
        {"skip_move", After({"G31 X10. F50"}), "スキップ・計測", {}},
        {"probe_move", After({"G38.2 Z-10. F50"}), "スキップ・計測", {}},
        {"macro_modal_call", After({"G66.1 P9000"}), "サブプログラム", {}},
        {"call_from_external_memory", After({"M198 P100"}), "サブプログラム", {}},
        // M codes are read by number: M60 is no tool change, but a code the table does not know
        // (a pallet change on many controls), so it is refused with its own reason.
        {"m60_is_an_unknown_code", {"G90 G00 X0 Y0 Z10.", "G01 X5. F100", "M60", "X10.", "M30"},
         "3 行目 'M60' は G91 に変換できません。コード表にない", {}},
        {"unknown_g_code", After({"G47 P0 X1. Y1. Z-0.1 R0.1 F10."}), "コード表にない", {}},
        {"known_harmless_codes_convert", After({"G64 M88 X5."}), "", then({"G64 M88 X5.000"})},
        {"unknown_address", After({"G1 X5. E2."}), "変換の知らない語", {}},
        {"variable_without_axis_words", After({"#100=5"}), "変換の知らない語", {}},
    };
    for (const Row& row : rows) {
        const Conversion c = Convert(row.lines);
        if (row.refusal.empty()) {
            EXPECT_EQ(c.Result, RunResult::Converted) << row.shows << "\n" << (c.Events.empty() ? "" : c.Events[0]);
            EXPECT_EQ(c.Output, Program(row.expected)) << row.shows;
            continue;
        }
        EXPECT_EQ(c.Result, RunResult::Refused) << row.shows;
        ASSERT_FALSE(c.Events.empty()) << row.shows;
        // After a warning, if any, that the coordinates are rounded.
        const std::string& message = c.Events[0].rfind("warning: ", 0) == 0 ? c.Events.at(1) : c.Events[0];
        EXPECT_NE(message.find(row.refusal), std::string::npos) << row.shows << "\n" << message;
        EXPECT_EQ(c.Output, "") << row.shows;
    }
}
