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
        // The model's newest block is this one when it is followed line by line; an older
        // one is read from the histories, where the model records them (else it is a line
        // of no known point).
        const bool current = entry == newest;
        if (!current && !model.Histories) {
            source_.push_back({NAN, NAN, NAN});
            kinds_.push_back(static_cast<std::uint8_t>(MoveKind::Feed));
            continue;
        }
        PathPoint after;
        std::int32_t motion = 0, plane = 17;
        double i = 0.0, j = 0.0, k = 0.0;
        if (current) {
            const MachineState& state = model.State();
            float* axes[] = {&after.X, &after.Y, &after.Z};
            for (std::size_t a = 0; a < LinearAxisCount; ++a)
                *axes[a] = state.Known[a] ? Narrow(state.Position[a]) : NAN;
            const ModelEntry& entryNow = model.Newest();
            motion = entryNow.Code(ModalGroup::Motion);
            plane = entryNow.Code(ModalGroup::Plane);
            i = entryNow.ArcOffsets[0];
            j = entryNow.ArcOffsets[1];
            k = entryNow.ArcOffsets[2];
        } else {
            after = {Coordinate(model.GetX(entry)), Coordinate(model.GetY(entry)), Coordinate(model.GetZ(entry))};
            motion = TruncateToInt(model.MotionGroup.Get(entry));
            plane = TruncateToInt(model.PlaneGroup.Get(entry));
            i = model.GetI(entry);
            j = model.GetJ(entry);
            k = model.GetK(entry);
        }
        plane = std::clamp(plane, 17, 19);
        source_.push_back(after);
        if (after.Known()) sourceBox_.Take(after);
        MoveKind kind = motion == 0 ? MoveKind::Rapid : MoveKind::Feed;
        if (motion == 2 || motion == 3) {
            // I, J and K are offsets from the start whatever the distance mode; a centre given
            // by the radius (R) is the model's, of its newest block.
            const ArcCentre& arc = model.LastArc();
            const double first = current && arc.Given ? arc.First : plane == 19 ? j : i;
            const double second = current && arc.Given ? arc.Second : plane == 17 ? j : k;
            // Without a centre the arc is drawn as its chord.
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
    }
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
