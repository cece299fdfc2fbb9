#pragma once
// A source line as the run's reading decided it: what the block model made of it and what the
// rules decided, before anything of it is shown or written. Writing the line reads this, the
// line and the model's newest state, which hold until the next line is decided.

#include <cstdint>
#include <string>
#include <vector>

#include "G91Rules.h"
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
    // The machine before and after the block, the block's effects and the hole it drills, as
    // the model holds them.
    LineState State;
    bool Incremental = false;   // the model read the block in G91
    bool SwitchedOver = false;  // the rules had switched to G91 once they decided the line
    LineDecision Decision;
};
