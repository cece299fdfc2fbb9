#pragma once
// The G codes of every block sorted into nine modal groups, one history per group.

#include <array>
#include <cstdint>
#include <string_view>

#include "Ncword.h"
#include "ParsedBlock.h"

inline constexpr int GCodeGroupCount = ModalGroupCount;

class qNcGCode {
public:
    qNcGCode();
    qNcGCode(qNcGCode&&) noexcept = default;
    qNcGCode& operator=(qNcGCode&&) noexcept = default;
    virtual ~qNcGCode() = default;

    // Sorts the block's G words and appends one entry to every group; returns GCodeCount.
    std::int32_t AddBlock(std::u16string_view text);
    // The same for G words already sorted (ParsedBlock::Sorted).
    std::int32_t AddBlock(const SortedGCodes& sorted);
    // Entries before index will not be read again; their storage is given back.
    void ForgetBefore(std::int32_t index);

    // Which group each G word of text enters (ParsedBlock::Sorted of the text as code).
    static SortedGCodes SortGCodes(std::u16string_view text);
    // The code each group starts with, before any block (G28 G00 G17 G90 G40 G49 G80 G98 G54).
    static std::array<double, GCodeGroupCount> StartCodes();
    // The newest code of each group after the block, as AddBlock records it: a group the
    // block gives a code takes its value, the others keep theirs.
    static void TakeCodes(const ParsedBlock& block, std::array<double, GCodeGroupCount>& codes);

    qNcWord NonModalGroup{u'G', 0};
    qNcWord MotionGroup{u'G', 0};
    qNcWord PlaneGroup{u'G', 0};
    qNcWord DistanceGroup{u'G', 0};
    qNcWord CutterCompGroup{u'G', 0};
    qNcWord LengthOffsetGroup{u'G', 0};
    qNcWord CycleGroup{u'G', 0};
    qNcWord ReturnLevelGroup{u'G', 0};
    qNcWord WorkOffsetGroup{u'G', 0};
    std::int32_t GCodeCount = 0;
    static constexpr char16_t Letter = u'G';

private:
    void SetDefaults();
};
