// pelorin-convert: converts absolute (G90) NC programs into incremental (G91) ones from a
// terminal or a script, through the same run as the window.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CliView.h"
#include "ConversionRun.h"
#include "FileSelection.h"
#include "TextFile.h"
#include "Utf.h"

namespace {

enum ExitStatus {
    Converted = 0,
    UsageError = 2,
    Refused = 3,
    FileError = 4,
    CheckFailed = 5,
    CommentSyntaxError = 255,  // the block model's -1
};

constexpr char Usage[] =
    "Usage: pelorin-convert [OPTIONS] FILE_OR_FOLDER...\n"
    "Converts NC programs written in absolute coordinates (G90) into incremental ones (G91).\n"
    "Each result is saved beside its source as TITLE-G91.EXT; a folder stands for the\n"
    "program NcFile.NC in it.\n"
    "\n"
    "Options:\n"
    "  -o PATH          save the result as PATH (one input only)\n"
    "  --encoding NAME  code page of files without a byte-order mark, and of the result\n"
    "                   (default CP932, Shift-JIS)\n"
    "  --decimals N     decimals of the rewritten coordinates, 1 to 6 (default: three,\n"
    "                   or as many as the program's own coordinates use, up to six)\n"
    "  --tool-change-keeps-mode\n"
    "                   the machine keeps G90/G91 through a tool change (M06); without\n"
    "                   it, blocks after a tool change are copied as written until the\n"
    "                   program commands G90 again\n"
    "  --no-absolute-start\n"
    "                   the control may start in G91: a program that commands neither\n"
    "                   G90 nor G91 before its first move is copied until it does\n"
    "  --t-calls-macro  a T word calls the tool-change macro, as M06 does\n"
    "  --rotary-linear  the rotary axes A, B, C turn as far as their words say (no\n"
    "                   roll-over): their words become increments as X, Y, Z do\n"
    "  --least-increment-input\n"
    "                   the control reads a number without a decimal point in least input\n"
    "                   increments (X1000 is 1 mm): such words are written with their point\n"
    "  --incremental-start\n"
    "                   convert a program that moves incrementally before its first\n"
    "                   absolute positions (its incremental blocks are copied as written)\n"
    "  --cycle-r-from-current-z\n"
    "                   the control measures a canned cycle's G91 R from the current Z\n"
    "                   (older LinuxCNC): series that wait at the R plane stay in G90\n"
    "  --quiet          print nothing but errors\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0    every program converted\n"
    "  2    usage error (unknown option, missing argument, -o with several inputs,\n"
    "       unknown encoding)\n"
    "  3    a program was refused: an incremental (G91) block before the absolute\n"
    "       position is known, or a construct that G91 cannot keep (the message names\n"
    "       the line and the reason)\n"
    "  4    a file could not be read, decoded or written\n"
    "  5    the converted program, read back, would move differently; nothing written\n"
    "  255  comment syntax error (unbalanced parentheses)\n"
    "A program that fails does not stop the others; the status is that of the first failure.\n";

int UsageFailure(const char* message) {
    std::fprintf(stderr, "pelorin-convert: %s\nTry 'pelorin-convert --help'.\n", message);
    return UsageError;
}

int StatusOf(RunResult result) {
    switch (result) {
        case RunResult::Converted: return Converted;
        case RunResult::Refused: return Refused;
        case RunResult::CommentSyntaxError: return CommentSyntaxError;
        case RunResult::CheckFailed: return CheckFailed;
        case RunResult::FileError:
        case RunResult::Aborted:
        case RunResult::Stopped:
        case RunResult::Busy: break;
    }
    return FileError;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> inputs;
    std::string output;
    std::string codePage = DefaultCodePage;
    bool quiet = false;
    int decimals = 0;
    MachineProfile profile;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            inputs.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            return Converted;
        } else if (arg == "--version") {
            std::printf("pelorin-convert %s\n", PELORIN_VERSION);
            return Converted;
        } else if (arg == "--quiet" || arg == "-q") {
            quiet = true;
        } else if (ApplyProfileOption(arg, profile)) {
            // a machine profile setting
        } else if (arg == "-o" || arg == "--encoding" || arg == "--decimals") {
            if (i + 1 >= argc) return UsageFailure(("option " + arg + " needs an argument").c_str());
            const std::string value = argv[++i];
            if (arg == "--decimals") {
                if (value.size() != 1 || value[0] < '1' || value[0] > '6')
                    return UsageFailure("--decimals takes a count from 1 to 6");
                decimals = value[0] - '0';
            } else {
                (arg == "-o" ? output : codePage) = value;
            }
        } else {
            return UsageFailure(("unknown option " + arg).c_str());
        }
    }
    if (inputs.empty()) return UsageFailure("no program given");
    if (!output.empty() && inputs.size() > 1) return UsageFailure("-o takes one input only");
    if (!IsKnownCodePage(codePage)) return UsageFailure(("unknown encoding " + codePage).c_str());

    CliView view(quiet, ::isatty(STDERR_FILENO) == 1);
    ConversionRun run(view);
    run.SetCodePage(codePage);
    run.SetDecimals(decimals);
    run.SetProfile(profile);

    int status = Converted;
    for (const std::string& input : inputs) {
        FileSelection selection = SelectSource(Utf8ToUtf16(input));
        if (!output.empty()) selection.TargetPath = Utf8ToUtf16(output);
        view.BeginFile(selection.SourcePath);
        const RunResult result = run.Run(selection.SourcePath, selection.TargetPath);
        view.EndFile();
        if (status == Converted) status = StatusOf(result);
    }
    return status;
}
