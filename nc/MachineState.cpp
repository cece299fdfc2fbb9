#include "MachineState.h"

#include <memory>

namespace {

bool AnyOf(const AxisFlags& axes) {
    for (const bool axis : axes)
        if (axis) return true;
    return false;
}

constexpr std::size_t Z = 2;

// A builder's macro runs: every axis may move, offsets may change, and the mode is the
// macro's business unless the builder is known to keep it.
void MacroRuns(BlockEffects& fx, bool modeLost) {
    fx.ForgetAfter = fx.OffsetsMayChange = fx.CallsMacro = true;
    fx.ModeLost = fx.ModeLost || modeLost;
}

// Whether the code is the tape mark % (blanks around it), and whether it holds other code.
// A line's first character decides for all but tape marks.
void ReadTapeMark(std::u16string_view code, BlockEffects& fx) {
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    std::size_t at = 0;
    while (at < code.size() && blank(code[at])) ++at;
    if (at == code.size()) return;
    if (code[at] != u'%') {
        fx.HasCode = true;
        return;
    }
    for (++at; at < code.size(); ++at) {
        if (blank(code[at])) continue;
        fx.HasCode = true;
        return;
    }
    fx.TapeMark = true;
}

}  // namespace

MachineState MachineState::AtStart(const MachineBehaviour& behaviour) {
    MachineState state;
    if (!behaviour.StartsAbsolute) state.Distance = DistanceMode::Unknown;
    return state;
}

void ReadBlockEffects(const ParsedBlock& block, const MachineState& before, const MachineBehaviour& behaviour,
                      BlockEffects& fx) {
    // Made anew in place: a fresh value assigned would be built aside and copied, read back
    // wider than it was written.
    std::destroy_at(&fx);
    std::construct_at(&fx);
    fx.WorkOffset = before.WorkOffset;
    fx.Units = before.Units;
    fx.CycleActive = before.CycleActive;
    fx.Retract = before.Retract;
    bool offsetIntact = before.OffsetIntact;
    bool returnFromReference = false;

    for (const BlockCode& code : block.Codes()) {
        if (!code.Row) {
            // An M code no table knows may be a builder's macro that moves the machine.
            if (code.Letter == u'M' && !ListsMCode(behaviour.MotionlessM, code.Value)) {
                fx.UnknownMCode = true;
                MacroRuns(fx, true);
            }
            continue;
        }
        switch (code.Row->InG91) {
        case G91Handling::Rewrite:
            if (code.Row->Kind == CodeKind::Distance)
                fx.Stated = code.Value == 91.0 ? DistanceMode::Incremental : DistanceMode::Absolute;
            if (code.Row->Kind == CodeKind::CycleCancel || code.Row->Kind == CodeKind::Motion) fx.CycleActive = false;
            if (code.Row->Kind == CodeKind::ReturnLevel) fx.Retract = static_cast<std::int32_t>(code.Value);
            break;
        case G91Handling::Refuse:
            break;
        case G91Handling::ToolChange:
            MacroRuns(fx, !behaviour.ToolChangeKeepsMode);
            break;
        case G91Handling::LengthOffset:
            fx.LengthOffset = true;
            break;
        case G91Handling::ReferenceReturn:
            fx.ForgetNamed = fx.ForgetAllWhenNoneNamed = true;
            fx.WordsArePositions = false;
            break;
        case G91Handling::ReturnFromReference:
            returnFromReference = true;
            break;
        case G91Handling::MachineCoordinates:
            fx.ForgetNamed = true;
            fx.WordsArePositions = false;
            break;
        case G91Handling::WorkOffset:
            // Selecting the system in force again moves nothing, as long as nothing may have
            // changed its offsets since it was selected. (An additional system, G54.1 P, is
            // told by its P: every selection of one counts as a change.)
            if (code.Value != fx.WorkOffset || !offsetIntact || code.Row->Tenth == 1) fx.ForgetBefore = true;
            fx.WorkOffset = code.Value;
            offsetIntact = true;
            break;
        case G91Handling::CoordinateSetting:
            fx.ForgetAfter = fx.OffsetsMayChange = true;
            fx.WordsArePositions = false;
            break;
        case G91Handling::Units:
            if (code.Value != fx.Units) fx.ForgetBefore = true;
            fx.Units = code.Value;
            break;
        case G91Handling::Call:
            MacroRuns(fx, true);
            fx.Called = true;
            fx.WordsArePositions = false;  // a macro's letters are its arguments
            break;
        case G91Handling::Stop:
            // The operator may jog during the stop: the next moves find the path again only
            // from absolute positions.
            fx.ForgetAfter = true;
            break;
        case G91Handling::Cycle:
            fx.CycleActive = true;
            break;
        case G91Handling::ProgramEnd:
            fx.Ends = true;
            break;
        }
    }
    fx.OffsetIntact = offsetIntact;

    const LetterIndex& letters = block.Letters();
    if (behaviour.ToolWordCallsMacro && letters.Has(u'T') && fx.WordsArePositions)
        MacroRuns(fx, !behaviour.ToolChangeKeepsMode);
    // An H word alone selects another length offset where one is in force, as G43 H does.
    if (letters.Has(u'H') && fx.WordsArePositions) fx.LengthOffset = true;

    const AxisMask named = block.Dwell() ? 0 : block.AxesNamed();
    for (std::size_t a = 0; a < AxisCount; ++a) fx.Named[a] = (named >> a) & 1u;
    fx.NamesAxis = named != 0;
    const bool namesAxis = fx.NamesAxis;
    fx.Mode = fx.Stated != DistanceMode::Unknown ? fx.Stated : before.Distance;
    // A builder's macro that may leave either mode, after a block that ran in G90: the
    // conversion states G90 again after it where the machine's setting says so. Not after a
    // call: a sub-program is the program's own, and one that ends in G91 may be meant to leave
    // the blocks after the call incremental.
    if (fx.ModeLost && behaviour.RestatesMode && !fx.Called && before.Distance == DistanceMode::Absolute &&
        fx.Stated != DistanceMode::Incremental) {
        fx.ModeLost = false;
        fx.ModeRestated = true;
    }
    // G29 in G91 counts from the intermediate point of the return before, which is not followed.
    if (returnFromReference && fx.Mode != DistanceMode::Absolute) fx.ForgetNamed = true;
    // A tape mark after the program began ends the tape: the control reads no further.
    ReadTapeMark(block.Code(), fx);
    if (fx.TapeMark && before.Begun) fx.Ends = true;

    // While a cycle is in force, every block that names an axis is a hole.
    if (block.Has(CodeKind::Cycle) || (before.CycleActive && namesAxis && !block.Has(CodeKind::Motion) &&
                                       !block.Has(CodeKind::CycleCancel)))
        fx.Cycle = true;
    fx.SeriesBegins = fx.CycleActive && !before.CycleActive && !EndsSeries(block);

    // A block the operator's switch may skip: the axes it names are unknown after it, whether
    // or not it ran.
    if (block.OptionalSkip()) fx.ForgetNamed = true;
}

void CommitBlock(MachineState& state, const BlockEffects& fx, const ParsedBlock& block,
                 const std::array<double, LinearAxisCount>& linear, const CycleHole* hole) {
    const AxisFlags& named = fx.Named;
    const DistanceMode mode = fx.Mode;

    // The cycle series: its initial level is where the tool stood before its first block.
    if (fx.CycleActive && !EndsSeries(block)) {
        if (fx.SeriesBegins) {
            state.SeriesInitialKnown = state.Known[Z];
            state.SeriesRGiven = state.SeriesZGiven = false;
        }
        state.SeriesRGiven = state.SeriesRGiven || block.HasNumber(u'R');
        state.SeriesZGiven = state.SeriesZGiven || block.HasNumber(u'Z');
    }
    if (fx.Stated != DistanceMode::Unknown) {
        state.Distance = fx.Stated;
        state.DistanceStated = true;
    }
    state.WorkOffset = fx.WorkOffset;
    state.Units = fx.Units;
    state.CycleActive = fx.CycleActive;
    state.Retract = fx.Retract;

    for (std::size_t a = 0; a < LinearAxisCount; ++a) state.Position[a] = linear[a];
    // The rotary axes the block names with a number.
    const AxisMask rotary = fx.WordsArePositions ? block.AxesNamed() & block.AxesWithNumber() & RotaryAxes : 0;
    for (std::size_t a = LinearAxisCount; rotary != 0 && a < AxisCount; ++a) {
        if (!named[a] || ((rotary >> a) & 1u) == 0) continue;
        const double word = block.Number(AxisLetters[a]);
        state.Position[a] = mode == DistanceMode::Incremental ? state.Position[a] + word : word;
    }

    AxisFlags& known = state.Known;
    if (fx.ForgetBefore) known = {};
    if (fx.WordsArePositions) {
        for (std::size_t a = 0; a < AxisCount; ++a) {
            if (!named[a]) continue;
            // In G90 the word is where the axis ends; in G91 a known axis stays known; in a
            // mode nobody knows, nothing is known.
            if (mode == DistanceMode::Absolute) known[a] = true;
            else if (mode == DistanceMode::Unknown) known[a] = false;
        }
    }
    if (fx.ForgetNamed) {
        const bool all = fx.ForgetAllWhenNoneNamed && !AnyOf(named);
        for (std::size_t a = 0; a < AxisCount; ++a)
            if (named[a] || all) known[a] = false;
    }
    // A new length offset moves the program's Z: only a Z given in G90 says where it is.
    if (fx.LengthOffset && !(named[Z] && mode == DistanceMode::Absolute)) known[Z] = false;
    if (fx.Cycle && hole) {
        // The tool ends at the R plane (G99) or at the initial level (G98), which LinuxCNC
        // and the Fanuc family agree on only where the initial level is not below the R
        // plane. An incremental hole ends where its repeats take it from where nobody may know.
        known[Z] = mode == DistanceMode::Absolute && state.Retract != 0 && state.SeriesInitialKnown &&
                   state.SeriesRGiven && state.SeriesZGiven && hole->Initial >= hole->R;
        if (mode != DistanceMode::Absolute) known[0] = known[1] = false;
        // Outside G17 the drill runs along X or Y: none of the rules above holds.
        if (hole->Plane != 17) known[0] = known[1] = known[Z] = false;
    } else if (fx.Cycle && named[Z]) {
        known[Z] = false;
    }
    if (fx.ForgetAfter) known = {};
    state.OffsetIntact = fx.OffsetIntact && !fx.OffsetsMayChange;
    // A builder's macro may leave the return level as it likes.
    if (fx.CallsMacro) state.Retract = 0;
    if (fx.ModeLost) state.Distance = DistanceMode::Unknown;
    if (fx.Ends) state.Ended = true;
    if (fx.HasCode) state.Begun = true;
}
