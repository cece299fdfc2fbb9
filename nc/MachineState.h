#pragma once
// The machine as the program leaves it after a block: its distance mode, units, work offset,
// cycle, and where each axis stands in the program's coordinates, or that nobody can say
// (after a tool change, a reference return, a new offset...). "Unknown" is a state of its own,
// never a number that could be read as a position.
//
// A block is read once into its effects (ReadBlockEffects), and the effects are committed to
// the state in one step (CommitBlock), as a control reads a block before it runs it: what the
// conversion, the figures and the check of a program ask of the machine, they read here.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

#include "MCodeSet.h"
#include "NcCycle.h"
#include "ParsedBlock.h"

// The distance mode of a control. Unknown: nobody can say (after a builder's macro that may
// leave either mode).
enum class DistanceMode : std::uint8_t { Absolute, Incremental, Unknown };

using AxisFlags = std::array<bool, AxisCount>;


// What the control does that no program says: how the machine's builder set it up.
struct MachineBehaviour {
    // A program that commands neither G90 nor G91 runs in G90 (a Fanuc control at power-on,
    // LinuxCNC after M2/M30); otherwise its mode is unknown until it commands one.
    bool StartsAbsolute = true;
    // The tool-change macro leaves the distance mode as it found it.
    bool ToolChangeKeepsMode = false;
    // A T word runs the tool-change macro, as M06 does.
    bool ToolWordCallsMacro = false;
    // After a builder's macro that may leave either mode (a tool change, an M code that is no
    // motionless one, a T word that calls the macro), a program that was in G90 before it goes
    // on in G90: the conversion states G90 again after it, which is exact for a macro that
    // keeps the mode, restores it or ends in G90. A program that was in G91 before it, and
    // every call of a sub-program (the program's own, which may leave G91 on purpose), leave
    // the mode unknown until the program states one.
    bool RestatesMode = false;
    // M codes the code table does not know that move nothing on the control (a rotary clamp,
    // an output): not taken for builders' macros.
    MCodeSet MotionlessM{};
};

struct MachineState {
    // The program position of each axis; read only where Known.
    std::array<double, AxisCount> Position{};
    AxisFlags Known{};
    DistanceMode Distance = DistanceMode::Absolute;
    // Whether the program has commanded G90 or G91 itself.
    bool DistanceStated = false;
    // The work system in force (54, 55, ..., 54.1), and whether nothing that may change
    // offsets (a setting, a tool change, a call) ran since it was selected.
    double WorkOffset = 54.0;
    bool OffsetIntact = true;
    double Units = 0.0;  // 20 or 21 once stated
    bool CycleActive = false;
    // 98 or 99 as stated since the last tool change or call; 0: neither.
    std::int32_t Retract = 0;
    // The cycle series in force: whether its initial level was a known position, and whether
    // an R and a Z were given since it began.
    bool SeriesInitialKnown = false;
    bool SeriesRGiven = false;
    bool SeriesZGiven = false;
    // The main program has ended (M02, M30, or a tape mark % after it began): what follows
    // runs only when called, or is not read at all.
    bool Ended = false;
    // A block with code other than the tape mark % has been read: a % line now ends the tape.
    bool Begun = false;

    static MachineState AtStart(const MachineBehaviour& behaviour);
    bool AllLinearKnown() const { return Known[0] && Known[1] && Known[2]; }
};

// What one block does to the machine, read from its codes and words before it is committed.
struct BlockEffects {
    // The axes the block names (a dwell's X is a time, and names none).
    AxisFlags Named{};
    // The distance mode the block commands itself, and the one it runs in.
    DistanceMode Stated = DistanceMode::Unknown;
    DistanceMode Mode = DistanceMode::Absolute;
    bool WordsArePositions = true;  // its axis words say where the axes end
    bool ForgetBefore = false;      // every position changes before its words count
    bool ForgetNamed = false;       // the axes it names end where the program cannot say
    bool ForgetAllWhenNoneNamed = false;
    bool LengthOffset = false;      // a new tool length offset moves the program's Z
    bool Cycle = false;             // a hole of a canned cycle, or a block that selects one
    bool SeriesBegins = false;      // a cycle comes in force
    bool ForgetAfter = false;       // every position unknown after it
    bool ModeLost = false;          // the distance mode unknown after it
    bool ModeRestated = false;      // a macro ran, and the source is taken to stay in G90
    bool CallsMacro = false;        // a tool change or a call: a program of the machine runs
    bool Called = false;            // a call of a sub-program or a macro (M98, G65...)
    bool NamesAxis = false;         // any of Named
    bool OffsetsMayChange = false;
    bool Ends = false;              // the end of the main program
    bool TapeMark = false;          // a line that is the tape mark %, and nothing else
    bool HasCode = false;           // the block holds code other than the tape mark
    bool UnknownMCode = false;      // an M code no table knows: possibly a builder's macro
    // The modes after the block's codes.
    double WorkOffset = 54.0;
    bool OffsetIntact = true;  // before OffsetsMayChange: a selection makes them intact
    double Units = 0.0;
    bool CycleActive = false;
    std::int32_t Retract = 0;
};

// The block's effects on a machine in the state before, into fx. Codes the table does not
// know, and words the conversion refuses, change nothing here: the conversion decides about
// them.
void ReadBlockEffects(const ParsedBlock& block, const MachineState& before, const MachineBehaviour& behaviour,
                      BlockEffects& fx);

// The state after the block: its effects committed, the linear axes at the positions the
// block model worked out (a hole's end where the block drills one).
void CommitBlock(MachineState& state, const BlockEffects& effects, const ParsedBlock& block,
                 const std::array<double, LinearAxisCount>& linear, const CycleHole* hole);
