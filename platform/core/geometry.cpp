/*
 * Finds the smallest ball that encloses a set of points, by Welzl's recursion. The public
 * smallestBall starts with an empty boundary; the inner one takes points off the end and collects
 * those that must lie on the surface. At the bottom the ballThrough overloads build the ball
 * through zero to four such points, falling back to fewer points when these are in a line or a
 * plane.
 */
#include "platform/core/geometry.h"

#include <cmath>
#include <utility>

namespace platform {

namespace {

Ball ballThrough(Vec3 a, Vec3 b) {
    return {(a + b) * 0.5f, sqrLength(a - b) * 0.25f};
}

Ball ballThrough(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 u = b - a, v = c - a, w = cross(u, v);
    const float denominator = 2 * sqrLength(w);
    if (denominator < 1e-12f) {
        // In a line: the two points farthest apart span the ball.
        Ball best = ballThrough(a, b);
        for (const Ball& other : {ballThrough(a, c), ballThrough(b, c)})
            if (other.sqrRadius > best.sqrRadius) best = other;
        return best;
    }
    // The centre relative to a. For u = (2,0,0) and v = (0,2,0), denominator is 32 and offset is
    // (1,1,0), so sqrRadius is 2.
    const Vec3 offset = (sqrLength(u) * cross(v, w) + sqrLength(v) * cross(w, u)) / denominator;
    return {a + offset, sqrLength(offset)};
}

Ball ballThrough(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    const Vec3 u = b - a, v = c - a, t = d - a;
    const float denominator = 2 * dot(u, cross(v, t));
    // The triple product is signed by the order of the points, hence fabs.
    if (std::fabs(denominator) < 1e-12f) {
        // In a plane: the smallest ball through three of them that holds the fourth.
        Ball best;
        for (const Ball& candidate : {ballThrough(a, b, c), ballThrough(a, b, d),
                                      ballThrough(a, c, d), ballThrough(b, c, d)})
            if (candidate.holds(a) && candidate.holds(b) && candidate.holds(c) &&
                candidate.holds(d) && (best.sqrRadius < 0 || candidate.sqrRadius < best.sqrRadius))
                best = candidate;
        return best;
    }
    const Vec3 offset =
        (sqrLength(u) * cross(v, t) + sqrLength(v) * cross(t, u) + sqrLength(t) * cross(u, v)) /
        denominator;
    return {a + offset, sqrLength(offset)};
}

Ball ballThrough(const std::vector<Vec3>& boundary) {
    switch (boundary.size()) {
        case 0:
            return {};
        case 1:
            return {boundary[0], 0};
        case 2:
            return ballThrough(boundary[0], boundary[1]);
        case 3:
            return ballThrough(boundary[0], boundary[1], boundary[2]);
        default:
            return ballThrough(boundary[0], boundary[1], boundary[2], boundary[3]);
    }
}

// The smallest ball holding the first `count` points with `boundary` on its surface.
Ball smallestBall(const std::vector<Vec3>& points, std::size_t count, std::vector<Vec3> boundary) {
    if (count == 0 || boundary.size() == 4) return ballThrough(boundary);
    const Vec3 last = points[count - 1];
    const Ball ball = smallestBall(points, count - 1, boundary);
    // If the ball of the other points misses last, last must lie on the surface of the ball that
    // holds them all, so the search repeats with it on the boundary. boundary is passed by value
    // because the first call must leave it unchanged for this second one. Recursion depth grows
    // with count.
    if (ball.holds(last)) return ball;
    boundary.push_back(last);
    return smallestBall(points, count - 1, std::move(boundary));
}

}  // namespace

Ball smallestBall(const std::vector<Vec3>& points) {
    return smallestBall(points, points.size(), {});
}

}  // namespace platform
