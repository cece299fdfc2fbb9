#pragma once
// One line of an NC program read once: its code and comment parts and the comment state
// around it, where each address letter first stands in its code, and its G and M codes with
// their numbers read and their rows of the code table. The block model, the conversion's
// rules and its rewrite all read this one value instead of reading the line again.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "LineReading.h"
#include "NcCodes.h"
#include "NcCommentScan.h"
#include "Ncword.h"

// The axes followed: X, Y, Z, then the rotary A, B, C. A set of axes is a mask of bits in
// this order (bit 0 X ... bit 5 C).
inline constexpr std::size_t AxisCount = 6;
inline constexpr std::size_t LinearAxisCount = 3;
inline constexpr char16_t AxisLetters[AxisCount] = {u'X', u'Y', u'Z', u'A', u'B', u'C'};
using AxisMask = std::uint8_t;
inline constexpr AxisMask RotaryAxes = 0b111000;

// A G or M word of a block.
struct BlockCode {
    char16_t Letter = u'G';
    std::u16string_view Number;     // as written, without the letter
    double Value = 0.0;
    const NcCode* Row = nullptr;    // nullptr: a code the table does not know
    std::size_t At = 0;             // where the letter stands in the code
};

// The first word of an axis letter in a block's code, as a control reads its position.
struct AxisWord {
    std::size_t At = std::u16string_view::npos;  // where its letter stands in the code (npos: none)
    std::u16string_view Number;                   // its number text (NumberTextAt); empty: none
    double Value = 0.0;                           // NumberTextValue of it
};

// For each modal group of the block model, the number text of the G word the block gives it
// (the later of two), or an empty view when the block leaves the group alone.
using SortedGCodes = std::array<std::u16string_view, ModalGroupCount>;

class ParsedBlock {
public:
    ParsedBlock() = default;
    // Not copied, and moved as an empty block that reads as the one moved did: its views may
    // point into its own buffers. (A block holds until the next line is read; a model that is
    // moved reads a new one.)
    ParsedBlock(const ParsedBlock&) = delete;
    ParsedBlock& operator=(const ParsedBlock&) = delete;
    ParsedBlock(ParsedBlock&& other) noexcept : reading_(other.reading_) {}
    ParsedBlock& operator=(ParsedBlock&& other) noexcept {
        reading_ = other.reading_;
        ReadCode({});
        return *this;
    }

    // How the lines are read where controls differ; the strictest reading until set.
    void SetReading(const LineReading& reading) { reading_ = reading; }
    const LineReading& Reading() const { return reading_; }

    // Reads a line that begins in the comment state previousState. The views refer to text
    // or to this object's buffers, and hold until the next Read.
    void Read(std::u16string_view text, const CommentDelimiters& delimiters, std::int32_t previousState);
    // Reads a text that is all code (a line the block model writes for itself).
    void ReadCode(std::u16string_view code);

    std::u16string_view Text() const { return text_; }
    std::u16string_view Code() const { return code_; }
    std::u16string_view Comment() const { return comment_; }
    std::int32_t StateBefore() const { return stateBefore_; }
    std::int32_t State() const { return state_; }
    // No comment delimiter in the line: its code is all of it, or nothing inside an open comment.
    bool WithoutDelimiters() const { return withoutDelimiters_; }
    // The code is the whole line, as given: nothing of it is comment.
    bool AllCode() const { return code_.data() == text_.data() && code_.size() == text_.size(); }
    const LetterIndex& Letters() const { return letters_; }
    // The axes whose letters stand in the code, and those whose first word has a number a
    // control reads (HasNumber), read with the codes.
    AxisMask AxesNamed() const { return axesNamed_; }
    AxisMask AxesWithNumber() const { return axesWithNumber_; }
    // Whether the letter's first word has a number a control reads, and that number (fallback
    // where it has none).
    bool HasNumber(char16_t letter) const { return HasNumberAt(code_, letters_.Find(letter)); }
    double Number(char16_t letter, double fallback = 0.0) const {
        const std::size_t at = letters_.Find(letter);
        return HasNumberAt(code_, at) ? NumberTextValue(NumberTextAt(code_, at)) : fallback;
    }

    // The G words in order, then the M words in order.
    const std::vector<BlockCode>& Codes() const { return codes_; }
    std::size_t GCodeCount() const { return gCount_; }
    const SortedGCodes& Sorted() const { return sorted_; }
    // Whether the block gives the group a G word (Sorted() holds its number text).
    bool GivesGroup(ModalGroup group) const { return (groupsGiven_ >> static_cast<unsigned>(group)) & 1u; }
    // The value of each group's G word in Sorted() (0 where the group has none).
    const std::array<double, ModalGroupCount>& SortedValues() const { return sortedValues_; }
    // Whether some code of the block is of the kind.
    bool Has(CodeKind kind) const { return (kinds_ >> static_cast<unsigned>(kind)) & 1u; }
    // The block's non-modal code (the later of two) is a dwell, whose X is a time.
    bool Dwell() const { return dwell_; }

    // Something in the line that controls read differently from one another, or that this
    // reading does not follow as a control does: a lower-case letter, a "(" inside a comment,
    // an X, Y or Z word twice or without a number a control reads, two codes of one group.
    // MessageCode::None when there is nothing of the kind.
    // Looked at when first asked for (the model asks for every block, for its axis words).
    MessageCode Unreadable() const {
        if (!wordsRead_) ReadWords();
        return unreadable_;
    }
    // Whether every character of the code belongs to a word (a letter, a number, blanks, the
    // tape mark %): no variable, expression or assignment ('#', '[', '=') that a control
    // evaluates. Looked at when first asked for, in the same pass as Unreadable.
    bool OnlyWords() const {
        if (!wordsRead_) ReadWords();
        return onlyWords_;
    }
    // Whether an X, Y or Z word is a number other than zero without a decimal point (X10):
    // whole units on some controls, least input increments on others. Read with OnlyWords.
    bool PointlessAxisWord() const {
        if (!wordsRead_) ReadWords();
        return pointless_;
    }
    // The first X, Y and Z words of the code (0 to 2), read in the same pass as Unreadable.
    const AxisWord& Axis(std::size_t axis) const {
        if (!wordsRead_) ReadWords();
        return axes_[axis];
    }
    // Whether the word of the letter had a blank or tab inside it ("X1 0", "G 90") that the
    // control does not read past: it is read without the blank, but is not known to mean
    // that. Never where the reading ignores blanks.
    bool BlankInside(char16_t letter) const {
        return reading_.Blanks == BlanksInWords::Error && ((blankInside_ >> (letter - u'A')) & 1u);
    }
    // The axes for which BlankInside holds.
    AxisMask AxesWithBlankInside() const {
        if (reading_.Blanks != BlanksInWords::Error || blankInside_ == 0) return 0;
        AxisMask axes = 0;
        for (std::size_t a = 0; a < AxisCount; ++a)
            axes |= static_cast<AxisMask>(((blankInside_ >> (AxisLetters[a] - u'A')) & 1u) << a);
        return axes;
    }
    // Whether the code was read otherwise than it stands in the line: lower-case letters as
    // upper case, blanks inside words left out, or a comment holding "(" split as the reading
    // says. Its words are then found in the line by WordSpan, not by their text.
    bool ReadApart() const { return lowerRead_ || nestedRead_ || blankInside_ != 0; }
    // Whether a comment of the line held "(" and was split as the reading says (nesting
    // where it nests or is not known, else at the first ")").
    bool NestedRead() const { return nestedRead_; }
    bool NestsComments() const { return reading_.Parentheses != ParenthesisComments::CloseAtFirst; }
    // Whether the block begins with the block-skip slash: the operator's switch decides
    // whether the control runs it.
    bool OptionalSkip() const { return optionalSkip_; }
    // Whether the line holds a comment from ";" to its end.
    bool SemicolonComment() const { return semicolon_; }

private:
    // Splits a line that holds "(", ")" or ";" with the comment delimiters "(" and ")".
    void ReadComments(std::u16string_view text, const CommentDelimiters& delimiters, std::int32_t previousState);
    // A line of "(" comments, one holding "(", split as the reading says; false where it
    // cannot be (the reading is an alarm, the line ends inside a comment, or the readings
    // differ where the reading is not known).
    bool SplitNestedComments(std::u16string_view text);
    // The code without the blanks and tabs inside its words, noting whose words had them.
    void JoinWords();
    // Reads the code's letters and codes; blanks: whether the code holds a blank or a tab.
    void ReadCodes(bool blanks);
    void ReadWords() const;

    std::u16string_view text_;
    std::u16string_view code_;
    std::u16string_view comment_;
    std::int32_t stateBefore_ = 0;
    std::int32_t state_ = 0;
    bool withoutDelimiters_ = true;
    bool dwell_ = false;
    bool optionalSkip_ = false;
    bool semicolon_ = false;
    bool lowerRead_ = false;
    bool nestedRead_ = false;
    LineReading reading_;
    mutable MessageCode unreadable_ = MessageCode::None;
    mutable bool onlyWords_ = true;
    mutable bool pointless_ = false;
    mutable bool wordsRead_ = false;
    mutable std::array<AxisWord, 3> axes_{};
    std::uint32_t blankInside_ = 0;
    std::uint32_t kinds_ = 0;
    AxisMask axesNamed_ = 0;
    AxisMask axesWithNumber_ = 0;
    std::size_t gCount_ = 0;
    std::vector<BlockCode> codes_;
    // The groups a G word of the block gives a code (bit per ModalGroup), and their values.
    std::uint32_t groupsGiven_ = 0;
    std::array<double, ModalGroupCount> sortedValues_{};
    LetterIndex letters_{std::u16string_view()};
    // What the run reads of a block ends here: a block read on another thread, the lines
    // below are seldom fetched from it (the histories' texts and the buffers).
    SortedGCodes sorted_{};
    std::u16string codeBuffer_;
    std::u16string commentBuffer_;
    std::u16string joinedBuffer_;
    std::u16string upperBuffer_;
    std::u16string otherCode_;
    std::u16string otherComment_;
};
