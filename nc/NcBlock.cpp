// Interpreting one block: comments, the rewrites of blocks that must not be taken
// literally, the word parse, the absolute position and the statistics.

#include <cmath>
#include <numbers>

#include "Ncgeometry.h"
#include "Services.h"
#include "Truncate.h"
#include "Utility.h"

namespace {

constexpr char16_t CommentSyntaxError[] = u"コメント構文エラー";
constexpr int CoordinateDecimals = 3;

bool Contains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

// Whether text holds a or b; single characters, as comment delimiters nearly always are, are
// looked for in one pass.
bool ContainsEither(std::u16string_view text, std::u16string_view a, std::u16string_view b) {
    if (a.size() != 1 || b.size() != 1) return Contains(text, a) || Contains(text, b);
    return HoldsEither(text, a[0], b[0]);
}

// The state a line holds when it has no comment delimiter at all.
std::int32_t StateOfPlainLine(std::int32_t previous) {
    if (previous == NoComment || previous == CommentClosed) return NoComment;
    if (previous == CommentOpen) return CommentOpen;
    return CommentError;
}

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
    const std::int32_t n = BlockCount_;

    // The raw text first: the comment split reads the block's own entry.
    BlockTextList.Add(text);
    const TextPool::Ref textRef = BlockTextList.RefAt(n);

    // Code and comment parts, split against the state the line before ended in.
    const std::int32_t previousState = CommentStateList.Get(n - 1);
    const CommentDelimiters delimiters = Delimiters();
    const bool plain = delimiters.Open2.empty() && !delimiters.Open1.empty() && !delimiters.Close1.empty() &&
                       !ContainsEither(text, delimiters.Open1, delimiters.Close1);
    std::int32_t state;
    std::u16string_view code;
    std::u16string_view comment;
    if (plain) {
        state = StateOfPlainLine(previousState);
        code = previousState == CommentOpen ? std::u16string_view() : text;
        comment = previousState == CommentOpen ? text : std::u16string_view();
    } else {
        state = CommentStatusOf(text, delimiters, previousState, previousState);
        codeBuffer_ = CodeTextOf(text, delimiters, previousState);
        commentBuffer_ = CommentTextOf(text, delimiters, previousState);
        code = codeBuffer_;
        comment = commentBuffer_;
    }

    // A G28 line's axis words are its intermediate point, not a position of the program.
    codeLetters_.Index(code);
    if (!codeLetters_.Contains(u"G28")) {
        XSeen = XSeen || codeLetters_.Has(u'X');
        YSeen = YSeen || codeLetters_.Has(u'Y');
        ZSeen = ZSeen || codeLetters_.Has(u'Z');
    }

    // The working text, rewritten below for blocks that must not be taken literally.
    // The index is pointed to, not copied: a copy would read it back right after the stores
    // that made it.
    std::u16string_view line = code;
    const LetterIndex* letters = &codeLetters_;
    auto rewriteAs = [&](std::u16string_view rewritten) {
        line = rewritten;
        rewrittenLetters_.Index(line);
        letters = &rewrittenLetters_;
    };

    // Dwell: the X of G04 is a time in seconds, never a coordinate. "G4" also matches G40 to
    // G49, so the G codes decide.
    if ((letters->Contains(u"G04") || letters->Contains(u"G4")) && letters->Has(u'X') && NonModalCodeOf(line) == 4) {
        const std::int32_t milliseconds = TruncateToInt(TextToDoubleAfter(line, u"X") * 1000.0);
        lineBuffer_.assign(u"G04P");
        lineBuffer_.append(IntToText(milliseconds, 1));
        rewriteAs(lineBuffer_);
    }

    // Reference return: the intermediate point is dropped, so the block names no axis. Its G
    // codes stay: in 'G91G28Z0.' the G91 holds for the blocks after it as well.
    if (letters->Contains(u"G28")) {
        scratch_.clear();
        for (std::size_t at = letters->Find(u'G'); at != std::u16string_view::npos; at = line.find(u'G', at + 1)) {
            const std::u16string_view number = NumberTextAt(line, at);
            if (number.empty()) continue;
            scratch_.push_back(u'G');
            scratch_.append(number);
        }
        lineBuffer_.swap(scratch_);
        rewriteAs(lineBuffer_);
    }

    // Tool change: the machine goes to the start position, and the statistics start over.
    if (letters->Contains(u"M06") || letters->Contains(u"M6")) {
        scratch_.assign(line);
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

    qNcXYZIJK::AddBlock(line, *letters);
    qNcTool::AddBlock(line, *letters);
    qNcFeed::AddBlock(line, *letters);
    qNcGCode::AddBlock(line, *letters);

    const std::int32_t motion = TruncateToInt(MotionGroup.Get(MotionGroup.Count() - 1));
    const std::int32_t plane = TruncateToInt(PlaneGroup.Get(PlaneGroup.Count() - 1));
    const std::int32_t distance = TruncateToInt(DistanceGroup.Get(DistanceGroup.Count() - 1));

    // Tool diameter announced in a comment, "(D=10)" or "(dia = 6.5)"; 0 keeps the last one.
    const double previousDiameter = DiameterList.Get(n - 1);
    double diameter = 0.0;
    if (state != NoComment) {
        const std::u16string words = DeleteSpaces(UpperAscii(comment));
        if (FindText(words, DiameterKeys[0]) >= 0) diameter = TextToDoubleAfter(words, DiameterKeys[0]);
        if (FindText(words, DiameterKeys[1]) >= 0) diameter = TextToDoubleAfter(words, DiameterKeys[1]);
    }
    DiameterList.Add(diameter == 0.0 ? previousDiameter : diameter);

    // Absolute position. In G90 an axis the block does not name keeps the value of the last
    // word that named it, whatever that block's distance mode was.
    if (distance == 91) {
        XList.Add(GetX(n - 1) + (letters->Has(u'X') ? GetXWord(n) : 0.0));
        YList.Add(GetY(n - 1) + (letters->Has(u'Y') ? GetYWord(n) : 0.0));
        ZList.Add(GetZ(n - 1) + (letters->Has(u'Z') ? GetZWord(n) : 0.0));
    } else {
        XList.Add(GetXWord(n));
        YList.Add(GetYWord(n));
        ZList.Add(GetZWord(n));
    }

    if (StatisticsOn) AddStatistics(n, motion, plane);

    // An unbalanced comment is reported while the block after it is added: only then is it
    // sure that the comment did not close.
    if (GetCommentState(n - 1) == CommentError) {
        ShowMessageBox(CommentSyntaxError);
        EndProgram(-1);
    }

    CommentStateList.Add(state);
    if (!plain && state != previousState) {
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
        CalcArc(plane, n);
        // Sweep and length are taken in the XY plane whatever the plane of the arc.
        const qPoint centre(GetCenterX(n), GetCenterY(n));
        const double radius = GetRadius(n);
        double a1 = AngleDeg(centre, qPoint(px, py));
        double a2 = AngleDeg(centre, qPoint(cx, cy));
        if (a1 < 0) a1 += 360;
        if (a2 < 0) a2 += 360;
        double sweep = a2 - a1;
        if (motion == 2) {
            sweep = sweep < 0 ? std::fabs(sweep) : 360 - sweep;
        } else if (sweep <= 0) {
            // A closed G03 arc is a full circle, as the controller cuts it.
            sweep += 360;
        }
        const double length = sweep / 360 * (2 * radius * std::numbers::pi);
        const std::int32_t feed = GetFeed(0);
        if (feed != 0) ArcTime += length / feed * 60;
        ArcLength += length;
    }
    // Any other motion (G33) has no arc entry and no length.
}
