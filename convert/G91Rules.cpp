#include "G91Rules.h"

namespace {

constexpr std::size_t Z = 2;
// A tool word of four digits or more is a lathe's tool and offset (T0101).
constexpr std::size_t LatheToolDigits = 4;

// The words of a lathe program: U and W, a lathe's incremental X and Z, and a four-digit T,
// a lathe's tool and offset. (Its codes are the code table's and ReadCodes'.) On a lathe G90
// is a turning cycle: nothing of the conversion applies.
bool HasLatheWords(const ParsedBlock& block, bool wordsArePositions) {
    const LetterIndex& letters = block.Letters();
    if (wordsArePositions && (letters.Has(u'U') || letters.Has(u'W'))) return true;
    if (letters.Has(u'T')) {
        const std::u16string_view tool = NumberTextAt(block.Code(), letters.Find(u'T'));
        std::size_t digits = 0;
        for (const char16_t c : tool) digits += c >= u'0' && c <= u'9';
        if (digits >= LatheToolDigits) return true;
    }
    return false;
}

}  // namespace

// How the codes of a block are written: as the source wrote them, and whether a block the
// operator's switch may skip can hold them.
struct G91Rules::Writing {
    bool Literal = false;      // copied as written, in the source's distance mode
    bool SkipForbids = false;  // a construct whose effect a skipped block would change
};

LineState LineStateOf(const qNcGeometry& model, std::int32_t number) {
    LineState state;
    state.Number = number;
    state.Before = &model.StateBefore();
    state.After = &model.State();
    state.Effects = &model.Effects();
    if (model.Cycles.LastBlockDrilled()) state.Hole = &model.Cycles.LastHole();
    return state;
}

G91Rules::G91Rules(const MachineProfile& profile) : profile_(profile) {
    if (!profile_.StartsAbsolute) output_ = DistanceMode::Unknown;
}

const BlockCode* G91Rules::G90Of(const ParsedBlock& block) {
    for (std::size_t k = 0; k < block.GCodeCount(); ++k) {
        const BlockCode& code = block.Codes()[k];
        if (code.Value == 90.0) return &code;
    }
    return nullptr;
}

DistanceMode G91Rules::ModeLineAtEnd(const MachineState& last) const {
    if (last.Ended || last.Distance == DistanceMode::Unknown || output_ == last.Distance) return DistanceMode::Unknown;
    return last.Distance;
}

MessageCode G91Rules::ReadCodes(const ParsedBlock& block, const BlockEffects& fx, Writing& w) {
    for (const BlockCode& code : block.Codes()) {
        if (!code.Row) {
            // An M code the table does not know may be a builder's macro that moves the
            // machine: it is copied as a tool change is. A G code it does not know may change
            // how every later block is read (G12.1, G5.1, G68.2...), wherever it stands.
            if (code.Letter == u'M') continue;
            return MessageCode::UnknownCode;
        }
        switch (code.Row->InG91) {
        case G91Handling::Rewrite:
            if (code.Row->Kind == CodeKind::Distance || code.Row->Kind == CodeKind::Plane ||
                code.Row->Kind == CodeKind::CycleCancel)
                w.SkipForbids = true;
            // G50 S is a lathe's spindle limit (a mill's G50 cancels scaling); G8 without P is
            // LinuxCNC's lathe radius mode (a mill's G08 P1 is look-ahead).
            if (code.Letter == u'G' && ((code.Value == 50.0 && block.Letters().Has(u'S')) ||
                                        (code.Value == 8.0 && !block.Letters().Has(u'P'))))
                return MessageCode::LatheProgram;
            break;
        case G91Handling::Refuse:
            return code.Row->Reason;
        case G91Handling::WorkOffset:
        case G91Handling::Units:
        case G91Handling::Cycle:
            // A new work system or unit is copied (fx.ForgetBefore), the same one again is not.
            w.SkipForbids = true;
            break;
        case G91Handling::Call:
            // M98 H calls a sequence number of this program: its blocks, written for where
            // they stand, would run in the caller's modes.
            if (code.Letter == u'M' && code.Value == 98.0 && block.Letters().Has(u'H')) return MessageCode::LocalJump;
            w.Literal = w.SkipForbids = true;
            break;
        case G91Handling::Stop:
            w.Literal = true;
            break;
        case G91Handling::ProgramEnd:
            // M99 P in the main program jumps back to a sequence number: the blocks from there
            // on were written for the modes in force where they stand.
            if (code.Value == 99.0 && block.Letters().Has(u'P')) return MessageCode::LocalJump;
            w.Literal = w.SkipForbids = true;
            break;
        case G91Handling::ToolChange:
        case G91Handling::LengthOffset:
        case G91Handling::ReferenceReturn:
        case G91Handling::ReturnFromReference:
        case G91Handling::MachineCoordinates:
        case G91Handling::CoordinateSetting:
            w.Literal = w.SkipForbids = true;
            break;
        }
    }
    // A macro that runs (an unknown M code, a T word that calls the tool change), a new
    // length offset (an H word alone), a new work system or unit: copied as written.
    if (fx.CallsMacro || fx.LengthOffset) w.Literal = w.SkipForbids = true;
    if (fx.ForgetBefore) w.Literal = true;
    // The tape mark that ends the tape: the source's mode is restored before it.
    if (fx.Ends) w.Literal = true;
    return MessageCode::None;
}

LineDecision G91Rules::Decide(const ParsedBlock& block, const LineState& state) {
    LineDecision d;
    const MachineState& before = *state.Before;
    const MachineState& after = *state.After;
    const BlockEffects& fx = *state.Effects;
    if (before.Ended) {
        // Sub-programs after the end of the main program run in their caller's modes: they
        // are copied as written.
        d.Verbatim = true;
        return d;
    }
    // What is not read as the controls read it is refused wherever it stands: before the
    // switch-over it would put the positions the conversion starts from out of step.
    if (block.Unreadable() != MessageCode::None) {
        d.Refusal = block.Unreadable();
        return d;
    }
    const LetterIndex& letters = block.Letters();
    Writing w;
    d.Refusal = ReadCodes(block, fx, w);
    if (d.Refusal != MessageCode::None) return d;

    // Only the addresses the conversion knows (all but E), and nothing a control evaluates
    // ('#', '[', '=', IF, GOTO, WHILE): anything else may move the machine, or jump over
    // blocks, in a way no rule follows.
    if (!block.OnlyWords() || letters.Has(u'E')) {
        d.Refusal = MessageCode::UnknownWord;
        return d;
    }
    // A keyword such as LinuxCNC's 'o100 sub' is no U word: the check above comes first.
    // A macro call's letters are its arguments, and a setting's are offsets: only where the
    // words are positions are they axes.
    if (HasLatheWords(block, fx.WordsArePositions)) {
        d.Refusal = MessageCode::LatheProgram;
        return d;
    }
    // A rotary word converts only where the control turns it as far as it says, on an axis
    // the control has.
    // (A profile that names no axis and turns them as written has always meant A, B and C.)
    const bool* axes = profile_.Reading.RotaryAxes;
    const bool anyNamed = axes[0] || axes[1] || axes[2];
    const AxisMask rotaryNamed = block.AxesNamed() & RotaryAxes;
    const bool rotary = rotaryNamed != 0;
    bool rotaryRefused = false;
    for (std::size_t r = 0; rotary && r < AxisCount - LinearAxisCount; ++r) {
        if (((rotaryNamed >> (LinearAxisCount + r)) & 1u) == 0) continue;
        rotaryRefused = rotaryRefused || !profile_.RotaryAxesLinear || (anyNamed && !axes[r]);
    }
    if (fx.WordsArePositions && (letters.Has(u'V') || rotaryRefused)) {
        d.Refusal = MessageCode::OtherAxis;
        return d;
    }

    const AxisFlags& named = fx.Named;
    const AxisMask namedAxes = block.Dwell() ? 0 : block.AxesNamed();  // named, as a mask
    const bool namesAxis = fx.NamesAxis;
    if (switchedOver_ && (namedAxes & ~block.AxesWithNumber()) != 0) {
        d.Refusal = MessageCode::UnreadableAxis;
        return d;
    }

    // The mode the block runs in: its own, else the one in force.
    const DistanceMode stated = fx.Stated;
    const DistanceMode mode = fx.Mode;

    // Canned cycles: every block that names an axis while a cycle is in force is a hole.
    if (block.Has(CodeKind::CycleCancel) && namesAxis && !block.Has(CodeKind::Motion)) {
        d.Refusal = MessageCode::CycleCancelWithAxes;
        return d;
    }
    if (block.Has(CodeKind::Cycle) && block.Has(CodeKind::Motion)) {
        // G00 and G81 together: one cancels the cycle on some controls, is refused on others.
        d.Refusal = MessageCode::TwoCodesOfOneGroup;
        return d;
    }
    if (fx.Cycle) w.Literal = true;
    // A rotary axis in a canned cycle: LinuxCNC refuses it, and no rule follows it.
    if (fx.Cycle && rotary && fx.WordsArePositions) {
        d.Refusal = MessageCode::OtherAxis;
        return d;
    }
    const bool seriesWasIncremental = seriesIncremental_;
    if (after.CycleActive || before.CycleActive) {
        d.Refusal = DecideCycle(block, state, w);
        if (d.Refusal != MessageCode::None) return d;
    }
    // A hole of a series written in G91: its Z is no position, its X and Y are increments.
    const bool seriesHole = seriesIncremental_ && state.Hole;

    // A block the operator's switch may skip: copied, and the axes it names are unknown after
    // it whether or not it ran. What would change how later blocks are read is refused.
    if (block.OptionalSkip()) {
        if (w.SkipForbids || stated != DistanceMode::Unknown) {
            d.Refusal = MessageCode::SkipHoldsConstruct;
            return d;
        }
        w.Literal = true;
    }

    if (namesAxis && !after.DistanceStated && profile_.StartsAbsolute && !startWarned_) {
        startWarned_ = true;
        d.Warn(MessageCode::StartsAbsoluteAssumed);
    }

    // A program that starts incremental, before its first positions, is refused as it always
    // was, unless the profile allows it (after a tool change or a call, and where allowed, the
    // source's own G91 blocks are copied as written).
    if (!switchedOver_ && !modeLostLine_ && !profile_.IncrementalStart && mode == DistanceMode::Incremental &&
        fx.WordsArePositions && !fx.Cycle) {
        for (std::size_t a = 0; a < LinearAxisCount; ++a) {
            if (named[a] && (!before.Known[a] || after.Position[a] != 0.0)) {
                d.Refusal = MessageCode::IncrementalBeforeAbsolute;
                return d;
            }
        }
    }

    // The way the block is written.
    bool rewrite = false;
    if (switchedOver_ && !w.Literal && mode != DistanceMode::Unknown) {
        rewrite = namesAxis;
        for (std::size_t a = 0; a < AxisCount; ++a)
            if (named[a] && !before.Known[a] && !(seriesHole && a == Z)) rewrite = false;
        // A block that only names the mode: in G91 output its G90 is written G91.
        if (!namesAxis && stated == DistanceMode::Absolute && output_ == DistanceMode::Incremental) rewrite = true;
    }
    if (mode == DistanceMode::Unknown && namesAxis && modeLostLine_ && !modeLostWarned_) {
        modeLostWarned_ = true;
        d.Warn(modeLostByCall_ ? MessageCode::ModeUnknownAfterCall : MessageCode::ModeUnknownAfter, modeLostLine_);
    }
    // Read as whole units, as calculator-type input does: said once, for a machine that reads
    // least input increments.
    if (!profile_.LeastIncrementInput && !profile_.Reading.PointlessKnown && !pointlessWarned_ && fx.WordsArePositions && !block.Dwell() &&
        block.PointlessAxisWord()) {
        pointlessWarned_ = true;
        d.Warn(MessageCode::PointlessAxisWordsAsUnits);
    }

    if (rewrite) {
        d.Rewrite = named;
        // A word read without its blanks cannot be found in the line to be replaced.
        if ((namedAxes & block.AxesWithBlankInside()) != 0) {
            d.Refusal = MessageCode::UnreadableAxis;
            return d;
        }
        if (seriesHole) {
            d.Rewrite[Z] = false;
            const CycleHole& hole = *state.Hole;
            // Z in G91 counts from the R plane: a new R alone would move the bottom.
            const bool changed = !seriesHole_ || hole.R != seriesR_ || hole.Bottom != seriesBottom_;
            d.CycleZ = changed || named[Z];
            d.CycleR = changed || letters.Has(u'R');
            if ((d.CycleZ && block.BlankInside(u'Z')) || (d.CycleR && block.BlankInside(u'R'))) {
                d.Refusal = MessageCode::UnreadableAxis;
                return d;
            }
            if (const std::int32_t repeats = HoleRepeats(block); repeats > 1) d.RepeatsInPlace = repeats - 1;
            seriesHole_ = true;
            seriesR_ = hole.R;
            seriesBottom_ = hole.Bottom;
        }
        d.G90BecomesG91 = stated == DistanceMode::Absolute;
        if (d.G90BecomesG91 && block.BlankInside(u'G')) {
            d.Refusal = MessageCode::BlankInsideWord;
            return d;
        }
        if (stated == DistanceMode::Unknown && output_ != DistanceMode::Incremental)
            d.ModeLineBefore = DistanceMode::Incremental;
        output_ = DistanceMode::Incremental;
    } else if (w.Literal || namesAxis || stated != DistanceMode::Unknown) {
        // Copied as written: the output is in the source's mode at the block. A program of the
        // machine that the block runs (a tool change, a call) finds the mode in force before
        // the block: LinuxCNC sets the block's own G90/G91 after it has changed the tool.
        const DistanceMode wanted = fx.CallsMacro ? before.Distance : mode;
        if ((stated == DistanceMode::Unknown || fx.CallsMacro) && wanted != DistanceMode::Unknown && output_ != wanted)
            d.ModeLineBefore = wanted;
        output_ = mode;
    }
    // A line put before a line that begins inside a comment would be part of the comment.
    if (d.ModeLineBefore != DistanceMode::Unknown && block.StateBefore() == CommentOpen) {
        d.Refusal = MessageCode::ModeLineInsideComment;
        return d;
    }

    // Where the mode was not known before the macro either (a control whose power-on mode is
    // not known, and no G90 yet), the macro is not what the blocks after it wait for.
    if (fx.ModeLost && state.Before->Distance == DistanceMode::Unknown) {
        output_ = DistanceMode::Unknown;
    } else if (fx.ModeLost) {
        output_ = DistanceMode::Unknown;
        modeLostLine_ = state.Number;
        modeLostByCall_ = fx.Called;
    } else if (fx.ModeRestated) {
        // Whatever the macro left, the next block that states no mode of its own gets the
        // source's G90 on a line before it.
        output_ = DistanceMode::Unknown;
    }
    // A series written in G91 ends: the R and Z the control stores for the next cycle are the
    // output's increments, not the source's levels.
    if (seriesWasIncremental && !seriesIncremental_) storedRDiffers_ = storedZDiffers_ = true;

    // The first switch to incremental: once every axis has a known position.
    if (!switchedOver_ && !after.Ended && after.Distance == DistanceMode::Absolute && after.AllLinearKnown()) {
        if (block.State() == CommentOpen) {
            // The G91 line after the switch-over would be swallowed by the comment left open.
            d.Refusal = MessageCode::OpenCommentAtSwitchOver;
            return d;
        }
        d.SwitchOver = true;
        switchedOver_ = true;
        output_ = DistanceMode::Incremental;
    }
    return d;
}

MessageCode G91Rules::DecideCycle(const ParsedBlock& block, const LineState& state, Writing& w) {
    const MachineState& before = *state.Before;
    const BlockEffects& fx = *state.Effects;
    if (!fx.CycleActive || EndsSeries(block)) {
        seriesIncremental_ = false;  // G80, a motion code or the program end ends the series
        return MessageCode::None;
    }
    const bool namesR = block.HasNumber(u'R');
    const bool namesZ = block.HasNumber(u'Z');
    if (fx.SeriesBegins) {
        // A series begins: read ahead whether all of it can be written in G91.
        seriesIncremental_ = seriesHole_ = false;
        cycleCode_ = CycleCodeOf(block);
        if (switchedOver_ && fx.Mode == DistanceMode::Absolute && before.Known[0] && before.Known[1] &&
            before.Known[Z] && state.Hole && state.Ahead) {
            const SeriesStart start{state.Hole->Initial, fx.Retract, state.Hole->Plane};
            seriesIncremental_ = ReadSeries(block, start, profile_, *state.Ahead) == SeriesForm::Incremental;
        }
    } else if (seriesIncremental_ && SeriesBlockProblem(block, cycleCode_) != SeriesForm::Incremental) {
        // The series was read ahead as one that G91 writes: a block that reads otherwise now
        // means the two readings differ.
        return MessageCode::CycleSeriesMisread;
    }
    if (seriesIncremental_) {
        w.Literal = false;
        return MessageCode::None;
    }
    // Copied as written: a hole that relies on an R or a Z stored from a series written in
    // G91 would read the output's increments as the source's levels.
    if (state.Hole && ((storedRDiffers_ && !namesR) || (storedZDiffers_ && !namesZ)))
        return MessageCode::CycleDataFromConvertedSeries;
    if (namesR) storedRDiffers_ = false;
    if (namesZ) storedZDiffers_ = false;
    return MessageCode::None;
}
