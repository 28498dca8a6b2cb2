/*
 * Checks the vector, quaternion, matrix, bounds and layer mask functions against values worked out
 * by hand or against identities, such as a rotation times its inverse. The helpers at the top
 * return an AssertionResult, so a failure prints the values and not just "false". Rotations are
 * compared by the angle between them, because different quaternions or Euler angles can describe
 * the same turn. Thresholds and zero-length input are tested apart, where the result switches to a
 * fixed fallback.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "platform/core/format.h"
#include "platform/core/math.h"

namespace platform {
namespace {

std::string text(Vec3 v) {
    return format("({0}, {1}, {2})", v.x, v.y, v.z);
}

// Measures the straight distance between the points, not each component. With a tolerance of 0 it
// demands an exact match.
testing::AssertionResult near(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    if (distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << text(actual) << " is not within " << tolerance << " of " << text(expected);
}

// Same rotation, whatever the sign of the quaternion.
testing::AssertionResult sameRotation(Quat actual, Quat expected, float degrees = 0.01f) {
    const float angle = angleBetween(actual, expected);
    if (angle <= degrees) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// Angles compared on the circle, so 359.9999 and 0 count as the same.
testing::AssertionResult sameAngles(Vec3 actual, Vec3 expected, float degrees = 0.01f) {
    for (int i = 0; i < 3; ++i) {
        // std::remainder takes the nearest multiple of 360 away, leaving a value from -180 to 180:
        // 359.9999 - 0 becomes about -0.0001.
        const float d = std::fabs(std::remainder(actual[i] - expected[i], 360.0f));
        if (d > degrees) {
            return testing::AssertionFailure()
                   << "angles " << text(actual) << " differ from " << text(expected);
        }
    }
    return testing::AssertionSuccess();
}

TEST(CoreMathVec3, NormalizeGivesZeroUpToTheThresholdLength) {
    const float threshold = 0.00001f;
    // The very next float above the threshold. The pair shows that a length equal to the threshold
    // still counts as zero, and that one step more gives a full unit vector.
    const float above = std::nextafter(threshold, 1.0f);
    EXPECT_EQ(normalize({threshold, 0, 0}).x, 0.0f);
    EXPECT_EQ(normalize({0, 0, -threshold}).z, 0.0f);
    EXPECT_EQ(normalize({above, 0, 0}).x, 1.0f);
    EXPECT_EQ(normalize({0, 0, -above}).z, -1.0f);
    EXPECT_TRUE(near(normalize({3, 0, 4}), {0.6f, 0, 0.8f}));
    EXPECT_TRUE(near(normalize({}), {}, 0.0f));
}

TEST(CoreMathVec3, EqualityHoldsBelowSquaredDifferenceOfOneE10) {
    // The smallest offset whose square reaches the threshold, and the one just below it.
    float at = 1e-5f;
    while (at * at < 1e-10f) at = std::nextafter(at, 1.0f);
    // The starting 1e-5f may fall on either side of the boundary once squared and rounded. The
    // first loop climbs to it and this one steps back down, so at ends as the smallest float that
    // reaches 1e-10.
    while (std::nextafter(at, 0.0f) * std::nextafter(at, 0.0f) >= 1e-10f) {
        at = std::nextafter(at, 0.0f);
    }
    const float below = std::nextafter(at, 0.0f);
    // x is 0 so that the difference is the offset itself; next to a larger number such a small
    // offset would be rounded.
    const Vec3 a{0, 2, 3};
    EXPECT_TRUE(a == Vec3(below, 2, 3));
    EXPECT_FALSE(a != Vec3(below, 2, 3));
    EXPECT_FALSE(a == Vec3(at, 2, 3));
    EXPECT_TRUE(a != Vec3(-at, 2, 3));
    // The rule is on the whole difference, not per component.
    EXPECT_FALSE(Vec3{} == Vec3(below, below, 0));
}

TEST(CoreMathVec3, ProductsAndReflection) {
    EXPECT_TRUE(near(cross(Vec3::right(), Vec3::up()), Vec3::forward()));
    // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3.
    EXPECT_TRUE(near(cross({1, 2, 3}, {4, 5, 6}), {-3, 6, -3}));
    EXPECT_EQ(dot({1, 2, 3}, {4, 5, 6}), 32.0f);
    // The part along the normal flips and the rest stays: the dot product is -1, so twice the
    // normal is added and z goes from -1 to 1.
    EXPECT_TRUE(near(reflect({1, 0, -1}, {0, 0, 1}), {1, 0, 1}));
    EXPECT_TRUE(near(scale({1, 2, 3}, {4, 5, 6}), {4, 10, 18}));
    // The left side gives {-2, -4, -6} and the right side {1, 1, 1}, so this also checks that
    // minus binds before the product.
    EXPECT_TRUE(near(-Vec3{1, 2, 3} * 2.0f + 0.5f * Vec3{4, 4, 4} / 2.0f, {-1, -3, -5}));
    Vec3 v{1, 2, 3};
    v += {1, 1, 1};
    v *= 2;
    v[2] = 0;
    EXPECT_TRUE(near(v, {4, 6, 0}));
    EXPECT_EQ(distance({1, 1, 1}, {1, 4, 5}), 5.0f);
}

TEST(CoreMathVec3, LerpClampsItsWeight) {
    const Vec3 a{0, 0, 0}, b{10, 20, 30};
    EXPECT_TRUE(near(lerp(a, b, 0.25f), {2.5f, 5, 7.5f}));
    // Weights outside 0 to 1 stop at the nearer end instead of running past it.
    EXPECT_TRUE(near(lerp(a, b, -1), a));
    EXPECT_TRUE(near(lerp(a, b, 3), b));
}

TEST(CoreMathVec3, AngleBetweenIsUnsignedDegrees) {
    EXPECT_NEAR(angleBetween(Vec3::right(), Vec3::forward()), 90.0f, 1e-4f);
    EXPECT_NEAR(angleBetween(Vec3::forward(), Vec3::right()), 90.0f, 1e-4f);
    EXPECT_NEAR(angleBetween({1, 0, 1}, Vec3::forward() * 5), 45.0f, 1e-4f);
    EXPECT_NEAR(angleBetween(Vec3::up(), Vec3::down()), 180.0f, 1e-4f);
    EXPECT_EQ(angleBetween({2, 2, 2}, {1, 1, 1}), 0.0f);
    // Too short to have a direction: the product of the lengths is below 1e-15.
    EXPECT_EQ(angleBetween({1e-16f, 0, 0}, Vec3::up()), 0.0f);
    // The product of the lengths is 1e-14, just enough. normalize would turn this vector into
    // zero, so the angle cannot be taken from normalized inputs.
    EXPECT_NEAR(angleBetween({1e-14f, 0, 0}, Vec3::up()), 90.0f, 1e-4f);
    EXPECT_EQ(angleBetween({}, Vec3::up()), 0.0f);
}

TEST(CoreMathQuat, PositiveAnglesFollowTheLeftHandedAxes) {
    // Yaw turns +z toward +x, pitch turns +z toward -y, roll turns +x toward +y.
    EXPECT_TRUE(near(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right()));
    EXPECT_TRUE(near(Quat::euler(90, 0, 0) * Vec3::forward(), Vec3::down()));
    EXPECT_TRUE(near(Quat::euler(0, 0, 90) * Vec3::right(), Vec3::up()));
    EXPECT_TRUE(near(Quat::angleAxis(90, Vec3::up()) * Vec3::forward(), Vec3::right()));
    // The axis need not have unit length; only its direction counts. A zero axis has none and
    // gives no rotation.
    EXPECT_TRUE(near(Quat::angleAxis(90, {0, 7, 0}) * Vec3::forward(), Vec3::right()));
    EXPECT_TRUE(near(Quat::angleAxis(30, {}) * Vec3::forward(), Vec3::forward()));
}

TEST(CoreMathQuat, EulerAppliesRollThenPitchThenYaw) {
    const Quat q = Quat::euler(30, 50, 70);
    // A product applies its rightmost factor first, so the roll of 70 acts before the pitch of 30
    // and the yaw of 50.
    const Quat composed = Quat::euler(0, 50, 0) * Quat::euler(30, 0, 0) * Quat::euler(0, 0, 70);
    EXPECT_TRUE(sameRotation(q, composed, 1e-3f));
    const Vec3 v{0.3f, -0.5f, 0.8f};
    EXPECT_TRUE(
        near(q * v, Quat::euler(0, 50, 0) * (Quat::euler(30, 0, 0) * (Quat::euler(0, 0, 70) * v))));
}

TEST(CoreMathQuat, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    // Each row pairs the angles put in with those read back. -30 returns as 330, and 450 as 450 -
    // 360 = 90. A pitch of 100 returns as 180 - 100 = 80 with yaw and roll turned by 180, which is
    // the same rotation.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},        {{10, 200, 350}, {10, 200, 350}},
        {{45, 45, 45}, {45, 45, 45}},  {{300, 10, 0}, {300, 10, 0}},
        {{-30, 0, 0}, {330, 0, 0}},    {{0, -90, 0}, {0, 270, 0}},
        {{0, 450, 720}, {0, 90, 0}},   {{80, 120, 240}, {80, 120, 240}},
        {{100, 0, 0}, {80, 180, 180}},  // pitch past vertical comes back as its twin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.in));
        const Vec3 e = Quat::euler(c.in).eulerAngles();
        EXPECT_TRUE(sameAngles(e, c.out));
        for (int i = 0; i < 3; ++i) {
            // sameAngles accepts values on both sides of the 0/360 seam, so the range needs its
            // own check: 0 is allowed, 360 is not.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
    EXPECT_EQ(sqrLength(Quat::identity().eulerAngles()), 0.0f);
}

TEST(CoreMathQuat, EulerAnglesStraightUpOrDownStillDescribeTheRotation) {
    // At a pitch of 90 or -90, yaw and roll turn about the same line, so many angle pairs give one
    // rotation. Only the rebuilt rotation can be compared, not the angles.
    for (const Vec3 in : {Vec3{90, 30, 0}, Vec3{-90, 10, 20}, Vec3{90, 0, 45}}) {
        SCOPED_TRACE(text(in));
        const Quat q = Quat::euler(in);
        EXPECT_TRUE(sameRotation(Quat::euler(q.eulerAngles()), q, 0.05f));
    }
}

TEST(CoreMathQuat, LookRotationPointsForwardAlongTheDirection) {
    EXPECT_NEAR(Quat::lookRotation(Vec3::right()).eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::forward()), Quat::identity()));
    // The last two directions lie along the default up axis, where a cross product with it is zero
    // and gives no side axis. The look must still point the right way.
    for (const Vec3 d : {Vec3{1, 0, 1}, Vec3{-3, 0, -1}, Vec3{0.2f, 0.5f, -1}, Vec3::back(),
                         Vec3::up(), Vec3{0, -4, 0}}) {
        SCOPED_TRACE(text(d));
        const Quat q = Quat::lookRotation(d);
        EXPECT_TRUE(near(q * Vec3::forward(), normalize(d)));
    }
    // A horizontal look keeps the up axis upright.
    EXPECT_TRUE(near(Quat::lookRotation({1, 0, 1}) * Vec3::up(), Vec3::up()));
    // An up hint other than world up rolls the rotation toward it.
    EXPECT_TRUE(
        near(Quat::lookRotation(Vec3::forward(), Vec3::right()) * Vec3::up(), Vec3::right()));
    // A zero direction has nowhere to look and gives the identity.
    EXPECT_TRUE(sameRotation(Quat::lookRotation({}), Quat::identity()));
}

TEST(CoreMathQuat, FromToRotationTurnsOneDirectionOntoTheOther) {
    // The opposite pairs have no single shortest turn: any half turn across the direction will do.
    // The test therefore checks only where the first direction lands, not which axis was used.
    const Vec3 pairs[][2] = {
        {Vec3::forward(), Vec3::right()}, {{1, 2, 3}, {-2, 0.5f, 1}},
        {Vec3::up(), Vec3::up() * 3},     {Vec3::up(), Vec3::down()},
        {Vec3::right(), Vec3::left()},    {{1, 1, 0}, {-1, -1, 0}},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(text(p[0]) + " to " + text(p[1]));
        EXPECT_TRUE(near(Quat::fromToRotation(p[0], p[1]) * normalize(p[0]), normalize(p[1])));
    }
    EXPECT_TRUE(sameRotation(Quat::fromToRotation({}, Vec3::up()), Quat::identity()));
}

TEST(CoreMathQuat, InverseAndAngleBetween) {
    const Quat q = Quat::euler(20, 130, -40);
    EXPECT_TRUE(sameRotation(q * q.inverse(), Quat::identity()));
    EXPECT_TRUE(near(q.inverse() * (q * Vec3{1, 2, 3}), {1, 2, 3}));
    EXPECT_NEAR(angleBetween(Quat::identity(), Quat::euler(0, 90, 0)), 90.0f, 1e-3f);
    // 10 and 350 are 20 degrees apart across zero, not 340.
    EXPECT_NEAR(angleBetween(Quat::euler(0, 10, 0), Quat::euler(0, 350, 0)), 20.0f, 1e-3f);
    EXPECT_EQ(angleBetween(q, q), 0.0f);
    const Quat scaled{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
    EXPECT_TRUE(scaled.normalized() == q);
    // A quaternion of length zero cannot be divided by its length, so it becomes the identity.
    EXPECT_TRUE(Quat(0, 0, 0, 0).normalized() == Quat::identity());
}

TEST(CoreMathQuat, InterpolationsHitTheirEndsAndTakeTheShortWay) {
    const Quat a = Quat::euler(0, 10, 0), b = Quat::euler(0, 100, 0);
    const Quat negB{-b.x, -b.y, -b.z, -b.w};
    // Both functions have the same signature, so one loop over their addresses puts them through
    // the same checks.
    for (auto* interpolate : {&slerp, &nlerp}) {
        EXPECT_TRUE(sameRotation(interpolate(a, b, 0), a, 1e-3f));
        EXPECT_TRUE(sameRotation(interpolate(a, b, 1), b, 1e-3f));
        EXPECT_TRUE(sameRotation(interpolate(a, b, -2), a, 1e-3f));
        EXPECT_TRUE(sameRotation(interpolate(a, b, 5), b, 1e-3f));
        // Halfway between 10 and 100 is 55. By symmetry both methods agree at this weight, though
        // nlerp drifts from slerp at others.
        EXPECT_TRUE(sameRotation(interpolate(a, b, 0.5f), Quat::euler(0, 55, 0), 1e-2f));
        // The same rotation written with the other sign still goes the short way.
        EXPECT_TRUE(sameRotation(interpolate(a, negB, 0.5f), Quat::euler(0, 55, 0), 1e-2f));
        // Across 0/360 as well.
        EXPECT_TRUE(sameRotation(interpolate(Quat::euler(0, 350, 0), Quat::euler(0, 30, 0), 0.5f),
                                 Quat::euler(0, 10, 0), 1e-2f));
    }
    // Slerp moves at an even rate; nlerp only approximately.
    EXPECT_TRUE(sameRotation(slerp(a, b, 0.25f), Quat::euler(0, 32.5f, 0), 1e-2f));
}

TEST(CoreMathMat4, TrsTransformsPointsAndVectors) {
    const Quat rot = Quat::euler(0, 90, 0);
    const Mat4 m = Mat4::trs({1, 2, 3}, rot, {2, 2, 2});
    // Scale, then rotation, then translation: forward doubles to {0, 0, 2}, turns to {2, 0, 0} and
    // moves to {3, 2, 3}. multiplyVector below leaves out the move.
    EXPECT_TRUE(near(m.multiplyPoint(Vec3::forward()), Vec3{1, 2, 3} + Vec3::right() * 2));
    EXPECT_TRUE(near(m.multiplyVector(Vec3::forward()), Vec3::right() * 2));
    const Mat4 id = m.inverse() * m;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], Mat4::identity().m[i], 1e-5f) << i;
    EXPECT_TRUE(near(m.inverse().multiplyPoint(m.multiplyPoint({4, 5, 6})), {4, 5, 6}, 1e-4f));
    // (a * b) applies b first.
    const Mat4 shift = Mat4::trs({10, 0, 0}, Quat::identity(), Vec3::one());
    // m takes the origin to {1, 2, 3} and shift adds 10 to x. In the other order the shift would
    // itself be doubled and turned.
    EXPECT_TRUE(near((shift * m).multiplyPoint({}), {11, 2, 3}));
}

TEST(CoreMathMat4, SingularMatrixHasAZeroInverse) {
    // A scale of 0 in y flattens space, so the determinant is 0 and no inverse exists. The result
    // is all zeros rather than infinities or NaN.
    const Mat4 flat = Mat4::trs({1, 2, 3}, Quat::identity(), {1, 0, 1});
    for (float v : flat.inverse().m) EXPECT_EQ(v, 0.0f);
}

TEST(CoreMathMat4, PerspectiveMapsTheForwardFrustumToClipSpace) {
    const Mat4 p = Mat4::perspective(90, 2, 1, 100);
    // The near plane at depth 1 maps to z = -1 and the far plane at 100 to z = 1. multiplyPoint
    // has already divided by w.
    EXPECT_TRUE(near(p.multiplyPoint({0, 0, 1}), {0, 0, -1}));
    EXPECT_TRUE(near(p.multiplyPoint({0, 0, 100}), {0, 0, 1}, 1e-4f));
    // At 90 degrees the top edge is at y = depth; the side edge at x = depth * aspect.
    EXPECT_TRUE(near(p.multiplyPoint({20, 10, 10}), {1, 1, p.multiplyPoint({0, 0, 10}).z}));
    const Vec4 clip = p * Vec4{0, 0, 50, 1};
    // w carries the depth, which is what makes distant points shrink when the other components are
    // divided by it.
    EXPECT_FLOAT_EQ(clip.w, 50.0f);
}

TEST(CoreMathBounds, EncapsulateGrowsAndContainsIncludesTheFaces) {
    // The second value is the half size, so this box runs from -1 to 1 on each axis.
    Bounds b{{0, 0, 0}, {1, 1, 1}};
    EXPECT_TRUE(b.contains({1, -1, 0.5f}));
    EXPECT_FALSE(b.contains({1.01f, 0, 0}));
    // Only the upper x face moves, from 1 to 3. The size in x becomes 4 and the center shifts to
    // 1; the point inside added later changes nothing.
    b.encapsulate({3, 0, 0});
    EXPECT_TRUE(near(b.min(), {-1, -1, -1}));
    EXPECT_TRUE(near(b.max(), {3, 1, 1}));
    EXPECT_TRUE(near(b.size(), {4, 2, 2}));
    EXPECT_TRUE(near(b.center, {1, 0, 0}));
    b.encapsulate({0, 0, 0});
    EXPECT_TRUE(near(b.size(), {4, 2, 2}));
}

TEST(CoreMathLayers, MasksAndLayers) {
    struct Case {
        int mask, layer;
    };
    // The answer is the highest set bit: 12 is 8 + 4 and gives 3. Zero and negative masks have no
    // layer and give -1, even INT_MIN with its single bit.
    const Case cases[] = {{1, 0},  {2, 1},  {4, 2},   {1 << 30, 30}, {3, 1},
                          {12, 3}, {0, -1}, {-1, -1}, {INT_MIN, -1}};
    for (const Case& c : cases) EXPECT_EQ(layerFromMask(c.mask), c.layer) << c.mask;
    EXPECT_TRUE(maskHasLayer(4, 2));
    EXPECT_FALSE(maskHasLayer(4, 1));
    // Unlike layerFromMask, this accepts negative masks, because layer 31 is the sign bit.
    EXPECT_TRUE(maskHasLayer(-1, 31));
    EXPECT_TRUE(maskHasLayer(INT_MIN, 31));
    // Layers outside 0 to 31 are answered with false. Shifting an int by 32 or by -1 is undefined,
    // so the range has to be tested before any shift.
    EXPECT_FALSE(maskHasLayer(-1, 32));
    EXPECT_FALSE(maskHasLayer(-1, -1));
}

}  // namespace
}  // namespace platform
