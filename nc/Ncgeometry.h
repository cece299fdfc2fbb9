#pragma once
// The block model: fed an NC program one block (line) at a time, it keeps for every block
// the absolute position after it, the words and modal G codes as programmed, the comment
// split of the line, arc centres and radii, the tool diameter, and running statistics.
//
// Index convention of every history: entry 0 is the machine before the program
// (G90 G00 G17 at X0 Y0 Z500), entry k the k-th block added. Every accessor reads index 0
// as the latest entry and any other index as it is.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "NcCommentScan.h"
#include "MachineState.h"
#include "MoveFigures.h"
#include "NcCycle.h"
#include "Ncgcode.h"
#include "Ncxyz.h"
#include "ParsedBlock.h"
#include "PlaneMath.h"
#include "Truncate.h"
#include "TextList.h"
#include "Vlist.h"

// No position yet; also the initial maximum of each extent (+9999 is the initial minimum).
inline constexpr double NcUnset = -9999.0;

// The moves of one hole block: rapid and at the feed, in the program's units.
struct HoleMoves {
    double Rapid = 0.0, Feed = 0.0;
};
// A hole block's moves, repeat by repeat, from where the tool stands (x, y, z): up to the R
// plane if the tool stands below it, rapid over the hole, rapid down to the R plane, feed to
// the bottom, back to where the cycle leaves the tool (at the feed for the cycles that feed
// out: tapping, boring with G85 and G89). Not counted: the pecks of G73 and G83, dwells, and
// the whole of G76, G87 and G88, whose shifts and manual moves the model does not follow.
HoleMoves HoleLengths(const CycleHole& hole, double x, double y, double z);

// An arc's centre as offsets from its start along the two axes of its plane (17: X Y, 18: X Z,
// 19: Y Z), whether given by I, J and K or by its radius R.
struct ArcCentre {
    bool Given = false;  // the block is an arc whose centre is known
    double First = 0.0, Second = 0.0;
};

// Comments between open and close removed, delimiters included. An empty open means the
// text starts inside a comment; an empty close means the comment runs to the end of the line.
std::u16string RemoveComment(std::u16string_view text, std::u16string_view open, std::u16string_view close);

// What the model holds of its newest block whether or not it keeps histories: the values its
// histories' newest entries have, and all a block needs of the blocks before it.
struct ModelEntry {
    // Where X, Y and Z stand in the model (NcUnset until the program or the start names them).
    std::array<double, 3> Position{};
    // The newest code of each modal group (ModalGroup order), as a value: 1 for G01, 81 for G81.
    std::array<double, ModalGroupCount> Codes{};
    // The feed in force (ListEmptyValue before any F) and the tool diameter announced last.
    double Feed = 0.0;
    double Diameter = 0.0;
    // The comment state the block's line ends in.
    std::int32_t CommentState = 0;
    // The I, J and K words of a block whose motion is an arc (0 for a word it lacks; all 0
    // for any other block): the centre's offsets from the arc's start.
    std::array<double, 3> ArcOffsets{};
    std::int32_t Code(ModalGroup group) const {
        return TruncateToInt(Codes[static_cast<std::size_t>(group)]);
    }
};

class qNcGeometry : public qNcXYZIJK, public qNcGCode, public qNcTool, public qNcFeed {
public:
    explicit qNcGeometry(std::u16string open1 = u"(", std::u16string close1 = u")",
                         std::u16string open2 = u"", std::u16string close2 = u"");
    qNcGeometry(qNcGeometry&&) noexcept = default;
    qNcGeometry& operator=(qNcGeometry&&) noexcept = default;
    ~qNcGeometry() override = default;

    // Interprets one block and appends one entry to the histories; returns BlockCount().
    std::int32_t AddBlock(std::u16string_view text);
    // The same for a line read already (ParsedBlock::Read) with the model's delimiters and
    // reading, in the comment state the model's newest entry ends in: a line read ahead of
    // the model, on a thread of its own. The block holds until the next one is added.
    std::int32_t AddBlock(const ParsedBlock& block);
    // The newest block as AddBlock read it, before any rewrite: its code, comment state,
    // letters and codes. Its views refer to the text given to AddBlock, and hold while it
    // does, until the next block.
    const ParsedBlock& Block() const { return read_ ? *read_ : block_; }
    // Lets go of a block added as read outside the model, before it goes: Block() is then
    // an empty block.
    void ReleaseBlock() {
        read_ = nullptr;
        block_.ReadCode({});
    }
    // The comment delimiters the model reads lines with.
    CommentDelimiters Delimiters() const {
        return {OpenDelimiters[0], CloseDelimiters[0], OpenDelimiters[1], CloseDelimiters[1]};
    }
    // The machine after the newest block, before it, and what the block did to it. A model
    // fed no block stands at the state the control starts in.
    const MachineState& State() const { return state_; }
    const MachineState& StateBefore() const { return before_; }
    const BlockEffects& Effects() const { return effects_; }
    // The newest block's entry, the same with or without histories.
    const ModelEntry& Newest() const { return newest_; }
    // How the machine's builder set up the control; takes effect from a fresh state, where
    // the figures start (a run's start block, which stands for no position, is in none).
    void SetBehaviour(const MachineBehaviour& behaviour);
    // How the control reads letter case, blanks and comments holding "(" (kept by Reset).
    void SetReading(const LineReading& reading) { block_.SetReading(reading); }
    // Back to a fresh model with the delimiters "(" and ")", the object kept.
    void Reset();
    // Gives back the storage of every entry before index, for a model that is only ever read
    // at its newest entries (one that follows a long program to check it). Reading such an
    // entry afterwards is not allowed.
    void ForgetHistoryBefore(std::int32_t index);

    std::int32_t BlockCount() const { return BlockCount_; }

    double GetX(std::int32_t i) const { return XList.Get(Resolve(i)); }
    double GetY(std::int32_t i) const { return YList.Get(Resolve(i)); }
    double GetZ(std::int32_t i) const { return ZList.Get(Resolve(i)); }
    double GetXWord(std::int32_t i) const { return XWord.Get(Resolve(i)); }
    double GetYWord(std::int32_t i) const { return YWord.Get(Resolve(i)); }
    double GetZWord(std::int32_t i) const { return ZWord.Get(Resolve(i)); }
    double GetI(std::int32_t i) const { return IWord.Get(Resolve(i)); }
    double GetJ(std::int32_t i) const { return JWord.Get(Resolve(i)); }
    double GetK(std::int32_t i) const { return KWord.Get(Resolve(i)); }
    double GetCenterX(std::int32_t i) const { return CenterXList.Get(Resolve(i)); }
    double GetCenterY(std::int32_t i) const { return CenterYList.Get(Resolve(i)); }
    double GetCenterZ(std::int32_t i) const { return CenterZList.Get(Resolve(i)); }
    double GetRadius(std::int32_t i) const { return RadiusList.Get(Resolve(i)); }
    double GetDiameter(std::int32_t i) const { return DiameterList.Get(Resolve(i)); }
    std::int32_t GetFeed(std::int32_t i) const { return qNcFeed::GetFeed(Resolve(i)); }
    std::int32_t GetCommentState(std::int32_t i) const { return CommentStateList.Get(Resolve(i)); }
    std::u16string GetXText(std::int32_t i) const { return XWord.GetText(Resolve(i)); }
    std::u16string GetYText(std::int32_t i) const { return YWord.GetText(Resolve(i)); }
    std::u16string GetZText(std::int32_t i) const { return ZWord.GetText(Resolve(i)); }
    std::u16string GetBlockText(std::int32_t i) const { return BlockTextList.Get(Resolve(i)); }
    std::u16string GetCommentText(std::int32_t i) const { return CommentTextList.Get(Resolve(i)); }
    std::u16string GetCodeText(std::int32_t i) const { return CodeTextList.Get(Resolve(i)); }

    // Comment handling on the text of block i (entry i of the block texts must exist).
    std::int32_t CommentStatus(std::int32_t i) const;
    std::u16string CommentText(std::int32_t i) const;
    std::u16string CodeText(std::int32_t i) const;
    std::int32_t CommentKindStatus(std::u16string_view text, std::u16string_view open,
                                   std::u16string_view close, std::int32_t i) const;
    std::u16string ExtractComment(std::u16string_view text, std::u16string_view open,
                                  std::u16string_view close, std::int32_t i) const;
    std::u16string RemoveBlockComment(std::u16string_view text, std::u16string_view open,
                                      std::u16string_view close, std::int32_t i) const;

    // Arc centre and radius of block i in the plane (17, 18, 19), and the extents it reaches.
    // Returns the length of its path where statistics are on (0 otherwise): the turn in its
    // plane, and for a helix the travel along the third axis with it.
    double CalcArc(std::int32_t plane, std::int32_t i);
    // The extremes an arc reaches where it crosses the axis directions through its centre;
    // points hold (first axis, second axis) of the plane. Unreached results keep NcUnset for
    // the maxima and +9999 for the minima.
    static void CalcArcExtent(std::int32_t direction, double radius, qPoint centre, qPoint start, qPoint end,
                              double& firstMax, double& secondMax, double& firstMin, double& secondMin);

    // The figures of the program so far, from the machine state of each block, while
    // StatisticsOn. (The statistics below are the model's running ones: they start over at a
    // tool change and measure from the start position where the program gives none.)
    const MoveFigures& Figures() const { return figures_; }
    // The centre of the newest block's arc, where it is one and the move was measured.
    const ArcCentre& LastArc() const { return lastArc_; }

    void ClearExtents();
    void ClearLengths();
    void ClearTimes();

    // One pool for the three text histories, so a code text can refer to its block text.
    std::shared_ptr<TextPool> TextStore = std::make_shared<TextPool>();
    qTextList BlockTextList{TextStore};
    qDoubleList XList, YList, ZList;
    qDoubleList CenterXList, CenterYList, CenterZList, RadiusList;
    qDoubleList DiameterList;
    qIntList CommentStateList;
    qTextList CommentTextList{TextStore};
    qTextList CodeTextList{TextStore};

    std::array<std::u16string, 2> OpenDelimiters;
    std::array<std::u16string, 2> CloseDelimiters;
    // Keywords that announce a tool diameter in a comment; the first two are consulted.
    std::array<std::u16string, 4> DiameterKeys{u"D=", u"DIA=", u"", u""};

    // Whether the model records its histories: a value a block of every word, modal group,
    // position, text, arc centre and radius, and the running statistics below. They are for
    // their readers (the window's drawing, the tests of the model). Without them a block is
    // read, committed and measured all the same, and only its newest entry (Newest()), the
    // machine state and the figures (Figures()) are kept: the histories hold the start entry
    // alone, and memory does not grow with the program. Reset records them again.
    bool Histories = true;
    bool StatisticsOn = true;
    double RapidLength = 0.0, LinearLength = 0.0, ArcLength = 0.0;
    double RapidTime = 0.0, LinearTime = 0.0, ArcTime = 0.0;  // seconds
    double MaxX = NcUnset, MaxY = NcUnset, MaxZ = NcUnset;
    double MinX = -NcUnset, MinY = -NcUnset, MinZ = -NcUnset;
    // Where a tool change sends the machine; written by the owner.
    double StartX = 0.0, StartY = 0.0, StartZ = 500.0;
    // Set once a block outside G28 names the axis; extents of an axis count only from then.
    bool XSeen = false, YSeen = false, ZSeen = false;
    std::int32_t RapidFeed = 5000;
    // The drilling cycle in force and the last hole.
    qNcCycle Cycles;

private:
    std::int32_t Resolve(std::int32_t i) const { return i == 0 ? BlockCount_ - 1 : i; }
    std::int32_t Add(const ParsedBlock& block);
    void SetInitialState();
    void AddStatistics(std::int32_t n, std::int32_t motion, std::int32_t plane);
    void AddHoleStatistics(const CycleHole& hole, double x, double y, double z);
    // The figures of the newest block: its modal motion and plane, the feed in force, the hole
    // it drills (nullptr: none) and the tool diameter its comment announces (0: none).
    void AddFigures(std::int32_t motion, std::int32_t plane, double feed, const CycleHole* hole, double diameter);
    ToolMoves& ToolInUse() {
        return toolIndex_ >= 0 ? figures_.Tools[static_cast<std::size_t>(toolIndex_)] : FindToolInUse();
    }
    // The entry of the tool in use, made where it has none: only after a tool change.
    ToolMoves& FindToolInUse();
    void StoreCommentSplit(std::int32_t n, std::u16string_view text, TextPool::Ref textRef);

    std::int32_t BlockCount_ = 0;
    // Working copies of the block being interpreted, kept to reuse their storage.
    std::u16string lineBuffer_;
    std::u16string scratch_;
    std::u16string codeBuffer_;
    std::u16string commentBuffer_;
    // The newest block, and the line written in its place for a block that must not be taken
    // literally (a dwell, a reference return, a tool change).
    ParsedBlock block_;
    ParsedBlock rewritten_;
    // The newest block where it was read outside the model (nullptr: block_).
    const ParsedBlock* read_ = nullptr;
    ModelEntry newest_;
    MachineBehaviour behaviour_;
    MachineState before_;
    MachineState state_;
    BlockEffects effects_;
    MoveFigures figures_;
    ArcCentre lastArc_;
    // The T number last selected, the tool the last change loaded, and its entry in the
    // figures' tools (-1: to be found at its next move).
    std::int32_t selectedTool_ = NoToolChanged;
    std::int32_t toolInUse_ = NoToolChanged;
    std::int32_t toolIndex_ = -1;
    // A diameter announced and not yet taken by a tool's move.
    double announcedDiameter_ = 0.0;
};
