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
// Where the first CR LF of text stands, as text.find(u"\r\n") gives it: a line the conversion
// put a line break in (npos, nearly always, where there is none).
std::size_t FindCrLf(std::u16string_view text);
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
// RoundToUnits of a value whose product with the power of ten stands near a half: decided on
// the 18 significant digits, as FloatToText does.
bool RoundNearHalfToUnits(double value, int decimals, std::int64_t& units);
// The value in units of the last of decimals (0 to 9) places, rounded as FloatToText writes
// it: 12.3456 with 3 decimals is 12346. False for a value that is not finite or too large.
// Inline: every position of every block is rounded so.
inline bool RoundToUnits(double value, int decimals, std::int64_t& units) {
    static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals < 0 || decimals > 9) return false;
    const double scaled = value * PowersOfTen[decimals];
    // Also false for what is not finite.
    if (!(scaled < 1e15 && scaled > -1e15)) return false;
    // The product is within a few units in the last place of the exact decimal value; unless
    // that puts it near a half, rounding it gives what the written text would show. Below
    // 1e15 the integer part converts exactly: floor without the library's call.
    const auto truncated = static_cast<std::int64_t>(scaled);
    const std::int64_t whole = truncated - (scaled < static_cast<double>(truncated) ? 1 : 0);
    const double fraction = scaled - static_cast<double>(whole);
    if (fraction - 0.5 > 1e-6 || fraction - 0.5 < -1e-6) {
        units = fraction > 0.5 ? whole + 1 : whole;
        return true;
    }
    // Near a half: decided on the digits the text would show.
    return RoundNearHalfToUnits(value, decimals, units);
}
// A number of such units written with the decimals: 12346 with 3 gives '12.346', -5 gives
// '-0.005', 0 gives '0.000'.
void AppendUnitsText(std::u16string& out, std::int64_t units, int decimals);

// --- Messages ---------------------------------------------------------------------

// Shows text in the application's modal message box (caption "Message", one OK button).
// Goes through the installed message service (Services.h).
void ShowMessageBox(std::u16string_view text);
