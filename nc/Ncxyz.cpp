/*
 * Adds one entry for each block to every word of a record, so that the words stay in step and the
 * record's count covers them all. The block's text is offered to each word first; where it does
 * not name the letter, the word either repeats its last entry or takes a zero. The larger
 * coordinate records call the smaller one first, and only the X and Y step raises the count they
 * share.
 */
#include "Ncxyz.h"

#include "Truncate.h"

namespace {

// A letter the block does not name repeats the word's newest entry once the record holds
// a block; before that there is nothing to carry and the word records an empty entry.
void AddCarried(qNcWord& word, std::u16string_view text, const LetterIndex& letters, std::int32_t recordCount) {
    if (word.AddWordAt(text, letters.Find(word.Letter)))
        return;
    if (recordCount > 0)
        word.RepeatLast();
    else
        word.AddNumberText({});
}

// An arc offset the block does not name is zero, written as "I0.000".
void AddZeroed(qNcWord& word, std::u16string_view text, const LetterIndex& letters) {
    static constexpr std::uint64_t Zero = PackNumberText(u"0.000");
    if (word.AddWordAt(text, letters.Find(word.Letter)))
        return;
    if (word.TextCount() > 0)
        word.AddPackedNumber(0.0, Zero);
    else
        word.AddNumberText({});
}

}  // namespace

std::int32_t qNcXY::AddValues(double x, double y) {
    XWord.AddValue(x, CoordinateDecimals);
    YWord.AddValue(y, CoordinateDecimals);
    return ++XYCount;
}

std::int32_t qNcXY::AddBlock(std::u16string_view text, const LetterIndex& letters) {
    // The count is passed before it is raised. For "X10." and then "Y5.", the first block gives Y
    // an empty entry, as the count is still 0; the second repeats X10.
    AddCarried(XWord, text, letters, XYCount);
    AddCarried(YWord, text, letters, XYCount);
    return ++XYCount;
}

std::int32_t qNcXYZ::AddValues(double x, double y, double z) {
    // The base call has already raised XYCount, so the count is handed on and must not be raised
    // again here.
    const std::int32_t count = qNcXY::AddValues(x, y);
    ZWord.AddValue(z, CoordinateDecimals);
    return count;
}

std::int32_t qNcXYZ::AddBlock(std::u16string_view text, const LetterIndex& letters) {
    const std::int32_t count = qNcXY::AddBlock(text, letters);
    AddCarried(ZWord, text, letters, XYCount);
    return count;
}

std::int32_t qNcXYZIJK::AddValues(double x, double y, double z, double i, double j, double k) {
    const std::int32_t count = qNcXYZ::AddValues(x, y, z);
    IWord.AddValue(i, CoordinateDecimals);
    JWord.AddValue(j, CoordinateDecimals);
    KWord.AddValue(k, CoordinateDecimals);
    return count;
}

std::int32_t qNcXYZIJK::AddBlock(std::u16string_view text, const LetterIndex& letters) {
    const std::int32_t count = qNcXYZ::AddBlock(text, letters);
    AddZeroed(IWord, text, letters);
    AddZeroed(JWord, text, letters);
    AddZeroed(KWord, text, letters);
    return count;
}

std::int32_t qNcTool::AddValues(std::int32_t t, std::int32_t h, std::int32_t d, std::int32_t digits) {
    TWord.AddValue(t, digits);
    HWord.AddValue(h, digits);
    DWord.AddValue(d, digits);
    return ++ToolCount;
}

std::int32_t qNcTool::AddBlock(std::u16string_view text, const LetterIndex& letters) {
    AddCarried(TWord, text, letters, ToolCount);
    AddCarried(HWord, text, letters, ToolCount);
    AddCarried(DWord, text, letters, ToolCount);
    return ++ToolCount;
}

std::int32_t qNcFeed::AddBlock(std::u16string_view text, const LetterIndex& letters) {
    AddCarried(FWord, text, letters, FeedCount);
    return ++FeedCount;
}

std::int32_t qNcFeed::GetFeed(std::int32_t index) const {
    // Index 0 is answered without asking FWord.
    if (index == 0) return 0;
    return TruncateToInt(FWord.Get(index));
}
