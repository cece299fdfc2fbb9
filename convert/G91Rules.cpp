#include "G91Rules.h"

namespace {

constexpr std::size_t Z = 2;
// A tool word of four digits or more is a lathe's tool and offset (T0101).
constexpr std::size_t LatheToolDigits = 4;

bool AnyOf(const AxisFlags& axes) {
    for (const bool axis : axes)
        if (axis) return true;
    return false;
}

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

// What a block does to the state the rules follow, read from its codes.
struct G91Rules::Effects {
    DistanceMode Stated = DistanceMode::Unknown;  // the distance mode the block commands itself
    bool Literal = false;           // copied as written, in the source's distance mode
    bool WordsArePositions = true;  // its X, Y and Z words say where the axes end
    bool ForgetBefore = false;      // every position changes before its words count
    bool ForgetNamed = false;       // the axes it names end where the program cannot say
    bool ForgetAllWhenNoneNamed = false;
    bool LengthOffset = false;
    bool Cycle = false;             // a canned cycle's hole
    bool ForgetAfter = false;       // every position unknown after it
    bool ModeLost = false;          // the distance mode unknown after it
    bool CallsMacro = false;        // a tool change or a call: a program of the machine runs
    bool OffsetsMayChange = false;
    bool Ends = false;              // the end of the main program
    bool SkipForbids = false;       // a construct whose effect a skipped block would change
};

G91Rules::G91Rules(const MachineProfile& profile) : profile_(profile) {
    if (!profile_.StartsAbsolute) source_ = output_ = DistanceMode::Unknown;
}

const BlockCode* G91Rules::G90Of(const ParsedBlock& block) {
    for (std::size_t k = 0; k < block.GCodeCount(); ++k) {
        const BlockCode& code = block.Codes()[k];
        if (code.Value == 90.0) return &code;
    }
    return nullptr;
}

DistanceMode G91Rules::ModeLineAtEnd() const {
    if (ended_ || source_ == DistanceMode::Unknown || output_ == source_) return DistanceMode::Unknown;
    return source_;
}

MessageCode G91Rules::ReadCodes(const ParsedBlock& block, Effects& fx) {
    for (const BlockCode& code : block.Codes()) {
        if (!code.Row) {
            // An M code the table does not know may be a builder's macro that moves the
            // machine: it is copied as a tool change is. A G code it does not know may change
            // how every later block is read (G12.1, G5.1, G68.2...), wherever it stands.
            if (code.Letter == u'M') {
                fx.Literal = fx.ForgetAfter = fx.ModeLost = fx.OffsetsMayChange = fx.SkipForbids = true;
                fx.CallsMacro = true;
                continue;
            }
            return MessageCode::UnknownCode;
        }
        switch (code.Row->InG91) {
        case G91Handling::Rewrite:
            if (code.Row->Kind == CodeKind::Distance)
                fx.Stated = code.Value == 91.0 ? DistanceMode::Incremental : DistanceMode::Absolute;
            if (code.Row->Kind == CodeKind::Distance || code.Row->Kind == CodeKind::Plane) fx.SkipForbids = true;
            // G50 S is a lathe's spindle limit (a mill's G50 cancels scaling); G8 without P is
            // LinuxCNC's lathe radius mode (a mill's G08 P1 is look-ahead).
            if (code.Letter == u'G' && ((code.Value == 50.0 && block.Letters().Has(u'S')) ||
                                        (code.Value == 8.0 && !block.Letters().Has(u'P'))))
                return MessageCode::LatheProgram;
            if (code.Row->Kind == CodeKind::CycleCancel) {
                fx.SkipForbids = true;
                cycleActive_ = false;
            }
            if (code.Row->Kind == CodeKind::Motion) cycleActive_ = false;
            if (code.Row->Kind == CodeKind::ReturnLevel) retract_ = static_cast<std::int32_t>(code.Value);
            break;
        case G91Handling::Refuse:
            return code.Row->Reason;
        case G91Handling::ToolChange:
            fx.Literal = fx.ForgetAfter = fx.OffsetsMayChange = fx.SkipForbids = fx.CallsMacro = true;
            fx.ModeLost = !profile_.ToolChangeKeepsMode;
            break;
        case G91Handling::LengthOffset:
            fx.Literal = fx.LengthOffset = fx.SkipForbids = true;
            break;
        case G91Handling::ReferenceReturn:
            fx.Literal = fx.ForgetNamed = fx.ForgetAllWhenNoneNamed = fx.SkipForbids = true;
            fx.WordsArePositions = false;
            break;
        case G91Handling::ReturnFromReference:
            fx.Literal = fx.SkipForbids = true;
            break;
        case G91Handling::MachineCoordinates:
            fx.Literal = fx.ForgetNamed = fx.SkipForbids = true;
            fx.WordsArePositions = false;
            break;
        case G91Handling::WorkOffset:
            fx.SkipForbids = true;
            // Selecting the system in force again moves nothing, as long as nothing may have
            // changed its offsets since it was selected. (An additional system, G54.1 P, is
            // told by its P: every selection of one counts as a change.)
            if (code.Value != workOffset_ || !offsetIntact_ || code.Row->Tenth == 1)
                fx.Literal = fx.ForgetBefore = true;
            workOffset_ = code.Value;
            offsetIntact_ = true;
            break;
        case G91Handling::CoordinateSetting:
            fx.Literal = fx.ForgetAfter = fx.OffsetsMayChange = fx.SkipForbids = true;
            fx.WordsArePositions = false;
            break;
        case G91Handling::Units:
            fx.SkipForbids = true;
            if (code.Value != units_) fx.Literal = fx.ForgetBefore = true;
            units_ = code.Value;
            break;
        case G91Handling::Call:
            // M98 H calls a sequence number of this program: its blocks, written for where
            // they stand, would run in the caller's modes.
            if (code.Letter == u'M' && code.Value == 98.0 && block.Letters().Has(u'H')) return MessageCode::LocalJump;
            fx.Literal = fx.ForgetAfter = fx.ModeLost = fx.OffsetsMayChange = fx.SkipForbids = fx.CallsMacro = true;
            fx.WordsArePositions = false;  // a macro's letters are its arguments
            break;
        case G91Handling::Stop:
            // The operator may jog during the stop: the next moves find the path again only
            // from absolute positions.
            fx.Literal = fx.ForgetAfter = true;
            break;
        case G91Handling::Cycle:
            fx.SkipForbids = true;
            cycleActive_ = true;
            break;
        case G91Handling::ProgramEnd:
            // M99 P in the main program jumps back to a sequence number: the blocks from there
            // on were written for the modes in force where they stand.
            if (code.Value == 99.0 && block.Letters().Has(u'P')) return MessageCode::LocalJump;
            fx.Literal = fx.Ends = fx.SkipForbids = true;
            break;
        }
    }
    return MessageCode::None;
}

LineDecision G91Rules::Decide(const ParsedBlock& block, const LineState& state) {
    LineDecision d;
    if (ended_) {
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
    Effects fx;
    const bool cycleBefore = cycleActive_;
    d.Refusal = ReadCodes(block, fx);
    if (d.Refusal != MessageCode::None) return d;

    // A T word that calls the tool-change macro is a tool change.
    if (profile_.ToolWordCallsMacro && letters.Has(u'T') && fx.WordsArePositions) {
        fx.Literal = fx.ForgetAfter = fx.OffsetsMayChange = fx.SkipForbids = fx.CallsMacro = true;
        fx.ModeLost = fx.ModeLost || !profile_.ToolChangeKeepsMode;
    }

    // An H word alone selects another length offset where one is in force, as G43 H does.
    if (letters.Has(u'H') && fx.WordsArePositions) fx.Literal = fx.LengthOffset = fx.SkipForbids = true;

    // A macro call's letters are its arguments, and a setting's are offsets: only where the
    // words are positions are they axes.
    if (HasLatheWords(block, fx.WordsArePositions)) {
        d.Refusal = MessageCode::LatheProgram;
        return d;
    }
    const bool rotary = letters.Has(u'A') || letters.Has(u'B') || letters.Has(u'C');
    if (fx.WordsArePositions && (letters.Has(u'V') || (rotary && !profile_.RotaryAxesLinear))) {
        d.Refusal = MessageCode::OtherAxis;
        return d;
    }

    // Only the addresses the conversion knows (all but E), and nothing a control evaluates
    // ('#', '[', '=', IF, GOTO, WHILE): anything else may move the machine, or jump over
    // blocks, in a way no rule follows.
    if (!block.OnlyWords() || letters.Has(u'E')) {
        d.Refusal = MessageCode::UnknownWord;
        return d;
    }

    // A dwell's X is a time.
    AxisFlags named{};
    for (std::size_t a = 0; a < AxisCount; ++a) named[a] = !block.Dwell() && letters.Has(AxisLetters[a]);
    const bool namesAxis = AnyOf(named);
    if (switchedOver_ && !block.Dwell()) {
        for (std::size_t a = 0; a < AxisCount; ++a) {
            if (named[a] && !block.HasNumber(AxisLetters[a])) {
                d.Refusal = MessageCode::UnreadableAxis;
                return d;
            }
        }
    }

    const DistanceMode stated = fx.Stated;
    const DistanceMode sourceBefore = source_;
    if (stated != DistanceMode::Unknown) {
        source_ = stated;
        modeStated_ = true;
    }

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
    if (block.Has(CodeKind::Cycle) || (cycleBefore && namesAxis && !block.Has(CodeKind::Motion) &&
                                       !block.Has(CodeKind::CycleCancel)))
        fx.Literal = fx.Cycle = true;
    // A rotary axis in a canned cycle: LinuxCNC refuses it, and no rule follows it.
    if (fx.Cycle && rotary && fx.WordsArePositions) {
        d.Refusal = MessageCode::OtherAxis;
        return d;
    }
    const bool seriesWasIncremental = seriesIncremental_;
    if (cycleActive_ || cycleBefore) {
        d.Refusal = DecideCycle(block, state, cycleBefore, fx);
        if (d.Refusal != MessageCode::None) return d;
    }
    // A hole of a series written in G91: its Z is no position, its X and Y are increments.
    const bool seriesHole = seriesIncremental_ && state.Hole;

    // A block the operator's switch may skip: copied, and the axes it names are unknown after
    // it whether or not it ran. What would change how later blocks are read is refused.
    if (block.OptionalSkip()) {
        if (fx.SkipForbids || stated != DistanceMode::Unknown) {
            d.Refusal = MessageCode::SkipHoldsConstruct;
            return d;
        }
        fx.Literal = fx.ForgetNamed = true;
    }

    if (namesAxis && !modeStated_ && profile_.StartsAbsolute && !startWarned_) {
        startWarned_ = true;
        d.Warn(MessageCode::StartsAbsoluteAssumed);
    }

    // A program that starts incremental, before its first positions, is refused as it always
    // was, unless the profile allows it (after a tool change or a call, and where allowed, the
    // source's own G91 blocks are copied as written).
    if (!switchedOver_ && !modeLostLine_ && !profile_.IncrementalStart && source_ == DistanceMode::Incremental &&
        fx.WordsArePositions && !fx.Cycle) {
        for (std::size_t a = 0; a < LinearAxisCount; ++a) {
            if (named[a] && (!known_[a] || state.Position[a] != 0.0)) {
                d.Refusal = MessageCode::IncrementalBeforeAbsolute;
                return d;
            }
        }
    }

    // The way the block is written.
    bool rewrite = false;
    if (switchedOver_ && !fx.Literal && source_ != DistanceMode::Unknown) {
        rewrite = namesAxis;
        for (std::size_t a = 0; a < AxisCount; ++a)
            if (named[a] && !known_[a] && !(seriesHole && a == Z)) rewrite = false;
        // A block that only names the mode: in G91 output its G90 is written G91.
        if (!namesAxis && stated == DistanceMode::Absolute && output_ == DistanceMode::Incremental) rewrite = true;
    }
    if (source_ == DistanceMode::Unknown && namesAxis && modeLostLine_ && !modeLostWarned_) {
        modeLostWarned_ = true;
        d.Warn(MessageCode::ModeUnknownAfter, modeLostLine_);
    }
    // Read as whole units, as calculator-type input does: said once, for a machine that reads
    // least input increments.
    if (!profile_.LeastIncrementInput && !pointlessWarned_ && fx.WordsArePositions && !block.Dwell() &&
        block.PointlessAxisWord()) {
        pointlessWarned_ = true;
        d.Warn(MessageCode::PointlessAxisWordsAsUnits);
    }

    if (rewrite) {
        for (std::size_t a = 0; a < AxisCount; ++a) {
            d.Rewrite[a] = named[a];
            // A word read without its blanks cannot be found in the line to be replaced.
            if (named[a] && block.BlankInside(AxisLetters[a])) {
                d.Refusal = MessageCode::UnreadableAxis;
                return d;
            }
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
    } else if (fx.Literal || namesAxis || stated != DistanceMode::Unknown) {
        // Copied as written: the output is in the source's mode at the block. A program of the
        // machine that the block runs (a tool change, a call) finds the mode in force before
        // the block: LinuxCNC sets the block's own G90/G91 after it has changed the tool.
        const DistanceMode wanted = fx.CallsMacro ? sourceBefore : source_;
        if ((stated == DistanceMode::Unknown || fx.CallsMacro) && wanted != DistanceMode::Unknown && output_ != wanted)
            d.ModeLineBefore = wanted;
        output_ = source_;
    }
    // A line put before a line that begins inside a comment would be part of the comment.
    if (d.ModeLineBefore != DistanceMode::Unknown && block.StateBefore() == CommentOpen) {
        d.Refusal = MessageCode::ModeLineInsideComment;
        return d;
    }

    Follow(fx, named, state);
    // A series written in G91 ends: the R and Z the control keeps for the next cycle are the
    // output's increments, not the source's levels.
    if (seriesWasIncremental && !seriesIncremental_) storedRDiffers_ = storedZDiffers_ = true;

    // The first switch to incremental: once every axis has a known position.
    if (!switchedOver_ && !ended_ && source_ == DistanceMode::Absolute && known_[0] && known_[1] && known_[2]) {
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

MessageCode G91Rules::DecideCycle(const ParsedBlock& block, const LineState& state, bool cycleBefore, Effects& fx) {
    if (!cycleActive_ || EndsSeries(block)) {
        seriesIncremental_ = false;  // G80, a motion code or the program end ends the series
        return MessageCode::None;
    }
    const bool namesR = block.HasNumber(u'R');
    const bool namesZ = block.HasNumber(u'Z');
    if (!cycleBefore) {
        // A series begins: read ahead whether all of it can be written in G91.
        seriesIncremental_ = seriesHole_ = seriesRGiven_ = seriesZGiven_ = false;
        seriesInitialKnown_ = known_[Z];
        cycleCode_ = CycleCodeOf(block);
        if (switchedOver_ && source_ == DistanceMode::Absolute && known_[0] && known_[1] && known_[Z] && state.Hole &&
            state.Ahead) {
            const SeriesStart start{state.Hole->Initial, retract_, state.Hole->Plane};
            seriesIncremental_ = ReadSeries(block, start, profile_, *state.Ahead) == SeriesForm::Incremental;
        }
    } else if (seriesIncremental_ && SeriesBlockProblem(block, cycleCode_) != SeriesForm::Incremental) {
        // The series was read ahead as one that G91 writes: a block that reads otherwise now
        // means the two readings differ.
        return MessageCode::CycleSeriesMisread;
    }
    seriesRGiven_ = seriesRGiven_ || namesR;
    seriesZGiven_ = seriesZGiven_ || namesZ;
    if (seriesIncremental_) {
        fx.Literal = false;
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

// Where each axis stands after the block, and the modes.
void G91Rules::Follow(const Effects& fx, const AxisFlags& named, const LineState& state) {
    const std::int32_t line = state.Number;
    if (fx.ForgetBefore) known_ = {};
    if (fx.WordsArePositions) {
        for (std::size_t a = 0; a < AxisCount; ++a) {
            if (!named[a]) continue;
            // In G90 the word is where the axis ends; in G91 a known axis stays known; in a
            // mode nobody knows, nothing is known.
            if (source_ == DistanceMode::Absolute) known_[a] = true;
            else if (source_ == DistanceMode::Unknown) known_[a] = false;
        }
    }
    if (fx.ForgetNamed) {
        const bool all = fx.ForgetAllWhenNoneNamed && !AnyOf(named);
        for (std::size_t a = 0; a < AxisCount; ++a)
            if (named[a] || all) known_[a] = false;
    }
    // A new length offset moves the program's Z: only a Z given in G90 says where it is.
    if (fx.LengthOffset && !(named[Z] && source_ == DistanceMode::Absolute)) known_[Z] = false;
    if (fx.Cycle && state.Hole) {
        // The tool ends at the R plane (G99) or at the initial level (G98), which LinuxCNC
        // and the Fanuc family agree on only where the initial level is not below the R
        // plane. An incremental hole, copied as the source wrote it, ends where its repeats
        // take it from where nobody may know.
        const CycleHole& hole = *state.Hole;
        known_[Z] = source_ == DistanceMode::Absolute && retract_ != 0 && seriesInitialKnown_ && seriesRGiven_ &&
                    seriesZGiven_ && hole.Initial >= hole.R;
        if (source_ != DistanceMode::Absolute) known_[0] = known_[1] = false;
        // Outside G17 the drill runs along X or Y: none of the rules above holds.
        if (hole.Plane != 17) known_[0] = known_[1] = known_[Z] = false;
    } else if (fx.Cycle && named[Z]) {
        known_[Z] = false;
    }
    if (fx.ForgetAfter) known_ = {};
    if (fx.OffsetsMayChange) offsetIntact_ = false;
    // A builder's macro may leave the return level as it likes.
    if (fx.CallsMacro) retract_ = 0;
    if (fx.ModeLost) {
        source_ = output_ = DistanceMode::Unknown;
        modeLostLine_ = line;
    }
    if (fx.Ends) ended_ = true;
}
