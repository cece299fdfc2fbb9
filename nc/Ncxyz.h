/*
 * Holds the address words of a program as parallel lists, one record type each for coordinates,
 * arcs, tools and feeds. A caller adds a block's text or ready values, gets the new count back,
 * and can drop old entries with ForgetBefore. Callers that already have a LetterIndex of the text
 * pass it in; the short form of AddBlock builds one for the call. The words are public, so an
 * entry added to one directly puts it out of step with the others and with the count.
 */
#pragma once
// Address records: the words the block model follows block by block. A coordinate, tool
// word or feed that a block does not name keeps its last value (modal carry-over); an arc
// offset that a block does not name is zero.

#include <cstdint>
#include <string_view>

#include "Ncword.h"

class qNcXY {
public:
    // Declaring the moves removes the copies, here and in the derived records. A move copies
    // XYCount as a plain number, so the source still shows its old count.
    qNcXY() = default;
    qNcXY(qNcXY&&) noexcept = default;
    qNcXY& operator=(qNcXY&&) noexcept = default;
    virtual ~qNcXY() = default;

    std::int32_t AddValues(double x, double y);
    std::int32_t AddBlock(std::u16string_view text) { return AddBlock(text, LetterIndex(text)); }
    std::int32_t AddBlock(std::u16string_view text, const LetterIndex& letters);

    void ForgetBefore(std::int32_t index) {
        XWord.ForgetBefore(index);
        YWord.ForgetBefore(index);
    }

    qNcWord XWord{u'X', 1};
    qNcWord YWord{u'Y', 1};
    std::int32_t XYCount = 0;
};

class qNcXYZ : public qNcXY {
public:
    std::int32_t AddValues(double x, double y, double z);
    std::int32_t AddBlock(std::u16string_view text) { return AddBlock(text, LetterIndex(text)); }
    // Hides the base version and is not virtual. Called through a qNcXY reference, the base
    // version would add X and Y and raise the count but leave Z without its entry.
    std::int32_t AddBlock(std::u16string_view text, const LetterIndex& letters);

    void ForgetBefore(std::int32_t index) {
        qNcXY::ForgetBefore(index);
        ZWord.ForgetBefore(index);
    }

    qNcWord ZWord{u'Z', 1};
};

class qNcXYZIJK : public qNcXYZ {
public:
    std::int32_t AddValues(double x, double y, double z, double i, double j, double k);
    std::int32_t AddBlock(std::u16string_view text) { return AddBlock(text, LetterIndex(text)); }
    std::int32_t AddBlock(std::u16string_view text, const LetterIndex& letters);

    void ForgetBefore(std::int32_t index) {
        qNcXYZ::ForgetBefore(index);
        IWord.ForgetBefore(index);
        JWord.ForgetBefore(index);
        KWord.ForgetBefore(index);
    }

    qNcWord IWord{u'I', 1};
    qNcWord JWord{u'J', 1};
    qNcWord KWord{u'K', 1};
};

class qNcTool {
public:
    qNcTool() = default;
    qNcTool(qNcTool&&) noexcept = default;
    qNcTool& operator=(qNcTool&&) noexcept = default;
    virtual ~qNcTool() = default;

    std::int32_t AddValues(std::int32_t t, std::int32_t h, std::int32_t d, std::int32_t digits);
    std::int32_t AddBlock(std::u16string_view text) { return AddBlock(text, LetterIndex(text)); }
    std::int32_t AddBlock(std::u16string_view text, const LetterIndex& letters);

    void ForgetBefore(std::int32_t index) {
        TWord.ForgetBefore(index);
        HWord.ForgetBefore(index);
        DWord.ForgetBefore(index);
    }

    qNcWord TWord{u'T', 0};
    qNcWord HWord{u'H', 0};
    qNcWord DWord{u'D', 0};
    std::int32_t ToolCount = 0;
};

class qNcFeed {
public:
    qNcFeed() = default;
    qNcFeed(qNcFeed&&) noexcept = default;
    qNcFeed& operator=(qNcFeed&&) noexcept = default;
    virtual ~qNcFeed() = default;

    std::int32_t AddBlock(std::u16string_view text) { return AddBlock(text, LetterIndex(text)); }
    std::int32_t AddBlock(std::u16string_view text, const LetterIndex& letters);
    // 0 for index 0; otherwise the F value at index (clamped), truncated toward zero.
    std::int32_t GetFeed(std::int32_t index) const;

    // The bound is one lower than in the other records: ForgetBefore(10) passes 9 to FWord.
    void ForgetBefore(std::int32_t index) { FWord.ForgetBefore(index - 1); }

    qNcWord FWord{u'F', 1};
    std::int32_t FeedCount = 0;
};
