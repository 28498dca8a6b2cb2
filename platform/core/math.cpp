/*
 * Computes rotations, boxes and 4x4 matrices under shared conventions: matrices multiply column
 * vectors, angles go in and out in degrees, and Euler angles combine as Ry * Rx * Rz. Several
 * quaternion routines calculate in double and narrow to float at the end through makeQuat.
 * Rotations without a usable direction or length fall back to identity(). The harder cases lean on
 * each other: lookRotation uses fromBasis, or fromToRotation when up is no help, and that in turn
 * uses angleAxis for opposite directions.
 */
#include "platform/core/math.h"

namespace platform {

namespace {

constexpr double kDegToRadD = 3.14159265358979323846 / 180.0;

Quat makeQuat(double x, double y, double z, double w) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
            static_cast<float>(w)};
}

// Brings an angle into [0, 360), also when float rounding would give 360 itself.
float wrapDegrees(double deg) {
    // fmod keeps the sign, so 725 becomes 5 and -30 stays -30 until 360 is added, giving 330. A
    // tiny negative such as -1e-9 ends so near 360 that the float is 360, which is returned as 0.
    deg = std::fmod(deg, 360.0);
    if (deg < 0.0) deg += 360.0;
    const float f = static_cast<float>(deg);
    return f >= 360.0f ? 0.0f : f + 0.0f;  // + 0 turns -0 into 0
}

// The rotation whose matrix has the columns r, u, f (all unit length and orthogonal).
Quat fromBasis(Vec3 r, Vec3 u, Vec3 f) {
    // The digits are row, then column.
    const double m00 = r.x, m10 = r.y, m20 = r.z;
    const double m01 = u.x, m11 = u.y, m21 = u.z;
    const double m02 = f.x, m12 = f.y, m22 = f.z;
    const double trace = m00 + m11 + m22;
    double x, y, z, w;
    // Each branch gets one component from a square root and divides the others by s, which is four
    // times that component. Choosing by trace and then by the largest diagonal entry keeps s well
    // away from zero. A half turn about y has the diagonal -1, 1, -1: the trace is -1, the m11
    // branch gives s = 4, and so y = 1 and w = 0.
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        w = s / 4.0, x = (m21 - m12) / s, y = (m02 - m20) / s, z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        w = (m21 - m12) / s, x = s / 4.0, y = (m01 + m10) / s, z = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        w = (m02 - m20) / s, x = (m01 + m10) / s, y = s / 4.0, z = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        w = (m10 - m01) / s, x = (m02 + m20) / s, y = (m12 + m21) / s, z = s / 4.0;
    }
    return makeQuat(x, y, z, w).normalized();
}

}  // namespace

float angleBetween(Vec3 a, Vec3 b) {
    // The product of both lengths, from a single square root.
    const float s = static_cast<float>(std::sqrt(double{sqrLength(a) * sqrLength(b)}));
    if (s < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    return std::acos(std::clamp(dot(a, b) / s, -1.0f, 1.0f)) * kRad2Deg;
}

// Applied to a vector, roll acts first, then pitch, then yaw. Half angles go in because a
// quaternion holds the sine and cosine of half the turn: (0, 90, 0) gives about (0, 0.7071, 0,
// 0.7071).
Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    const double hx = xDeg * kDegToRadD / 2, hy = yDeg * kDegToRadD / 2, hz = zDeg * kDegToRadD / 2;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // yaw * pitch * roll, multiplied out.
    return makeQuat(cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz,
                    cy * cx * sz - sy * sx * cz, cy * cx * cz + sy * sx * sz);
}

Vec3 Quat::eulerAngles() const {
    // The matrix entries below hold only for a unit quaternion.
    const Quat q = normalized();
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    // Entries of the rotation matrix R = Ry * Rx * Rz that the angles are read from.
    const double m00 = 1 - 2 * (y * y + z * z), m02 = 2 * (x * z + w * y);
    const double m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
    const double m12 = 2 * (y * z - w * x);
    const double m20 = 2 * (x * z - w * y), m22 = 1 - 2 * (x * x + y * y);
    // m10 and m11 are cos(pitch) times the sine and cosine of roll, so the root is |cos(pitch)|
    // and pitch lands between -90 and 90 before wrapping. The angles may thus differ from those
    // given to euler() while the rotation is the same: (120, 0, 0) comes back as (60, 180, 180).
    const double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw, roll;
    // Within about 0.03 degrees of vertical, the entries used here shrink towards zero and their
    // ratios become noise. The other branch reads yaw from m00 and m20, which are cos(yaw) and
    // -sin(yaw) once roll is 0.
    if (cosPitch > 5e-4) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis, so roll takes 0.
        yaw = std::atan2(-m20, m00);
        roll = 0.0;
    }
    constexpr double kRadToDegD = 180.0 / 3.14159265358979323846;
    return {wrapDegrees(pitch * kRadToDegD), wrapDegrees(yaw * kRadToDegD),
            wrapDegrees(roll * kRadToDegD)};
}

// The axis may have any length but zero; a zero axis gives no rotation, whatever the angle.
Quat Quat::angleAxis(float deg, Vec3 axis) {
    const Vec3 n = normalize(axis);
    if (n == Vec3::zero()) return identity();
    const double half = deg * kDegToRadD / 2;
    const double s = std::sin(half);
    return makeQuat(n.x * s, n.y * s, n.z * s, std::cos(half));
}

// Forward is met exactly and `up` is only a hint: it fixes the right axis, and the real up is then
// rebuilt at right angles to both.
Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = normalize(forward);
    if (f == Vec3::zero()) return identity();
    const Vec3 r = normalize(cross(up, f));
    // Forward along up: any right will do, so take the shortest turn from +z.
    if (r == Vec3::zero()) return fromToRotation(Vec3::forward(), f);
    // f and r are perpendicular unit vectors, so their cross product needs no normalizing.
    return fromBasis(r, cross(f, r), f);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = normalize(from), b = normalize(to);
    if (a == Vec3::zero() || b == Vec3::zero()) return identity();
    const double d = dot(a, b);
    // Directions less than about 0.08 degrees apart count as equal.
    if (d >= 1.0 - 1e-6) return identity();
    // For opposite directions the cross product vanishes and the axis is open, so any
    // perpendicular one serves for the half turn. The second choice covers `a` lying along
    // right(), where the first is zero too.
    if (d <= -1.0 + 1e-6) {
        Vec3 axis = cross(a, Vec3::right());
        if (sqrLength(axis) < 1e-6f) axis = cross(a, Vec3::up());
        return angleAxis(180.0f, axis);
    }
    // With h as half the angle, the cross product has length 2 sin(h) cos(h) and 1 + d is 2 cos(h)
    // squared. Normalizing removes the shared 2 cos(h) and leaves the half-angle quaternion
    // without any trigonometry. At 90 degrees both parts are 1 and become 0.7071.
    const Vec3 c = cross(a, b);
    return makeQuat(c.x, c.y, c.z, 1.0 + d).normalized();
}

// Dividing by the squared length makes this right for quaternions that aren't unit length as well:
// (0, 0, 0, 2) gives w = 2 / 4 = 0.5.
Quat Quat::inverse() const {
    const float n = dot(*this, *this);
    if (n <= 0.0f) return identity();
    return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::normalized() const {
    const float len = std::sqrt(dot(*this, *this));
    if (len < 1e-15f) return identity();
    return {x / len, y / len, z / len, w / len};
}

float angleBetween(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    const float d = std::min(std::fabs(dot(a, b)), 1.0f);
    // The dot product is the cosine of half the angle, hence the doubling. Differences under about
    // 0.16 degrees read as 0.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    double d = dot(a, b);
    // A negative dot product means b lies the long way round; using -b, the same rotation, takes
    // the short way.
    const double sign = d < 0.0 ? -1.0 : 1.0;
    d *= sign;
    double wa, wb;
    if (d > 0.9995) {
        // Nearly the same rotation: the arc is a straight line to float precision.
        wa = 1.0 - t, wb = t;
    } else {
        // Also keeps the division off a sine near zero. Halfway along an arc of 60 degrees, both
        // weights are sin(30) / sin(60), about 0.577.
        const double theta = std::acos(d);
        const double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s, wb = std::sin(t * theta) / s;
    }
    wb *= sign;
    return makeQuat(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z,
                    wa * a.w + wb * b.w)
        .normalized();
}

// Follows the same path as slerp without trigonometry, but the turning speed varies with `t`.
Quat nlerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    if (dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .normalized();
}

void Bounds::encapsulate(Vec3 p) {
    // Both corners are taken before the centre changes. A box from 0 to 2 on x that takes in 6 has
    // corners 0 and 6, so centre 3 and extent 3.
    const Vec3 lo = componentMin(min(), p), hi = componentMax(max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

// Points on a face count as inside.
bool Bounds::contains(Vec3 p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Scales first, then rotates, then moves: each rotation column is multiplied by its own scale, and
// the position fills the last column.
Mat4 Mat4::trs(Vec3 pos, Quat rot, Vec3 s) {
    // Without unit length the rotation part would add a scale of its own.
    const Quat q = rot.normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 r;
    r.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    r.at(1, 0) = 2 * (xy + wz) * s.x;
    r.at(2, 0) = 2 * (xz - wy) * s.x;
    r.at(0, 1) = 2 * (xy - wz) * s.y;
    r.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    r.at(2, 1) = 2 * (yz + wx) * s.y;
    r.at(0, 2) = 2 * (xz + wy) * s.z;
    r.at(1, 2) = 2 * (yz - wx) * s.z;
    r.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    r.at(0, 3) = pos.x;
    r.at(1, 3) = pos.y;
    r.at(2, 3) = pos.z;
    r.at(3, 3) = 1;
    return r;
}

// Looks along +z, as w takes the value of z. Depth runs from -1 at `near` to 1 at `far`: with 1
// and 3 the entries are 2 and -3, so z = 1 gives -1 / 1 and z = 3 gives 3 / 3. The two distances
// must differ.
Mat4 Mat4::perspective(float fovYDeg, float aspect, float near, float far) {
    const float f = 1.0f / std::tan(fovYDeg * kDeg2Rad / 2.0f);
    Mat4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (far + near) / (far - near);
    r.at(2, 3) = -2.0f * far * near / (far - near);
    r.at(3, 2) = 1.0f;
    return r;
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion in double precision.
    double a[16];
    for (int i = 0; i < 16; ++i) a[i] = m[i];
    double inv[16];
    // The cofactors are stored already transposed: the one for a[1] goes into inv[4].
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along a[0] to a[3], reusing four cofactors from above.
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // Only a determinant of exactly 0 counts as singular and yields a default-constructed matrix.
    if (det == 0.0) return r;
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i] / det);
    return r;
}

// The 1 lets the translation act, and dividing by w applies perspective; w stays 1 for a trs()
// matrix. The point must not land on w = 0, which for perspective() is the plane z = 0.
Vec3 Mat4::multiplyPoint(Vec3 p) const {
    const Vec4 c = *this * Vec4{p.x, p.y, p.z, 1.0f};
    return Vec3{c.x, c.y, c.z} / c.w;
}

// The 0 leaves translation out, while rotation and scale still act.
Vec3 Mat4::multiplyVector(Vec3 v) const {
    const Vec4 c = *this * Vec4{v.x, v.y, v.z, 0.0f};
    return {c.x, c.y, c.z};
}

// The product applies `b` first, then `a`.
Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, col);
            r.at(row, col) = sum;
        }
    }
    return r;
}

Vec4 operator*(const Mat4& a, Vec4 v) {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int row = 0; row < 4; ++row) {
        out[row] = a.at(row, 0) * in[0] + a.at(row, 1) * in[1] + a.at(row, 2) * in[2] +
                   a.at(row, 3) * in[3];
    }
    return {out[0], out[1], out[2], out[3]};
}

}  // namespace platform
