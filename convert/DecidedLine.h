#pragma once
// A source line as the run's reading decided it: what the block model made of it and what the
// rules decided, before anything of it is shown or written. Writing the line reads this and
// the line alone, so that the two may run on threads of their own.

#include <cstdint>
#include <string>
#include <vector>

#include "G91Rules.h"
#include "MachineState.h"
#include "NcCycle.h"
#include "SourceReadAhead.h"

// A message of the block model while it took a line, or the end of the program it called for.
struct ModelEvent {
    std::u16string Text;
    bool Ends = false;
    int Status = 0;
};

struct DecidedLine {
    const SourceLine* Read = nullptr;
    std::int32_t Number = 0;  // 1-based line of the source
    // The model's messages, in order; whether it ended the program (nothing else is decided).
    std::vector<ModelEvent> ModelEvents;
    bool Ended = false;
    // The machine before and after the block, the block's effects, the hole it drills.
    MachineState Before, After;
    BlockEffects Effects;
    bool Drilled = false;
    CycleHole Hole;
    bool Incremental = false;   // the model read the block in G91
    bool SwitchedOver = false;  // the rules had switched to G91 once they decided the line
    LineDecision Decision;

    LineState State() const {
        LineState state;
        state.Number = Number;
        state.Before = &Before;
        state.After = &After;
        state.Effects = &Effects;
        state.Hole = Drilled ? &Hole : nullptr;
        return state;
    }
};
