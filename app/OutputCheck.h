#pragma once
// The last safeguard before a converted program is saved: read it back through a fresh block
// model and compare where it takes the machine with where the source does, block by block.

#include <cstdint>
#include <string>
#include <string_view>

#include "LineBuffer.h"
#include "Ncgeometry.h"

struct OutputDifference {
    std::int32_t Line = 0;  // 1-based source line; 0 when the output agrees everywhere
    char16_t Axis = u'X';  // '(' when the output has an unbalanced comment the source has not
    double Source = 0.0;
    double Converted = 0.0;
};

struct OutputCheckInput {
    const qNcGeometry* Source = nullptr;  // the model that read the source
    std::int32_t FirstEntry = 0;          // the source model's entry of the first source line
    std::u16string_view StartBlock;       // given to both models before the first line
    double StartX = NcUnset, StartY = NcUnset, StartZ = NcUnset;
    const LineBuffer* Output = nullptr;   // one entry per source line; CR LF splits an entry
    // How far a converted position may stand from the source's: half a unit of the output's
    // last decimal, plus what a fixed decimal count rounded off the switch-over line.
    double Allowed = 0.0005;
};

OutputDifference CheckOutput(const OutputCheckInput& input);
