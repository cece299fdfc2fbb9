#pragma once
// The G codes of every block sorted into nine modal groups, one history per group.

#include <array>
#include <cstdint>
#include <string_view>

#include "Ncword.h"

inline constexpr int GCodeGroupCount = 9;

// For each group, in the order the sorting tries them, the number text of the G word the
// block gives it (without the "G"), or an empty view when the block leaves the group alone.
using SortedGCodes = std::array<std::u16string_view, GCodeGroupCount>;

class qNcGCode {
public:
    qNcGCode();
    qNcGCode(qNcGCode&&) noexcept = default;
    qNcGCode& operator=(qNcGCode&&) noexcept = default;
    virtual ~qNcGCode() = default;

    // Sorts the block's G words and appends one entry to every group; returns GCodeCount.
    std::int32_t AddBlock(std::u16string_view text) { return AddBlock(text, LetterIndex(text)); }
    std::int32_t AddBlock(std::u16string_view text, const LetterIndex& letters);
    // Entries before index will not be read again; their storage is given back.
    void ForgetBefore(std::int32_t index);
    // Appends the G word to the group, or repeats the group's newest entry when it is empty.
    void AddGroupText(qNcWord& group, std::u16string_view gWordText);

    // Which group each G word of text enters. G words are taken from left to right; one of
    // no group (or a "G" without a number) is passed over. Of two codes of one group the
    // later one counts, as on a controller.
    static SortedGCodes SortGCodes(std::u16string_view text) { return SortGCodes(text, text.find(Letter)); }
    // The same from the first "G" at firstG (npos when the text holds none).
    static SortedGCodes SortGCodes(std::u16string_view text, std::size_t firstG);
    // The non-modal code that text alone gives a fresh set of groups, truncated (28 when
    // the text names none); 4 marks a dwell.
    static std::int32_t NonModalCodeOf(std::u16string_view text);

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
