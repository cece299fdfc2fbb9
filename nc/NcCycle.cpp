#include "NcCycle.h"

#include <algorithm>

#include "Truncate.h"

bool qNcCycle::AddBlock(const ParsedBlock& block, std::int32_t distance, std::int32_t retract, std::int32_t plane,
                        double x, double y, double z, CycleHole& hole) {
    const bool wasActive = active_;
    drilled_ = false;
    for (const BlockCode& code : block.Codes()) {
        if (!code.Row || code.Letter != u'G') continue;
        if (code.Row->Kind == CodeKind::Cycle) {
            active_ = true;
            code_ = TruncateToInt(code.Value);
        } else if (code.Row->Kind == CodeKind::CycleCancel || code.Row->Kind == CodeKind::Motion) {
            active_ = false;
        }
    }
    if (!active_) return false;
    // The initial level is where the tool stood when the cycle was selected; another cycle
    // code while one is in force keeps it.
    if (!wasActive) initial_ = z;
    if (block.HasNumber(u'R')) {
        rWord_ = block.Number(u'R', 0.0);
        haveR_ = true;
    }
    if (block.HasNumber(u'Z')) {
        zWord_ = block.Number(u'Z', 0.0);
        haveZ_ = true;
    }
    // Only a block that names an axis drills; a dwell's X is a time, and the blocks of the
    // other non-modal codes (reference returns, settings) are no holes.
    if (block.GivesGroup(ModalGroup::NonModal) || block.Has(CodeKind::ToolChange) ||
        block.Has(CodeKind::Call))
        return false;
    if (!block.HasNumber(u'X') && !block.HasNumber(u'Y') && !block.HasNumber(u'Z')) return false;

    const bool incremental = distance == 91;
    hole.Code = code_;
    hole.Plane = plane;
    hole.Initial = initial_;
    // Without an R the tool feeds from where it stands; without a Z it feeds nowhere.
    hole.R = haveR_ ? (incremental ? initial_ + rWord_ : rWord_) : z;
    hole.Bottom = haveZ_ ? (incremental ? hole.R + zWord_ : zWord_) : hole.R;
    const double repeats = block.HasNumber(u'K') ? block.Number(u'K', 1.0) : block.Number(u'L', 1.0);
    hole.Repeats = std::max(0, TruncateToInt(repeats));
    hole.StepX = incremental ? block.Number(u'X', 0.0) : 0.0;
    hole.StepY = incremental ? block.Number(u'Y', 0.0) : 0.0;
    if (incremental) {
        hole.X = x + hole.StepX * hole.Repeats;
        hole.Y = y + hole.StepY * hole.Repeats;
    } else {
        hole.X = block.Number(u'X', x);
        hole.Y = block.Number(u'Y', y);
    }
    // G98 returns to the initial level, or to the R plane where that is higher (LinuxCNC).
    hole.End = retract == 99 ? hole.R : std::max(initial_, hole.R);
    if (hole.Repeats == 0) {
        // K0 stores the cycle's data: the tool stays where it is.
        hole.X = x;
        hole.Y = y;
        hole.End = z;
    }
    last_ = hole;
    drilled_ = true;
    return true;
}
