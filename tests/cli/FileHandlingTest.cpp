// Where results go and what they are, through pelorin-convert: Linux names (a backslash, a
// colon, bytes that are not UTF-8, long names and long paths), a folder's program in any case,
// links, permissions and kept results; and that neither a signal nor running out of memory
// leaves a temporary file behind.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../convert/TempFolder.h"
#include "CommandRunner.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr char Good[] = "G90G00X0Y0Z10.\r\nG01X1.\r\n";
constexpr char Converted[] = "G90G00X0Y0Z10.\r\nG91\r\nG01X1.000\r\nG90\r\n";

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

mode_t Umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

struct Placement {
    const char* shows;
    // Builds the case in the folder and returns the arguments.
    std::function<std::vector<std::string>(const TempFolder&)> make;
    int status;
    // Every path in the folder afterwards.
    std::set<std::string> files;
    // Further checks of the folder and the outcome.
    std::function<void(const TempFolder&, const CommandOutcome&)> check;
};

std::string Source(const TempFolder& f, const std::string& name, const std::string& bytes = Good) {
    TempFolder::Write(f / name, bytes);
    return (f / name).string();
}

// A folder path of more than 260 characters under f.
std::string DeepFolder(const TempFolder& f) {
    fs::path deep = f.Path();
    for (int i = 0; i < 6; ++i) deep /= std::string(50, static_cast<char>('a' + i));
    fs::create_directories(deep);
    return fs::relative(deep, f.Path()).string();
}

const std::string LongName = std::string(246, 'L') + ".NC";  // the result's name takes 253 bytes

const Placement Placements[] = {
    {"backslash_is_part_of_a_name",
     [](const TempFolder& f) {
         fs::create_directory(f / "job");
         return std::vector<std::string>{Source(f, "job/..\\evil.nc")};
     },
     0, {"job", "job/..\\evil.nc", "job/..\\evil-G91.nc"}, {}},
    {"leading_backslash_is_part_of_a_name",
     [](const TempFolder& f) {
         fs::create_directory(f / "job");
         return std::vector<std::string>{Source(f, "job/\\rootwrite.nc")};
     },
     0, {"job", "job/\\rootwrite.nc", "job/\\rootwrite-G91.nc"}, {}},
    {"colon_is_no_drive",
     [](const TempFolder& f) {
         fs::create_directory(f / "job");
         return std::vector<std::string>{Source(f, "job/a:b.nc")};
     },
     0, {"job", "job/a:b.nc", "job/a:b-G91.nc"}, {}},
    {"name_that_is_not_utf8",
     [](const TempFolder& f) { return std::vector<std::string>{Source(f, "PART\xFF\xFE.nc")}; }, 0,
     {"PART\xFF\xFE.nc", "PART\xFF\xFE-G91.nc"},
     [](const TempFolder& f, const CommandOutcome&) {
         EXPECT_EQ(TempFolder::Read(f / "PART\xFF\xFE-G91.nc"), Converted);
     }},
    {"name_as_long_as_the_result_may_be", [](const TempFolder& f) { return std::vector<std::string>{Source(f, LongName)}; },
     0, {LongName, std::string(246, 'L') + "-G91.NC"}, {}},
    // Names that agree in their first 260 characters are still two programs with two results.
    {"two_programs_in_a_deep_folder",
     [](const TempFolder& f) {
         const std::string deep = DeepFolder(f);
         return std::vector<std::string>{Source(f, deep + "/PART1.NC"), Source(f, deep + "/PART2.NC", "G90G00X5.Y5.Z5.\r\n")};
     },
     0, {},
     [](const TempFolder& f, const CommandOutcome&) {
         const std::string deep = DeepFolder(f);
         ASSERT_GT((f / deep).string().size(), 260u);
         EXPECT_EQ(TempFolder::Read(f / deep / "PART1-G91.NC"), Converted);
         EXPECT_EQ(TempFolder::Read(f / deep / "PART2-G91.NC"), "G90G00X5.Y5.Z5.\r\nG91\r\nG90\r\n");
     }},
    {"folder_program_in_other_case",
     [](const TempFolder& f) {
         fs::create_directory(f / "job");
         Source(f, "job/ncfile.nc");
         return std::vector<std::string>{(f / "job").string()};
     },
     0, {"job", "job/ncfile.nc", "job/ncfile-G91.nc"}, {}},
    {"folder_program_in_two_cases_is_no_guess",
     [](const TempFolder& f) {
         fs::create_directory(f / "job");
         Source(f, "job/ncfile.nc");
         Source(f, "job/NCFILE.NC");
         return std::vector<std::string>{(f / "job").string()};
     },
     4, {"job", "job/ncfile.nc", "job/NCFILE.NC"},
     [](const TempFolder& f, const CommandOutcome& o) {
         EXPECT_EQ(o.err, (f / "job").string() +
                              ": NcFile.NC と大文字・小文字だけが違うファイルが複数あります (NCFILE.NC, ncfile.nc)。"
                              "ファイル名で指定してください。\n");
     }},
    {"no_clobber_keeps_the_result",
     [](const TempFolder& f) {
         TempFolder::Write(f / "PART-G91.NC", "EARLIER\r\n");
         return std::vector<std::string>{"--no-clobber", Source(f, "PART.NC")};
     },
     0, {"PART.NC", "PART-G91.NC"},
     [](const TempFolder& f, const CommandOutcome& o) {
         EXPECT_EQ(TempFolder::Read(f / "PART-G91.NC"), "EARLIER\r\n");
         EXPECT_EQ(o.err, (f / "PART-G91.NC").string() + ": 既にあるため、そのままにします (--no-clobber)。変換していません。\n");
     }},
    // As editors save through a link: the file it names is replaced in its own folder, and the
    // link stays.
    {"target_through_a_link",
     [](const TempFolder& f) {
         fs::create_directory(f / "store");
         TempFolder::Write(f / "store" / "REAL.NC", "EARLIER\r\n");
         fs::create_symlink("store/REAL.NC", f / "LINK.NC");
         return std::vector<std::string>{"-o", (f / "LINK.NC").string(), Source(f, "PART.NC")};
     },
     0, {"PART.NC", "LINK.NC", "store", "store/REAL.NC"},
     [](const TempFolder& f, const CommandOutcome&) {
         EXPECT_TRUE(fs::is_symlink(f / "LINK.NC"));
         EXPECT_EQ(TempFolder::Read(f / "store" / "REAL.NC"), Converted);
     }},
    {"target_through_a_link_to_nothing_yet",
     [](const TempFolder& f) {
         fs::create_directory(f / "store");
         fs::create_symlink("store/NEW.NC", f / "LINK.NC");
         return std::vector<std::string>{"-o", (f / "LINK.NC").string(), Source(f, "PART.NC")};
     },
     0, {"PART.NC", "LINK.NC", "store", "store/NEW.NC"}, {}},
    {"existing_result_keeps_its_mode",
     [](const TempFolder& f) {
         TempFolder::Write(f / "PART-G91.NC", "EARLIER\r\n");
         fs::permissions(f / "PART-G91.NC", fs::perms::owner_read | fs::perms::owner_write);
         return std::vector<std::string>{Source(f, "PART.NC")};
     },
     0, {"PART.NC", "PART-G91.NC"},
     [](const TempFolder& f, const CommandOutcome&) {
         EXPECT_EQ(ModeOf(f / "PART-G91.NC"), 0600u);
         EXPECT_EQ(TempFolder::Read(f / "PART-G91.NC"), Converted);
     }},
    {"new_result_gets_the_umask_mode", [](const TempFolder& f) { return std::vector<std::string>{Source(f, "PART.NC")}; },
     0, {"PART.NC", "PART-G91.NC"},
     [](const TempFolder& f, const CommandOutcome&) { EXPECT_EQ(ModeOf(f / "PART-G91.NC"), 0666u & ~Umask()); }},
    {"empty_program_converts_with_a_warning",
     [](const TempFolder& f) { return std::vector<std::string>{Source(f, "PART.NC", "")}; }, 0,
     {"PART.NC", "PART-G91.NC"},
     [](const TempFolder& f, const CommandOutcome& o) {
         EXPECT_EQ(TempFolder::Read(f / "PART-G91.NC"), "");
         EXPECT_EQ(o.err, (f / "PART.NC").string() + ": プログラムが空です (行がありません)。変換結果も空のファイルになります。\n");
     }},
};

class PlacementTest : public testing::TestWithParam<Placement> {};

TEST_P(PlacementTest, ResultsGoWhereTheyBelong) {
    const Placement& row = GetParam();
    TempFolder folder;
    const std::vector<std::string> args = row.make(folder);
    const CommandOutcome o = RunConvertWith(args);
    EXPECT_EQ(o.status, row.status) << o.err;
    if (!row.files.empty()) {
        EXPECT_EQ(FolderContents(folder.Path()), row.files);
    }
    if (row.check) row.check(folder, o);
}

INSTANTIATE_TEST_SUITE_P(Names, PlacementTest, testing::ValuesIn(Placements),
                         [](const testing::TestParamInfo<Placement>& param) { return std::string(param.param.shows); });

// pelorin-convert started in the background, as a shell starts it.
pid_t Start(const std::vector<std::string>& args) {
    std::vector<std::string> all{PELORIN_CONVERT};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    EXPECT_EQ(::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A signal while the result is being written: the program ends by the signal, the earlier
// result stays as it was, and no temporary file is left beside it.
TEST(SignalTest, AnInterruptedSaveLeavesNoTemporaryFile) {
    std::string big = "G90G00X0Y0Z10.\r\n";
    for (int i = 0; i < 400000; ++i) big += i % 2 ? "G01X1.Y1.\r\n" : "G01X2.Y3.\r\n";
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TempFolder folder;
        TempFolder::Write(folder / "PART.NC", big);
        TempFolder::Write(folder / "PART-G91.NC", "EARLIER\r\n");
        const pid_t pid = Start({(folder / "PART.NC").string()});
        // The temporary file appears once the source is read.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (FolderContents(folder.Path()).size() < 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::kill(pid, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << " " << status;
        EXPECT_EQ(FolderContents(folder.Path()), (std::set<std::string>{"PART.NC", "PART-G91.NC"})) << signal;
        EXPECT_EQ(TempFolder::Read(folder / "PART-G91.NC"), "EARLIER\r\n") << signal;
    }
}

#if defined(__SANITIZE_ADDRESS__)
#define PELORIN_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELORIN_UNDER_ASAN 1
#endif
#endif

// Memory that runs out is a message and its own status, not an abort; nothing is written.
TEST(OutOfMemoryTest, IsAMessageAndAStatus) {
#ifdef PELORIN_UNDER_ASAN
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
#else
    TempFolder folder;
    // Half a gigabyte of size without the disk it would take: more than the limit lets the
    // run read it into.
    TempFolder::Write(folder / "PART.NC", "G90G00X0Y0Z10.\r\n");
    fs::resize_file(folder / "PART.NC", std::uintmax_t{512} << 20);
    const std::string command = "ulimit -v 300000; exec " + Convert() + " " + Quoted((folder / "PART.NC").string());
    const CommandOutcome o = RunConvert("", "sh -c " + Quoted(command));
    EXPECT_EQ(o.status, 6) << o.err;
    EXPECT_EQ(o.err, (folder / "PART.NC").string() + ": メモリが足りないため変換できません。\n");
    EXPECT_EQ(FolderContents(folder.Path()), std::set<std::string>{"PART.NC"});
#endif
}

}  // namespace
