#pragma once
// Text, number and file-name helpers shared by the block model and the front ends.
//
// Positions are 1-based unless a function says otherwise. No function here throws or
// fails: every empty or out-of-range argument has a defined result.

#include <cstdint>
#include <string>
#include <string_view>

#include "PlaneMath.h"

// --- File names -------------------------------------------------------------------

bool IsDirectory(std::u16string_view path);

// --- Texts ------------------------------------------------------------------------

// 0-based position of the first occurrence, -1 when absent; an empty sought text is at 0.
int FindText(std::u16string_view text, std::u16string_view sought);
std::u16string ReplaceText(std::u16string_view text, std::u16string_view sought,
                           std::u16string_view replacement);
std::u16string ReplaceAllText(std::u16string_view text, std::u16string_view sought,
                              std::u16string_view replacement);
// Removes blanks, ideographic spaces (U+3000) and tabs.
std::u16string DeleteSpaces(std::u16string_view text);
// Whether text holds the unit a or the unit b: four units at a time, as every line is
// searched for its comment delimiters.
bool HoldsEither(std::u16string_view text, char16_t a, char16_t b);
// Whether text holds any of a, b and c (First), and whether it holds d or e (Second), in one pass.
struct UnitsHeld {
    bool First = false;
    bool Second = false;
};
UnitsHeld HoldsAnyOf(std::u16string_view text, char16_t a, char16_t b, char16_t c, char16_t d, char16_t e);
std::u16string MidText(std::u16string_view text, int start, int count);

// --- Numbers ----------------------------------------------------------------------
// Numbers are read and written with "." whatever the user's locale.

// The number that begins exactly at position start, or 0.
double TextToDouble(std::u16string_view text, int start);
// The first number after key (spaces removed first), or 0.
double TextToDoubleAfter(std::u16string_view text, std::u16string_view key);
// Zero-padded to at least digits characters; digits outside 1..8 mean 9.
std::u16string IntToText(std::int32_t value, int digits);
// Fixed point with exactly decimals digits after the point, rounded half away from zero
// after expanding the value to 18 significant digits.
std::u16string FloatToText(double value, int decimals);
// FloatToText appended to out, for callers that build a line without temporaries.
void AppendFloatText(std::u16string& out, double value, int decimals);
// The value in units of the last of decimals (0 to 9) places, rounded as FloatToText writes
// it: 12.3456 with 3 decimals is 12346. False for a value that is not finite or too large.
bool RoundToUnits(double value, int decimals, std::int64_t& units);
// A number of such units written with the decimals: 12346 with 3 gives '12.346', -5 gives
// '-0.005', 0 gives '0.000'.
void AppendUnitsText(std::u16string& out, std::int64_t units, int decimals);

// --- Messages ---------------------------------------------------------------------

// Shows text in the application's modal message box (caption "Message", one OK button).
// Goes through the installed message service (Services.h).
void ShowMessageBox(std::u16string_view text);
