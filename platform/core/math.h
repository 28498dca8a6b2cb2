#pragma once

// Vectors, rotations and matrices in the game's frame: x right, y up, z forward (left-handed).
// Angles are in degrees. A positive yaw (about +y) turns +z toward +x.

#include <algorithm>
#include <cmath>

namespace platform {

inline constexpr float kDeg2Rad = 0.0174532924f;
inline constexpr float kRad2Deg = 57.29578f;

constexpr float clamp01(float t) {
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2& operator+=(Vec2 o) { return x += o.x, y += o.y, *this; }
    constexpr Vec2& operator-=(Vec2 o) { return x -= o.x, y -= o.y, *this; }
    constexpr Vec2& operator*=(float s) { return x *= s, y *= s, *this; }
    constexpr Vec2& operator/=(float s) { return x /= s, y /= s, *this; }
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vec2 operator-(Vec2 a) {
    return {-a.x, -a.y};
}
constexpr Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
constexpr Vec2 operator*(float s, Vec2 a) {
    return a * s;
}
constexpr Vec2 operator/(Vec2 a, float s) {
    return {a.x / s, a.y / s};
}
// Same tolerance as Vec3.
constexpr bool operator==(Vec2 a, Vec2 b) {
    const Vec2 d = a - b;
    return d.x * d.x + d.y * d.y < 1e-10f;
}
constexpr bool operator!=(Vec2 a, Vec2 b) {
    return !(a == b);
}

struct Vec3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }

    constexpr Vec3& operator+=(Vec3 o) { return x += o.x, y += o.y, z += o.z, *this; }
    constexpr Vec3& operator-=(Vec3 o) { return x -= o.x, y -= o.y, z -= o.z, *this; }
    constexpr Vec3& operator*=(float s) { return x *= s, y *= s, z *= s, *this; }
    constexpr Vec3& operator/=(float s) { return x /= s, y /= s, z /= s, *this; }
    // 0 = x, 1 = y, 2 = z.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator-(Vec3 a) {
    return {-a.x, -a.y, -a.z};
}
constexpr Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vec3 operator*(float s, Vec3 a) {
    return a * s;
}
constexpr Vec3 operator/(Vec3 a, float s) {
    return {a.x / s, a.y / s, a.z / s};
}

constexpr float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr float sqrLength(Vec3 v) {
    return dot(v, v);
}
inline float length(Vec3 v) {
    return std::sqrt(sqrLength(v));
}
inline float distance(Vec3 a, Vec3 b) {
    return length(a - b);
}

// The game's rule: vectors closer than 1e-5 count as equal.
constexpr bool operator==(Vec3 a, Vec3 b) {
    return sqrLength(a - b) < 1e-10f;
}
constexpr bool operator!=(Vec3 a, Vec3 b) {
    return !(a == b);
}

constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Too short to have a direction: (0, 0, 0).
inline Vec3 normalize(Vec3 v) {
    const float len = length(v);
    return len > 1e-5f ? v / len : Vec3::zero();
}
constexpr Vec3 reflect(Vec3 u, Vec3 n) {
    return u - 2.0f * dot(u, n) * n;
}
constexpr Vec3 scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr Vec3 componentMin(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
constexpr Vec3 componentMax(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * clamp01(t);
}
// Unsigned, in degrees; 0 when either vector is (nearly) zero.
float angleBetween(Vec3 a, Vec3 b);

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Same tolerance as the vectors, over the four channels.
constexpr bool operator==(Color p, Color q) {
    const float dr = p.r - q.r, dg = p.g - q.g, db = p.b - q.b, da = p.a - q.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
constexpr bool operator!=(Color p, Color q) {
    return !(p == q);
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    // Not an aggregate, so that a braced {x, y, z} always means a Vec3.
    constexpr Quat() = default;
    constexpr Quat(float qx, float qy, float qz, float qw) : x(qx), y(qy), z(qz), w(qw) {}

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    // Rotates about z, then x, then y: euler(x, y, z) = yaw(y) * pitch(x) * roll(z).
    static Quat euler(float xDeg, float yDeg, float zDeg);
    static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
    static Quat angleAxis(float deg, Vec3 axis);
    // Forward axis along `forward`, up as close to `up` as it can be. Identity for a zero forward.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat fromToRotation(Vec3 from, Vec3 to);

    // The inverse of euler(), each angle in [0, 360).
    Vec3 eulerAngles() const;
    Quat inverse() const;
    Quat normalized() const;
};

// (a * b) rotates by b first, then by a.
constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// v rotated by q (q is taken to be unit length).
constexpr Vec3 operator*(Quat q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = 2.0f * cross(u, v);
    return v + q.w * t + cross(u, t);
}
constexpr float dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// Equal when they rotate (almost) alike without flipping sign.
constexpr bool operator==(Quat a, Quat b) {
    return dot(a, b) > 0.999999f;
}
constexpr bool operator!=(Quat a, Quat b) {
    return !(a == b);
}
// The angle, in degrees, of the rotation that takes a to b.
float angleBetween(Quat a, Quat b);
// Both take the shorter way round; t is clamped to 0..1.
Quat slerp(Quat a, Quat b, float t);
Quat nlerp(Quat a, Quat b, float t);

struct Ray {
    Vec3 origin, direction;

    constexpr Vec3 point(float d) const { return origin + direction * d; }
};

// Axis-aligned box.
struct Bounds {
    Vec3 center, extents;

    constexpr Vec3 min() const { return center - extents; }
    constexpr Vec3 max() const { return center + extents; }
    constexpr Vec3 size() const { return extents * 2.0f; }
    // One of the eight corners, 0..7: bits 0, 1 and 2 choose the upper side in x, y and z.
    constexpr Vec3 corner(int i) const {
        return {center.x + (i & 1 ? extents.x : -extents.x),
                center.y + (i & 2 ? extents.y : -extents.y),
                center.z + (i & 4 ? extents.z : -extents.z)};
    }
    void encapsulate(Vec3 p);
    // Points on the faces are inside.
    bool contains(Vec3 p) const;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    // Includes the lower edges, excludes the upper ones, so tiled rects do not overlap.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax();
    }
};

// Column-major 4x4: m[col * 4 + row]. Vectors are columns, so (a * b) applies b first.
struct Mat4 {
    float m[16] = {};

    constexpr float& at(int row, int col) { return m[col * 4 + row]; }
    constexpr float at(int row, int col) const { return m[col * 4 + row]; }

    static constexpr Mat4 identity() {
        Mat4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }
    // Scales, then rotates, then translates.
    static Mat4 trs(Vec3 pos, Quat rot, Vec3 scale);
    // Projection for a view space that looks along +z (the game's forward), into clip space with
    // depth -1 at `near` and +1 at `far` (OpenGL's convention); w is the view-space depth.
    static Mat4 perspective(float fovYDeg, float aspect, float near, float far);

    // The general inverse; all zeros for a singular matrix.
    Mat4 inverse() const;
    // Full transform of a point, divided by the resulting w.
    Vec3 multiplyPoint(Vec3 p) const;
    // Rotation and scale only: no translation, no projection.
    Vec3 multiplyVector(Vec3 v) const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec4 operator*(const Mat4& a, Vec4 v);

// The one layer that a single-layer mask names (log2 of the mask in single precision,
// truncated); -1 for masks <= 0.
inline int layerFromMask(int mask) {
    return mask <= 0 ? -1 : static_cast<int>(std::log2(static_cast<float>(mask)));
}
inline bool maskHasLayer(int mask, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

}  // namespace platform
