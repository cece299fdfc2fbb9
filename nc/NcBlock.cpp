// Interpreting one block: comments, the rewrites of blocks that must not be taken
// literally, the word parse, the absolute position and the statistics.

#include <algorithm>
#include <cassert>
#include <cmath>

#include "Ncgeometry.h"
#include "Messages.h"
#include "Services.h"
#include "Truncate.h"
#include "Utility.h"

namespace {


std::u16string UpperAscii(std::u16string_view text) {
    std::u16string upper(text);
    for (char16_t& c : upper)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - (u'a' - u'A'));
    return upper;
}

// A part of the block text (its code or its comment) as a reference into the pool: the block
// text itself, a stretch at its start or end, or, when neither, a stored copy.
TextPool::Ref RefForPart(TextPool& pool, std::u16string_view part, std::u16string_view text, TextPool::Ref textRef) {
    if (part.empty()) return 0;
    // A line without comments is all code: the part is the text itself.
    if (part.data() == text.data() && part.size() == text.size()) return textRef;
    if (part.size() <= text.size()) {
        TextPool::Ref slice;
        if (text.substr(0, part.size()) == part && pool.TrySlice(textRef, 0, part.size(), slice)) return slice;
        const std::size_t tail = text.size() - part.size();
        if (text.substr(tail) == part && pool.TrySlice(textRef, tail, part.size(), slice)) return slice;
    }
    return pool.Store(part);
}

}  // namespace

std::int32_t qNcGeometry::AddBlock(std::u16string_view text) {
    // Code and comment parts, split against the state the line before ended in, and the
    // line's words and codes, read once.
    block_.Read(text, Delimiters(), newest_.CommentState);
    read_ = nullptr;
    return Add(block_);
}

std::int32_t qNcGeometry::AddBlock(const ParsedBlock& block) {
    // Read where the model's newest line left the comments.
    assert(block.StateBefore() == newest_.CommentState);
    read_ = &block;
    return Add(block);
}

std::int32_t qNcGeometry::Add(const ParsedBlock& block) {
    const std::int32_t n = BlockCount_;
    const std::u16string_view text = block.Text();

    // The raw text first: the comment split reads the block's own entry.
    TextPool::Ref textRef = 0;
    if (Histories) {
        BlockTextList.Add(text);
        textRef = BlockTextList.RefAt(n);
    }

    const std::int32_t previousState = newest_.CommentState;
    const CommentDelimiters delimiters = Delimiters();
    const std::int32_t state = block.State();
    std::u16string_view code = block.Code();
    std::u16string_view comment = block.Comment();

    // A G28 line's axis words are its intermediate point, not a position of the program.
    if (!block.Has(CodeKind::ReferenceReturn)) {
        const AxisMask named = block.AxesNamed();
        XSeen = XSeen || (named & 1u) != 0;
        YSeen = YSeen || (named & 2u) != 0;
        ZSeen = ZSeen || (named & 4u) != 0;
    }

    // The block interpreted: the line as read, or a line written in its place for blocks
    // that must not be taken literally. Pointed to, not copied: a copy would read the block
    // back right after the stores that made it.
    const ParsedBlock* current = &block;
    auto rewriteAs = [&](std::u16string_view rewritten) {
        rewritten_.ReadCode(rewritten);
        current = &rewritten_;
    };

    // Dwell: the X of G04 is a time in seconds, never a coordinate.
    if (current->Dwell() && current->Letters().Has(u'X')) {
        const std::int32_t milliseconds = TruncateToInt(TextToDoubleAfter(current->Code(), u"X") * 1000.0);
        lineBuffer_.assign(u"G04P");
        lineBuffer_.append(IntToText(milliseconds, 1));
        rewriteAs(lineBuffer_);
    }

    // Reference return: the intermediate point is dropped, so the block names no axis. Its G
    // codes stay: in 'G91G28Z0.' the G91 holds for the blocks after it as well.
    if (current->Has(CodeKind::ReferenceReturn)) {
        scratch_.clear();
        for (std::size_t k = 0; k < current->GCodeCount(); ++k) {
            scratch_.push_back(u'G');
            scratch_.append(current->Codes()[k].Number);
        }
        lineBuffer_.swap(scratch_);
        rewriteAs(lineBuffer_);
    }

    // Tool change: the machine goes to the start position, and the statistics start over.
    if (current->Has(CodeKind::ToolChange)) {
        scratch_.assign(current->Code());
        scratch_.push_back(u'X');
        AppendFloatText(scratch_, StartX, CoordinateDecimals);
        scratch_.push_back(u'Y');
        AppendFloatText(scratch_, StartY, CoordinateDecimals);
        scratch_.push_back(u'Z');
        AppendFloatText(scratch_, StartZ, CoordinateDecimals);
        lineBuffer_.swap(scratch_);
        rewriteAs(lineBuffer_);
        ClearExtents();
        ClearLengths();
        ClearTimes();
    }

    // The words and codes of the block as interpreted, recorded where the model keeps its
    // histories; the newest entry takes them from the block itself either way.
    const std::u16string_view line = current->Code();
    const LetterIndex* letters = &current->Letters();
    if (Histories) {
        qNcXYZIJK::AddBlock(line, *letters);
        qNcTool::AddBlock(line, *letters);
        qNcFeed::AddBlock(line, *letters);
        qNcGCode::AddBlock(current->Sorted());
    }
    // Where the axes stood before the block.
    const std::array<double, 3> was = newest_.Position;
    TakeCodes(*current, newest_.Codes);
    newest_.Feed = current->Number(u'F', newest_.Feed);

    const std::int32_t motion = newest_.Code(ModalGroup::Motion);
    const std::int32_t plane = newest_.Code(ModalGroup::Plane);
    const std::int32_t distance = newest_.Code(ModalGroup::Distance);
    newest_.ArcOffsets = {};
    if (motion == 2 || motion == 3)
        newest_.ArcOffsets = {current->Number(u'I'), current->Number(u'J'), current->Number(u'K')};

    // Tool diameter announced in a comment, "(D=10)" or "(dia = 6.5)"; 0 keeps the last one.
    double diameter = 0.0;
    if (state != NoComment) {
        const std::u16string words = DeleteSpaces(UpperAscii(comment));
        if (FindText(words, DiameterKeys[0]) >= 0) diameter = TextToDoubleAfter(words, DiameterKeys[0]);
        if (FindText(words, DiameterKeys[1]) >= 0) diameter = TextToDoubleAfter(words, DiameterKeys[1]);
    }
    if (diameter != 0.0) newest_.Diameter = diameter;
    if (Histories) DiameterList.Add(newest_.Diameter);

    // Absolute position. An axis the block names with a number moves: to the word in G90, by
    // it in G91. An axis it does not name stays where the machine is, in either mode (after
    // 'G91 X5.' the X of a later 'G90 Y0.' is where the increments took it, not the last word).
    CycleHole hole;
    bool drills = false;
    if (Cycles.Follows(block)) {
        const std::int32_t retract = newest_.Code(ModalGroup::ReturnLevel);
        drills = Cycles.AddBlock(block, distance, retract, plane, was[0], was[1], was[2], hole);
    }
    std::array<double, 3>& at = newest_.Position;
    if (drills) {
        // A hole ends where the cycle leaves the tool, not at its Z word.
        at = {hole.X, hole.Y, hole.End};
    } else {
        for (std::size_t a = 0; a < 3; ++a) {
            const AxisWord& word = current->Axis(a);
            if (word.Number.empty()) continue;
            at[a] = distance == 91 ? was[a] + word.Value : word.Value;
        }
    }
    if (Histories) {
        XList.Add(at[0]);
        YList.Add(at[1]);
        ZList.Add(at[2]);
    }
    // The machine state, committed once for the block as it was written (not as rewritten
    // for the histories above). Read from the state itself rather than from the copy about to
    // be stored, and given the position where it stands (a copy of it packed anew): a load of
    // a value just stored in pieces other than it is read in waits for every store before it.
    ReadBlockEffects(block, state_, behaviour_, effects_);
    before_ = state_;
    CommitBlock(state_, effects_, block, at, drills ? &hole : nullptr);

    lastArc_ = {};
    if (StatisticsOn) {
        // The running statistics and the arc histories, for their readers.
        if (Histories && drills) AddHoleStatistics(hole, was[0], was[1], was[2]);
        else if (Histories) AddStatistics(n, motion, plane);
        // The feed of the block as written, fractions kept (F7.5 in an inch program).
        AddFigures(motion, plane, newest_.Feed, drills ? &hole : nullptr, diameter);
    }

    // An unbalanced comment is reported while the block after it is added: only then is it
    // sure that the comment did not close.
    if (previousState == CommentError) {
        ShowMessageBox(MessageText(MessageCode::CommentSyntaxError));
        EndProgram(-1);
    }

    newest_.CommentState = state;
    if (!Histories) return ++BlockCount_;
    CommentStateList.Add(state);
    // A line with a ";" comment keeps the split the block was read with.
    if (!block.WithoutDelimiters() && !block.SemicolonComment() && !block.NestedRead() && state != previousState) {
        // The stored split sees the block's own state, which can differ from the one above.
        codeBuffer_ = CodeTextOf(text, delimiters, state);
        commentBuffer_ = CommentTextOf(text, delimiters, state);
        code = codeBuffer_;
        comment = commentBuffer_;
    }
    CodeTextList.AddRef(RefForPart(*TextStore, code, text, textRef));
    CommentTextList.AddRef(RefForPart(*TextStore, comment, text, textRef));

    return ++BlockCount_;
}

void qNcGeometry::AddStatistics(std::int32_t n, std::int32_t motion, std::int32_t plane) {
    const double cx = XList.Get(n), cy = YList.Get(n), cz = ZList.Get(n);
    const double px = XList.Get(n - 1), py = YList.Get(n - 1), pz = ZList.Get(n - 1);

    if (XSeen) {
        if (cx > MaxX) MaxX = cx;
        if (cx < MinX) MinX = cx;
    }
    if (YSeen) {
        if (cy > MaxY) MaxY = cy;
        if (cy < MinY) MinY = cy;
    }
    if (ZSeen) {
        if (cz > MaxZ) MaxZ = cz;
        if (cz < MinZ) MinZ = cz;
    }

    if (motion == 0 || motion == 1) {
        CenterXList.Add(0.0);
        CenterYList.Add(0.0);
        CenterZList.Add(0.0);
        RadiusList.Add(0.0);
        const double length = Hypot(Distance(px, py, cx, cy), std::fabs(pz - cz));
        if (motion == 0) {
            const double feed = RapidFeed;
            if (feed != 0) RapidTime += length / feed * 60;
            RapidLength += length;
        } else {
            const std::int32_t feed = GetFeed(0);
            if (feed != 0) LinearTime += length / feed * 60;
            LinearLength += length;
        }
    } else if (motion == 2 || motion == 3) {
        const double length = CalcArc(plane, n);
        const std::int32_t feed = GetFeed(0);
        if (feed != 0) ArcTime += length / feed * 60;
        ArcLength += length;
    }
    // Any other motion (G33) has no arc entry and no length.
}

// A hole block's moves as HoleLengths gives them, and the levels it reaches.
void qNcGeometry::AddHoleStatistics(const CycleHole& hole, double x, double y, double z) {
    CenterXList.Add(0.0);
    CenterYList.Add(0.0);
    CenterZList.Add(0.0);
    RadiusList.Add(0.0);
    if (XSeen) {
        MaxX = std::max(MaxX, hole.X);
        MinX = std::min(MinX, hole.X);
    }
    if (YSeen) {
        MaxY = std::max(MaxY, hole.Y);
        MinY = std::min(MinY, hole.Y);
    }
    if (ZSeen) {
        MaxZ = std::max({MaxZ, hole.R, hole.End, z});
        MinZ = std::min({MinZ, hole.Bottom, hole.End});
    }
    const HoleMoves moves = HoleLengths(hole, x, y, z);
    RapidLength += moves.Rapid;
    LinearLength += moves.Feed;
    if (RapidFeed != 0) RapidTime += moves.Rapid / RapidFeed * 60;
    const std::int32_t rate = GetFeed(0);
    if (rate != 0) LinearTime += moves.Feed / rate * 60;
}
