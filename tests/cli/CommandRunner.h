#pragma once
// pelorin-convert run as a script runs it: its exit status, standard output and standard error.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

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

// The command with arguments already quoted; standard error goes to a file outside any folder
// under test, so that such a folder holds only what the program left there.
inline CommandOutcome RunConvert(const std::string& arguments) {
    TempFolder errFolder;
    const std::string err = (errFolder / "stderr.txt").string();
    const std::string command = Quoted(PELORIN_CONVERT) + " " + arguments + " 2>" + Quoted(err);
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
