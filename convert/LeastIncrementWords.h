#pragma once
// For a control that reads a number without a decimal point in least input increments (Fanuc
// standard input, IS-B: X10000 is 10 mm, 1 inch under G20, 10 degrees on a rotary axis): every
// length word of a line written with its point, before anything else reads the line. The block
// model then reads the program as that control does, and the output, whose every number has a
// point, reads the same on any control. Dwells, offset settings, macro calls and sub-program
// calls are left as written: their numbers are no lengths of the program.

#include <cstdint>
#include <string>
#include <string_view>

#include "Messages.h"
#include "ParsedBlock.h"

class LeastIncrementWords {
public:
    // The line with its point-less length words written with a point (a view of line itself
    // when it has none); MessageCode::None, or why it cannot be read so.
    MessageCode Write(std::u16string_view line, std::u16string_view& written);
    // How the control reads letter case and comments holding "(" (the block model's reading).
    void SetReading(const LineReading& reading) { block_.SetReading(reading); }
    // What the reader carries from one line to the next.
    struct Mark {
        std::int32_t State = 0;  // the comment state the next line begins in
        double Units = 0.0;      // 20 or 21 once the program has stated one
        bool Cycle = false;      // a canned cycle in force: K is a repeat count
    };
    Mark Where() const { return {state_, units_, cycle_}; }
    // A reader with the reading that goes on from a mark (from the first line: Mark{}), for
    // reading lines ahead.
    static LeastIncrementWords At(const LineReading& reading, const Mark& mark) {
        LeastIncrementWords words;
        words.SetReading(reading);
        words.state_ = mark.State;
        words.units_ = mark.Units;
        words.cycle_ = mark.Cycle;
        return words;
    }

private:
    ParsedBlock block_;
    std::int32_t state_ = 0;  // the comment state the next line begins in
    double units_ = 0.0;      // 20 or 21 once the program has stated one
    bool cycle_ = false;      // a canned cycle in force: K is a repeat count
    std::u16string buffer_;
};
