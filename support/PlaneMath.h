#pragma once
// Integer comparison, angles and plane geometry for arcs and path lengths.

#include <cstdint>

class qPoint {
public:
    double X;
    double Y;

    qPoint(double x, double y) : X(x), Y(y) {}
    qPoint(const qPoint&) = default;
    qPoint& operator=(const qPoint&) = default;
    virtual ~qPoint() = default;

    void Set(double x, double y) {
        X = x;
        Y = y;
    }
};

std::int32_t MaxOf(std::int32_t a, std::int32_t b);
std::int32_t MinOf(std::int32_t a, std::int32_t b);
double RadToDeg(double radians);
// Absolute tolerance of one double epsilon (2^-52), not scaled by the operands.
bool IsEqual(double a, double b);
// Direction from point 1 to point 2 in degrees, in (-180, 180]; 0 for coincident points.
double AngleDeg(double x1, double y1, double x2, double y2);
double AngleDeg(qPoint p1, qPoint p2);
// 1..4 inside a quadrant; 0, 90, 180, 270 on an axis; 360 at the centre; -1 for NaN.
std::int32_t Quadrant(double cx, double cy, double px, double py);
double Hypot(double a, double b);
double Distance(double x1, double y1, double x2, double y2);
