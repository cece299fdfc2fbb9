#include "Ncgcode.h"

#include <algorithm>
#include <initializer_list>

#include "Truncate.h"

namespace {

struct GCodeGroup {
    qNcWord qNcGCode::*Word;
    std::initializer_list<int> Codes;
    int Default;
};

// The nine groups in the order the sorting tries them. G codes of no group (G10, G20, G21,
// G57 to G59, G94, ...) are not tracked.
const GCodeGroup Groups[GCodeGroupCount] = {
    {&qNcGCode::NonModalGroup, {4, 28, 29, 30, 52, 53, 92}, 28},
    {&qNcGCode::MotionGroup, {0, 1, 2, 3, 33}, 0},
    {&qNcGCode::PlaneGroup, {17, 18, 19}, 17},
    {&qNcGCode::DistanceGroup, {90, 91}, 90},
    {&qNcGCode::CutterCompGroup, {40, 41, 42}, 40},
    {&qNcGCode::LengthOffsetGroup, {43, 44, 49}, 49},
    {&qNcGCode::CycleGroup, {73, 74, 76, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89}, 80},
    {&qNcGCode::ReturnLevelGroup, {98, 99}, 98},
    {&qNcGCode::WorkOffsetGroup, {54, 55, 56}, 54},
};
constexpr int NonModalIndex = 0;
constexpr int DefaultDigits = 2;

constexpr int HighestGroupedCode = 99;

// Group index by integer G code, built once from the table.
struct GroupIndex {
    std::array<std::int8_t, HighestGroupedCode + 1> OfCode{};
    GroupIndex() {
        OfCode.fill(-1);
        for (int g = 0; g < GCodeGroupCount; ++g)
            for (int code : Groups[g].Codes) OfCode[static_cast<std::size_t>(code)] = static_cast<std::int8_t>(g);
    }
    int Of(double value) const {
        if (!(value > -1.0 && value < HighestGroupedCode + 1.0)) return -1;
        return OfCode[static_cast<std::size_t>(TruncateToInt(value))];
    }
};
const GroupIndex Index;

}  // namespace

qNcGCode::qNcGCode() { SetDefaults(); }

void qNcGCode::SetDefaults() {
    for (const GCodeGroup& group : Groups) (this->*group.Word).AddValue(group.Default, DefaultDigits);
    GCodeCount = 1;
}

SortedGCodes qNcGCode::SortGCodes(std::u16string_view text, std::size_t firstG) {
    SortedGCodes sorted{};
    for (std::size_t at = firstG; at != std::u16string_view::npos;) {
        const std::u16string_view number = NumberTextAt(text, at);
        // A bare "G" reads as 0 but is no G00: it belongs to no group. A code of no group
        // (G21, G94, ...) is passed over, so that in a safety line such as
        // 'G17G21G40G80G90G94' the G90 after it still sets the distance mode.
        const int group = number.empty() ? -1 : Index.Of(NumberTextValue(number));
        if (group >= 0) sorted[static_cast<std::size_t>(group)] = number;
        at = text.find(Letter, at + 1 + number.size());
    }
    return sorted;
}

std::int32_t qNcGCode::NonModalCodeOf(std::u16string_view text) {
    const std::u16string_view number = SortGCodes(text)[NonModalIndex];
    return number.empty() ? Groups[NonModalIndex].Default : TruncateToInt(NumberTextValue(number));
}

void qNcGCode::ForgetBefore(std::int32_t index) {
    for (const GCodeGroup& group : Groups) (this->*group.Word).ForgetBefore(index);
}

void qNcGCode::AddGroupText(qNcWord& group, std::u16string_view gWordText) {
    if (gWordText.empty() && GCodeCount > 0)
        group.RepeatLast();
    else
        group.AddBlock(gWordText);
}

std::int32_t qNcGCode::AddBlock(std::u16string_view text, const LetterIndex& letters) {
    const SortedGCodes sorted = SortGCodes(text, letters.Find(Letter));
    for (int g = 0; g < GCodeGroupCount; ++g) {
        qNcWord& word = this->*Groups[g].Word;
        const std::u16string_view number = sorted[static_cast<std::size_t>(g)];
        if (number.empty())
            word.RepeatLast();
        else
            word.AddNumberText(number);
    }
    return ++GCodeCount;
}
