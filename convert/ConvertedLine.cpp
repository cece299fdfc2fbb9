#include "ConvertedLine.h"

#include "NcCommentScan.h"
#include "Utility.h"

namespace {

constexpr char16_t SwitchOverLine[] = u"\r\nG91";
const CommentDelimiters Parentheses{u"(", u")", u"", u""};

}  // namespace

bool ConvertedLine::Convert(std::u16string_view line, const ParsedBlock& block, const LineDecision& decision,
                            const AxisIncrements& increments, int decimals, CycleWordUnits cycle) {
    line_ = line;
    decimals_ = decimals;
    asWritten_ = false;
    if (block.AllCode()) {
        // The word the model read for an axis is the axis letter's first occurrence and its
        // number: each is replaced where it stands.
        rewrite_.Count = 0;
        for (std::size_t a = 0; a < LinearAxisCount; ++a) {
            if (!decision.Rewrite[a]) continue;
            const AxisWord& word = block.Axis(a);
            AddIncrement(rewrite_, word.At, word.Number.size(), increments[a]);
        }
        incrementsOnly_ = !decision.G90BecomesG91;
        textMade_ = false;
        // Rotary words, rare, are replaced in the text.
        for (std::size_t a = LinearAxisCount; a < AxisCount; ++a) {
            if (!decision.Rewrite[a]) continue;
            Text();
            ReplaceWord(a, block, increments[a]);
            incrementsOnly_ = false;
        }
        if (decision.G90BecomesG91) {
            Text();
            ReplaceG90(block);
        }
        if (decision.CycleZ || decision.CycleR) {
            Text();
            if (!WriteCycleWords(block, decision, cycle)) return false;
            incrementsOnly_ = false;
        }
        if (decision.RepeatsInPlace > 0) {
            Text();
            RepeatInPlace(block, decision.RepeatsInPlace);
            incrementsOnly_ = false;
        }
        if (decision.ModeLineBefore != DistanceMode::Unknown) {
            Text();
            PutModeLineBefore(decision.ModeLineBefore);
            incrementsOnly_ = false;
        }
        return true;
    }
    incrementsOnly_ = false;
    textMade_ = true;
    out_.assign(line);
    for (std::size_t a = 0; a < AxisCount; ++a)
        if (decision.Rewrite[a]) ReplaceWord(a, block, increments[a]);
    if (decision.G90BecomesG91) ReplaceG90(block);
    if ((decision.CycleZ || decision.CycleR) && !WriteCycleWords(block, decision, cycle)) return false;
    if (decision.RepeatsInPlace > 0) RepeatInPlace(block, decision.RepeatsInPlace);
    PutModeLineBefore(decision.ModeLineBefore);
    return true;
}

// A hole's Z and R in G91: each in place of the word as written; one the line lacks follows
// the other.
bool ConvertedLine::WriteCycleWords(const ParsedBlock& block, const LineDecision& decision, CycleWordUnits cycle) {
    const char16_t letters[2] = {u'Z', u'R'};
    const bool wanted[2] = {decision.CycleZ, decision.CycleR};
    const std::int64_t units[2] = {cycle.Z, cycle.R};
    bool named[2];
    for (std::size_t k = 0; k < 2; ++k) named[k] = block.HasNumber(letters[k]);
    const bool blanks = block.Code().find(u' ') != std::u16string_view::npos;
    for (std::size_t k = 0; k < 2; ++k) {
        if (!wanted[k] || !named[k]) continue;
        word_.assign(1, letters[k]);
        word_.append(NumberTextAt(block.Code(), block.Letters().Find(letters[k])));
        replacement_.assign(1, letters[k]);
        AppendUnitsText(replacement_, units[k], decimals_);
        const std::size_t other = 1 - k;
        if (wanted[other] && !named[other]) {
            if (blanks) replacement_.push_back(u' ');
            replacement_.push_back(letters[other]);
            AppendUnitsText(replacement_, units[other], decimals_);
        }
        Replace(word_, replacement_, block);
    }
    return (!wanted[0] || named[0] || named[1]) && (!wanted[1] || named[1] || named[0]);
}

// The word of the axis as written becomes its increment.
void ConvertedLine::ReplaceWord(std::size_t axis, const ParsedBlock& block, std::int64_t increment) {
    const char16_t letter = AxisLetters[axis];
    const std::u16string_view number =
        axis < LinearAxisCount ? block.Axis(axis).Number : NumberTextAt(block.Code(), block.Letters().Find(letter));
    if (number.empty()) return;
    word_.assign(1, letter);
    word_.append(number);
    replacement_.assign(1, letter);
    AppendUnitsText(replacement_, increment, decimals_);
    Replace(word_, replacement_, block);
}

// The block's G90 word as written (G90, G090) becomes G91.
void ConvertedLine::ReplaceG90(const ParsedBlock& block) {
    const BlockCode* g90 = G91Rules::G90Of(block);
    if (!g90) return;
    word_.assign(1, u'G');
    word_.append(g90->Number);
    Replace(word_, u"G91", block);
}

// A G90 repeat count: in G91 each repeat would step X and Y once more. The hole is drilled
// once, and a line of its own drills it the other times where it stands.
void ConvertedLine::RepeatInPlace(const ParsedBlock& block, std::int32_t repeats) {
    const char16_t letter = block.Letters().Has(u'L') ? u'L' : u'K';
    word_.assign(1, letter);
    word_.append(NumberTextAt(block.Code(), block.Letters().Find(letter)));
    const std::size_t at = Replace(word_, u"", block);
    if (at != std::u16string::npos && at < out_.size() && out_[at] == u' ') out_.erase(at, 1);
    // Before a blank or a comment that ended the line, there is nothing more to drop.
    while (!out_.empty() && out_.back() == u' ' && block.AllCode()) out_.pop_back();
    out_.append(u"\r\nX");
    AppendUnitsText(out_, 0, decimals_);
    out_.append(block.Code().find(u' ') != std::u16string_view::npos ? u" Y" : u"Y");
    AppendUnitsText(out_, 0, decimals_);
    if (block.Code().find(u' ') != std::u16string_view::npos) out_.push_back(u' ');
    out_.push_back(letter);
    out_.append(IntToText(repeats, 1));
}

void ConvertedLine::Keep(std::u16string_view line, DistanceMode modeLineBefore) {
    line_ = line;
    out_.assign(line);
    incrementsOnly_ = false;
    asWritten_ = true;
    textMade_ = true;
    PutModeLineBefore(modeLineBefore);
}

// A line of its own: the mode it sets holds for the block after it on every control, where a
// G90 or G91 inside a block of a tool change or a call may come too late for it.
void ConvertedLine::PutModeLineBefore(DistanceMode mode) {
    if (mode == DistanceMode::Absolute) out_.insert(0, u"G90\r\n");
    if (mode == DistanceMode::Incremental) out_.insert(0, u"G91\r\n");
}

void ConvertedLine::AddSwitchOver() {
    Text();
    out_.append(SwitchOverLine);
    incrementsOnly_ = false;
    asWritten_ = false;
}

std::u16string_view ConvertedLine::Text() {
    if (!textMade_) {
        WritePlainRewrite(out_, line_, rewrite_, decimals_);
        textMade_ = true;
    }
    return out_;
}

// The first occurrence of part in the code of the line written so far that is a whole word:
// not followed by more of a number (G90 is not the start of G90.1).
std::size_t ConvertedLine::Replace(std::u16string_view part, std::u16string_view replacement,
                                   const ParsedBlock& block) {
    if (block.ReadApart()) return ReplaceAsRead(part, replacement, block);
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = block.AllCode() ? out_.find(part, from)
                                               : FindInCode(std::u16string_view(out_).substr(from), part, Parentheses,
                                                            from == 0 ? block.StateBefore() : NoComment);
        if (at == std::u16string::npos) return at;
        const std::size_t found = block.AllCode() ? at : from + at;
        const std::size_t end = found + part.size();
        const bool wholeWord = end >= out_.size() || !((out_[end] >= u'0' && out_[end] <= u'9') || out_[end] == u'.');
        if (wholeWord) {
            out_.replace(found, part.size(), replacement);
            return found;
        }
        from = end;
    }
}

// The first whole word part in the code of the line as the block was read: its letter in
// either case where lower case is read as upper, the blanks between its characters left out,
// comments skipped as the reading split them. The word and the blanks inside it become the
// replacement, whose letter keeps the case written.
std::size_t ConvertedLine::ReplaceAsRead(std::u16string_view part, std::u16string_view replacement,
                                         const ParsedBlock& block) {
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    const bool nest = block.NestedRead() && block.NestsComments();
    int depth = block.StateBefore() == CommentOpen ? 1 : 0;
    for (std::size_t i = 0; i < out_.size() && !part.empty(); ++i) {
        const char16_t c = out_[i];
        if (depth > 0) {
            if (c == u')') --depth;
            else if (c == u'(' && nest) ++depth;
            continue;
        }
        if (c == u'(') {
            depth = 1;
            continue;
        }
        if (c == u';') break;
        const bool lower = UpperLetter(c) != c;
        if (UpperLetter(c) != part[0]) continue;
        std::size_t end = i + 1, k = 1;
        while (k < part.size() && end < out_.size()) {
            if (blank(out_[end])) ++end;
            else if (out_[end] == part[k]) ++end, ++k;
            else break;
        }
        if (k < part.size()) continue;
        std::size_t next = end;
        while (next < out_.size() && blank(out_[next])) ++next;
        if (next < out_.size() && ((out_[next] >= u'0' && out_[next] <= u'9') || out_[next] == u'.')) continue;
        out_.replace(i, end - i, replacement);
        if (lower && !replacement.empty() && replacement[0] >= u'A' && replacement[0] <= u'Z')
            out_[i] = static_cast<char16_t>(replacement[0] - u'A' + u'a');
        return i;
    }
    return std::u16string::npos;
}
