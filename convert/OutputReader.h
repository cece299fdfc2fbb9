#pragma once
// A reader of converted programs for the read-back check, written apart from the block model
// and sharing none of its reading: if the two read a construct differently, the check sees
// the difference instead of sharing the mistake. It knows the subset of NC that the conversion
// writes and copies (motion, planes, units, distance and arc-centre modes, offsets, reference
// returns, machine-coordinate moves, comments in parentheses and after ";"), and follows the
// program position of X, Y and Z: known, or not known at all. A construct it cannot read
// leaves every axis without a position, and an incremental move of an axis without one is a
// fault: the output would move from a position nobody knows.

#include <array>
#include <cstdint>
#include <string_view>

class OutputReader {
public:
    enum class Fault : std::uint8_t {
        None,
        CommentBroken,    // a ")" outside a comment
        UnknownPosition,  // an incremental move of an axis without a position
        Unreadable,       // a word it cannot read where the program runs incrementally
    };

    // Reads one block (a line without its line end). False once a fault has been found.
    bool Read(std::u16string_view block);
    Fault Found() const { return fault_; }
    bool Known(std::size_t axis) const { return known_[axis]; }
    double Position(std::size_t axis) const { return position_[axis]; }

private:
    struct Word {
        char16_t Letter;
        double Value;
    };
    void Forget() { known_ = {}; }
    void Interpret(const Word* words, std::size_t count);

    Fault fault_ = Fault::None;
    bool insideComment_ = false;
    bool incremental_ = false;
    double workOffset_ = 54.0;
    std::array<bool, 3> known_{};
    std::array<double, 3> position_{};
};
