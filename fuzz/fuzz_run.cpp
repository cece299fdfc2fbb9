// The whole conversion run over arbitrary file bytes: load, convert, save, under a machine
// profile chosen by their length. The bytes are the source file; the run's messages are answered OK and the end of the program is only noted.
// After every run the folder holds the source and, only when the run converted, the result:
// no temporary file, and no result of a run that failed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "ConversionRun.h"
#include "FuzzInput.h"
#include "RunView.h"
#include "Utf.h"

namespace {

class QuietView : public RunView {
public:
    int ShowMessageText(std::u16string_view, int) override { return 1; }
    int ShowMessageLines(const std::vector<std::u16string>&, int) override { return 1; }
    void ShowFileError(const Message&) override {}
    void ShowModelMessage(std::u16string_view) override {}
    void EndProgram(int status) override { EndedWith = status; }
    int EndedWith = 0;
};

// A folder of this process's own, removed when the fuzzer ends.
class Workspace {
public:
    Workspace() {
        std::string templ = (std::filesystem::temp_directory_path() / "pelorin-fuzz-XXXXXX").string();
        FUZZ_CHECK(::mkdtemp(templ.data()) != nullptr);
        path_ = templ;
    }
    ~Workspace() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Workspace workspace;
    const std::filesystem::path source = workspace.Path() / "PART.NC";
    const std::filesystem::path target = workspace.Path() / "PART-G91.NC";
    {
        std::ofstream out(source, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        FUZZ_CHECK(out.good());
    }

    // Every machine profile in turn, chosen by the input's length so that the bytes stay the
    // program.
    MachineProfile profile;
    profile.StartsAbsolute = (size & 1u) == 0;
    profile.ToolChangeKeepsMode = (size & 2u) != 0;
    profile.ToolWordCallsMacro = (size & 4u) != 0;
    profile.RotaryAxesLinear = (size & 8u) != 0;
    profile.LeastIncrementInput = (size & 16u) != 0;
    profile.IncrementalStart = (size & 32u) != 0;
    profile.CycleRFromCurrentZ = (size & 64u) != 0;

    QuietView view;
    ConversionRun run(view);
    run.SetProfile(profile);
    const RunResult result = run.Run(Utf8ToUtf16(source.string()), Utf8ToUtf16(target.string()));
    FUZZ_CHECK(!run.Running());

    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(workspace.Path())) {
        ++entries;
        FUZZ_CHECK(entry.path() == source || (entry.path() == target && result == RunResult::Converted));
    }
    FUZZ_CHECK(entries == (result == RunResult::Converted ? 2u : 1u));
    std::filesystem::remove(target);
    return 0;
}
