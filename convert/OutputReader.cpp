#include "OutputReader.h"

#include <charconv>

namespace {

constexpr std::size_t MostWords = 64;
constexpr int MostNumberUnits = 40;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool MovesNothingItself(char16_t letter, double v);

// The index of an axis letter (X Y Z A B C), ReadAxisCount for any other letter.
std::size_t AxisOf(char16_t letter) {
    if (letter >= u'X' && letter <= u'Z') return static_cast<std::size_t>(letter - u'X');
    if (letter >= u'A' && letter <= u'C') return 3 + static_cast<std::size_t>(letter - u'A');
    return ReadAxisCount;
}

constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Digits whose integer a double holds exactly.
constexpr int ExactDigits = 15;

// One word's number from at: blanks anywhere, one sign, digits with one point (withPoint: it
// has one). False when it is not such a number.
bool ReadNumber(std::u16string_view text, std::size_t& at, double& value, bool& withPoint) {
    char units[MostNumberUnits];
    int count = 0, digits = 0, decimals = 0;
    bool started = false;
    bool hasPoint = false;
    bool negative = false;
    std::uint64_t mantissa = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at];
        if (IsBlank(c)) continue;
        const bool sign = (c == u'+' || c == u'-') && !started;
        started = true;
        const bool point = c == u'.' && !hasPoint;
        if (!sign && !point && !IsDigit(c)) break;
        if (count == MostNumberUnits) return false;
        if (c != u'+') units[count++] = static_cast<char>(c);
        negative = negative || c == u'-';
        hasPoint = hasPoint || point;
        if (IsDigit(c)) {
            ++digits;
            decimals += hasPoint;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - u'0');
        }
    }
    if (digits == 0) return false;
    withPoint = hasPoint;
    if (digits <= ExactDigits) {
        // Both the digits' integer and the power of ten are exact doubles: the one rounding
        // of the division is the correctly rounded value a full conversion gives.
        value = static_cast<double>(mantissa) / PowersOfTen[decimals];
        if (negative) value = -value;
        return true;
    }
    const std::from_chars_result read = std::from_chars(units, units + count, value);
    return read.ec == std::errc() && read.ptr == units + count;
}

}  // namespace

bool OutputReader::Read(std::u16string_view block, bool sourceCopyInG91) {
    if (fault_ != Fault::None) return false;
    Word words[MostWords];
    std::size_t count = 0;
    bool readable = true;
    bool skippable = false;
    std::size_t at = 0;
    while (at < block.size()) {
        char16_t c = block[at];
        if (InComment(c)) {
            ++at;
            continue;
        }
        if (c >= u'a' && c <= u'z' && letters_.LowerAsUpper) c = static_cast<char16_t>(c - u'a' + u'A');
        if (c == u')') {
            fault_ = Fault::CommentBroken;
            return false;
        } else if (c == u';') {
            break;
        } else if (IsBlank(c) || (c == u'%' && count == 0)) {
            ++at;
        } else if (c == u'/' && count == 0 && !skippable) {
            skippable = true;
            ++at;
        } else if (((c >= u'A' && c <= u'Z') || (c == u':' && count == 0)) && count < MostWords) {
            // ':' opens a program number as O does.
            Word& word = words[count++];
            word.Letter = c == u':' ? u'O' : c;
            ++at;
            if (!ReadNumber(block, at, word.Value, word.Point)) {
                readable = false;
                break;
            }
        } else {
            readable = false;
            break;
        }
    }
    if (!readable) {
        // In the mode the block itself names, if it names one before what cannot be read.
        for (std::size_t k = 0; k < count; ++k)
            if (words[k].Letter == u'G' && (words[k].Value == 90.0 || words[k].Value == 91.0))
                mode_ = words[k].Value == 91.0 ? Mode::Incremental : Mode::Absolute;
        if (mode_ != Mode::Absolute) fault_ = Fault::Unreadable;
        Forget();
        return fault_ == Fault::None;
    }
    if (skippable) {
        Skippable(words, count);
        return true;
    }
    Interpret(words, count, sourceCopyInG91);
    return fault_ == Fault::None;
}

// A block the operator's switch may skip: whether it runs is not known, so the axes it names
// are unknown after it, and anything else it does leaves nothing known, the mode included.
void OutputReader::Skippable(const Word* words, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        const Word& word = words[k];
        const std::size_t axis = AxisOf(word.Letter);
        if (axis < ReadAxisCount) known_[axis] = false;
        if ((word.Letter == u'G' || word.Letter == u'M') && !MovesNothingItself(word.Letter, word.Value)) {
            Forget();
            mode_ = Mode::Unknown;
        }
    }
}

void OutputReader::Pass(std::u16string_view block) {
    for (const char16_t c : block) {
        if (!InComment(c) && c == u';') break;
    }
    Forget();
    mode_ = Mode::Unknown;
}

namespace {

// Codes that change no position of X, Y and Z: motion modes, planes, cutter compensation,
// cycle cancel, arc-centre and feed modes, path control, retract levels, stops, spindle and
// coolant.
bool MovesNothingItself(char16_t letter, double v) {
    static constexpr double G[] = {0, 1, 2, 3, 8, 15, 17, 18, 19, 40, 41, 42, 50, 61, 64, 67, 69,
                                   80, 90.1, 91.1, 93, 94, 95, 96, 97, 98, 99};
    static constexpr double M[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 19, 29, 30, 41, 42, 48, 49, 88, 89};
    if (letter == u'G') {
        for (const double code : G)
            if (v == code) return true;
        return false;
    }
    for (const double code : M)
        if (v == code) return true;
    return false;
}

}  // namespace

void OutputReader::Interpret(const Word* words, std::size_t count, bool sourceCopyInG91) {
    enum class Move { Plain, None, Reference, Machine };
    Move move = Move::Plain;
    bool forgetAll = false, lengthOffset = false, repeats = false, modeLost = false, fromReference = false;
    bool hole = false;
    bool pointless = false;
    bool namesR = false;
    double r = 0.0;
    double repeatCount = 1.0;
    const bool cycleBefore = cycle_;
    std::array<bool, ReadAxisCount> named{};
    ReadPositions value{};
    for (std::size_t k = 0; k < count; ++k) {
        const Word& word = words[k];
        const double v = word.Value;
        switch (word.Letter) {
        case u'X':
        case u'Y':
        case u'Z':
        case u'A':
        case u'B':
        case u'C': {
            const std::size_t axis = AxisOf(word.Letter);
            if (named[axis]) {  // each control reads it as it likes
                Forget();
                if (mode_ != Mode::Absolute) fault_ = Fault::Unreadable;
                return;
            }
            named[axis] = true;
            value[axis] = v;
            pointless = pointless || (!word.Point && v != 0.0);
            break;
        }
        case u'L':
        case u'K':
            repeats = true;
            repeatCount = v;
            break;
        case u'R':
            namesR = true;  // a cycle's R plane; an arc's radius otherwise
            r = v;
            break;
        case u'H':
            lengthOffset = true;  // alone, another length offset where one is in force
            break;
        case u'G':
            if (v == 90.0) mode_ = Mode::Absolute;
            else if (v == 91.0) mode_ = Mode::Incremental;
            else if (v == 4.0) move = Move::None;  // a dwell: X and P are times
            else if (v == 27.0 || v == 28.0 || v == 30.0) move = Move::Reference;
            else if (v == 29.0) fromReference = true;
            else if (v == 53.0) move = Move::Machine;
            else if (v == 10.0 || v == 52.0 || v == 92.0) {
                // The coordinates are set anew: their words are no positions of the program.
                move = Move::None;
                forgetAll = true;
            } else if (v == 65.0) {
                move = Move::None;  // a macro's letters are its arguments
                forgetAll = modeLost = true;
            } else if (v == 43.0 || v == 44.0 || v == 49.0) lengthOffset = true;
            else if (v == 20.0 || v == 21.0) {
                if (v != units_) forgetAll = true;  // every position in the other unit
                units_ = v;
            } else if (v >= 54.0 && v < 60.0) {
                // The same position has other coordinates; an additional system (G54.1 P) is
                // told by its P, which is not followed here.
                if (v != workOffset_ || v == 54.1) forgetAll = true;
                workOffset_ = v;
            } else if (v == 73.0 || v == 74.0 || v == 76.0 || (v >= 81.0 && v <= 89.0)) cycle_ = true;
            else if (v == 80.0 || v <= 3.0) cycle_ = false;
            else if (v == 98.0 || v == 99.0) retract_ = static_cast<int>(v);
            else if (v == 17.0 || v == 18.0 || v == 19.0) plane_ = static_cast<int>(v);
            else if (!MovesNothingItself(u'G', v)) forgetAll = true;  // settings, calls, others
            break;
        case u'M':
            if (v == 6.0 || v == 16.0) {
                forgetAll = true;
                modeLost = modeLost || !toolChangeKeepsMode_;
            } else if (!MovesNothingItself(u'M', v) && !ListsMCode(motionless_, v)) {
                forgetAll = modeLost = true;  // a call, a builder's macro
            }
            break;
        default:
            break;  // feeds, speeds, tools, offsets, arc centres, numbers: no position
        }
    }
    bool namesAxis = false;
    for (const bool axis : named) namesAxis = namesAxis || axis;
    // A return from the reference point (G29) ends at its words in G90; in G91 they count from
    // the intermediate point of the return before, which is not followed.
    if (fromReference && move == Move::Plain && mode_ != Mode::Absolute) move = Move::Machine;
    // A control that reads it in least input increments moves elsewhere than the conversion
    // computed.
    if (pointlessIsFault_ && pointless && move == Move::Plain) {
        fault_ = Fault::Unreadable;
        return;
    }
    hole = cycle_ && move == Move::Plain && namesAxis;
    // What the block does before it moves, then its move, in the mode it names.
    if (forgetAll) Forget();
    if (cycle_ && !cycleBefore) {
        initialKnown_ = known_[2];
        initial_ = position_[2];
    }
    if (cycle_ && namesR) {
        cycleRGiven_ = true;
        cycleR_ = r;
    }
    if (hole) {
        Drill(named, value, repeats ? repeatCount : 1.0, sourceCopyInG91);
        if (fault_ != Fault::None) return;
    }
    for (std::size_t a = 0; a < ReadAxisCount; ++a) {
        if (!named[a] || hole) continue;
        switch (move) {
        case Move::None:
            break;
        case Move::Reference:
        case Move::Machine:
            known_[a] = false;  // ends at a reference point, or where machine coordinates say
            break;
        case Move::Plain:
            if (mode_ == Mode::Absolute) {
                known_[a] = true;
                position_[a] = value[a];
            } else if (mode_ == Mode::Unknown) {
                known_[a] = false;  // a move in a mode nobody knows ends where nobody knows
            } else if (!known_[a] && sourceCopyInG91) {
                // The conversion copies the source's incremental blocks as written: they end
                // where the source's do, which nobody knows here either.
            } else if (!known_[a]) {
                fault_ = Fault::UnknownPosition;
                return;
            } else {
                position_[a] += value[a];
            }
            break;
        }
    }
    // A reference return that names no axis: where it goes depends on the control.
    if (move == Move::Reference && !namesAxis) Forget();
    // A change of tool length offset moves the program's Z: only a Z in G90 says where it is.
    if (lengthOffset && (mode_ != Mode::Absolute || !named[2])) known_[2] = false;
    // After a tool change or a call the machine may be anywhere, in either mode.
    if (modeLost) {
        Forget();
        mode_ = Mode::Unknown;
        retract_ = 0;
    }
}

// In G90 a hole is at its X and Y, and its R is a level; in G91 each repeat steps X and Y
// once more, R counts from the initial level and Z from the R plane. The tool waits at the R
// plane (G99) or at the initial level (G98), which the controls agree on only where that is
// not below the R plane.
void OutputReader::Drill(const std::array<bool, ReadAxisCount>& named, const ReadPositions& value, double repeats,
                         bool sourceCopyInG91) {
    if (repeats == 0.0) return;  // K0: the cycle's data stored, no hole
    if (plane_ != 17) {
        // The drill runs along X (G19) or Y (G18): not followed.
        known_[0] = known_[1] = known_[2] = false;
        return;
    }
    for (std::size_t a = 0; a < 2; ++a) {
        if (!named[a]) continue;
        if (mode_ == Mode::Absolute) {
            known_[a] = true;
            position_[a] = value[a];
        } else if (mode_ == Mode::Unknown) {
            known_[a] = false;
        } else if (known_[a]) {
            position_[a] += value[a] * repeats;
        } else if (!sourceCopyInG91) {
            fault_ = Fault::UnknownPosition;
            return;
        }
    }
    bool planeKnown = false;
    double plane = 0.0;
    if (cycleRGiven_ && mode_ == Mode::Absolute) {
        planeKnown = true;
        plane = cycleR_;
    } else if (cycleRGiven_ && mode_ == Mode::Incremental && initialKnown_) {
        planeKnown = true;
        plane = initial_ + cycleR_;
    }
    known_[2] = false;
    if (!planeKnown) return;
    if (retract_ == 99) {
        known_[2] = true;
        position_[2] = plane;
    } else if (retract_ == 98 && initialKnown_ && initial_ >= plane) {
        known_[2] = true;
        position_[2] = initial_;
    }
}
