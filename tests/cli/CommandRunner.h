#pragma once
// pelorin-convert run as a script runs it: its exit status, standard output and standard error.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../convert/TempFolder.h"

struct CommandOutcome {
    int status;
    std::string out;
    std::string err;
};

inline std::string Quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// pelorin-convert as the tests start it: in Japanese, as the shop reads it, and without the
// settings of whoever runs the tests; environment holds further or other variables.
inline std::string Convert(const std::string& environment = "") {
    return "env LC_ALL=ja_JP.UTF-8 XDG_CONFIG_HOME=/nonexistent " + environment + " " + Quoted(PELORIN_CONVERT);
}

// The command with arguments already quoted; standard error goes to a file outside any folder
// under test, so that such a folder holds only what the program left there. A shell command
// line of its own (environment, input redirection, limits) may stand for pelorin-convert.
inline CommandOutcome RunConvert(const std::string& arguments, const std::string& program = Convert()) {
    TempFolder errFolder;
    const std::string err = (errFolder / "stderr.txt").string();
    const std::string command = program + " " + arguments + " 2>" + Quoted(err);
    CommandOutcome outcome{};
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) outcome.out.append(buffer.data(), got);
    const int raw = ::pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.err = TempFolder::Read(err);
    return outcome;
}

// pelorin-convert with each argument as it is.
inline CommandOutcome RunConvertWith(const std::vector<std::string>& args) {
    std::string arguments;
    for (const std::string& arg : args) arguments += " " + Quoted(arg);
    return RunConvert(arguments);
}

// Every path under the folder, relative to it, folders and links included (a link as itself).
inline std::set<std::string> FolderContents(const std::filesystem::path& folder) {
    std::set<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        paths.insert(entry.path().lexically_relative(folder).string());
    return paths;
}
