#pragma once
// The constructs a program may not hold once it runs incrementally, because G91 changes
// their meaning or because after them the program no longer knows where the machine is.

#include <cstdint>
#include <string>
#include <string_view>

#include "Ncword.h"

// What the run knows of one source line when it asks about it.
struct LineFacts {
    std::int32_t Number = 0;          // 1-based line of the source
    std::u16string_view Code;         // the line outside its comments
    const LetterIndex* Letters = nullptr;  // where each letter first stands in Code
    bool AfterSwitchOver = false;     // the line comes after the one that switched to G91
    std::int32_t DistanceMode = 90;   // 90 or 91 in force at the line
    bool RewritesAxes = false;        // some X, Y or Z word of the line is to be rewritten
    bool CycleActive = false;         // a canned cycle is in force at the line
    bool Dwell = false;               // a dwell, whose X is a time however it is written
};

class ConstructGuard {
public:
    // Called for every line in order. Empty when the line may be converted; otherwise the
    // reason it may not, as a sentence.
    std::u16string Check(const LineFacts& line);
    // The line that switched to G91 has been checked; its work offset is the program's.
    void SwitchOver() { switchOverWorkOffset_ = workOffset_; }

private:
    double workOffset_ = 54.0;  // G54 until the program names another
    double switchOverWorkOffset_ = 54.0;
    // Lines of the events after which positions are unknown; 0 while none happened.
    std::int32_t referenceReturnLine_ = 0;
    std::int32_t lengthOffsetLine_ = 0;
    std::int32_t workOffsetLine_ = 0;
};
