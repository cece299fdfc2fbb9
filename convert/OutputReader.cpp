#include "OutputReader.h"

#include <charconv>

namespace {

constexpr std::size_t MostWords = 64;
constexpr int MostNumberUnits = 40;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// One word's number from at: blanks anywhere, one sign, digits with one point. False when it
// is not such a number.
bool ReadNumber(std::u16string_view text, std::size_t& at, double& value) {
    char units[MostNumberUnits];
    int count = 0, digits = 0;
    bool started = false;
    bool hasPoint = false;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at];
        if (IsBlank(c)) continue;
        const bool sign = (c == u'+' || c == u'-') && !started;
        started = true;
        const bool point = c == u'.' && !hasPoint;
        if (!sign && !point && !IsDigit(c)) break;
        if (count == MostNumberUnits) return false;
        if (c != u'+') units[count++] = static_cast<char>(c);
        hasPoint = hasPoint || point;
        digits += IsDigit(c);
    }
    if (digits == 0) return false;
    const std::from_chars_result read = std::from_chars(units, units + count, value);
    return read.ec == std::errc() && read.ptr == units + count;
}

}  // namespace

bool OutputReader::Read(std::u16string_view block) {
    if (fault_ != Fault::None) return false;
    Word words[MostWords];
    std::size_t count = 0;
    bool readable = true;
    std::size_t at = 0;
    while (at < block.size()) {
        const char16_t c = block[at];
        if (insideComment_) {
            insideComment_ = c != u')';
            ++at;
        } else if (c == u'(') {
            insideComment_ = true;
            ++at;
        } else if (c == u')') {
            fault_ = Fault::CommentBroken;
            return false;
        } else if (c == u';') {
            break;
        } else if (IsBlank(c) || (c == u'%' && count == 0)) {
            ++at;
        } else if (c >= u'A' && c <= u'Z' && count < MostWords) {
            Word& word = words[count++];
            word.Letter = c;
            ++at;
            if (!ReadNumber(block, at, word.Value)) {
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
                incremental_ = words[k].Value == 91.0;
        if (incremental_) fault_ = Fault::Unreadable;
        Forget();
        return fault_ == Fault::None;
    }
    Interpret(words, count);
    return fault_ == Fault::None;
}

namespace {

// Codes that change no position of X, Y and Z: motion modes, planes, cutter compensation,
// cycle cancel, arc-centre and feed modes, path control, retract levels, stops, spindle and
// coolant.
bool MovesNothingItself(char16_t letter, double v) {
    static constexpr double G[] = {0, 1, 2, 3, 8, 15, 17, 18, 19, 40, 41, 42, 50, 61, 64, 67, 69,
                                   80, 90.1, 91.1, 93, 94, 95, 96, 97, 98, 99};
    static constexpr double M[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 19, 30, 41, 42, 88, 89};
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

void OutputReader::Interpret(const Word* words, std::size_t count) {
    enum class Move { Plain, None, Reference, Machine, SetPosition };
    Move move = Move::Plain;
    bool forgetAll = false, cycle = false, lengthOffset = false;
    std::array<bool, 3> named{};
    std::array<double, 3> value{};
    for (std::size_t k = 0; k < count; ++k) {
        const Word& word = words[k];
        const double v = word.Value;
        switch (word.Letter) {
        case u'X':
        case u'Y':
        case u'Z': {
            const auto axis = static_cast<std::size_t>(word.Letter - u'X');
            if (named[axis]) {  // each control reads it as it likes
                Forget();
                if (incremental_) fault_ = Fault::Unreadable;
                return;
            }
            named[axis] = true;
            value[axis] = v;
            break;
        }
        case u'G':
            if (v == 90.0) incremental_ = false;
            else if (v == 91.0) incremental_ = true;
            else if (v == 4.0) move = Move::None;  // a dwell: X and P are times
            else if (v == 28.0 || v == 30.0) move = Move::Reference;
            else if (v == 53.0) move = Move::Machine;
            else if (v == 92.0) move = Move::SetPosition;
            else if (v == 43.0 || v == 44.0 || v == 49.0) lengthOffset = true;
            else if (v >= 54.0 && v < 60.0) {
                if (v != workOffset_) forgetAll = true;  // the same position has other coordinates
                workOffset_ = v;
            } else if (v == 73.0 || v == 74.0 || v == 76.0 || (v >= 81.0 && v <= 89.0)) cycle = true;
            else if (!MovesNothingItself(u'G', v)) forgetAll = true;  // units, settings, calls, others
            break;
        case u'M':
            if (!MovesNothingItself(u'M', v)) forgetAll = true;  // a tool change, a call, others
            break;
        default:
            break;  // feeds, speeds, tools, offsets, arc centres, numbers: no position
        }
    }
    // What the block does before it moves, then its move, in the mode it names.
    if (forgetAll) Forget();
    for (std::size_t a = 0; a < 3; ++a) {
        if (!named[a]) continue;
        switch (move) {
        case Move::None:
            break;
        case Move::Reference:
        case Move::Machine:
            known_[a] = false;  // ends at a reference point, or where machine coordinates say
            break;
        case Move::SetPosition:
            known_[a] = true;
            position_[a] = value[a];
            break;
        case Move::Plain:
            if (!incremental_) {
                known_[a] = true;
                position_[a] = value[a];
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
    if (move == Move::Reference && !named[0] && !named[1] && !named[2]) Forget();
    // A canned cycle ends at its R or initial level, not at its Z.
    if (cycle) known_[2] = false;
    // A change of tool length offset moves the program's Z: only a Z in G90 says where it is.
    if (lengthOffset && (incremental_ || !named[2])) known_[2] = false;
}
