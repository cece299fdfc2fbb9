// pelorin_write_cam: writes a generated CAM finishing program (see CamProgram.h) to a file,
// as the converter meets it on disk: ASCII bytes, CR LF line ends. The header positions Z
// with the tool length offset (CamHeader::ZWithOffset), so pelorin-convert converts the
// whole program. The scale benchmark (scale.sh) feeds these files to pelorin-convert.
//
//   pelorin_write_cam LINES FILE [--seed S]
//
// Exit status: 0 written, 1 the file could not be written, 2 usage error.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "CamProgram.h"

namespace {

constexpr char Usage[] = "Usage: pelorin_write_cam LINES FILE [--seed S]\n";

int UsageFailure(const std::string& message) {
    std::fprintf(stderr, "pelorin_write_cam: %s\n%s", message.c_str(), Usage);
    return 2;
}

// A whole decimal number, nothing before or after it.
template <typename Number>
bool ParseCount(std::string_view text, Number& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    std::string_view lineText, path;
    std::uint64_t seed = DefaultCamSeed;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (arg == "--seed") {
            if (i + 1 >= argc || !ParseCount(argv[i + 1], seed)) return UsageFailure("--seed takes a whole number");
            ++i;
        } else if (lineText.empty()) {
            lineText = arg;
        } else if (path.empty()) {
            path = arg;
        } else {
            return UsageFailure("unexpected argument " + std::string(arg));
        }
    }
    std::size_t lineCount = 0;
    if (path.empty()) return UsageFailure("LINES and FILE are needed");
    if (!ParseCount(lineText, lineCount) || lineCount < 16)
        return UsageFailure("LINES must be a whole number of at least 16");

    if (!WriteCamProgram(MakeCamProgram(lineCount, seed, CamHeader::ZWithOffset), std::string(path))) {
        std::perror(std::string(path).c_str());
        return 1;
    }
    return 0;
}
