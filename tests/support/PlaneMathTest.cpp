/*
 * Checks the plane geometry helpers: angles, quadrant codes, lengths, comparison of doubles and
 * the small point type. Most cases are tables whose rows carry a label that SCOPED_TRACE adds to a
 * failure. The rows dwell on signed zeros, axis directions and values that are not a number, where
 * a plain formula easily gives a different answer.
 */
#include "PlaneMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(PlaneMathTest, AngleDegPointsFromFirstToSecond) {
    struct Row {
        const char* shows;
        double x1, y1, x2, y2;
        double degrees;
    };
    // The angle lies above -180 and goes up to +180 inclusive. A height going from 0.0 to -0.0
    // gives a difference of -0.0, for which a bare atan2 returns -180, so that sign has to be
    // removed. Coincident points have no direction and give 0.
    const Row rows[] = {
        {"diagonal", 0, 0, 1, 1, 45.0},
        {"along +X", 0, 0, 5, 0, 0.0},
        {"along +Y", 1, 1, 1, 4, 90.0},
        {"along -Y", 0, 0, 0, -1, -90.0},
        {"along -X is +180", 0, 0, -1, 0, 180.0},
        {"along -X from +0 to -0 height is still +180", 0, 0.0, -1, -0.0, 180.0},
        {"third quadrant", 0, 0, -1, -1, -135.0},
        {"coincident points", 2, 3, 2, 3, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        EXPECT_DOUBLE_EQ(AngleDeg(row.x1, row.y1, row.x2, row.y2), row.degrees);
        EXPECT_DOUBLE_EQ(AngleDeg(qPoint(row.x1, row.y1), qPoint(row.x2, row.y2)), row.degrees);
    }
}

TEST(PlaneMathTest, QuadrantNumbersQuadrantsAndAxisDirections) {
    struct Row {
        const char* shows;
        double px, py;
        std::int32_t code;
    };
    // Codes 1 to 4 are open quadrants and the axis codes are their angles in degrees. The centre
    // has to be 360 because 0 already means the positive first axis, and -1 reports a coordinate
    // that is not a number.
    const Row rows[] = {
        {"first quadrant", 1, 1, 1},
        {"second quadrant", -1, 1, 2},
        {"third quadrant", -1, -1, 3},
        {"fourth quadrant", 1, -1, 4},
        {"centre", 0, 0, 360},
        {"positive first axis", 1, 0, 0},
        {"positive second axis", 0, 1, 90},
        {"negative first axis", -1, 0, 180},
        {"negative second axis", 0, -1, 270},
        {"no tolerance near an axis", 1, 1e-300, 1},
        {"first coordinate not a number", kNaN, 1, -1},
        {"second coordinate not a number", 1, kNaN, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        EXPECT_EQ(Quadrant(0, 0, row.px, row.py), row.code);
    }
    EXPECT_EQ(Quadrant(10, 20, 10, 25), 90) << "relative to an off-origin centre";
    EXPECT_EQ(Quadrant(kNaN, 0, 0, 0), -1) << "centre not a number";
}

TEST(PlaneMathTest, IsEqualUsesAnAbsoluteEpsilon) {
    const double epsilon = std::ldexp(1.0, -52);
    struct Row {
        const char* shows;
        double a, b;
        bool equal;
    };
    // A difference of exactly epsilon still counts as equal, as between 1 and the next double.
    // Above 2 the spacing doubles to about 4.4e-16, so even neighbours differ. Infinity minus
    // infinity is not a number, so equal infinities need a direct comparison besides the
    // difference.
    const Row rows[] = {
        {"adjacent doubles above 1", 1.0, 1.0 + epsilon, true},
        {"adjacent doubles above 2 differ", 2.0, 2.0 + 2 * epsilon, false},
        {"tiny difference near zero", 0.0, 1.0e-16, true},
        {"just over epsilon near zero", 0.0, 2.3e-16, false},
        {"identical", 180.0, 180.0, true},
        {"infinities", std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), true},
        {"not a number", kNaN, kNaN, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        EXPECT_EQ(IsEqual(row.a, row.b), row.equal);
        EXPECT_EQ(IsEqual(row.b, row.a), row.equal);
    }
}

TEST(PlaneMathTest, LengthsAndConversions) {
    EXPECT_DOUBLE_EQ(Distance(1, 2, 4, 6), 5.0);
    EXPECT_DOUBLE_EQ(Distance(4, 6, 1, 2), 5.0);
    EXPECT_DOUBLE_EQ(Hypot(3, -4), 5.0);
    EXPECT_EQ(Hypot(0, 0), 0.0);
    // This is an exact comparison: the double nearest to pi has to convert to 180 without a
    // rounding remainder.
    EXPECT_EQ(RadToDeg(std::acos(-1.0)), 180.0);
}

TEST(PlaneMathTest, MaxOfAndMinOf) {
    EXPECT_EQ(MaxOf(3, 3), 3);
    EXPECT_EQ(MaxOf(-2, 5), 5);
    EXPECT_EQ(MaxOf(5, -2), 5);
    EXPECT_EQ(MinOf(-2, 5), -2);
    EXPECT_EQ(MinOf(5, -2), -2);
}

TEST(PlaneMathTest, PointIsSetAndCopied) {
    qPoint point(0.0, 0.0);
    point.Set(3.5, -1.0);
    const qPoint copy(point);
    EXPECT_EQ(point.X, 3.5);
    EXPECT_EQ(point.Y, -1.0);
    EXPECT_EQ(copy.X, 3.5);
    EXPECT_EQ(copy.Y, -1.0);
}

}  // namespace
