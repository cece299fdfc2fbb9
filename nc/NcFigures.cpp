// The program's figures, block by block, from the machine state before and after each block.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Ncgeometry.h"
#include "Truncate.h"

namespace {

constexpr std::size_t X = 0, Y = 1, Z = 2;

// The axes of a plane: the two it turns in, as (first, second) of its arcs, and the one it is
// normal to; the letters of the centre's offsets on the first two.
struct PlaneAxes {
    std::size_t First, Second, Normal;
    char16_t FirstOffset, SecondOffset;
};

PlaneAxes AxesOf(std::int32_t plane) {
    if (plane == 18) return {X, Z, Y, u'I', u'K'};
    if (plane == 19) return {Y, Z, X, u'J', u'K'};
    return {X, Y, Z, u'I', u'J'};
}

void AddMove(MoveTotals& totals, std::int32_t motion, double length, double seconds) {
    if (motion == 0) {
        totals.RapidLength += length;
        totals.RapidTime += seconds;
    } else if (motion == 1) {
        totals.LinearLength += length;
        totals.LinearTime += seconds;
    } else {
        totals.ArcLength += length;
        totals.ArcTime += seconds;
    }
}

}  // namespace

HoleMoves HoleLengths(const CycleHole& hole, double x, double y, double z) {
    HoleMoves moves;
    if (hole.Code == 76 || hole.Code == 87 || hole.Code == 88) return moves;
    const bool feedsOut = hole.Code == 74 || hole.Code == 84 || hole.Code == 85 || hole.Code == 89;
    const double depth = std::fabs(hole.R - hole.Bottom);
    const double back = std::fabs(hole.End - hole.Bottom);
    const bool stepped = hole.StepX != 0.0 || hole.StepY != 0.0;
    double hx = hole.Repeats > 0 && !stepped ? hole.X : x;
    double hy = hole.Repeats > 0 && !stepped ? hole.Y : y;
    for (std::int32_t k = 0; k < hole.Repeats; ++k) {
        if (stepped) {
            hx = x + hole.StepX * (k + 1);
            hy = y + hole.StepY * (k + 1);
        }
        const double level = std::max(z, hole.R);
        moves.Rapid += level - z + Distance(x, y, hx, hy) + (level - hole.R);
        moves.Feed += depth;
        (feedsOut ? moves.Feed : moves.Rapid) += back;
        x = hx;
        y = hy;
        z = hole.End;
    }
    return moves;
}

ToolMoves& qNcGeometry::FindToolInUse() {
    std::vector<ToolMoves>& tools = figures_.Tools;
    const auto found = std::find_if(tools.begin(), tools.end(), [&](const ToolMoves& t) { return t.Tool == toolInUse_; });
    toolIndex_ = static_cast<std::int32_t>(found - tools.begin());
    if (found == tools.end()) tools.push_back({toolInUse_, 0.0, {}, 0});
    return tools[static_cast<std::size_t>(toolIndex_)];
}

void qNcGeometry::AddFigures(std::int32_t motion, std::int32_t plane, double feed, const CycleHole* hole,
                             double diameter) {
    const MachineState& before = before_;
    const MachineState& after = state_;
    const BlockEffects& fx = effects_;
    MoveFigures& f = figures_;

    if (after.Units != 0.0) {
        if (f.Units == 0.0) f.Units = after.Units;
        else if (after.Units != f.Units) f.UnitsChange = true;
    }
    if (diameter != 0.0) f.ToolDiameter = announcedDiameter_ = diameter;
    // The tool a change loads is the one its block names, or the one a T word selected before.
    const ParsedBlock& block = Block();
    if (block.HasNumber(u'T')) selectedTool_ = TruncateToInt(block.Number(u'T'));
    if (fx.CallsMacro && (block.Has(CodeKind::ToolChange) || (behaviour_.ToolWordCallsMacro && block.HasNumber(u'T')))) {
        toolInUse_ = selectedTool_;
        toolIndex_ = -1;
    }

    // A move: a hole, or a block of G00 to G03 whose axis words are where X, Y or Z go, or an
    // arc that names its centre alone (a full circle where the tool stands). The words of G28,
    // G30 and G53 are not positions of the program: such lines are no move here.
    const LetterIndex& letters = block.Letters();
    const bool arc = motion == 2 || motion == 3;
    const bool names = fx.Named[X] || fx.Named[Y] || fx.Named[Z] ||
                       (arc && (letters.Has(u'I') || letters.Has(u'J') || letters.Has(u'K')));
    if (!hole && !(fx.WordsArePositions && names && motion >= 0 && motion <= 3)) return;

    // Every position the move ends at that the program gives is reached.
    for (std::size_t a = 0; a < LinearAxisCount; ++a)
        if (after.Known[a] && (fx.Named[a] || hole)) f.Extents[a].Take(after.Position[a]);

    ToolMoves& tool = ToolInUse();
    if (announcedDiameter_ != 0.0) {
        tool.Diameter = announcedDiameter_;
        announcedDiameter_ = 0.0;
    }

    if (hole) {
        // Outside G17 the drill runs along X or Y, which the hole's levels do not follow.
        if (!before.AllLinearKnown() || hole->Plane != 17) {
            ++f.Unmeasured;
            ++tool.Unmeasured;
            return;
        }
        const double x = before.Position[X], y = before.Position[Y], z = before.Position[Z];
        AxisRange& height = f.Extents[Z];
        for (const double level : {z, hole->R, hole->Bottom, hole->End}) height.Take(level);
        f.Extents[X].Take(hole->X);
        f.Extents[Y].Take(hole->Y);
        const HoleMoves moves = HoleLengths(*hole, x, y, z);
        const double rapidSeconds = RapidFeed != 0 ? moves.Rapid / RapidFeed * 60 : 0.0;
        const double feedSeconds = feed != 0.0 ? moves.Feed / feed * 60 : 0.0;
        for (MoveTotals* totals : {&f.Moves, &tool.Moves}) {
            AddMove(*totals, 0, moves.Rapid, rapidSeconds);
            AddMove(*totals, 1, moves.Feed, feedSeconds);
        }
        return;
    }

    // How far each axis goes: an axis the block does not name stays where it is, known or not;
    // one it names goes a known way only from and to known positions of one coordinate system
    // (a new work system or tool length offset moves the axis by what the program does not say).
    std::array<double, LinearAxisCount> travel{};
    for (std::size_t a = 0; a < LinearAxisCount; ++a) {
        if (!fx.Named[a]) continue;
        const bool sameSystem = !fx.ForgetBefore && !(a == Z && fx.LengthOffset);
        if (!before.Known[a] || !after.Known[a] || !sameSystem) {
            ++f.Unmeasured;
            ++tool.Unmeasured;
            return;
        }
        travel[a] = after.Position[a] - before.Position[a];
    }

    double length = 0.0;
    if (motion <= 1) {
        length = Hypot(Hypot(travel[X], travel[Y]), travel[Z]);
    } else {
        // An arc: 2 or 3.
        const PlaneAxes axes = AxesOf(plane);
        // G02 turns clockwise as seen from the positive end of the axis the plane is normal to.
        // Seen from +Z and +X, the (X, Y) and (Y, Z) axes stand as drawn; seen from +Y, Z points
        // right and X up, so on the (X, Z) axes used here an arc turns the other way.
        const std::int32_t sense = plane == 18 ? 5 - motion : motion;
        const qPoint start(0.0, 0.0);
        const qPoint end(travel[axes.First], travel[axes.Second]);
        qPoint centre(block.Number(axes.FirstOffset), block.Number(axes.SecondOffset));
        const bool byRadius =
            block.HasNumber(u'R') && !letters.Has(axes.FirstOffset) && !letters.Has(axes.SecondOffset);
        if (byRadius && !CentreFromRadius(sense, block.Number(u'R'), start, end, centre)) centre = start;
        const double radius = Hypot(centre.X, centre.Y);
        lastArc_ = {true, centre.X, centre.Y};
        if (radius > 0.0) {
            const double turned = SweepDeg(sense, centre, start, end) / 360 * (2 * radius * std::numbers::pi);
            length = Hypot(turned, travel[axes.Normal]);
        }
        // The far sides of the circle the arc passes, where the plane's axes are known.
        if (radius > 0.0 && before.Known[axes.First] && before.Known[axes.Second]) {
            const double u0 = before.Position[axes.First], v0 = before.Position[axes.Second];
            double firstMax, secondMax, firstMin, secondMin;
            CalcArcExtent(sense, radius, qPoint(u0 + centre.X, v0 + centre.Y), qPoint(u0, v0),
                          qPoint(u0 + end.X, v0 + end.Y), firstMax, secondMax, firstMin, secondMin);
            // The extremes not reached keep the function's marks, which are no positions.
            if (firstMax != NcUnset) f.Extents[axes.First].Take(firstMax);
            if (firstMin != -NcUnset) f.Extents[axes.First].Take(firstMin);
            if (secondMax != NcUnset) f.Extents[axes.Second].Take(secondMax);
            if (secondMin != -NcUnset) f.Extents[axes.Second].Take(secondMin);
        }
    }
    const double rate = motion == 0 ? static_cast<double>(RapidFeed) : feed;
    const double seconds = rate != 0.0 ? length / rate * 60 : 0.0;
    AddMove(f.Moves, motion, length, seconds);
    AddMove(tool.Moves, motion, length, seconds);
}
