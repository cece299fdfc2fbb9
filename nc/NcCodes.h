#pragma once
// Every G and M code the program knows, in one table: its modal group in the block model,
// what kind of code it is, and what the conversion to incremental does with a block that
// holds it. The block model's groups and the conversion's refusals are read from here.

#include <cstdint>

#include "Messages.h"

// The block model's modal groups, in the order its sorting tries them.
enum class ModalGroup : std::int8_t {
    None = -1,
    NonModal,
    Motion,
    Plane,
    Distance,
    CutterComp,
    LengthOffset,
    Cycle,
    ReturnLevel,
    WorkOffset,
};
inline constexpr int ModalGroupCount = 9;
static_assert(static_cast<int>(ModalGroup::WorkOffset) + 1 == ModalGroupCount);

enum class CodeKind : std::uint8_t {
    Motion,
    Dwell,
    Plane,
    Units,
    Distance,
    ArcCentreMode,          // G90.1, G91.1: how I, J and K are read, not X, Y and Z
    Probe,                  // G31, G38.n: the move ends where the machine touches something
    FeedMode,
    PathControl,            // exact stop, blending, look-ahead: how the path is followed, not where
    CutterComp,
    LengthOffset,
    Cycle,
    CycleCancel,
    ReturnLevel,
    ReferenceReturn,        // G28: to the reference point through a point on the way
    SecondReferenceReturn,  // G30
    ReturnFromReference,    // G29
    MachineCoordinates,
    WorkOffset,
    CoordinateSetting,
    Transform,
    Call,
    Spindle,
    Coolant,
    ToolChange,
    Stop,
    ProgramEnd,
    Other,
};

// What the conversion to incremental does with a block holding the code.
enum class G91Handling : std::uint8_t {
    Rewrite,              // nothing special: the block's axis words may become increments
    Refuse,               // the block cannot be converted (the row's reason says why)
    ToolChange,           // copied as written; a builder's macro may move every axis and
                          // leave either distance mode: positions and mode unknown after it
    LengthOffset,         // copied; Z unknown after it unless the block gives it in G90
    ReferenceReturn,      // copied; its axis words are a point on the way, and the axes it
                          // names (all when none) end at a reference point nobody knows
    ReturnFromReference,  // copied; the axes it names end where its words say
    MachineCoordinates,   // copied; the axes it names end in machine coordinates
    WorkOffset,           // copied when it selects another system: every position changes
    CoordinateSetting,    // copied; the program's coordinates are set anew (G92, G52, G10)
    Units,                // copied when it changes the unit: every position changes
    Call,                 // copied; the sub-program may move anything and change the mode
    Stop,                 // copied; the operator may move the machine during the stop
    Cycle,                // copied while the cycle is in force: its Z is no end position
    ProgramEnd,           // the end of the main program; what follows is copied as written
};

struct NcCode {
    char16_t Letter;     // 'G' or 'M'
    std::int16_t Whole;  // the number's whole part
    std::int8_t Tenth;   // its first decimal (G54.1: 1); -1: the row stands for every decimal
    ModalGroup Group;
    CodeKind Kind;
    G91Handling InG91;
    MessageCode Reason;  // why a Refuse row is refused
};

// The row of a code read as value; nullptr for a code the table does not know. A code with
// decimals that has no row of its own (G28.1) shares the row of its whole number.
const NcCode* FindNcCode(char16_t letter, double value);
// Every row, for the block model's groups and for tests.
const NcCode* NcCodesBegin();
const NcCode* NcCodesEnd();
