#include "G91Rules.h"

namespace {

constexpr char16_t Axes[] = {u'X', u'Y', u'Z'};
constexpr char16_t OtherAxes[] = {u'A', u'B', u'C', u'U', u'V', u'W'};

}  // namespace

const BlockCode* G91Rules::G90Of(const ParsedBlock& block) {
    for (std::size_t k = 0; k < block.GCodeCount(); ++k) {
        const BlockCode& code = block.Codes()[k];
        if (code.Value == 90.0) return &code;
    }
    return nullptr;
}

LineDecision G91Rules::Decide(const ParsedBlock& block, const LineState& state) {
    LineDecision decision;
    const LetterIndex& letters = block.Letters();

    // What is not read as the controls read it is refused wherever it stands: before the
    // switch-over it would put the positions the conversion starts from out of step.
    if (block.Unreadable() != MessageCode::None) {
        decision.Refusal = block.Unreadable();
        return decision;
    }
    if (block.OptionalSkip()) {
        decision.Refusal = MessageCode::OptionalSkip;
        return decision;
    }

    // A dwell's X is a time, and a reference return's axis words are a point on the way:
    // neither names a position of the program.
    const bool axesArePositions = !block.Dwell() && !block.Has(CodeKind::ReferenceReturn);
    std::array<bool, 3> named{};
    for (std::size_t a = 0; a < 3; ++a) {
        named[a] = axesArePositions && letters.Has(Axes[a]);
        decision.Rewrite[a] = state.AfterSwitchOver && named[a];
    }
    const bool rewritesAxes = decision.Rewrite[0] || decision.Rewrite[1] || decision.Rewrite[2];

    decision.Refusal = CheckConstructs(block, state, rewritesAxes, decision.ReasonLine);
    if (decision.Refusal != MessageCode::None) return decision;
    for (std::size_t a = 0; a < 3; ++a) {
        // A word read without its blanks cannot be found in the line to be replaced.
        if (decision.Rewrite[a] && block.BlankInside(Axes[a])) {
            decision.Refusal = MessageCode::UnreadableAxis;
            return decision;
        }
    }

    if (!state.AfterSwitchOver) {
        decision.Refusal = FollowPositions(block, state, named);
        if (decision.Refusal != MessageCode::None) return decision;
    }

    // The end of the program: a control that keeps its modes (Fanuc with parameter 3402 CLR
    // off) would start the next program in G91. An end block that names an axis is rewritten
    // as any other.
    const bool namesNoAxis = !named[0] && !named[1] && !named[2];
    if (state.AfterSwitchOver && block.Has(CodeKind::ProgramEnd) && namesNoAxis && state.DistanceMode == 90) {
        decision.EndsProgram = true;
        decision.Rewrite = {};
        // What follows the end (sub-programs, a tape mark) starts without positions.
        known_ = {};
        return decision;
    }

    if (state.DistanceMode == 90) {
        if (state.AfterSwitchOver) {
            const BlockCode* g90 = G90Of(block);
            decision.G90BecomesG91 = g90 != nullptr;
            if (g90 && block.BlankInside(u'G')) decision.Refusal = MessageCode::BlankInsideWord;
        } else if (known_[0] && known_[1] && known_[2]) {
            if (block.State() == CommentOpen) {
                // The G91 line after the switch-over would be swallowed by the comment left open.
                decision.Refusal = MessageCode::OpenCommentAtSwitchOver;
            } else {
                decision.SwitchOver = true;
                switchOverWorkOffset_ = workOffset_;
            }
        }
    }
    return decision;
}

MessageCode G91Rules::FollowPositions(const ParsedBlock& block, const LineState& state,
                                      const std::array<bool, 3>& named) {
    const LetterIndex& letters = block.Letters();
    const bool anyNamed = letters.Has(u'X') || letters.Has(u'Y') || letters.Has(u'Z');
    // Moves that end where the program cannot say: at a reference point (all axes where the
    // block names none), in machine coordinates, after a tool change.
    if (block.Has(CodeKind::ReferenceReturn) || block.Has(CodeKind::SecondReferenceReturn) ||
        block.Has(CodeKind::MachineCoordinates)) {
        for (std::size_t a = 0; a < 3; ++a)
            if (letters.Has(Axes[a]) || !anyNamed) known_[a] = false;
        return MessageCode::None;
    }
    if (block.Has(CodeKind::ToolChange)) known_ = {};
    for (const BlockCode& code : block.Codes())
        if (!code.Row) known_ = {};
    for (std::size_t a = 0; a < 3; ++a) {
        if (!named[a]) continue;
        if (state.DistanceMode == 90) {
            known_[a] = true;
        } else if (!known_[a] || state.Position[a] != 0.0) {
            // An incremental move before the program has said where the axis is; a move of a
            // known axis that does not end at zero is refused as it always was.
            return MessageCode::IncrementalBeforeAbsolute;
        }
    }
    return MessageCode::None;
}

MessageCode G91Rules::CheckConstructs(const ParsedBlock& block, const LineState& state, bool rewritesAxes,
                                      std::int32_t& reasonLine) {
    bool referenceReturn = false;

    // Every G and then every M code of the line, against the code table.
    for (const BlockCode& code : block.Codes()) {
        // A code the table does not know may move the machine in ways no rewrite follows.
        if (!code.Row) {
            if (state.AfterSwitchOver) return MessageCode::UnknownCode;
            continue;
        }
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
            const std::size_t at = letters.Find(axis);
            if (at != std::u16string_view::npos && !HasNumberAt(block.Code(), at)) return MessageCode::UnreadableAxis;
        }
    }

    // Only the addresses the conversion knows (all but E), and nothing a control evaluates
    // ('#', '[', '='): anything else may move the machine in a way no rewrite follows.
    if (!block.OnlyWords() || letters.Has(u'E')) return MessageCode::UnknownWord;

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
