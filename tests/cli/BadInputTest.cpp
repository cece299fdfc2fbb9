// Files a shop's network delivers that are not what the operator meant to convert: each goes
// through pelorin-convert and through the run, each fails with its own sentence (the file, the
// line where there is one, what is wrong) and status, and neither leaves a result or a
// temporary file behind. Inputs that are strange but still programs convert.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "../convert/RecordingView.h"
#include "../convert/TempFolder.h"
#include "CommandRunner.h"
#include "ConversionRun.h"
#include "FileSelection.h"

namespace {

namespace fs = std::filesystem;

using CliOutcome = CommandOutcome;

CliOutcome RunCli(const std::vector<std::string>& args) {
    std::string arguments;
    for (const std::string& arg : args) arguments += " " + Quoted(arg);
    return RunConvert(arguments);
}

// Every path under the folder, relative to it, folders included.
std::set<std::string> Contents(const fs::path& folder) {
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        paths.insert(fs::relative(entry.path(), folder).string());
    return paths;
}

// All the bytes of a literal, NULs included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

std::string Utf16Le(std::string_view ascii) {
    std::string bytes;
    for (char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

struct BadInput {
    const char* shows;
    // Builds the input in the folder and returns what is given to pelorin-convert: a program
    // or a folder. F below stands for the folder.
    std::function<std::string(const TempFolder&)> make;
    // The target, relative to the folder; empty for the default beside the source.
    std::string target;
    int status;
    RunResult result;
    // The whole message, with "{F}" for the folder.
    std::string message;
};

// Names the row in test output rather than dumping its bytes.
void PrintTo(const BadInput& row, std::ostream* out) { *out << row.shows; }

std::string WithFolder(std::string text, const TempFolder& folder) {
    for (std::size_t at; (at = text.find("{F}")) != std::string::npos;) text.replace(at, 3, folder.Path().string());
    return text;
}

std::string Program(const TempFolder& folder, const std::string& name, const std::string& bytes) {
    TempFolder::Write(folder / name, bytes);
    return (folder / name).string();
}

const BadInput BadInputs[] = {
    {"missing_file", [](const TempFolder& f) { return (f / "NONE.NC").string(); }, "", 4, RunResult::FileError,
     "ファイル {F}/NONE.NC は開けません。 No such file or directory "},
    {"folder_without_its_program",
     [](const TempFolder& f) {
         fs::create_directory(f / "job");
         return (f / "job").string();
     },
     "", 4, RunResult::FileError, "ファイル {F}/job/NcFile.NC は開けません。 No such file or directory "},
    // Root reads any file whatever its permissions; a folder by the program's name cannot be
    // read by anyone.
    {"program_that_cannot_be_read",
     [](const TempFolder& f) {
         fs::create_directories(f / "job" / "NcFile.NC");
         return (f / "job").string();
     },
     "", 4, RunResult::FileError, "ファイル {F}/job/NcFile.NC は開けません。 Is a directory "},
    {"path_through_a_plain_file",
     [](const TempFolder& f) {
         TempFolder::Write(f / "PLAIN", "");
         return (f / "PLAIN" / "PART.NC").string();
     },
     "", 4, RunResult::FileError, "ファイル {F}/PLAIN/PART.NC は開けません。 Not a directory "},
    // Root may write in any folder; no one can write in a "folder" that is a plain file.
    {"target_folder_that_cannot_be_written",
     [](const TempFolder& f) {
         TempFolder::Write(f / "PLAIN", "");
         return Program(f, "PART.NC", "G90G00X0Y0Z10.\r\nG01X1.\r\n");
     },
     "PLAIN/PART-G91.NC", 4, RunResult::FileError,
     "ファイル \"{F}/PLAIN/PART-G91.NC\" を作成できません。Not a directory"},
    {"target_name_taken_by_a_folder",
     [](const TempFolder& f) {
         fs::create_directory(f / "PART-G91.NC");
         return Program(f, "PART.NC", "G90G00X0Y0Z10.\r\nG01X1.\r\n");
     },
     "", 4, RunResult::FileError, "ファイル \"{F}/PART-G91.NC\" を作成できません。Is a directory"},
    {"binary_file",
     [](const TempFolder& f) {
         return Program(f, "PART.NC", Bytes("G90\r\nX1.\r\n\x7F" "ELF\x02\x01\x01\x00\x00\x00\x00\x81\x20\r\nX2.\r\n"));
     },
     "", 4, RunResult::FileError,
     "ファイル {F}/PART.NC の 3 行目に NUL 文字 (0x00) があります。NC プログラムのテキストファイルではありません。"},
    {"binary_file_after_a_utf8_mark",
     [](const TempFolder& f) { return Program(f, "PART.NC", Bytes("\xEF\xBB\xBFG90\n\0\n")); }, "", 4,
     RunResult::FileError,
     "ファイル {F}/PART.NC の 2 行目に NUL 文字 (0x00) があります。NC プログラムのテキストファイルではありません。"},
    {"nul_character_in_utf16",
     [](const TempFolder& f) { return Program(f, "PART.NC", "\xFF\xFE" + Utf16Le(Bytes("G90\r\nX1.\0"))); },
     "", 4, RunResult::FileError,
     "ファイル {F}/PART.NC の 2 行目に NUL 文字 (0x00) があります。NC プログラムのテキストファイルではありません。"},
    {"invalid_utf8_after_its_mark",
     [](const TempFolder& f) { return Program(f, "PART.NC", "\xEF\xBB\xBFG90\r\nX1.\r\n(\xC3\x28)\r\n"); }, "", 4,
     RunResult::FileError, "ファイル {F}/PART.NC の 3 行目は UTF-8 として読めません。"},
    {"odd_length_utf16",
     [](const TempFolder& f) { return Program(f, "PART.NC", "\xFF\xFE" + Utf16Le("G90\r\nX1.") + "Y"); }, "", 4,
     RunResult::FileError,
     "ファイル {F}/PART.NC の 2 行目は UTF-16LE として読めません。ファイルの終わりで 1 バイト欠けています。"},
    {"odd_length_utf16_big_endian",
     [](const TempFolder& f) { return Program(f, "PART.NC", Bytes("\xFE\xFF\0G\0\r\0\n\0")); }, "", 4,
     RunResult::FileError,
     "ファイル {F}/PART.NC の 2 行目は UTF-16BE として読めません。ファイルの終わりで 1 バイト欠けています。"},
    {"bytes_that_are_not_cp932",
     [](const TempFolder& f) { return Program(f, "PART.NC", "G90G00X0Y0Z10.\r\n(OK)\r\n(\x81\x20)\r\n"); }, "", 4,
     RunResult::FileError, "ファイル {F}/PART.NC の 3 行目は CP932 として読めません。"},
};

class BadInputTest : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, FailsWithItsMessageAndLeavesNothingBehind) {
    const BadInput& row = GetParam();
    TempFolder folder;
    const std::string input = row.make(folder);
    const std::string message = WithFolder(row.message, folder);
    const std::set<std::string> before = Contents(folder.Path());

    std::vector<std::string> args{input};
    if (!row.target.empty()) args = {"-o", (folder / row.target).string(), input};
    const CliOutcome cli = RunCli(args);
    EXPECT_EQ(cli.status, row.status);
    EXPECT_EQ(cli.err, message + "\n");
    EXPECT_EQ(cli.out, "");
    EXPECT_EQ(Contents(folder.Path()), before);

    FileSelection selection = SelectSource(Utf8ToUtf16(input));
    if (!row.target.empty()) selection.TargetPath = folder.U16(row.target);
    RecordingView view;
    ConversionRun run(view);
    EXPECT_EQ(run.Run(selection.SourcePath, selection.TargetPath), row.result);
    EXPECT_EQ(view.Events, std::vector<std::string>{"file error: " + message});
    EXPECT_EQ(Contents(folder.Path()), before);
    EXPECT_FALSE(run.Running());
}

INSTANTIATE_TEST_SUITE_P(Files, BadInputTest, testing::ValuesIn(BadInputs),
                         [](const testing::TestParamInfo<BadInput>& param) { return std::string(param.param.shows); });

// Converting through both, the target must be exactly the expected bytes, and nothing but the
// source and the target may be in the folder afterwards.
void ExpectBothConvert(const std::string& source, const std::function<void(const std::string&)>& checkTarget) {
    TempFolder folder;
    TempFolder::Write(folder / "PART.NC", source);
    const std::set<std::string> expected{"PART.NC", "PART-G91.NC"};

    const CliOutcome cli = RunCli({"--quiet", (folder / "PART.NC").string()});
    EXPECT_EQ(cli.status, 0) << cli.err;
    EXPECT_EQ(Contents(folder.Path()), expected);
    checkTarget(TempFolder::Read(folder / "PART-G91.NC"));
    fs::remove(folder / "PART-G91.NC");

    RecordingView view;
    ConversionRun run(view);
    EXPECT_EQ(run.Run(folder.U16("PART.NC"), folder.U16("PART-G91.NC")), RunResult::Converted);
    EXPECT_EQ(Contents(folder.Path()), expected);
    checkTarget(TempFolder::Read(folder / "PART-G91.NC"));
}

// Every kind of line break, and nothing else: as many empty lines as the source has breaks.
TEST(StrangeButConvertibleTest, OnlyLineBreaksGiveAsManyEmptyLines) {
    std::string source;
    for (int i = 0; i < 1000; ++i) source += i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r";
    ExpectBothConvert(source, [](const std::string& target) {
        std::string expected;
        for (int i = 0; i < 1000; ++i) expected += "\r\n";
        EXPECT_EQ(target, expected);
    });
}

}  // namespace

// Programs of tens of megabytes. Their names start with "Large": CTest labels them "large",
// and the dev preset leaves them out (they take minutes in a debug build).

// One block of 50 MB: words and comments by the million on one line, as a transfer that lost
// its line ends might deliver. The comment scans must stay linear in the length of a line.
TEST(LargeInputTest, AFiftyMegabyteLineConverts) {
    std::string line = "G01X1.";
    line.reserve(50'000'000 + 16);
    while (line.size() < 50'000'000) line += "(A)";
    ExpectBothConvert("G90G00X0Y0Z10.\r\n" + line + "\r\n", [&](const std::string& target) {
        const std::string head = "G90G00X0Y0Z10.\r\nG91\r\nG01X1.000(A)";
        // The X word rewritten, every comment as it was.
        ASSERT_EQ(target.size(), head.size() - 3 + line.size() - 6 + 2 + 5);  // and "G90" at the end
        EXPECT_EQ(target.substr(0, head.size()), head);
        EXPECT_TRUE(target.compare(head.size() - 3, line.size() - 6, line, 6) == 0);
    });
}

// Two million blocks of a CAM-like program: every one rewritten, in order.
TEST(LargeInputTest, TwoMillionBlocksConvert) {
    constexpr int Blocks = 2'000'000;
    std::string source = "G90G00X0Y0Z10.\r\n";
    source.reserve(static_cast<std::size_t>(Blocks) * 24);
    for (int i = 1; i < Blocks; ++i) source += i % 2 ? "G01X1.Y2.F1200\r\n" : "G01X0Y0Z9.\r\n";
    ExpectBothConvert(source, [](const std::string& target) {
        std::size_t lines = 0;
        for (char c : target) lines += c == '\n';
        EXPECT_EQ(lines, static_cast<std::size_t>(Blocks) + 2);  // the inserted "G91", and "G90" at the end
        const std::string head = "G90G00X0Y0Z10.\r\nG91\r\nG01X1.000Y2.000F1200\r\nG01X-1.000Y-2.000Z-1.000\r\n";
        const std::string tail = "\r\nG01X-1.000Y-2.000Z0.000\r\nG01X1.000Y2.000F1200\r\nG90\r\n";
        EXPECT_EQ(target.substr(0, head.size()), head);
        EXPECT_EQ(target.substr(target.size() - tail.size()), tail);
    });
}
