#include "G91Rules.h"

#include "Ncgeometry.h"

namespace {

constexpr char16_t Axes[] = {u'X', u'Y', u'Z'};
constexpr char16_t OtherAxes[] = {u'A', u'B', u'C', u'U', u'V', u'W'};

bool Known(const std::array<double, 3>& position) {
    return position[0] != NcUnset && position[1] != NcUnset && position[2] != NcUnset;
}

}  // namespace

LineDecision G91Rules::Decide(const ParsedBlock& block, const LineState& state) {
    LineDecision decision;
    const LetterIndex& letters = block.Letters();

    // A dwell's X is a time, and a reference return's axis words are a point on the way:
    // neither names a position of the program.
    const bool axesArePositions = !block.Dwell() && !block.Has(CodeKind::ReferenceReturn);
    bool namesAxis = false;
    for (std::size_t a = 0; a < 3; ++a) {
        decision.Rewrite[a] = state.AfterSwitchOver && axesArePositions && letters.Has(Axes[a]);
        namesAxis = namesAxis || (axesArePositions && letters.Has(Axes[a]));
    }
    const bool rewritesAxes = decision.Rewrite[0] || decision.Rewrite[1] || decision.Rewrite[2];

    decision.Refusal = CheckConstructs(block, state, rewritesAxes, decision.ReasonLine);
    if (decision.Refusal != MessageCode::None) return decision;

    if (state.DistanceMode == 90 && Known(state.Position)) {
        if (state.AfterSwitchOver) {
            decision.G90BecomesG91 = letters.Contains(u"G90");
        } else if (block.State() == CommentOpen) {
            // The G91 line after the switch-over would be swallowed by the comment left open.
            decision.Refusal = MessageCode::OpenCommentAtSwitchOver;
        } else {
            decision.SwitchOver = true;
            switchOverWorkOffset_ = workOffset_;
        }
    }

    if (state.DistanceMode == 91 && !state.AfterSwitchOver && namesAxis) {
        for (std::size_t a = 0; a < 3; ++a)
            if (letters.Has(Axes[a]) && state.Position[a] != 0.0) decision.Refusal = MessageCode::IncrementalBeforeAbsolute;
    }
    return decision;
}

MessageCode G91Rules::CheckConstructs(const ParsedBlock& block, const LineState& state, bool rewritesAxes,
                                      std::int32_t& reasonLine) {
    bool referenceReturn = false;

    // Every G and then every M code of the line, against the code table.
    for (const BlockCode& code : block.Codes()) {
        if (!code.Row) continue;
        const G91Handling converted = code.Row->InG91;
        if (converted == G91Handling::WorkOffset) {
            workOffset_ = code.Value;
            if (state.AfterSwitchOver)
                workOffsetLine_ = code.Value == switchOverWorkOffset_ ? 0 : (workOffsetLine_ ? workOffsetLine_ : state.Number);
        }
        if (!state.AfterSwitchOver) continue;
        if (converted == G91Handling::Refuse) return code.Row->Reason;
        if (converted == G91Handling::LosePosition) {
            referenceReturn = true;
            if (!referenceReturnLine_) referenceReturnLine_ = state.Number;
        }
        if (converted == G91Handling::LengthOffset && !lengthOffsetLine_) lengthOffsetLine_ = state.Number;
    }
    if (!state.AfterSwitchOver) return MessageCode::None;

    const LetterIndex& letters = block.Letters();
    for (char16_t axis : OtherAxes)
        if (letters.Has(axis)) return MessageCode::OtherAxis;

    if (referenceReturn) {
        // Under G90 the point a reference return passes through is absolute.
        const bool namesAxis = letters.Has(u'X') || letters.Has(u'Y') || letters.Has(u'Z');
        if (namesAxis && state.DistanceMode == 90) return MessageCode::IntermediatePoint;
    } else if (!block.Dwell()) {
        for (char16_t axis : Axes) {
            if (letters.HasLower(static_cast<char16_t>(axis - u'A' + u'a'))) return MessageCode::UnreadableAxis;
            const std::size_t at = letters.Find(axis);
            if (at != std::u16string_view::npos && !HasNumberAt(block.Code(), at)) return MessageCode::UnreadableAxis;
        }
    }

    if (!rewritesAxes) return MessageCode::None;
    if (state.CycleActive) return MessageCode::CycleInForce;
    if (referenceReturnLine_) {
        reasonLine = referenceReturnLine_;
        return MessageCode::AfterReferenceReturn;
    }
    if (lengthOffsetLine_) {
        reasonLine = lengthOffsetLine_;
        return MessageCode::AfterLengthOffsetChange;
    }
    if (workOffsetLine_) {
        reasonLine = workOffsetLine_;
        return MessageCode::AfterWorkOffsetChange;
    }
    return MessageCode::None;
}
