#pragma once
// The conversion's decisions for the direction absolute (G90) to incremental (G91), in one
// place: given a source line as read and the program's state around it, which axis words
// become increments, where G91 is written, and which lines cannot be converted and why.
// The run carries the decision out; the rules never touch text.

#include <array>
#include <cstdint>

#include "Messages.h"
#include "ParsedBlock.h"

// What the run knows of the program at a source line, once the block model has read it.
struct LineState {
    std::int32_t Number = 0;          // 1-based line of the source
    bool AfterSwitchOver = false;     // an earlier line switched the program to G91
    std::int32_t DistanceMode = 90;   // 90 or 91 in force after the line
    bool CycleActive = false;         // a canned cycle is in force after the line
    std::array<double, 3> Position{};  // the absolute X, Y, Z after the line, as the block model has it
};

struct LineDecision {
    // Why the line cannot be converted: MessageCode::None when it can. ReasonLine names the
    // earlier line whose event is the reason, where there is one.
    MessageCode Refusal = MessageCode::None;
    std::int32_t ReasonLine = 0;
    // The X, Y and Z words of the line that are written as increments.
    std::array<bool, 3> Rewrite{};
    // The line's G90 is written as G91.
    bool G90BecomesG91 = false;
    // The line switches the program to incremental: it stays absolute, and a line "G91"
    // follows it.
    bool SwitchOver = false;
    // The line ends the program (M02, M30) while the source is absolute: it is copied as
    // written after a line "G90", so that the control is left as the source leaves it, and the
    // program is absolute again after it.
    bool EndsProgram = false;
};

class G91Rules {
public:
    // Called for every line in order.
    LineDecision Decide(const ParsedBlock& block, const LineState& state);

    // Whether the block's G90 (by number: not G90.1) is one a line may turn into G91.
    static const BlockCode* G90Of(const ParsedBlock& block);

private:
    // Before the switch-over: which axes the program has given a position, and whether the
    // line may stand where it does. None is not a number: nothing adds to it.
    MessageCode FollowPositions(const ParsedBlock& block, const LineState& state, const std::array<bool, 3>& named);

    // The reason, if any, that the constructs of a line switched over forbid it; notes the
    // events after which positions are unknown. Also tracks the work offset before then.
    MessageCode CheckConstructs(const ParsedBlock& block, const LineState& state, bool rewritesAxes,
                                std::int32_t& reasonLine);

    double workOffset_ = 54.0;  // G54 until the program names another
    double switchOverWorkOffset_ = 54.0;
    // Lines of the events after which positions are unknown; 0 while none happened.
    std::int32_t referenceReturnLine_ = 0;
    std::int32_t lengthOffsetLine_ = 0;
    std::int32_t workOffsetLine_ = 0;
    std::array<bool, 3> known_{};
};
