#pragma once
// What the conversion must know of the machine that will run the program and cannot read from
// the program itself. Every setting in one place: the window keeps them in its settings, the
// command line takes them as options, and the README says what each means.

#include <string_view>

struct MachineProfile {
    // The control runs a program that commands neither G90 nor G91 before its first move in
    // G90 (a Fanuc control at power-on, LinuxCNC after M2/M30). When false, such a program is
    // copied as written until it commands G90.
    bool StartsAbsolute = true;
    // A tool change (M06) leaves the distance mode as it found it (LinuxCNC without a remap,
    // a builder's macro known to restore G90/G91). When false, the mode is unknown after a
    // tool change until the program commands it again, and the blocks between are copied as
    // written: safe on every machine, but a program that never restates G90 after its tool
    // changes stays absolute there.
    bool ToolChangeKeepsMode = false;
    // A T word calls the builder's tool-change macro, as M06 does (Fanuc parameter 6001#5);
    // else a T alone only selects the next tool.
    bool ToolWordCallsMacro = false;
    // A program that moves incrementally before its first absolute positions is converted:
    // those blocks are copied as written, and the axes are found once G90 blocks name them.
    // When false, such a program is refused.
    bool IncrementalStart = false;
    // The rotary axes A, B and C turn as far as their words say, without roll-over (LinuxCNC,
    // Fanuc with parameter 1008#0 off): their words become increments as X, Y and Z do. When
    // false, a block whose A, B or C is a position is refused.
    bool RotaryAxesLinear = false;
    // The control reads a number without a decimal point in least input increments (Fanuc
    // standard input, IS-B: X1000 is 1 mm, 0.1 inch under G20), not as whole units
    // (calculator-type input, LinuxCNC). With this setting the length words of every line are
    // written with their point before the line is read, so the output reads the same on any
    // control.
    bool LeastIncrementInput = false;
    // The control measures the R of a canned cycle in G91 from where the tool stands, not
    // from the initial level (LinuxCNC before its interpreter kept the initial level): after
    // a hole under G99 the next R would count from the R plane. Such series stay in G90.
    bool CycleRFromCurrentZ = false;
};

// Each setting once: its key in the window's settings (read with the default above), and the
// command-line option that gives it the value other than its default.
struct ProfileSetting {
    const char* Key;
    const char* Option;
    bool MachineProfile::*Field;
};
inline constexpr ProfileSetting ProfileSettings[] = {
    {"StartsAbsolute", "--no-absolute-start", &MachineProfile::StartsAbsolute},
    {"ToolChangeKeepsMode", "--tool-change-keeps-mode", &MachineProfile::ToolChangeKeepsMode},
    {"ToolWordCallsMacro", "--t-calls-macro", &MachineProfile::ToolWordCallsMacro},
    {"IncrementalStart", "--incremental-start", &MachineProfile::IncrementalStart},
    {"RotaryAxesLinear", "--rotary-linear", &MachineProfile::RotaryAxesLinear},
    {"LeastIncrementInput", "--least-increment-input", &MachineProfile::LeastIncrementInput},
    {"CycleRFromCurrentZ", "--cycle-r-from-current-z", &MachineProfile::CycleRFromCurrentZ},
};

// Applies option to profile if it is one of the settings' options.
inline bool ApplyProfileOption(std::string_view option, MachineProfile& profile) {
    for (const ProfileSetting& setting : ProfileSettings) {
        if (option != setting.Option) continue;
        profile.*setting.Field = !(MachineProfile{}.*setting.Field);
        return true;
    }
    return false;
}
