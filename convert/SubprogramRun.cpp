/*
 * Turns a range of lines of a program into a sub-program and writes the program with calls in its
 * place. The run first walks the whole source through a block model, noting positions, modes and
 * the numbers in use, and refuses a section that cannot be moved. The section is then converted
 * alone, from a temporary file, and the kept log of that conversion supplies the relative body.
 * From this a plan is built: main program, calls, sub-program, then the rest of the source.
 * CheckSubprogramPlan reads the planned text back, with the body expanded at each call, and only a
 * plan that agrees goes to the target.
 */
#include "SubprogramRun.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>

#include "LeastIncrementWords.h"
#include "Ncgeometry.h"
#include "OutputDecimals.h"
#include "Services.h"
#include "TemporaryFiles.h"
#include "TextFile.h"
#include "Truncate.h"
#include "Utf.h"
#include "Utility.h"

namespace {

// A position nobody vouches for. NaN plus or minus a number is still NaN, so an unknown coordinate
// stays unknown when a start point is subtracted from it or a call's start is added to it.
constexpr double None = std::numeric_limits<double>::quiet_NaN();
constexpr int ModeOk = 1;
constexpr int ModeOkCancel = 2;
// The lines the section's own conversion puts before the section: the modes, then the start point.
constexpr std::int32_t LeadLines = 2;

ReadPositions Unknown() {
    ReadPositions at;
    at.fill(None);
    return at;
}

// Copies the linear axes the model knows; the others, and the entries past the linear axes, stay
// None.
ReadPositions PositionsOf(const MachineState& state) {
    ReadPositions at = Unknown();
    for (std::size_t a = 0; a < LinearAxisCount; ++a)
        if (state.Known[a]) at[a] = state.Position[a];
    return at;
}

using Point = std::array<double, 3>;

std::u16string Coordinate(char16_t letter, double value, int decimals) {
    std::u16string text(1, letter);
    AppendFloatText(text, value, decimals);
    return text;
}

// The number of a line that opens a program ("O1234", "o100 sub"), or of the call "M98 P1234".
void NoteNumbers(const ParsedBlock& block, std::u16string_view line, std::set<std::int32_t>& used) {
    // The numbers collected here are those a new sub-program must not take, whether the source
    // defines them or only calls them. An O with no digit after it notes nothing.
    std::size_t i = 0;
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
    if (i < line.size() && (line[i] == u'O' || line[i] == u'o')) {
        std::int32_t number = 0;
        std::size_t digits = 0;
        // Nine digits at most, so the sum stays within 32 bits: 999999999 fits, where ten digits
        // might not.
        for (++i; i < line.size() && line[i] >= u'0' && line[i] <= u'9' && digits < 9; ++i, ++digits)
            number = number * 10 + (line[i] - u'0');
        if (digits > 0) used.insert(number);
    }
    if (block.Has(CodeKind::Call) && block.HasNumber(u'P')) used.insert(TruncateToInt(block.Number(u'P', 0.0)));
}

// Why a line cannot stand in a sub-program (None: it can).
MessageCode SectionReason(const ParsedBlock& block, const BlockEffects& effects) {
    // The first test that holds gives the reason, so a line that both ends the program and calls
    // something is told as a program end.
    if (effects.Ends || block.Has(CodeKind::ProgramEnd)) return MessageCode::SectionProgramEnd;
    if (effects.CallsMacro || effects.UnknownMCode || block.Has(CodeKind::Call) || block.Has(CodeKind::ToolChange))
        return MessageCode::SectionCallsMacro;
    if (block.Has(CodeKind::ReferenceReturn) || block.Has(CodeKind::SecondReferenceReturn) ||
        block.Has(CodeKind::ReturnFromReference))
        return MessageCode::SectionReferenceReturn;
    if (block.Has(CodeKind::MachineCoordinates)) return MessageCode::SectionMachineCoordinates;
    if (block.Has(CodeKind::WorkOffset) || block.Has(CodeKind::CoordinateSetting) || effects.OffsetsMayChange)
        return MessageCode::SectionOffsetChange;
    // Axes past the linear ones are refused as soon as a line names them: the body's relative
    // positions are worked out for the linear axes alone.
    for (std::size_t a = LinearAxisCount; a < AxisCount; ++a)
        if (effects.Named[a]) return MessageCode::OtherAxis;
    return MessageCode::None;
}

// Passes the section's own conversion on to the view: its lines become the source's, and its
// own completion is not told (the whole program's is).
class SectionView final : public RunView {
public:
    // The first argument after the view is the source line the section starts at, from which
    // reported line numbers are counted.
    SectionView(RunView& view, std::int32_t from) : view_(view), from_(from) {}
    bool ShowsLog() const override { return false; }
    int ShowMessage(const Message& message, int mode) override {
        // Answered as if the user had agreed, so the inner conversion goes on without anything
        // being shown.
        if (message.Code == MessageCode::Converted || message.Code == MessageCode::CheckedNotWritten) return ModeOk;
        return view_.ShowMessage(Mapped(message), mode);
    }
    int ShowMessageText(std::u16string_view text, int mode) override { return view_.ShowMessageText(text, mode); }
    int ShowMessageLines(const std::vector<std::u16string>& lines, int mode) override {
        return view_.ShowMessageLines(lines, mode);
    }
    void ShowWarning(const Message& message) override { view_.ShowWarning(Mapped(message)); }
    void ShowFileError(const Message& problem) override { view_.ShowFileError(problem); }
    void ShowModelMessage(std::u16string_view text) override { view_.ShowModelMessage(text); }
    void ProcessPendingInput() override { view_.ProcessPendingInput(); }
    // Left empty so that the inner conversion cannot end the program while the outer run still has
    // its work to do.
    void EndProgram(int /*status*/) override {}

private:
    std::int32_t Source(std::int32_t line) const {
        return line <= 0 ? line : std::max(from_, line - LeadLines - 1 + from_);
    }
    Message Mapped(Message message) const {
        message.Line = Source(message.Line);
        message.ReasonLine = Source(message.ReasonLine);
        return message;
    }
    RunView& view_;
    std::int32_t from_;
};

// A temporary file of its own, removed when it goes.
class TemporaryProgram {
public:
    // mkstemp makes the file and writes its name over the X's in place. The descriptor is closed
    // at once, since the file is later written and read by its path. On failure path_ stays empty,
    // which is what Ok tells and what keeps the destructor from removing anything.
    TemporaryProgram() {
        std::error_code error;
        std::filesystem::path folder = std::filesystem::temp_directory_path(error);
        if (error) folder = "/tmp";
        std::string name = (folder / "pelorin-section-XXXXXX").string();
        const int descriptor = ::mkstemp(name.data());
        if (descriptor < 0) return;
        ::close(descriptor);
        path_ = name;
        // The pointer handed over is into path_, so path_ must not change from here until the slot
        // is given back in the destructor.
        slot_ = NoteTemporaryFile(path_.c_str());
    }
    ~TemporaryProgram() {
        if (path_.empty()) return;
        ForgetTemporaryFile(slot_);
        ::unlink(path_.c_str());
    }
    // Not copied, and so not moved either: two owners would both remove the file, and the noted
    // pointer belongs to this object's string.
    TemporaryProgram(const TemporaryProgram&) = delete;
    TemporaryProgram& operator=(const TemporaryProgram&) = delete;
    bool Ok() const { return !path_.empty(); }
    std::u16string Path() const { return PathFromBytes(path_); }

private:
    std::string path_;
    int slot_ = -1;
};

// The rapid moves in G90 from one point to another that cannot cut: the height first where
// the tool stands lower than the target, else the plane first and the height last.
void Position(std::vector<PlannedLine>& lines, const Point& from, const Point& to, int decimals, std::int32_t sourceLine) {
    const std::u16string height = Coordinate(u'Z', to[2], decimals);
    const std::u16string plane = Coordinate(u'X', to[0], decimals) + u" " + Coordinate(u'Y', to[1], decimals);
    ReadPositions atHeight = Unknown(), atPlane = Unknown();
    atHeight = {from[0], from[1], to[2], None, None, None};
    atPlane = {to[0], to[1], from[2], None, None, None};
    const ReadPositions at = {to[0], to[1], to[2], None, None, None};
    if (from[2] < to[2]) {
        lines.push_back({u"G90 G0 " + height, atHeight, sourceLine, false});
        lines.push_back({u"G0 " + plane, at, sourceLine, false});
    } else {
        lines.push_back({u"G90 G0 " + plane, atPlane, sourceLine, false});
        lines.push_back({u"G0 " + height, at, sourceLine, false});
    }
}

}  // namespace

// Puts the number in place of each # in the form: with the number 1234, "M98 P#" gives "M98
// P1234". Run and the check both build the lines here, so the check can find them by comparing
// text.
std::u16string SubprogramLine(const std::string& form, std::int32_t number) {
    std::u16string line;
    for (const char c : form) {
        // The cast below goes through unsigned char so that a byte above 127 is not widened as a
        // negative number.
        if (c == '#') line += IntToText(number, 1);
        else line += static_cast<char16_t>(static_cast<unsigned char>(c));
    }
    return line;
}

// Follows the main program as a control would: where a call stands, the sub-program's own written
// lines are given to the checker instead, each expected at its relative position plus the call's
// start. Returns the first difference, with the source line it comes from, or one whose Line is
// zero where all agrees.
OutputDifference CheckSubprogramPlan(const SubprogramPlan& plan, const CheckSettings& settings) {
    const std::u16string call = SubprogramLine(plan.Form.Call, plan.Number);
    const std::u16string start = SubprogramLine(plan.Form.Start, plan.Number);
    const std::u16string end = SubprogramLine(plan.Form.End, plan.Number);
    const std::vector<PlannedLine>& lines = plan.Lines;
    const std::int32_t firstBodySource = plan.BodySource.empty() ? 0 : plan.BodySource.front();
    // The sub-program as the written text holds it.
    std::size_t opens = lines.size();
    // The search begins after the main program's end and stops at the first line that equals the
    // start line. Where none does, opens stays at lines.size() and the next search ends there too.
    for (std::size_t i = plan.MainEnd + 1; i < lines.size() && opens == lines.size(); ++i)
        if (lines[i].Text == start) opens = i;
    std::size_t returns = opens;
    while (returns < lines.size() && lines[returns].Text != end) ++returns;
    // The number of lines between start and end must equal the body's, since the loop below pairs
    // them by index. If start and end were the same text, returns would equal opens and the
    // unsigned subtraction would wrap to a huge number, which also fails here.
    if (returns >= lines.size() || returns - opens - 1 != plan.Body.size()) return {firstBodySource, u'?', 0.0, 0.0};

    OutputChecker checker(settings);
    std::vector<std::int32_t> sourceOf;  // of each entry given to the checker
    // The checker counts its entries from 1, and a body line is an entry again at each call, so
    // its numbers are not indices into lines. A difference at entry 3 is told at sourceOf[2]. This
    // holds only while exactly one source line is pushed before each entry is added.
    auto found = [&](OutputDifference difference) {
        difference.Line = sourceOf[static_cast<std::size_t>(difference.Line - 1)];
        return difference;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const PlannedLine& line = lines[i];
        // Lines past the main program's end are not run in sequence, so they are handed over as
        // copied text with no expected position. They are still entries and need their place in
        // sourceOf.
        if (i > plan.MainEnd) {
            sourceOf.push_back(line.SourceLine);
            checker.AddCopied(line.Text);
            continue;
        }
        // A call is known by its text alone. Run sees to it that the number is not among those the
        // source uses, so a copied line is not taken for one.
        if (line.Text != call) {
            sourceOf.push_back(line.SourceLine);
            if (!checker.Add(line.Text, line.Expected, line.CopyInG91)) return found(checker.Difference());
            continue;
        }
        // The call: the sub-program's lines run from the call's start point.
        for (std::size_t k = 0; k < plan.Body.size(); ++k) {
            // With a call at X100, a body line that stands at X10 relative to the start is
            // expected at X110. The copy is shifted, not the plan, because the same body is used
            // again for the next call.
            ReadPositions expected = plan.Body[k];
            for (std::size_t a = 0; a < LinearAxisCount; ++a) expected[a] += line.Expected[a];
            sourceOf.push_back(plan.BodySource[k]);
            // The text comes from the planned output rather than from a separate copy of the body,
            // so what is checked is what will be written.
            if (!checker.Add(lines[opens + 1 + k].Text, expected)) return found(checker.Difference());
        }
    }
    return {};
}

namespace {

// A number as a coordinate is written: digits with an optional sign and point.
bool ReadCoordinate(std::string_view text, double& value) {
    // Checked by hand because strtod takes more than a coordinate may be: "1e5", "inf" and "0x10"
    // are refused here by their letters. "-.5" and "10." pass; "." has no digit and "1.2.3" has
    // two points.
    if (text.empty() || text.size() > 32) return false;
    std::size_t digits = 0, points = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.') ++points;
        else if (!((c == '-' || c == '+') && i == 0)) return false;
    }
    if (digits == 0 || points > 1) return false;
    // strtod needs a terminating zero, which a view into a longer text does not have; hence the
    // copy.
    value = std::strtod(std::string(text).c_str(), nullptr);
    return true;
}

}  // namespace

// Reads points parted by semicolons, their words by blanks: "X10 Y20; x30 y20 z5" gives two, the
// second with a height of its own. X and Y are required, Z may be left out, and order does not
// matter. Empty parts are passed over, so a closing semicolon does no harm, but a text with no
// point at all gives false. After false, calls may still hold the points read before the fault.
bool ReadCallPoints(std::string_view text, std::vector<CallPoint>& calls) {
    calls.clear();
    while (true) {
        const std::size_t semicolon = text.find(';');
        std::string_view point = text.substr(0, semicolon);
        CallPoint call;
        bool x = false, y = false, any = false;
        while (true) {
            while (!point.empty() && (point.front() == ' ' || point.front() == '\t')) point.remove_prefix(1);
            if (point.empty()) break;
            const std::size_t end = std::min(point.find_first_of(" \t"), point.size());
            const std::string_view word = point.substr(0, end);
            point.remove_prefix(end);
            // Clearing this bit makes a lower-case letter a capital: x (0x78) becomes X (0x58).
            // The word has at least one character here, since blanks were stripped and an empty
            // rest has left the loop.
            const char letter = static_cast<char>(word[0] & ~0x20);
            double value = 0.0;
            // The number must follow its letter directly: in "X 10" the word is "X" alone, whose
            // empty number is refused.
            if (!ReadCoordinate(word.substr(1), value)) return false;
            // A letter other than X, Y or Z falls through to HasZ here, but the next line refuses
            // it before anything is written through the reference. The same test refuses a letter
            // given twice.
            bool& seen = letter == 'X' ? x : letter == 'Y' ? y : call.HasZ;
            if ((letter != 'X' && letter != 'Y' && letter != 'Z') || seen) return false;
            seen = true;
            any = true;
            (letter == 'X' ? call.X : letter == 'Y' ? call.Y : call.Z) = value;
        }
        if (any && !(x && y)) return false;
        if (any) calls.push_back(call);
        if (semicolon == std::string_view::npos) break;
        text.remove_prefix(semicolon + 1);
    }
    return !calls.empty();
}

// The order is: read and judge the source, convert the section, plan, check, write. Each refusal
// or failure returns before the target's writer is made, so up to the check nothing has touched
// the target.
RunResult SubprogramRun::Run(std::u16string_view sourcePath, std::u16string_view targetPath,
                             const SectionRequest& request) {
    // Cleared first, so that a run that stops early does not leave the number and length of an
    // earlier one. Both are set again only after the target is committed.
    number_ = bodyLines_ = 0;
    starts_.clear();
    const SubprogramForm& form = profile_.Reading.Subprogram;
    if (!form.Exists()) {
        Message message = MessageOf(MessageCode::NoSubprogramForm);
        message.Name = PathFromBytes(controlName_);
        view_.ShowMessage(message, ModeOkCancel);
        return RunResult::Refused;
    }
    LineBuffer source;
    TextFileInfo info;
    if (const FileResult loaded = LoadTextLines(sourcePath, codePage_, source, &info); !loaded.Ok) {
        view_.ShowFileError(loaded.Problem);
        return RunResult::FileError;
    }
    const std::int32_t count = static_cast<std::int32_t>(source.Count());
    auto refuse = [&](MessageCode code, std::int32_t number, std::u16string_view text, MessageCode reason) {
        Message message = MessageOf(code);
        message.Line = number;
        message.Text = text;
        message.Reason = reason;
        view_.ShowMessage(message, ModeOkCancel);
        return RunResult::Refused;
    };
    auto refuseLine = [&](std::int32_t number, std::u16string_view text, MessageCode reason) {
        return refuse(MessageCode::SectionLineRefused, number, text, reason);
    };

    // The decimals the whole program's conversion would write.
    const int usedDecimals = askedDecimals_ > 0 ? 0 : DecimalsOf(source, MostDecimals).Used;
    // The source's own decimals are counted only where none were asked for. The same result serves
    // the start point, the inner conversion, the positioning moves and the check, which have to
    // agree on rounding.
    const int decimals = OutputDecimalsFor(askedDecimals_, usedDecimals, profile_.LeastIncrementInput);

    // The source through the block model: where it stands after each line, and its modes
    // where the section starts and ends.
    qNcGeometry model;
    bool ended = false;
    // The model asks for the program's end through the second function. Here that only raises a
    // flag, which the loop below looks at after each block.
    ScopedServices services([this](std::u16string_view text) { view_.ShowModelMessage(text); },
                            [&ended](int) { ended = true; });
    StartModelFor(model, profile_);
    // The same machine and reading as the conversion's own model, but for the G90 a conversion
    // restates after a tool change: the main program is copied as written, so the section may
    // start only where its own text makes the mode known to whoever reads it back.
    MachineBehaviour behaviour = BehaviourOf(profile_);
    behaviour.RestatesMode = false;
    model.SetBehaviour(behaviour);
    // Carries state from line to line, so the lines must go through it in order and from the first
    // one, not just those of the section.
    LeastIncrementWords words;
    std::vector<std::u16string> written(static_cast<std::size_t>(count));
    std::vector<ReadPositions> after(static_cast<std::size_t>(count));
    std::vector<bool> inG91(static_cast<std::size_t>(count));
    std::set<std::int32_t> used;
    std::int32_t mainEnd = 0;
    MachineState startState, endState;
    int startMotion = 0, endMotion = 0, plane = 17, endPlane = 17;
    // The feed as last written before the section and at its end.
    std::u16string feed, startFeed, endFeed;
    bool startCompensated = false, endCompensated = false, absoluteCentres = false;
    std::u16string scratch;
    // Judged here but told after the loop, so a line that cannot be read is reported first. The
    // start and end values gathered in the loop mean something only where this is true.
    const bool request_ok = request.From >= 1 && request.From <= request.To && request.To <= count;
    for (std::int32_t n = 1; n <= count; ++n) {
        std::u16string_view line = source.Line(static_cast<std::size_t>(n - 1), scratch);
        if (profile_.LeastIncrementInput) {
            std::u16string_view pointed;
            if (const MessageCode problem = words.Write(line, pointed); problem != MessageCode::None)
                return refuse(MessageCode::LineRefused, n, line, problem);
            line = pointed;
        }
        // Copied, since the buffer behind the view is used again for the next line.
        written[static_cast<std::size_t>(n - 1)] = std::u16string(line);
        model.AddBlock(line);
        if (ended) return RunResult::CommentSyntaxError;
        // The index of the block just added. The mode groups at h - 1 are those in force before
        // this line, and those at h are the ones it leaves.
        const std::int32_t h = model.BlockCount() - 1;
        const ParsedBlock& block = model.Block();
        const BlockEffects& effects = model.Effects();
        after[static_cast<std::size_t>(n - 1)] = PositionsOf(model.State());
        inG91[static_cast<std::size_t>(n - 1)] = effects.Mode == DistanceMode::Incremental;
        // Done for the whole source, also past the main program's end, where other sub-programs
        // may stand.
        NoteNumbers(block, line, used);
        for (std::size_t k = 0; k < block.GCodeCount(); ++k) {
            // Kept up to date before the section's test below, so G90.1 counts whether it was set
            // earlier or on the line itself. A later code of the same kind with another value
            // clears it.
            const BlockCode& code = block.Codes()[k];
            if (code.Row != nullptr && code.Row->Kind == CodeKind::ArcCentreMode) absoluteCentres = code.Value == 90.1;
        }
        // This must come before the line's own F is noted further down: startFeed is the feed the
        // section finds, not one its first line sets.
        if (n == request.From) {
            startFeed = feed;
            startState = model.StateBefore();
            startMotion = TruncateToInt(model.MotionGroup.Get(h - 1));
            // G40 is compensation off; anything else in the group counts as on.
            startCompensated = TruncateToInt(model.CutterCompGroup.Get(h - 1)) != 40;
            plane = TruncateToInt(model.PlaneGroup.Get(h - 1));
        }
        if (const std::size_t at = block.Letters().Find(u'F'); HasNumberAt(block.Code(), at))
            feed = NumberTextAt(block.Code(), at);
        const bool inside = n >= request.From && n <= request.To;
        // Past the main program's end the lines are not judged one by one: a section reaching
        // there is refused as a whole after the loop. mainEnd is set at the foot of the loop, so a
        // line that ends the program inside the section is still judged here.
        if (inside && mainEnd == 0) {
            MessageCode reason = SectionReason(block, effects);
            if (reason == MessageCode::None && absoluteCentres) reason = MessageCode::SectionAbsoluteArcCentres;
            if (reason != MessageCode::None)
                return refuseLine(n, source.Line(static_cast<std::size_t>(n - 1), scratch), reason);
        }
        if (n == request.To) {
            endState = model.State();
            endMotion = TruncateToInt(model.MotionGroup.Get(h));
            endPlane = TruncateToInt(model.PlaneGroup.Get(h));
            endFeed = feed;
            endCompensated = TruncateToInt(model.CutterCompGroup.Get(h)) != 40;
        }
        if (mainEnd == 0 && effects.Ends) mainEnd = n;
    }

    if (!request_ok || (mainEnd != 0 && request.To >= mainEnd)) {
        Message message = MessageOf(MessageCode::SectionOutsideProgram);
        message.Line = request.From;
        message.Count = request.To;
        view_.ShowMessage(message, ModeOkCancel);
        return RunResult::Refused;
    }
    // The sub-program is placed after the line that ends the main program. Without such a line the
    // control would run on into it.
    if (mainEnd == 0) {
        view_.ShowMessage(MessageOf(MessageCode::NoProgramEnd), ModeOkCancel);
        return RunResult::Refused;
    }
    const auto sourceText = [&](std::int32_t n) { return std::u16string(source.Line(static_cast<std::size_t>(n - 1), scratch)); };
    // The body is the source's positions less the start point, so each linear axis has to be known
    // here, and at the end too for the way back.
    if (!startState.AllLinearKnown()) return refuseLine(request.From, sourceText(request.From), MessageCode::SectionPositionUnknown);
    if (!endState.AllLinearKnown()) return refuseLine(request.To, sourceText(request.To), MessageCode::SectionPositionUnknown);
    if (startState.Distance != DistanceMode::Absolute)
        return refuseLine(request.From, sourceText(request.From), MessageCode::SectionNotAbsolute);
    // A G90 is written after the last call, so the lines that follow the section must have been
    // meant as absolute.
    if (endState.Distance != DistanceMode::Absolute)
        return refuseLine(request.To, sourceText(request.To), MessageCode::SectionNotAbsolute);
    if (startState.CycleActive) return refuseLine(request.From, sourceText(request.From), MessageCode::SectionInCycle);
    if (endState.CycleActive) return refuseLine(request.To, sourceText(request.To), MessageCode::SectionInCycle);
    const bool elsewhere = !request.Calls.empty();
    if (elsewhere) {
        // The rapid moves to another start point run at the heights the section starts and
        // ends at, which the source itself reached with rapid moves, outside cutter
        // compensation; and they leave the rapid mode the section starts in and the source
        // goes on in.
        if (startCompensated) return refuseLine(request.From, sourceText(request.From), MessageCode::SectionCutterCompensation);
        if (endCompensated) return refuseLine(request.To, sourceText(request.To), MessageCode::SectionCutterCompensation);
        if (startMotion != 0) return refuseLine(request.From, sourceText(request.From), MessageCode::SectionNotAtRapidHeight);
        if (endMotion != 0) return refuseLine(request.To, sourceText(request.To), MessageCode::SectionNotAtRapidHeight);
    }
    std::int32_t number = request.Number;
    // A number the user gave is refused rather than changed. Zero asks for the first free one,
    // counting up from FirstSubprogramNumber.
    if (number > 0 && used.count(number) != 0) {
        Message message = MessageOf(MessageCode::SubprogramNumberUsed);
        message.Count = number;
        view_.ShowMessage(message, ModeOkCancel);
        return RunResult::Refused;
    }
    if (number == 0)
        for (number = FirstSubprogramNumber; used.count(number) != 0;) ++number;

    // The section's body, converted on its own: the modes and start point it has in the
    // source, then its lines.
    const Point startPoint = {startState.Position[0], startState.Position[1], startState.Position[2]};
    const Point endPoint = {endState.Position[0], endState.Position[1], endState.Position[2]};
    LineBuffer section;
    std::u16string modes = u"G90 G" + IntToText(plane, 1);
    // The units code is written only where the model holds one of the two; otherwise the section
    // is converted without it.
    if (startState.Units == 20.0 || startState.Units == 21.0) modes += u" G" + IntToText(TruncateToInt(startState.Units), 1);
    section.Append(modes);
    // For a section starting in rapid mode this gives a line such as "G90 G0 X10 Y20 Z5". This
    // line and the modes line are the LeadLines: adding another would shift both the log entries
    // read below and the line numbers SectionView reports.
    section.Append(u"G90 G" + IntToText(startMotion == 1 ? 1 : 0, 1) + u" " + Coordinate(u'X', startPoint[0], decimals) +
                   u" " + Coordinate(u'Y', startPoint[1], decimals) + u" " + Coordinate(u'Z', startPoint[2], decimals));
    for (std::int32_t n = request.From; n <= request.To; ++n) section.Append(source.Line(static_cast<std::size_t>(n - 1), scratch));
    TemporaryProgram temporary;
    if (!temporary.Ok() || !SaveTextLines(temporary.Path(), section, "UTF-8").Ok) {
        Message message = MessageOf(MessageCode::FileCannotCreate);
        message.File = temporary.Path();
        view_.ShowFileError(message);
        return RunResult::FileError;
    }
    SectionView sectionView(view_, request.From);
    ConversionRun body(sectionView);
    body.SetProfile(profile_);
    body.SetCodePage("UTF-8");
    body.SetDecimals(decimals);
    // Only the converted text is wanted, and it is taken from the kept log. The target name passed
    // to Run therefore names a file that is not written.
    body.SetCheckOnly(true);
    body.KeepLog(true);
    if (const RunResult result = body.Run(temporary.Path(), temporary.Path() + u"-G91"); result != RunResult::Converted)
        return result;
    const LineBuffer& log = body.Log();
    const std::size_t sectionLines = static_cast<std::size_t>(request.To - request.From + 1);
    std::u16string entry;
    // The entry of the start point line has to end with the switch, as in "G90 G0 X10 Y20 Z5"
    // followed by a line "G91". Only then is the whole section relative from its first line on.
    // The count is tested first so that the entries read here and below exist.
    const bool switched = log.Count() >= sectionLines + LeadLines && log.Line(LeadLines - 1, entry).ends_with(u"\r\nG91");
    if (!switched) return refuseLine(request.From, sourceText(request.From), MessageCode::SectionNotRelative);

    SubprogramPlan plan;
    plan.Form = form;
    plan.Number = number;
    // The sub-program opens in G91.
    // Called again, it starts in the plane and at the feed the section left: it restates
    // those it changed.
    std::u16string opening = u"G91";
    // A section that starts in G17 and ends in G18 opens with "G91 G17". With a single call this
    // is left out, because the source itself has just set the plane and the feed.
    if (elsewhere && endPlane != plane) opening += u" G" + IntToText(plane, 1);
    if (elsewhere && endFeed != startFeed && !startFeed.empty()) opening += u" F" + startFeed;
    // bodyText, plan.Body and plan.BodySource grow together: the same index is the same line in
    // all three. The opening line moves nothing, hence its relative position of zero.
    std::vector<std::u16string> bodyText{opening};
    plan.Body.push_back({0.0, 0.0, 0.0, None, None, None});
    plan.BodySource.push_back(request.From);
    for (std::size_t k = 0; k < sectionLines; ++k) {
        std::u16string_view text = log.Line(LeadLines + k, entry);
        const std::int32_t n = request.From + static_cast<std::int32_t>(k);
        // One source line may have become several, joined by CR LF in a single log entry. Those
        // before the last have no position of their own to compare with; the last one ends where
        // the source line did.
        for (std::size_t cut; (cut = FindCrLf(text)) != std::u16string_view::npos; text.remove_prefix(cut + 2)) {
            bodyText.emplace_back(text.substr(0, cut));
            plan.Body.push_back(Unknown());
            plan.BodySource.push_back(n);
        }
        bodyText.emplace_back(text);
        ReadPositions relative = after[static_cast<std::size_t>(n - 1)];
        // With the section starting at X100, a line that ended at X110 in the source is 10 here.
        for (std::size_t a = 0; a < LinearAxisCount; ++a) relative[a] -= startPoint[a];
        plan.Body.push_back(relative);
        plan.BodySource.push_back(n);
    }

    // The main program: the source as written, the section called where it stood and at each
    // start point, then back where it ended, in G90 again.
    std::vector<PlannedLine>& lines = plan.Lines;
    auto sourceLine = [&](std::int32_t n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        lines.push_back({written[i], after[i], n, inG91[i]});
    };
    for (std::int32_t n = 1; n < request.From; ++n) sourceLine(n);
    const std::u16string call = SubprogramLine(form.Call, number);
    // The position stored with a call is where it starts, not where it ends: the check adds the
    // body's relative positions to it.
    lines.push_back({call, {startPoint[0], startPoint[1], startPoint[2], None, None, None}, request.From, false});
    starts_.push_back(startPoint);
    // The sub-program moves the tool by the same distance wherever it is called: a section from X0
    // to X20, called at X100, ends at X120. This tells where the next positioning move begins.
    const Point shift = {endPoint[0] - startPoint[0], endPoint[1] - startPoint[1], endPoint[2] - startPoint[2]};
    Point at = endPoint;
    for (const CallPoint& given : request.Calls) {
        // Without a height of its own, a call starts at the height the section has in the source.
        const Point target = {given.X, given.Y, given.HasZ ? given.Z : startPoint[2]};
        Position(lines, at, target, decimals, request.To);
        lines.push_back({call, {target[0], target[1], target[2], None, None, None}, request.To, false});
        starts_.push_back(target);
        at = {target[0] + shift[0], target[1] + shift[1], target[2] + shift[2]};
    }
    // Back to where the source expects the tool after the section. With no other start point the
    // first call has already ended there.
    if (elsewhere) Position(lines, at, endPoint, decimals, request.To);
    // The sub-program leaves G91 in force, and the copied lines that follow are absolute.
    lines.push_back({u"G90", {endPoint[0], endPoint[1], endPoint[2], None, None, None}, request.To, false});
    for (std::int32_t n = request.To + 1; n <= mainEnd; ++n) sourceLine(n);
    // An index into lines, not a source line number. It has to be taken now, while the line that
    // ends the main program is the last one in.
    plan.MainEnd = lines.size() - 1;
    lines.push_back({SubprogramLine(form.Start, number), Unknown(), request.From, false});
    // No position is stored with these lines, since it differs from call to call; the check takes
    // it from plan.Body.
    for (std::size_t k = 0; k < bodyText.size(); ++k) lines.push_back({bodyText[k], Unknown(), plan.BodySource[k], false});
    lines.push_back({SubprogramLine(form.End, number), Unknown(), request.To, false});
    for (std::int32_t n = mainEnd + 1; n <= count; ++n) sourceLine(n);

    const CheckSettings check = CheckSettingsOf(profile_, decimals);
    // A zero Line means no difference. Any other stops the run before the target is opened for
    // writing.
    if (const OutputDifference difference = CheckSubprogramPlan(plan, check); difference.Line != 0) {
        view_.ShowMessage(DifferenceMessage(difference), ModeOkCancel);
        return RunResult::CheckFailed;
    }

    SaveOptions save;
    save.Source = info.Identity;
    save.KeepExisting = keepExistingTarget_;
    save.WriteNothing = checkOnly_;
    TextFileWriter output(targetPath, info.Encoding, save);
    if (const FileResult& target = output.Status(); !target.Ok) {
        // A target left alone because it exists already is a warning and a result of its own, not
        // a file error.
        const bool kept = target.Problem.Code == MessageCode::TargetKept;
        if (kept) view_.ShowWarning(target.Problem);
        else view_.ShowFileError(target.Problem);
        return kept ? RunResult::Kept : RunResult::FileError;
    }
    for (const PlannedLine& line : lines) output.Add(line.Text);
    if (const FileResult saved = output.Commit(); !saved.Ok) {
        view_.ShowFileError(saved.Problem);
        return RunResult::FileError;
    }
    number_ = number;
    bodyLines_ = static_cast<std::int32_t>(bodyText.size());
    Message done = MessageOf(checkOnly_ ? MessageCode::CheckedNotWritten : MessageCode::Converted);
    done.File = TargetName(targetPath);
    view_.ShowMessage(done, ModeOk);
    return RunResult::Converted;
}
