#pragma once

#include <gtest/gtest.h>

#include "platform/core/math.h"

namespace rebound_test {

// Each coordinate of `actual` within `tolerance` of `expected`.
inline void expectNear(platform::Vec3 actual, platform::Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace rebound_test
