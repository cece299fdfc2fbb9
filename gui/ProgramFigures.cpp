#include "ProgramFigures.h"

#include "Ncgeometry.h"

namespace {

// The model starts each extent at NcUnset for its maximum and -NcUnset for its minimum, and
// stands an axis at NcUnset where the run gives no position (before the program names it,
// at a tool change): such an end is not a place the program goes to.
AxisExtent Extent(bool seen, double min, double max) {
    AxisExtent extent;
    extent.Known = seen && min != NcUnset && max != NcUnset && min != -NcUnset && min <= max;
    extent.Min = min;
    extent.Max = max;
    return extent;
}

}  // namespace

ProgramFigures FiguresOf(const qNcGeometry& model, const MoveTotals& leftOut) {
    ProgramFigures figures;
    figures.X = Extent(model.XSeen, model.MinX, model.MaxX);
    figures.Y = Extent(model.YSeen, model.MinY, model.MaxY);
    figures.Z = Extent(model.ZSeen, model.MinZ, model.MaxZ);
    figures.RapidLength = model.RapidLength - leftOut.RapidLength;
    figures.LinearLength = model.LinearLength - leftOut.LinearLength;
    figures.ArcLength = model.ArcLength - leftOut.ArcLength;
    figures.Seconds = (model.RapidTime - leftOut.RapidTime) + (model.LinearTime - leftOut.LinearTime) +
                      (model.ArcTime - leftOut.ArcTime);
    figures.ToolDiameter = model.GetDiameter(0);
    // Entry 0 is the machine before the program and entry 1 the run's start.
    figures.Blocks = model.BlockCount() > 2 ? model.BlockCount() - 2 : 0;
    return figures;
}
