#pragma once
// How many decimals the converted coordinates carry: three, as shops write them, unless the
// program's own X, Y and Z words use more (an inch program with four, a CAM program with
// five or eight), so that no written position is rounded away.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "LineBuffer.h"
#include "NcCommentScan.h"
#include "Ncword.h"

inline constexpr int StandardDecimals = CoordinateDecimals;
inline constexpr int MostDecimals = 9;

struct SourceDecimals {
    int Used = 0;                  // the most decimals of any X, Y or Z word, at most MostDecimals
    std::int32_t FirstLineOver = 0;  // the first line whose words use more than asked, 0 if none
};

// Looks at the X, Y and Z words of every line outside its comments; asked is the count the
// output will use, to find the first line that uses more. lowerAsUpper: the control reads
// lower-case letters as upper case (x1.2345 is an X word).
SourceDecimals DecimalsOf(const LineBuffer& lines, int asked, bool lowerAsUpper = false);

// The decimals of the rewritten coordinates: the count asked for (1 to MostDecimals), or,
// where none is (0), as many as the program's own use and at least StandardDecimals, and at
// least four where numbers without a point are least increments (an inch program's).
int OutputDecimalsFor(int askedDecimals, int usedDecimals, bool leastIncrementInput);

// The same, for lines given one after the other (a program read a piece at a time), the first
// of them line first + 1, read in the comment state given.
class DecimalsScan {
public:
    DecimalsScan(int asked, bool lowerAsUpper, std::int32_t state = NoComment, std::int32_t first = 0)
        : asked_(asked), lowerAsUpper_(lowerAsUpper), state_(state), line_(first) {}
    // A line of bytes that stand each for the code unit of the same value.
    void TakeNarrow(std::string_view line);
    void Take(std::u16string_view line);
    const SourceDecimals& Result() const { return result_; }
    std::int32_t State() const { return state_; }

private:
    void Count(int used);

    int asked_;
    bool lowerAsUpper_;
    std::int32_t state_;
    std::int32_t line_;
    SourceDecimals result_;
    std::u16string wide_, code_;
};

// A program of this many lines or more is read in parts at once, each of at least as many.
inline constexpr std::size_t LinesToScanInParts = std::size_t{1} << 15;

// Gives lines [first, last) of a program (0-based) to the scan.
using DecimalsRange = std::function<void(std::size_t first, std::size_t last, DecimalsScan& scan)>;
// The decimals of a program of count lines, read in parts at once: one from each line of
// starts (ascending), which has no comment delimiter, so that the state after it does not
// depend on whether the lines before it closed a comment or had none. Starts too close to the
// one before (LinesToScanInParts) are passed over.
SourceDecimals DecimalsInParts(std::size_t count, const std::vector<std::size_t>& starts, int asked, bool lowerAsUpper,
                               const DecimalsRange& scanRange);
