/*
 * Runs a table of cases in which a sphere of radius 0.5 moves towards, past or out of a box, and
 * compares what sweepSphere reports with worked-out values. One parameterised test serves the
 * whole table: a row gives the fraction of the motion travelled at first touch and the normal
 * there, or no fraction when no touch is expected. Expected normals point out of the box, against
 * the motion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "../case_named.h"
#include "platform/physics/sphere_sweep.h"

namespace platform {
namespace {

// A 2 x 2 x 2 box at the origin, or turned 30 degrees about the vertical.
const OrientedBox kCube{{0, 0, 0}, Quat::identity(), {1, 1, 1}};
const OrientedBox kTurned{{0, 0, 0}, Quat::euler(0, 30, 0), {1, 1, 1}};

struct SweepCase {
    const char* name;
    OrientedBox box;
    Vec3 from, motion;
    std::optional<float> fraction;  // none: no touch
    Vec3 normal;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SweepCase.
void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << c.name;
}

class SphereSweep : public testing::TestWithParam<SweepCase> {};

TEST_P(SphereSweep, MeetsTheSharpBoxWhereItFirstTouches) {
    const SweepCase& c = GetParam();
    const auto touch = sweepSphere(c.box, c.from, c.motion, 0.5f);
    // Must be fatal, since a mismatch would let the lines below dereference an empty optional.
    ASSERT_EQ(touch.has_value(), c.fraction.has_value()) << c.name;
    if (!touch) return;
    EXPECT_NEAR(touch->fraction, *c.fraction, 1e-5f) << c.name;
    EXPECT_NEAR(touch->normal.x, c.normal.x, 1e-5f) << c.name;
    EXPECT_NEAR(touch->normal.y, c.normal.y, 1e-5f) << c.name;
    EXPECT_NEAR(touch->normal.z, c.normal.z, 1e-5f) << c.name;
    // The touched point lies on the box, a radius from the centre at the touch.
    const Vec3 centre = c.from + c.motion * touch->fraction;
    EXPECT_NEAR(distance(closestPoint(c.box, touch->point), touch->point), 0, 1e-5f) << c.name;
    // At fraction 0 the sphere may already overlap, with its centre nearer than a radius: the row
    // starting at x = -1.3 is only 0.3 from the face.
    if (touch->fraction > 0) {
        EXPECT_NEAR(distance(centre, touch->point), 0.5f, 1e-5f) << c.name;
    }
}

const float kEdge = 1 / std::sqrt(2.0f);
const float kCorner = 1 / std::sqrt(3.0f);

// In the face rows the centre stops at x = -1.5, which is 1.5 of the 4 units travelled, or 0.375.
// The corner row starts 3 from the corner and moves 2 * sqrt(3) along the diagonal, so it touches
// after 2.5 of that length.
INSTANTIATE_TEST_SUITE_P(
    Table, SphereSweep,
    testing::Values(
        SweepCase{"face", kCube, {-3, 0.9f, 0}, {4, 0, 0}, 0.375f, {-1, 0, 0}},
        SweepCase{"face, right to its end", kCube, {-3, 1, 1}, {4, 0, 0}, 0.375f, {-1, 0, 0}},
        // The centre passes the edge at x = -1, z = 1 half a radius along the diagonal out.
        SweepCase{"edge", kCube, {-3, 0, 1 + 0.5f * kEdge}, {4, 0, 0},
                  (2 - 0.5f * kEdge) / 4, {-kEdge, 0, kEdge}},
        SweepCase{"corner", kCube, Vec3{-1, -1, -1} - Vec3{3, 3, 3} * kCorner, Vec3{2, 2, 2},
                  (3 - 0.5f) * kCorner / 2, {-kCorner, -kCorner, -kCorner}},
        SweepCase{"passing beside", kCube, {-3, 0, 1.6f}, {6, 0, 0}, std::nullopt, {}},
        SweepCase{"stopping short", kCube, {-3, 0, 0}, {1, 0, 0}, std::nullopt, {}},
        SweepCase{"turned face", kTurned, Quat::euler(0, 30, 0) * Vec3{0, 0, -3},
                  Quat::euler(0, 30, 0) * Vec3{0, 0, 4}, 0.375f,
                  Quat::euler(0, 30, 0) * Vec3{0, 0, -1}},
        SweepCase{"overlapping, moving in", kCube, {-1.3f, 0, 0}, {1, 0, 0}, 0.0f, {-1, 0, 0}},
        SweepCase{"overlapping, moving out", kCube, {-1.3f, 0, 0}, {-1, 0, 0}, std::nullopt, {}},
        SweepCase{"centre inside, moving deeper", kCube, {0.2f, 0.9f, 0}, {0, -1, 0}, 0.0f,
                  {0, 1, 0}},
        SweepCase{"not moving", kCube, {-3, 0, 0}, {0, 0, 0}, std::nullopt, {}}),
    rebound_test::CaseNamed());

}  // namespace
}  // namespace platform
