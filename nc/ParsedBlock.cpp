#include "ParsedBlock.h"

#include "Utility.h"

namespace {

// The state a line holds when it has no comment delimiter at all.
std::int32_t StateOfPlainLine(std::int32_t previous) {
    if (previous == NoComment || previous == CommentClosed) return NoComment;
    if (previous == CommentOpen) return CommentOpen;
    return CommentError;
}

bool IsParentheses(const CommentDelimiters& d) {
    return d.Open1 == u"(" && d.Close1 == u")" && d.Open2.empty();
}

bool IsNumberUnit(char16_t c) { return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'; }
bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// More digits than a double holds exactly: no control reads such a coordinate as written.
constexpr int MostDigits = 15;

}  // namespace

void ParsedBlock::Read(std::u16string_view text, const CommentDelimiters& delimiters, std::int32_t previousState) {
    text_ = text;
    stateBefore_ = previousState;
    semicolon_ = false;
    nestedRead_ = false;
    unreadable_ = MessageCode::None;
    const bool parentheses = IsParentheses(delimiters);
    // Comment delimiters and blanks looked for in one pass over the line.
    const UnitsHeld held = HoldsAnyOf(text, u'(', u')', u';', u' ', u'\t');
    withoutDelimiters_ = !delimiters.Open1.empty() && !delimiters.Close1.empty() && delimiters.Open2.empty() &&
                         (parentheses ? !held.First
                                      : delimiters.Open1.size() == 1 && delimiters.Close1.size() == 1 &&
                                            !HoldsEither(text, delimiters.Open1[0], delimiters.Close1[0]));
    if (withoutDelimiters_) {
        state_ = StateOfPlainLine(previousState);
        code_ = previousState == CommentOpen ? std::u16string_view() : text;
        comment_ = previousState == CommentOpen ? text : std::u16string_view();
        ReadCodes(held.Second && !code_.empty());
        return;
    } else if (parentheses) {
        ReadComments(text, delimiters, previousState);
    } else {
        state_ = CommentStatusOf(text, delimiters, previousState, previousState);
        codeBuffer_ = CodeTextOf(text, delimiters, previousState);
        commentBuffer_ = CommentTextOf(text, delimiters, previousState);
        code_ = codeBuffer_;
        comment_ = commentBuffer_;
    }
    ReadCodes(held.Second && HoldsEither(code_, u' ', u'\t'));
}

void ParsedBlock::ReadComments(std::u16string_view text, const CommentDelimiters& delimiters,
                               std::int32_t previousState) {
    // As the controls read it: a comment ends at the first ")", a "(" inside it opens no other,
    // and a ";" outside a comment makes the rest of the line a comment.
    bool inside = previousState == CommentOpen;
    bool nested = false;
    std::size_t semicolon = std::u16string_view::npos;
    for (std::size_t i = 0; i < text.size() && semicolon == std::u16string_view::npos; ++i) {
        const char16_t c = text[i];
        if (inside) {
            nested = nested || c == u'(';
            if (c == u')') inside = false;
        } else if (c == u'(') {
            inside = true;
        } else if (c == u';') {
            semicolon = i;
        }
    }
    if (nested) {
        if (previousState != CommentOpen && SplitNestedComments(text)) return;
        unreadable_ = MessageCode::NestedComment;
    }
    const std::u16string_view head = text.substr(0, semicolon);
    state_ = CommentStatusOf(head, delimiters, previousState, previousState);
    codeBuffer_ = CodeTextOf(head, delimiters, previousState);
    commentBuffer_ = CommentTextOf(head, delimiters, previousState);
    if (semicolon != std::u16string_view::npos) {
        semicolon_ = true;
        commentBuffer_.append(text.substr(semicolon));
        if (state_ == NoComment) state_ = CommentClosed;
    }
    code_ = codeBuffer_;
    comment_ = commentBuffer_;
}

namespace {

// A line split into code and comments as one reading of "(" inside a comment does: nesting,
// or ending the comment at the first ")". A ";" outside a comment makes the rest of the line
// a comment. False where the line ends inside a comment.
bool SplitComments(std::u16string_view text, bool nest, std::u16string& code, std::u16string& comment,
                   bool& semicolon) {
    code.clear();
    comment.clear();
    semicolon = false;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (depth > 0) {
            comment.push_back(c);
            if (c == u'(' && nest) ++depth;
            else if (c == u')') --depth;
        } else if (c == u'(') {
            depth = 1;
            comment.push_back(c);
        } else if (c == u';') {
            comment.append(text.substr(i));
            semicolon = true;
            break;
        } else {
            code.push_back(c);
        }
    }
    return depth == 0;
}

// The words of a code: without blanks, and without the ")" that ends no comment (a control
// that closes comments at the first ")" finds the rest of a nested one as code).
bool SameWords(std::u16string_view a, std::u16string_view b) {
    std::size_t i = 0, j = 0;
    const auto skip = [](std::u16string_view s, std::size_t& k) {
        while (k < s.size() && (IsBlank(s[k]) || s[k] == u')')) ++k;
    };
    for (;;) {
        skip(a, i);
        skip(b, j);
        if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
        if (a[i++] != b[j++]) return false;
    }
}

}  // namespace

bool ParsedBlock::SplitNestedComments(std::u16string_view text) {
    const ParenthesisComments reading = reading_.Parentheses;
    if (reading == ParenthesisComments::NestedIsAlarm) return false;
    bool semicolon = false;
    if (!SplitComments(text, reading != ParenthesisComments::CloseAtFirst, codeBuffer_, commentBuffer_, semicolon))
        return false;
    if (reading == ParenthesisComments::Either) {
        // Read as the nesting controls do, where the others find the same words.
        bool otherSemicolon = false;
        if (!SplitComments(text, false, otherCode_, otherComment_, otherSemicolon) ||
            !SameWords(codeBuffer_, otherCode_))
            return false;
    }
    nestedRead_ = true;
    semicolon_ = semicolon;
    state_ = CommentClosed;
    code_ = codeBuffer_;
    comment_ = commentBuffer_;
    return true;
}

void ParsedBlock::ReadCode(std::u16string_view code) {
    text_ = code;
    code_ = code;
    comment_ = {};
    stateBefore_ = state_ = NoComment;
    withoutDelimiters_ = true;
    semicolon_ = false;
    nestedRead_ = false;
    unreadable_ = MessageCode::None;
    ReadCodes(HoldsEither(code, u' ', u'\t'));
}

void ParsedBlock::JoinWords() {
    // A blank inside a word: between its letter and its number, or within the number. Blanks
    // between words are left where they are.
    blankInside_ = 0;
    joinedBuffer_.clear();
    char16_t letter = 0;
    for (std::size_t i = 0; i < code_.size();) {
        const char16_t c = code_[i];
        if (!IsBlank(c)) {
            if (c >= u'A' && c <= u'Z') letter = c;
            joinedBuffer_.push_back(c);
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < code_.size() && IsBlank(code_[end])) ++end;
        const char16_t before = i > 0 ? code_[i - 1] : u' ';
        const char16_t after = end < code_.size() ? code_[end] : u' ';
        const bool insideWord = IsNumberUnit(after) && (IsLetter(before) || IsNumberUnit(before));
        if (insideWord && letter != 0) blankInside_ |= 1u << (letter - u'A');
        if (!insideWord) joinedBuffer_.append(code_.substr(i, end - i));
        i = end;
    }
    if (blankInside_ != 0) code_ = joinedBuffer_;
}

void ParsedBlock::ReadCodes(bool blanks) {
    letters_.Index(code_);
    blankInside_ = 0;
    lowerRead_ = false;
    if (letters_.HasAnyLower() && reading_.LowerCase == LetterCase::ReadAsUpper) {
        // Read as the control reads it; the line keeps its letters as written.
        upperBuffer_.assign(code_);
        for (char16_t& c : upperBuffer_) c = UpperLetter(c);
        code_ = upperBuffer_;
        letters_.Index(code_);
        lowerRead_ = true;
    }
    if (blanks) {
        const std::size_t first = code_.find_first_not_of(u" \t");
        optionalSkip_ = first != std::u16string_view::npos && code_[first] == u'/';
        JoinWords();
        if (blankInside_ != 0) letters_.Index(code_);
    } else {
        optionalSkip_ = !code_.empty() && code_[0] == u'/';
    }
    codes_.clear();
    sorted_ = {};
    groupsGiven_ = 0;
    sortedValues_ = {};
    kinds_ = 0;
    dwell_ = false;
    // G words from left to right, then M words. A bare letter has no number and is no code:
    // it belongs to no group. Of two codes of one group the later one counts in the model; a
    // control may refuse the block, so the line is not read as understood.
    std::int8_t nonModal = -1;
    for (const char16_t letter : {u'G', u'M'}) {
        for (std::size_t at = letters_.Find(letter); at != std::u16string_view::npos;) {
            const std::u16string_view number = NumberTextAt(code_, at);
            if (!number.empty()) {
                BlockCode& code = codes_.emplace_back();
                code.Letter = letter;
                code.Number = number;
                code.Value = NumberTextValue(number);
                code.Row = FindNcCode(letter, code.Value);
                code.At = at;
                if (code.Row) {
                    kinds_ |= 1u << static_cast<unsigned>(code.Row->Kind);
                    if (letter == u'G' && code.Row->Group != ModalGroup::None) {
                        std::u16string_view& entry = sorted_[static_cast<std::size_t>(code.Row->Group)];
                        if (!entry.empty() && unreadable_ == MessageCode::None)
                            unreadable_ = MessageCode::TwoCodesOfOneGroup;
                        entry = number;
                        groupsGiven_ |= 1u << static_cast<unsigned>(code.Row->Group);
                        sortedValues_[static_cast<std::size_t>(code.Row->Group)] = code.Value;
                        if (code.Row->Group == ModalGroup::NonModal) nonModal = static_cast<std::int8_t>(code.Row->Kind);
                    }
                }
            }
            at = code_.find(letter, at + 1);
        }
        if (letter == u'G') gCount_ = codes_.size();
    }
    dwell_ = nonModal == static_cast<std::int8_t>(CodeKind::Dwell);
    axesNamed_ = axesWithNumber_ = 0;
    for (std::size_t a = 0; a < AxisCount; ++a) {
        const std::size_t at = letters_.Find(AxisLetters[a]);
        axesNamed_ |= static_cast<AxisMask>((at != std::u16string_view::npos) << a);
        axesWithNumber_ |= static_cast<AxisMask>(HasNumberAt(code_, at) << a);
    }
    if (unreadable_ == MessageCode::None && letters_.HasAnyLower()) unreadable_ = MessageCode::LowerCaseLetter;
    wordsRead_ = false;
}

// One pass over the code for what the rules ask of its words. The X, Y and Z words as a
// control reads them: once each, a sign at most, at least one digit (and not more than a
// double holds), and nothing of a number right after; a bare letter is left to the rules (it
// is refused where the axis is rewritten). And whether every character belongs to a word.
void ParsedBlock::ReadWords() const {
    wordsRead_ = true;
    static constexpr auto WordUnits = [] {
        std::array<bool, 128> units{};
        for (const char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-. \t%"))
            units[static_cast<unsigned char>(c)] = true;
        return units;
    }();
    onlyWords_ = true;
    pointless_ = false;
    axes_ = {};
    unsigned seen = 0;
    auto fault = [this](MessageCode code) {
        if (unreadable_ == MessageCode::None) unreadable_ = code;
    };
    for (std::size_t i = 0; i < code_.size(); ++i) {
        const char16_t c = code_[i];
        const unsigned axis = static_cast<unsigned>(c) - u'X';
        if (axis >= 3) {
            if (c < WordUnits.size() && WordUnits[c]) {
                // Two letters in a row are no word: a macro's keyword (IF, GOTO, WHILE, END).
                if (c >= u'A' && c <= u'Z' && i + 1 < code_.size() && code_[i + 1] >= u'A' && code_[i + 1] <= u'Z')
                    onlyWords_ = false;
                continue;
            }
            // The block-skip slash, where it opens the block, is no part of a word; nor is the
            // ':' that stands for O in a program number (":0097").
            const bool opening = code_.find_first_not_of(u" \t") == i;
            if (!opening || !((c == u'/' && optionalSkip_) || c == u':')) onlyWords_ = false;
            continue;
        }
        const bool first = ((seen >> axis) & 1u) == 0;
        if (!first) fault(MessageCode::DuplicateAxisWord);
        seen |= 1u << axis;
        if (first) axes_[axis].At = i;
        std::size_t end = i + 1;
        if (end < code_.size() && code_[end] == u'$') {
            fault(MessageCode::UnreadableAxis);
            if (first) axes_[axis].Number = code_.substr(end);
            continue;
        }
        const bool negative = end < code_.size() && code_[end] == u'-';
        if (end < code_.size() && (code_[end] == u'+' || code_[end] == u'-')) ++end;
        int digits = 0, decimals = 0;
        std::uint64_t mantissa = 0;
        bool point = false;
        bool nonZero = false;
        for (; end < code_.size(); ++end) {
            const char16_t unit = code_[end];
            if (unit >= u'0' && unit <= u'9') {
                ++digits;
                decimals += point;
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(unit - u'0');
                nonZero = nonZero || unit != u'0';
            } else if (unit == u'.' && !point) {
                point = true;
            } else {
                break;
            }
        }
        if (end == i + 1) continue;
        if (first) {
            const std::u16string_view number = code_.substr(i + 1, end - i - 1);
            axes_[axis].Number = number;
            axes_[axis].Value = ScannedDecimalValue(number, mantissa, digits, decimals, negative);
        }
        pointless_ = pointless_ || (!point && nonZero);
        if (digits == 0 || digits > MostDigits || (end < code_.size() && IsNumberUnit(code_[end])))
            fault(MessageCode::UnreadableAxis);
        i = end - 1;
    }
}
