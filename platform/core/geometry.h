#pragma once

#include <vector>

#include "platform/core/math.h"

namespace platform {

// A ball as its centre and squared radius; a negative squared radius holds nothing.
struct Ball {
    Vec3 center;
    float sqrRadius = -1;

    // Whether `p` lies inside or on it, with a little slack for rounding.
    bool holds(Vec3 p) const {
        return sqrRadius >= 0 && sqrLength(p - center) <= sqrRadius * (1 + 1e-5f) + 1e-7f;
    }
};

// The smallest ball that holds every point (Welzl's algorithm); none for no points.
Ball smallestBall(const std::vector<Vec3>& points);

}  // namespace platform
