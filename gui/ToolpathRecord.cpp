#include "ToolpathRecord.h"

#include <algorithm>
#include <cmath>

#include "Ncgeometry.h"
#include "Truncate.h"

namespace {

// Line L of the source is the model's entry L + 1.
constexpr std::int32_t FirstLineEntry = 2;

// The model stands an axis at NcUnset until the program names it, and at a tool change,
// where the run gives it no start position.
float Coordinate(double value) { return value == NcUnset ? NAN : static_cast<float>(value); }

float Narrow(double value) { return static_cast<float>(value); }

void AddDifference(MoveTotals& sum, const MoveTotals& now, const MoveTotals& before) {
    sum.RapidLength += now.RapidLength - before.RapidLength;
    sum.LinearLength += now.LinearLength - before.LinearLength;
    sum.ArcLength += now.ArcLength - before.ArcLength;
    sum.RapidTime += now.RapidTime - before.RapidTime;
    sum.LinearTime += now.LinearTime - before.LinearTime;
    sum.ArcTime += now.ArcTime - before.ArcTime;
}

}  // namespace

void PathBox::Take(const PathPoint& p, float reach) {
    Min = {std::min(Min.X, p.X - reach), std::min(Min.Y, p.Y - reach), std::min(Min.Z, p.Z - reach)};
    Max = {std::max(Max.X, p.X + reach), std::max(Max.Y, p.Y + reach), std::max(Max.Z, p.Z + reach)};
}

void PathBox::Take(const PathBox& other) {
    if (other.Empty()) return;
    Take(other.Min);
    Take(other.Max);
}

PathBox ToolpathRecord::Box() const {
    PathBox box = sourceBox_;
    box.Take(convertedBox_);
    return box;
}

void ToolpathRecord::Clear() {
    source_.clear();
    kinds_.clear();
    arcs_.clear();
    converted_.clear();
    sourceBox_ = convertedBox_ = PathBox();
    lastToolChange_ = 0;
    followed_ = unplaced_ = MoveTotals();
}

void ToolpathRecord::Reserve(std::int32_t lines) {
    const auto count = static_cast<std::size_t>(std::max(lines, 0));
    source_.reserve(count);
    kinds_.reserve(count);
    // The output has a line of its own at the end where it restores the source's mode.
    converted_.reserve(count + 1);
}

void ToolpathRecord::Follow(const qNcGeometry& model) {
    const std::int32_t newest = model.BlockCount() - 1;
    const std::int32_t firstNew = Lines() + FirstLineEntry;
    if (newest < firstNew - 1) return;  // the model was emptied
    for (std::int32_t entry = firstNew; entry <= newest; ++entry) {
        const std::int32_t line = entry - FirstLineEntry + 1;
        const PathPoint before = SourceAfter(line - 1);
        source_.push_back({Coordinate(model.GetX(entry)), Coordinate(model.GetY(entry)), Coordinate(model.GetZ(entry))});
        if (source_.back().Known()) sourceBox_.Take(source_.back());
        const std::int32_t motion = TruncateToInt(model.MotionGroup.Get(entry));
        const std::int32_t plane = std::clamp(TruncateToInt(model.PlaneGroup.Get(entry)), 17, 19);
        MoveKind kind = motion == 0 ? MoveKind::Rapid : MoveKind::Feed;
        if (motion == 2 || motion == 3) {
            // I, J and K are offsets from the start whatever the distance mode.
            const double i = model.GetI(entry), j = model.GetJ(entry), k = model.GetK(entry);
            const double first = plane == 19 ? j : i;
            const double second = plane == 17 ? j : k;
            // An arc given by its radius (R) is drawn as its chord: the model keeps no centre for it.
            if (first != 0.0 || second != 0.0) {
                kind = motion == 2 ? MoveKind::Clockwise : MoveKind::CounterClockwise;
                arcs_.push_back({line, Narrow(first), Narrow(second)});
                // The whole circle round the centre, on every axis: enough for a box to fit.
                if (before.Known()) {
                    PathPoint centre = before;
                    if (plane == 19) {
                        centre.Y += Narrow(first);
                        centre.Z += Narrow(second);
                    } else {
                        centre.X += Narrow(first);
                        (plane == 17 ? centre.Y : centre.Z) += Narrow(second);
                    }
                    sourceBox_.Take(centre, Narrow(std::hypot(first, second)));
                }
            }
        }
        kinds_.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(kind) | (unsigned(plane - 17) << PlaneShift)));
        // The model's newest block is this one when it is followed line by line.
        if (entry == newest && model.Block().Has(CodeKind::ToolChange)) {
            lastToolChange_ = line;
            // The model has started its statistics over with this block.
            followed_ = unplaced_ = MoveTotals();
        }
    }
    const MoveTotals now = model.Totals();
    // The run's start block and the first line always move from no known position.
    const bool unplaced = firstNew == FirstLineEntry || newest < firstNew ||
                          !SourceAfter(Lines()).Known() || !SourceAfter(Lines() - 1).Known();
    if (newest >= firstNew && unplaced) AddDifference(unplaced_, now, followed_);
    if (firstNew == FirstLineEntry && newest < firstNew) unplaced_ = now;
    followed_ = now;
}

void ToolpathRecord::AddReadBack(const ReadPositions& at) {
    converted_.push_back({Narrow(at[0]), Narrow(at[1]), Narrow(at[2])});
    if (converted_.back().Known()) convertedBox_.Take(converted_.back());
}

ArcShape ToolpathRecord::Arc(std::int32_t line) const {
    const auto found =
        std::lower_bound(arcs_.begin(), arcs_.end(), line, [](const ArcShape& arc, std::int32_t l) { return arc.Line < l; });
    return found != arcs_.end() && found->Line == line ? *found : ArcShape{line, 0.0f, 0.0f};
}
