#include "OutputCheck.h"

#include <cmath>

#include "Services.h"

namespace {

// Floating-point sums of millions of increments stay far below this, and it is far below
// the half unit of six decimals.
constexpr double SumError = 1e-9;

bool Differs(double source, double converted, double allowed) {
    return !(std::fabs(source - converted) <= allowed + SumError + std::fabs(source) * 1e-15);
}

}  // namespace

OutputDifference CheckOutput(const OutputCheckInput& input) {
    // An unbalanced comment in the output is a difference too, reported here, not by ending
    // the program.
    bool commentError = false;
    ScopedServices quiet([](std::u16string_view) {}, [&commentError](int) { commentError = true; });
    qNcGeometry check;
    check.StartX = input.StartX;
    check.StartY = input.StartY;
    check.StartZ = input.StartZ;
    check.AddBlock(input.StartBlock);

    const LineBuffer& output = *input.Output;
    for (std::size_t i = 0; i < output.Count(); ++i) {
        std::u16string_view entry = output.Line(i);
        // The switch-over entry carries its inserted G91 line after a CR LF.
        for (std::size_t cut; (cut = entry.find(u"\r\n")) != std::u16string_view::npos; entry.remove_prefix(cut + 2))
            check.AddBlock(entry.substr(0, cut));
        check.AddBlock(entry);

        const std::int32_t source = input.FirstEntry + static_cast<std::int32_t>(i);
        const double sx = input.Source->GetX(source), sy = input.Source->GetY(source), sz = input.Source->GetZ(source);
        const double cx = check.GetX(0), cy = check.GetY(0), cz = check.GetZ(0);
        const auto line = static_cast<std::int32_t>(i + 1);
        if (commentError) return {line, u'(', 0.0, 0.0};
        if (Differs(sx, cx, input.Allowed)) return {line, u'X', sx, cx};
        if (Differs(sy, cy, input.Allowed)) return {line, u'Y', sy, cy};
        if (Differs(sz, cz, input.Allowed)) return {line, u'Z', sz, cz};
    }
    return {};
}
