#pragma once
// The program's figures as the block model's statistics give them, taken once the model has
// read the program (or the lines before a refusal): nothing here is computed a second time.

#include <cstdint>
#include <string>

#include "Ncgeometry.h"


struct AxisExtent {
    bool Known = false;  // the program named the axis and moved on it
    double Min = 0.0, Max = 0.0;
};

struct ProgramFigures {
    AxisExtent X, Y, Z;
    double RapidLength = 0.0, LinearLength = 0.0, ArcLength = 0.0;
    double Seconds = 0.0;   // rapid, straight and arc moves together
    double ToolDiameter = 0.0;  // 0: no comment announced one
    std::int32_t Blocks = 0;
    std::int32_t Lines = 0;
    // Where the statistics start: the line of the latest tool change, 0 for the first line.
    std::int32_t CountedFrom = 0;
    std::int32_t SwitchOverLine = 0;  // 0: the program did not switch to incremental
    std::u16string StartX, StartY, StartZ;  // as the start position fields show it
};

// The statistics of the model as it stands, less what it counted on the moves leftOut
// (ToolpathRecord::Unplaced); Lines, CountedFrom and the switch-over are the caller's to fill.
ProgramFigures FiguresOf(const qNcGeometry& model, const MoveTotals& leftOut);
