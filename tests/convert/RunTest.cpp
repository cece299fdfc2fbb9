#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "../support/SystemErrorText.h"

#include "ConversionRun.h"
#include "RecordingView.h"
#include "SourceReadAhead.h"
#include "TempFolder.h"

namespace {

constexpr char Completion[] = "変換データを作成しました。";

// A source file in a folder of its own, and a run over it.
struct RunFixture : testing::Test {
    TempFolder folder;
    RecordingView view;
    ConversionRun run{view};

    RunResult Convert(const std::string& bytes) {
        TempFolder::Write(folder / "PART.NC", bytes);
        return run.Run(folder.U16("PART.NC"), folder.U16("PART-G91.NC"));
    }
    std::string Target() const { return TempFolder::Read(folder / "PART-G91.NC"); }
    bool TargetExists() const { return std::filesystem::exists(folder / "PART-G91.NC"); }
};

}  // namespace

// After the switch-over, which axis words the rules write as increments.
TEST(G91RulesTest, RewritesAnAxisNamedOutsideCommentsAndNeverOnAReferenceReturn) {
    struct Row {
        const char* shows;
        std::u16string_view line;
        char16_t letter;
        bool has;
    } rows[] = {
        {"plain_word", u"G01X10.", u'X', true},
        {"absent", u"G01Y10.", u'X', false},
        {"only_in_comment", u"G01Y1.(X NOTE)", u'X', false},
        {"reference_return", u"G91G28X0.", u'X', false},
        {"reference_return_in_comment_only", u"X1.(G28)", u'X', true},
        {"lower_case_is_not_the_letter", u"G01x10.", u'X', false},
    };
    for (const Row& row : rows) {
        G91Rules rules;
        qNcGeometry model;
        model.AddBlock(u"G90G00X0Y0Z0");
        ASSERT_TRUE(rules.Decide(model.Block(), LineStateOf(model, 1)).SwitchOver);
        model.AddBlock(row.line);
        const LineDecision decision = rules.Decide(model.Block(), LineStateOf(model, 2));
        EXPECT_EQ(decision.Rewrite[static_cast<std::size_t>(row.letter - u'X')], row.has) << row.shows;
    }
}

TEST_F(RunFixture, ShowsCountsStartPositionAndLog) {
    ASSERT_EQ(Convert("G90G00X0Y0Z100.\r\nG01X10.Y5.\r\n"), RunResult::Converted);
    EXPECT_EQ(view.LineCount, 2);
    EXPECT_EQ(view.StartX, "X0.000");
    EXPECT_EQ(view.StartY, "Y0.000");
    EXPECT_EQ(view.StartZ, "Z100.000");
    EXPECT_EQ(view.Log, (std::vector<std::string>{"G90G00X0Y0Z100.\r\nG91", "G01X10.000Y5.000", "G90"}));
    EXPECT_EQ(view.AbortCaption, "終了");
    EXPECT_FALSE(run.Running());
}

// Every run starts from a fresh model: the second program switches over again instead of
// being taken as the continuation of the first.
TEST_F(RunFixture, ASecondRunStartsFromTheBeginning) {
    ASSERT_EQ(Convert("G90G00X0Y0Z100.\r\nG01X10.\r\n"), RunResult::Converted);
    ASSERT_EQ(Convert("G90G00X5.Y5.Z50.\r\nG01X6.\r\n"), RunResult::Converted);
    EXPECT_EQ(Target(), "G90G00X5.Y5.Z50.\r\nG91\r\nG01X1.000\r\nG90\r\n");
    EXPECT_EQ(view.StartX, "X5.000");
}

// A refused program writes nothing: an earlier result stays, and no completion follows.
TEST_F(RunFixture, ARefusalLeavesAnEarlierResultAlone) {
    TempFolder::Write(folder / "PART-G91.NC", "EARLIER\r\n");
    EXPECT_EQ(Convert("G90G00X0Y0\r\nG91G01X5.\r\nG01X1.\r\n"), RunResult::Refused);
    EXPECT_EQ(Target(), "EARLIER\r\n");
    EXPECT_EQ(view.Events, (std::vector<std::string>{"message 2: G91の前に、\\n 絶対座標系の位置決めが必要です。",
                                                     "focus start position"}));
    EXPECT_TRUE(view.Log.empty());
    EXPECT_EQ(run.Model().BlockCount(), 1);  // reset
}

TEST_F(RunFixture, AnIncrementalBlockThatStaysAtZeroIsNoRefusal) {
    // From the start position the program is nowhere, so only a move to a place other than
    // zero needs the absolute position first; a G91 line naming no axis passes.
    EXPECT_EQ(Convert("G91\r\nG90G00X0Y0Z10.\r\nG01X1.\r\n"), RunResult::Converted);
    EXPECT_EQ(Target(), "G91\r\nG90G00X0Y0Z10.\r\nG91\r\nG01X1.000\r\nG90\r\n");
}

TEST_F(RunFixture, AnUnbalancedCommentEndsTheProgramWithoutWriting) {
    TempFolder::Write(folder / "PART-G91.NC", "EARLIER\r\n");
    EXPECT_EQ(Convert("G90G00X0Y0Z10.\r\nG01X1.)\r\nX2.\r\nX3.\r\n"), RunResult::CommentSyntaxError);
    EXPECT_EQ(view.Events, (std::vector<std::string>{"model message: コメント構文エラー", "end program -1"}));
    EXPECT_EQ(run.CurrentLine(), 3);  // reported while the line after the faulty one is read
    EXPECT_EQ(Target(), "EARLIER\r\n");
}

// The first pass comes once the program is read, before its decimals are looked at; then one
// before each line.
TEST_F(RunFixture, AConfirmedAbortEndsBeforeTheNextLine) {
    for (const auto& [abortAtPass, linesLogged] : {std::pair{1, 0u}, {2, 0u}, {3, 1u}}) {
        SCOPED_TRACE(abortAtPass);
        view = RecordingView{};
        int passes = 0;
        view.OnPendingInput = [&, abortAt = abortAtPass] {
            if (++passes == abortAt) run.AbortClick();
        };
        EXPECT_EQ(Convert("G90G00X0Y0Z10.\r\nG01X1.\r\nG01X2.\r\n"), RunResult::Aborted);
        EXPECT_EQ(view.Events, (std::vector<std::string>{"message 2: Abort!! |   | 強制終了します！", "end program 1"}));
        EXPECT_EQ(view.Log.size(), linesLogged);
        EXPECT_FALSE(TargetExists());
    }
}

TEST_F(RunFixture, ACancelledAbortLetsTheRunFinish) {
    view.Answer = 2;
    view.OnPendingInput = [&] {
        EXPECT_EQ(view.AbortCaption, "強制終了");
        run.AbortClick();
    };
    EXPECT_EQ(Convert("G90G00X0Y0Z10.\r\nG01X1.\r\n"), RunResult::Converted);
    EXPECT_TRUE(TargetExists());
}

TEST_F(RunFixture, TheExitButtonWhileIdleEndsTheProgram) {
    run.AbortClick();
    EXPECT_EQ(view.Events, std::vector<std::string>{"end program 1"});
}

TEST_F(RunFixture, InputThatWouldStartASecondRunIsRefused) {
    RunResult nested = RunResult::Converted;
    view.OnPendingInput = [&] { nested = run.Run(folder.U16("PART.NC"), folder.U16("OTHER.NC")); };
    EXPECT_EQ(Convert("G90G00X0Y0Z10.\r\n"), RunResult::Converted);
    EXPECT_EQ(nested, RunResult::Busy);
    EXPECT_FALSE(std::filesystem::exists(folder / "OTHER.NC"));
}

TEST_F(RunFixture, AStopRequestEndsTheRunWithoutWriting) {
    view.OnPendingInput = [&] { run.RequestStop(); };
    EXPECT_EQ(Convert("G90G00X0Y0Z10.\r\nG01X1.\r\n"), RunResult::Stopped);
    EXPECT_FALSE(TargetExists());
    EXPECT_FALSE(run.Running());
}

// Memory that runs out on the check's thread (here: where it hands a converted position on)
// ends the run as it does on the run's own thread: a message, nothing written, no temporary
// file, and the conversion is not left waiting for a check that reads no more. Early and late
// in a program of several of the check's batches.
TEST_F(RunFixture, MemoryRunningOutInTheCheckEndsTheRunWithoutWriting) {
    std::string program = "G90G00X0Y0Z10.\r\n";
    for (int i = 0; i < 50000; ++i) program += "G01X" + std::to_string(i % 100) + ".Y1.\r\n";
    for (const int failingLine : {10, 45000}) {
        int readBack = 0;
        run.SetReadBack([&](const ReadPositions&) {
            if (++readBack == failingLine) throw std::bad_alloc();
        });
        view.Events.clear();
        EXPECT_EQ(Convert(program), RunResult::OutOfMemory) << failingLine;
        ASSERT_FALSE(view.Events.empty());
        EXPECT_EQ(view.Events.back(), "file error: ファイル " + (folder / "PART.NC").string() +
                                          " は メモリが足りないため変換できません。")
            << failingLine;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << failingLine;
        EXPECT_FALSE(run.Running());
    }
    run.SetReadBack({});
    EXPECT_EQ(Convert(program), RunResult::Converted);
}

TEST_F(RunFixture, AMissingSourceIsAFileError) {
    EXPECT_EQ(run.Run(folder.U16("NONE.NC"), folder.U16("NONE-G91.NC")), RunResult::FileError);
    ASSERT_EQ(view.Events.size(), 1u);
    EXPECT_EQ(view.Events[0], "file error: ファイル " + (folder / "NONE.NC").string() +
                                  " は開けません" + JapaneseSystemError(ENOENT) + "。");
    EXPECT_FALSE(run.Running());
    EXPECT_EQ(view.AbortCaption, "終了");
}

TEST_F(RunFixture, ATargetInAMissingFolderIsAFileError) {
    TempFolder::Write(folder / "PART.NC", "G90G00X0Y0Z10.\r\n");
    EXPECT_EQ(run.Run(folder.U16("PART.NC"), folder.U16("no/such/PART-G91.NC")), RunResult::FileError);
    ASSERT_EQ(view.Events.size(), 1u);
    EXPECT_EQ(view.Events[0], "file error: ファイル \"" + (folder / "no/such/PART-G91.NC").string() +
                                  "\" を作成できません" + JapaneseSystemError(ENOENT) + "。");
}

// Text that does not decode, or that the output code page cannot hold, is never replaced by
// a guess: the run stops with the line and writes nothing.
TEST_F(RunFixture, BytesThatAreNotCp932NameTheirLine) {
    EXPECT_EQ(Convert("G90G00X0Y0Z10.\r\n(\x81\x20)\r\n"), RunResult::FileError);
    ASSERT_EQ(view.Events.size(), 1u);
    EXPECT_NE(view.Events[0].find("の 2 行目は CP932 として読めません。"), std::string::npos) << view.Events[0];
    EXPECT_FALSE(TargetExists());
}

TEST_F(RunFixture, CharactersTheCodePageCannotHoldNameTheirLine) {
    // U+00E9 has no CP932 code. A UTF-8 source is written in UTF-8 unless told otherwise.
    run.SetOutputCodePage("CP932");
    EXPECT_EQ(Convert("\xEF\xBB\xBFG90G00X0Y0Z10.\r\nM30\r\n(caf\xC3\xA9)\r\n"), RunResult::FileError);
    ASSERT_EQ(view.Events.size(), 1u);
    EXPECT_NE(view.Events[0].find("を作成できません。元のプログラムの 3 行目に CP932 で書けない文字があります。書ける文字コードを --output-encoding NAME で指定してください。"), std::string::npos) << view.Events[0];
    EXPECT_FALSE(TargetExists());
}

TEST_F(RunFixture, InvalidUtf8AfterItsMarkNamesItsLine) {
    EXPECT_EQ(Convert("\xEF\xBB\xBFG90\r\nX1.\r\n(\xC3\x28)\r\n"), RunResult::FileError);
    ASSERT_EQ(view.Events.size(), 1u);
    EXPECT_NE(view.Events[0].find("の 3 行目は UTF-8 として読めません。"), std::string::npos) << view.Events[0];
}

TEST_F(RunFixture, AnotherCodePageReadsAndWritesInIt) {
    run.SetCodePage("ISO-8859-1");
    ASSERT_EQ(Convert("(caf\xE9)\r\nG90G00X0Y0Z10.\r\nG01X1.\r\n"), RunResult::Converted);
    EXPECT_EQ(Target(), "(caf\xE9)\r\nG90G00X0Y0Z10.\r\nG91\r\nG01X1.000\r\nG90\r\n");
}

// Where the view reads no log, the check writes out the plain lines itself: the saved file is
// the one a view that reads the log gets, byte for byte, with the words in any order, one to
// three axes a line, G90 to replace, comments, and a decimal count of its own.
TEST_F(RunFixture, ThePlainLinesTheCheckWritesOutAreTheLinesTheRunWrites) {
    std::string program = "%\r\nO0001(TEST)\r\nG90G54G17G21\r\nG00X0Y0\r\nG43Z50.H01\r\n";
    const char* shapes[] = {"G01X%.3fY%.3fZ%.3f", "Y%.3fX%.3fZ%.3f", "Z%.3fX%.3f", "X%.3f", "N10Y%.3fF1200",
                            "G90X%.3f",         "X%.3f(PASS)",     "G02X%.3fY%.3fI1.J-2.", "G01  X%.3f  Y%.3f"};
    for (int i = 0; i < 400; ++i) {
        char line[96];
        const double a = (i * 37 % 201 - 100) / 7.0, b = (i * 53 % 173 - 86) / 3.0, c = -(i % 11) / 9.0;
        std::snprintf(line, sizeof line, shapes[i % std::size(shapes)], a, b, c);
        program += std::string(line) + "\r\n";
    }
    program += "G91G28Z0.\r\nM30\r\n%\r\n";

    for (const int decimals : {0, 5}) {
        SCOPED_TRACE(decimals);
        run.SetDecimals(decimals);
        view = RecordingView{};
        ASSERT_EQ(Convert(program), RunResult::Converted);
        const std::string logged = Target();

        RecordingView quiet;
        quiet.ReadsLog = false;
        ConversionRun alone(quiet);
        alone.SetDecimals(decimals);
        ASSERT_EQ(alone.Run(folder.U16("PART.NC"), folder.U16("ALONE-G91.NC")), RunResult::Converted);
        EXPECT_EQ(TempFolder::Read(folder / "ALONE-G91.NC"), logged);
        EXPECT_LT(quiet.Log.size(), view.Log.size());
    }
}

// The run's share of the program written in G91, for the window and the command line: the
// motion blocks after the first absolute position, and the longest stretch copied as written
// with the reason for its first block.
TEST_F(RunFixture, TheShareInG91NamesTheLongestStretchCopiedAndWhy) {
    struct Row {
        const char* shows;
        std::string program;
        std::int32_t motion, written, first, last;
        MessageCode why;
        std::int32_t whyLine;
    } rows[] = {
        {"all_in_g91", "G90G0X0Y0Z5.\r\nX1.\r\nY1.\r\n", 2, 2, 0, 0, MessageCode::None, 0},
        // After the tool change the axes are found again one block at a time.
        {"after_a_tool_change", "G90G0X0Y0Z5.\r\nX1.\r\nT2M06\r\nG0X5.Y5.\r\nG43H2Z20.\r\nZ1.\r\n", 4, 2, 4, 5,
         MessageCode::CopiedPositionUnknown, 3},
        {"before_every_axis_is_known", "G90G0X0Y0\r\nX1.\r\nY1.\r\nZ5.\r\nX2.\r\n", 4, 1, 2, 4,
         MessageCode::CopiedBeforeAllKnown, 0},
        // The source's own G91 blocks are in G91, whatever the positions.
        {"source_g91_blocks", "G90G0X0Y0Z5.\r\nT2M06\r\nG91X1.\r\nG90X2.Y0Z1.\r\nX3.\r\n", 3, 2, 4, 4,
         MessageCode::CopiedPositionUnknown, 2},
        {"the_blocks_own_codes", "G90G0X0Y0Z5.\r\nX1.\r\nG55X1.Y1.Z1.\r\nX2.\r\n", 3, 2, 3, 3, MessageCode::CopiedOwnCodes, 0},
    };
    for (const Row& row : rows) {
        ASSERT_EQ(Convert(row.program), RunResult::Converted) << row.shows;
        const G91Share& share = run.Share();
        EXPECT_EQ(share.MotionBlocks, row.motion) << row.shows;
        EXPECT_EQ(share.WrittenInG91, row.written) << row.shows;
        EXPECT_EQ(share.CopiedFirst, row.first) << row.shows;
        EXPECT_EQ(share.CopiedLast, row.last) << row.shows;
        EXPECT_EQ(share.Why, row.why) << row.shows;
        EXPECT_EQ(share.WhyLine, row.whyLine) << row.shows;
    }
}

// A program none of whose motion blocks can be written in G91 is refused, nothing written,
// with the first block's reason: here the mode after a tool change under strict.
TEST_F(RunFixture, NothingInG91IsRefusedWithTheFirstReason) {
    MachineProfile strict;
    strict.Reading.ToolChange = ToolChangeMode::Strict;
    run.SetProfile(strict);
    EXPECT_EQ(Convert("G90G0X0Y0Z5.\r\nT2M06\r\nX1.\r\nY1.\r\n"), RunResult::Refused);
    EXPECT_FALSE(TargetExists());
    EXPECT_EQ(run.Share().MotionBlocks, 2);
    EXPECT_EQ(run.Share().FirstCopied, 3);
    EXPECT_EQ(run.Share().FirstWhy, MessageCode::CopiedModeUnknown);
    EXPECT_EQ(run.Share().FirstWhyLine, 2);
    std::string events;
    for (const std::string& event : view.Events) events += event + "\n";
    EXPECT_NE(events.find("移動ブロック 2 個のどれも G91 で書けません (3 行目: 2 行目の後で G90/G91 が分かりません"),
              std::string::npos)
        << events;
}

// A control whose power-on mode is not known, and a program that never commands G90: its
// moves are blocks G91 could not write, from the first, and it is not reported as converted.
TEST_F(RunFixture, NothingInG91WhereTheModeIsNeverKnown) {
    MachineProfile unknownStart;
    unknownStart.StartsAbsolute = false;
    unknownStart.Reading.PowerOn = PowerOnDistance::Unknown;
    run.SetProfile(unknownStart);
    EXPECT_EQ(Convert("G0X0Y0Z5.\r\nT2M06\r\nX1.\r\nY1.\r\n"), RunResult::Refused);
    EXPECT_FALSE(TargetExists());
    EXPECT_EQ(run.Share().MotionBlocks, 3);
    EXPECT_EQ(run.Share().FirstCopied, 1);
    EXPECT_EQ(run.Share().FirstWhy, MessageCode::CopiedModeUnknown);
    EXPECT_EQ(run.Share().FirstWhyLine, 0);
    // Once it commands G90, it converts from there; the blocks before are copied.
    EXPECT_EQ(Convert("G0X0Y0Z5.\r\nG90X1.Y1.Z1.\r\nX2.\r\n"), RunResult::Converted);
    EXPECT_EQ(run.Share().MotionBlocks, 3);
    EXPECT_EQ(run.Share().WrittenInG91, 1);
}

// A run that keeps no histories records nothing of the blocks before its newest: it must write
// the same program and report the same figures as one that keeps them all, across tool
// changes, reference returns, arcs, cycles and comments that span lines.
TEST(RunHistoriesTest, ARunWithoutHistoriesWritesAndMeasuresAsOneThatKeepsThem) {
    std::string program = "%\r\nG90G21G17G00X0Y0Z50.\r\n";
    for (int k = 0; k < 9000; ++k) {
        char line[96];
        switch (k % 13) {
            case 0: std::snprintf(line, sizeof line, "T%d M06 (D=%d.)", 1 + k % 3, 2 + k % 5); break;
            case 1: std::snprintf(line, sizeof line, "G00X%d.Y%d.Z5.", k % 50, k % 40); break;
            case 2: std::snprintf(line, sizeof line, "G02X%d.Y%d.R%d.F300", k % 50 + 4, k % 40, 2 + k % 3); break;
            case 3: std::snprintf(line, sizeof line, "G81X%d.Y%d.Z-3.R2.F100", k % 30, k % 20); break;
            case 4: std::snprintf(line, sizeof line, "X%d.5Y%d.", k % 30, k % 20); break;
            case 5: std::snprintf(line, sizeof line, "G80 (A NOTE"); break;
            case 6: std::snprintf(line, sizeof line, "OVER TWO LINES)"); break;
            case 7: std::snprintf(line, sizeof line, "G91G28Z0."); break;
            case 8: std::snprintf(line, sizeof line, "G90G00X%d.Y%d.Z10.", k % 50, k % 40); break;
            default: std::snprintf(line, sizeof line, "G01X%.3fY%.3fZ%.3fF500", k * 0.013, k * -0.007, -0.5 - k % 7 * 0.1); break;
        }
        program += line;
        program += "\r\n";
    }
    program += "M30\r\n%\r\n";

    struct Result {
        RunResult Outcome;
        std::string Target;
        MoveFigures Figures;
    };
    auto convert = [&](bool keepHistories) {
        TempFolder folder;
        TempFolder::Write(folder / "PART.NC", program);
        RecordingView view;
        ConversionRun run{view};
        run.KeepHistories(keepHistories);
        const RunResult outcome = run.Run(folder.U16("PART.NC"), folder.U16("PART-G91.NC"));
        return Result{outcome, TempFolder::Read(folder / "PART-G91.NC"), run.Model().Figures()};
    };
    const Result keeping = convert(true);
    const Result forgetting = convert(false);
    ASSERT_EQ(keeping.Outcome, RunResult::Converted);
    EXPECT_EQ(forgetting.Outcome, keeping.Outcome);
    EXPECT_EQ(forgetting.Target, keeping.Target);
    const MoveFigures& a = keeping.Figures;
    const MoveFigures& b = forgetting.Figures;
    EXPECT_GT(a.Moves.ArcLength, 0.0);
    EXPECT_EQ(b.Moves.RapidLength, a.Moves.RapidLength);
    EXPECT_EQ(b.Moves.LinearLength, a.Moves.LinearLength);
    EXPECT_EQ(b.Moves.ArcLength, a.Moves.ArcLength);
    EXPECT_EQ(b.Moves.Seconds(), a.Moves.Seconds());
    EXPECT_EQ(b.Unmeasured, a.Unmeasured);
    EXPECT_EQ(b.ToolDiameter, a.ToolDiameter);
    ASSERT_EQ(b.Tools.size(), a.Tools.size());
    for (std::size_t t = 0; t < a.Tools.size(); ++t) EXPECT_EQ(b.Tools[t].Moves.LinearLength, a.Tools[t].Moves.LinearLength) << t;
    for (std::size_t axis = 0; axis < a.Extents.size(); ++axis) {
        EXPECT_EQ(b.Extents[axis].Min, a.Extents[axis].Min) << axis;
        EXPECT_EQ(b.Extents[axis].Max, a.Extents[axis].Max) << axis;
    }
}

// A program read in pieces is read again as the run goes: one written while it is converted
// writes no result, whether it is cut short under the run or rewritten at the same size.
TEST_F(RunFixture, AProgramChangedWhileItIsConvertedWritesNothing) {
    struct Row {
        const char* shows;
        std::string after;
    } rows[] = {
        {"cut_short", "G90G00X0Y0Z10.\r\n"},
        {"same_size", "G90G00X0Y0Z10.\r\nG01X9.\r\nG01X8.\r\nG01X7.\r\n"},
    };
    for (const Row& row : rows) {
        view.Events.clear();
        std::filesystem::remove(folder / "PART-G91.NC");
        int lines = 0;
        view.OnPendingInput = [&] {
            if (++lines != 3) return;
            const auto written = std::filesystem::last_write_time(folder / "PART.NC");
            TempFolder::Write(folder / "PART.NC", row.after);
            std::filesystem::last_write_time(folder / "PART.NC", written + std::chrono::seconds(2));
        };
        EXPECT_EQ(Convert("G90G00X0Y0Z10.\r\nG01X1.\r\nG01X2.\r\nG01X3.\r\n"), RunResult::FileError) << row.shows;
        view.OnPendingInput = nullptr;
        EXPECT_FALSE(TargetExists()) << row.shows;
        ASSERT_FALSE(view.Events.empty()) << row.shows;
        EXPECT_EQ(view.Events.back(), "file error: ファイル " + (folder / "PART.NC").string() +
                                          " は 読んでいる間に書き換えられました。書き込みが終わってから変換してください。")
            << row.shows;
    }
}

// A long program's decimals are read in parts at once: the words of its last part count,
// and those of a comment that is open where parts meet do not, even one across several parts;
// the words after such a comment count again. The same whether the program is read a piece at
// a time (ASCII) or loaded whole (a UTF-8 comment). 200 000 lines are read in four parts, from
// lines 0, 50 000, 100 000 and 150 000 (an eighth of them at least LinesToScanInParts apart).
TEST_F(RunFixture, TheDecimalsOfALongProgramCountEveryPartOutsideComments) {
    struct Row {
        const char* shows;
        int commentFrom, commentTo;  // lines around the comment (0: none)
        int wordAt;                  // the line of the one word with more decimals
        const char* word;
        int decimals;
    } rows[] = {
        {"last_part_word_counts", 0, 0, 195000, "X1.12345", 5},
        {"middle_part_word_counts", 0, 0, 90000, "X1.1234", 4},
        {"comment_across_a_part_start", 30000, 65000, 60000, "X1.12345", 3},
        {"comment_across_several_parts", 40000, 170000, 120000, "X1.12345", 3},
        {"word_after_a_comment_across_parts", 40000, 170000, 180000, "X1.1234", 4},
    };
    for (const bool wide : {false, true}) {
        for (const Row& row : rows) {
            std::string program = wide ? "(\xc3\xa9)G90G00X0Y0Z10.\r\n" : "G90G00X0Y0Z10.\r\n";
            for (int k = 1; k < 200000; ++k) {
                if (k == row.commentFrom) program += "G01X1.5 (NOTE\r\n";
                else if (k == row.commentTo) program += "END OF NOTE)\r\n";
                else if (k == row.wordAt) program += std::string(row.word) + "\r\n";
                else program += "G01X1.5\r\n";
            }
            ASSERT_EQ(Convert(program), RunResult::Converted) << row.shows << wide;
            EXPECT_EQ(run.Decimals(), row.decimals) << row.shows << wide;
        }
    }
}

// Lines are read ahead in batches of 512 by more than one thread, each batch as if no comment
// were open before it: a comment open across a batch's start, one across whole batches, and a
// closed comment at a batch's end are read as one reader going through the lines reads them.
// The words inside a comment move nothing; the lines after it go on from where the tool was.
TEST_F(RunFixture, CommentsAcrossTheBatchesReadAheadAreReadInOrder) {
    constexpr int Batch = static_cast<int>(SourceReadAhead::BatchLines);
    // Opened in the last line of the first batch, closed in the second; a closed comment ends
    // the second batch; one opened at the end of the third is closed past the fifth.
    constexpr int OpenAcross = Batch - 1, CloseAcross = Batch + 3, ClosedAtEnd = 2 * Batch - 1;
    constexpr int OpenLong = 3 * Batch - 1, CloseLong = 5 * Batch + 41;
    for (const bool wide : {false, true}) {
        std::string program, expected;
        int before = 0;  // where X stands before the line
        bool inside = false;
        for (int i = 0; i < 6 * Batch; ++i) {
            std::string line, written;
            const std::string x = "X" + std::to_string(i) + ".";
            const std::string step = "X" + std::to_string(i - before) + ".000";
            const std::string comment = i == ClosedAtEnd ? "(C)" : "";
            if (i == 0) {
                line = (wide ? "(\xc3\xa9)" : "") + std::string("G90G00X0Y0Z5.");
                written = line + "\r\nG91";
            } else if (i == OpenAcross) {
                line = "G01" + x + "(NOTE";
                written = "G01" + step + "(NOTE";
            } else if (i == OpenLong) {
                line = written = "(OPEN";
            } else if (i == CloseAcross || i == CloseLong) {
                line = "END) G01" + x;
                written = "END) G01" + step;
            } else if (inside) {
                line = written = "X999.";
            } else {
                line = "G01" + x + comment;
                written = "G01" + step + comment;
            }
            if (i == OpenAcross || i == OpenLong) inside = true;
            if (i == CloseAcross || i == CloseLong) inside = false;
            // Only the code outside comments moves X.
            if (i != OpenLong && (!inside || i == OpenAcross)) before = i;
            program += line + "\r\n";
            expected += written + "\r\n";
        }
        expected += "G90\r\n";
        ASSERT_EQ(Convert(program), RunResult::Converted) << wide;
        EXPECT_EQ(Target(), expected) << wide;
    }
}
