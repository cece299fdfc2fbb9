#pragma once
// The conversion's decisions for the direction absolute (G90) to incremental (G91), in one
// place. The rules read, block by block, the machine state the block model committed (where
// each axis of the source stands, a known absolute position or unknown after a tool change, a
// reference return, an offset change..., and the source's distance mode), follow the output's
// own distance mode, and decide for each block one of
// three ways: its X, Y and Z words written as increments, the block copied as written in the
// source's own distance mode (a line "G90" before it where the output is incremental), or a
// refusal with the reason. The run carries the decision out; the rules never touch text.

#include <array>
#include <cstdint>

#include "CycleSeries.h"
#include "MachineProfile.h"
#include "MachineState.h"
#include "NcCycle.h"
#include "Messages.h"
#include "Ncgeometry.h"
#include "ParsedBlock.h"

// What the run knows of the program at a source line, once the block model has read it: the
// machine before and after the line, as the block model committed it, and what the line did.
struct LineState {
    std::int32_t Number = 0;              // 1-based line of the source
    const MachineState* Before = nullptr;
    const MachineState* After = nullptr;
    const BlockEffects* Effects = nullptr;
    const CycleHole* Hole = nullptr;      // the hole the line drills, as the block model has it
    LinesAhead* Ahead = nullptr;          // the lines after it, for a cycle series that begins
};

// The machine of the block model's newest block, for the line number.
LineState LineStateOf(const qNcGeometry& model, std::int32_t number);

struct LineDecision {
    // Why the line cannot be converted: MessageCode::None when it can. ReasonLine names the
    // earlier line whose event is the reason, where there is one.
    MessageCode Refusal = MessageCode::None;
    std::int32_t ReasonLine = 0;
    // The axis words of the line that are written as increments (AxisLetters).
    AxisFlags Rewrite{};
    // The line's G90 is written as G91.
    bool G90BecomesG91 = false;
    // A line of its own before the line: "G90" or "G91" (Unknown: none).
    DistanceMode ModeLineBefore = DistanceMode::Unknown;
    // A hole of a cycle series written in G91: its Z (the bottom from the R plane) and its R
    // (the R plane from the initial level) are written, in place of the words as written or
    // added where the line has none.
    bool CycleZ = false;
    bool CycleR = false;
    // A hole repeated in place (L or K in G90): its repeat word is dropped, and a line after
    // it drills the hole this many times more.
    std::int32_t RepeatsInPlace = 0;
    // The first switch to incremental: the line stays as written, and a line "G91" follows it.
    bool SwitchOver = false;
    // After the end of the main program: the line is copied as written and not followed.
    bool Verbatim = false;
    // Warnings that go with the line, in order (Code None: no more). ReasonLine names an
    // earlier line where the warning has one.
    struct Warning {
        MessageCode Code = MessageCode::None;
        std::int32_t ReasonLine = 0;
    };
    std::array<Warning, 3> Warnings{};
    void Warn(MessageCode code, std::int32_t reasonLine = 0) {
        for (Warning& warning : Warnings) {
            if (warning.Code != MessageCode::None) continue;
            warning = {code, reasonLine};
            return;
        }
    }
};

class G91Rules {
public:
    explicit G91Rules(const MachineProfile& profile = {});

    // Called for every line in order.
    LineDecision Decide(const ParsedBlock& block, const LineState& state);
    // At the end of the file, with the machine after the last line: the line the output needs
    // so that it leaves the control in the source's distance mode (Unknown: none).
    DistanceMode ModeLineAtEnd(const MachineState& last) const;
    // Whether the program has switched to incremental.
    bool SwitchedOver() const { return switchedOver_; }

    // Whether the block's G90 (by number: not G90.1) is one a line may turn into G91.
    static const BlockCode* G90Of(const ParsedBlock& block);

private:
    struct Writing;
    // Reads how the block's codes are written; a refusal when one of them cannot be converted.
    static MessageCode ReadCodes(const ParsedBlock& block, const BlockEffects& effects, Writing& writing);
    // A cycle block: whether it starts a series written in G91, and how a hole of such a
    // series is written; a refusal where a hole copied as written would read R or Z stored
    // from one written in G91.
    MessageCode DecideCycle(const ParsedBlock& block, const LineState& state, Writing& writing);

    MachineProfile profile_;
    // The distance mode the output is in; the source's is the machine state's.
    DistanceMode output_ = DistanceMode::Absolute;
    bool switchedOver_ = false;
    bool startWarned_ = false;
    bool pointlessWarned_ = false;
    // The cycle series in force is written in G91; the R plane and bottom of its last hole.
    bool seriesIncremental_ = false;
    double cycleCode_ = 0.0;
    bool seriesHole_ = false;
    double seriesR_ = 0.0;
    double seriesBottom_ = 0.0;
    // The R and Z the control stores for the next cycle differ between source and output,
    // since a series was written in G91 and nothing stated them again as written.
    bool storedRDiffers_ = false;
    bool storedZDiffers_ = false;
    // The line after which the distance mode became unknown, and whether a stretch copied for
    // it was warned about: once a program, as the setting that converts it is one for all.
    std::int32_t modeLostLine_ = 0;
    bool modeLostByCall_ = false;
    bool modeLostWarned_ = false;
};
