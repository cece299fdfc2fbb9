#include "Ncgcode.h"

#include <algorithm>

#include "Truncate.h"

namespace {

// What each group of the block model is: its history and the code it starts with. Which
// codes enter it is the code table's to say.
struct GCodeGroup {
    qNcWord qNcGCode::*Word;
    int Default;
};

// The groups in the order of ModalGroup.
const GCodeGroup Groups[GCodeGroupCount] = {
    {&qNcGCode::NonModalGroup, 28},
    {&qNcGCode::MotionGroup, 0},
    {&qNcGCode::PlaneGroup, 17},
    {&qNcGCode::DistanceGroup, 90},
    {&qNcGCode::CutterCompGroup, 40},
    {&qNcGCode::LengthOffsetGroup, 49},
    {&qNcGCode::CycleGroup, 80},
    {&qNcGCode::ReturnLevelGroup, 98},
    {&qNcGCode::WorkOffsetGroup, 54},
};
constexpr int DefaultDigits = 2;

}  // namespace

qNcGCode::qNcGCode() { SetDefaults(); }

void qNcGCode::SetDefaults() {
    for (const GCodeGroup& group : Groups) (this->*group.Word).AddValue(group.Default, DefaultDigits);
    GCodeCount = 1;
}

std::array<double, GCodeGroupCount> qNcGCode::StartCodes() {
    std::array<double, GCodeGroupCount> codes{};
    for (std::size_t g = 0; g < codes.size(); ++g) codes[g] = Groups[g].Default;
    return codes;
}

void qNcGCode::TakeCodes(const ParsedBlock& block, std::array<double, GCodeGroupCount>& codes) {
    for (std::size_t g = 0; g < codes.size(); ++g)
        if (block.GivesGroup(static_cast<ModalGroup>(g))) codes[g] = block.SortedValues()[g];
}

SortedGCodes qNcGCode::SortGCodes(std::u16string_view text) {
    ParsedBlock block;
    block.ReadCode(text);
    return block.Sorted();
}

void qNcGCode::ForgetBefore(std::int32_t index) {
    for (const GCodeGroup& group : Groups) (this->*group.Word).ForgetBefore(index);
}

std::int32_t qNcGCode::AddBlock(std::u16string_view text) {
    ParsedBlock block;
    block.ReadCode(text);
    return AddBlock(block.Sorted());
}

std::int32_t qNcGCode::AddBlock(const SortedGCodes& sorted) {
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
