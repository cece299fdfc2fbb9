// pelorin-convert as a script runs it: its output, its messages and its exit statuses.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../convert/TempFolder.h"
#include "CommandRunner.h"

namespace {

using Outcome = CommandOutcome;

struct CliFixture : testing::Test {
    TempFolder folder;
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const { TempFolder::Write(folder / name, bytes); }
};

}  // namespace

TEST_F(CliFixture, ConvertsAFileBesideItAndSaysWhere) {
    Write("PART.NC", "G90G00X0Y0Z100.\r\nG01X10.Y5.\r\n");
    const Outcome o = RunConvert(Quoted(Path("PART.NC")));
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, Path("PART-G91.NC") + "\n変換データを作成しました。\n");
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(TempFolder::Read(folder / "PART-G91.NC"), "G90G00X0Y0Z100.\r\nG91\r\nG01X10.000Y5.000\r\nG90\r\n");
}

// The machine profile's options: without them a tool change leaves the mode unknown and the
// blocks after it are copied, with a warning that names the option.
TEST_F(CliFixture, MachineProfileOptions) {
    Write("T.NC", "G90G00X0Y0Z50.\r\nT2M06\r\nG00X5.Y5.\r\nG43H2Z20.\r\nG01Z-2.\r\n");
    const Outcome plain = RunConvert("-o " + Quoted(Path("plain.nc")) + " " + Quoted(Path("T.NC")));
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.err.find("--tool-change-keeps-mode"), std::string::npos) << plain.err;
    EXPECT_EQ(TempFolder::Read(folder / "plain.nc"),
              "G90G00X0Y0Z50.\r\nG91\r\nG90\r\nT2M06\r\nG00X5.Y5.\r\nG43H2Z20.\r\nG01Z-2.\r\n");
    const Outcome keeps =
        RunConvert("--tool-change-keeps-mode -o " + Quoted(Path("keeps.nc")) + " " + Quoted(Path("T.NC")));
    EXPECT_EQ(keeps.status, 0) << keeps.err;
    EXPECT_EQ(keeps.err, "");
    EXPECT_EQ(TempFolder::Read(folder / "keeps.nc"),
              "G90G00X0Y0Z50.\r\nG91\r\nG90\r\nT2M06\r\nG00X5.Y5.\r\nG43H2Z20.\r\nG91\r\nG01Z-22.000\r\nG90\r\n");
}

TEST_F(CliFixture, AFolderMeansItsNcFile) {
    std::filesystem::create_directory(folder / "job");
    Write("job/NcFile.NC", "G90G00X0Y0Z1.\r\n");
    const Outcome o = RunConvert("--quiet " + Quoted(Path("job")));
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_TRUE(std::filesystem::exists(folder / "job" / "NcFile-G91.NC"));
}

TEST_F(CliFixture, OutputPathAndEncodingAreOptions) {
    Write("A.NC", "(caf\xE9)\r\nG90G00X0Y0Z1.\r\n");
    const Outcome o = RunConvert("--encoding ISO-8859-1 -o " + Quoted(Path("out.nc")) + " " + Quoted(Path("A.NC")));
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(TempFolder::Read(folder / "out.nc"), "(caf\xE9)\r\nG90G00X0Y0Z1.\r\nG91\r\nG90\r\n");
}

// Each failure has its own status, names its file (and line), and does not stop the files
// after it; the status is that of the first failure.
TEST_F(CliFixture, FailuresHaveTheirOwnStatusesAndDoNotStopTheOthers) {
    Write("refused.nc", "G91G01X5.\r\n");
    Write("comment.nc", "G90G00X0Y0Z1.\r\nOPEN)\r\nX1.\r\n");
    Write("good.nc", "G90G00X0Y0Z1.\r\n");
    struct Row {
        const char* shows;
        std::string args;
        int status;
        std::string inError;
    } rows[] = {
        {"refused", Quoted(Path("refused.nc")), 3, Path("refused.nc") + ":1: G91の前に、\n 絶対座標系の位置決めが必要です。"},
        {"missing_file", Quoted(Path("none.nc")), 4, "ファイル " + Path("none.nc") + " は開けません。"},
        {"comment_syntax_error", Quoted(Path("comment.nc")), 255, Path("comment.nc") + ":2: コメント構文エラー"},
        {"first_failure_counts", Quoted(Path("none.nc")) + " " + Quoted(Path("refused.nc")) + " " + Quoted(Path("good.nc")),
         4, "G91の前に"},
        {"unknown_option", "--frobnicate", 2, "unknown option --frobnicate"},
        {"no_input", "", 2, "no program given"},
        {"output_for_several_inputs", "-o x.nc a.nc b.nc", 2, "-o takes one input only"},
        {"unknown_encoding", "--encoding NO-SUCH-CODE " + Quoted(Path("good.nc")), 2, "unknown encoding NO-SUCH-CODE"},
    };
    for (const Row& row : rows) {
        const Outcome o = RunConvert(row.args);
        EXPECT_EQ(o.status, row.status) << row.shows << "\n" << o.err;
        EXPECT_NE(o.err.find(row.inError), std::string::npos) << row.shows << "\n" << o.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "refused-G91.nc"));
    EXPECT_FALSE(std::filesystem::exists(folder / "comment-G91.nc"));
    EXPECT_TRUE(std::filesystem::exists(folder / "good-G91.nc"));  // converted after the failures
}

TEST_F(CliFixture, HelpAndVersion) {
    Outcome o = RunConvert("--help");
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("Exit status:"), std::string::npos);
    o = RunConvert("--version");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out.rfind("pelorin-convert ", 0), 0u);
}
