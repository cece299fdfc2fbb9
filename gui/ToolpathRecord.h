#pragma once
// The program's path as the toolpath view draws it: for every source line the position the
// block model gives after it and how the machine got there (rapid, feed, arc), and the
// converted program's position after the same line as the read-back check read it. Floats:
// a picture needs no more than seven digits, and a program of millions of lines must not
// cost the window more than a few dozen bytes a line. No Qt here: the view reads it.

#include <cmath>
#include <cstdint>
#include <vector>

#include "OutputReader.h"

class qNcGeometry;

enum class MoveKind : std::uint8_t { Rapid, Feed, Clockwise, CounterClockwise };

struct PathPoint {
    float X = NAN, Y = NAN, Z = NAN;
    bool Known() const { return !std::isnan(X) && !std::isnan(Y) && !std::isnan(Z); }
};

// The box that holds every known position of both paths and every arc's circle.
struct PathBox {
    PathPoint Min{INFINITY, INFINITY, INFINITY};
    PathPoint Max{-INFINITY, -INFINITY, -INFINITY};
    bool Empty() const { return !(Min.X <= Max.X); }
    void Take(const PathPoint& p, float reach = 0.0f);
    void Take(const PathBox& other);
};

// An arc's centre as offsets from its start along the two axes of its plane (17: X Y,
// 18: X Z, 19: Y Z), as I, J and K give it.
struct ArcShape {
    std::int32_t Line = 0;
    float First = 0.0f, Second = 0.0f;
};

class ToolpathRecord {
public:
    void Clear();
    // Room for the source lines and the converted program's entries of a run.
    void Reserve(std::int32_t lines);

    // Records the blocks of the source lines the model has read since the last call. The
    // model holds the machine before the program at entry 0 and the run's start at entry 1:
    // line L is entry L + 1. A model that was emptied (a refusal) adds nothing. Followed line
    // by line, as the window does, each line's position is the machine state's (an axis
    // nobody can say is not known) and an arc given by its radius has its centre; lines read
    // since an earlier call have the model's positions and the centres their I, J and K give,
    // where the model records its histories (else no known point).
    void Follow(const qNcGeometry& model);
    // The converted program's X, Y and Z after its next entry (one a source line, in order).
    void AddReadBack(const ReadPositions& at);

    std::int32_t Lines() const { return static_cast<std::int32_t>(kinds_.size()); }
    std::int32_t ReadBackLines() const { return static_cast<std::int32_t>(converted_.size()); }
    // After the 1-based line; line 0 and an axis without a known position: not known.
    PathPoint SourceAfter(std::int32_t line) const { return At(source_, line); }
    PathPoint ConvertedAfter(std::int32_t line) const { return At(converted_, line); }
    MoveKind Kind(std::int32_t line) const { return static_cast<MoveKind>(kinds_[Index(line)] & KindMask); }
    // 17, 18 or 19.
    int Plane(std::int32_t line) const { return 17 + (kinds_[Index(line)] >> PlaneShift); }
    // The centre offsets of an arc line (Kind Clockwise or CounterClockwise).
    ArcShape Arc(std::int32_t line) const;
    // Both paths' box; read once the run is over.
    PathBox Box() const;
    // The memory the record holds, reserved room included.
    std::size_t Bytes() const {
        return source_.capacity() * sizeof(PathPoint) + kinds_.capacity() + arcs_.capacity() * sizeof(ArcShape) +
               converted_.capacity() * sizeof(PathPoint);
    }

private:
    static constexpr std::uint8_t KindMask = 0x0f;
    static constexpr unsigned PlaneShift = 4;
    static std::size_t Index(std::int32_t line) { return static_cast<std::size_t>(line - 1); }
    static PathPoint At(const std::vector<PathPoint>& points, std::int32_t line) {
        if (line < 1 || static_cast<std::size_t>(line) > points.size()) return {};
        return points[Index(line)];
    }

    std::vector<PathPoint> source_;
    std::vector<std::uint8_t> kinds_;
    std::vector<ArcShape> arcs_;  // in line order
    std::vector<PathPoint> converted_;
    // Apart, as the check's thread fills the converted path while the window follows the model.
    PathBox sourceBox_, convertedBox_;
};
