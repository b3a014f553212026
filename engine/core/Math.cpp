/*
 * Scalar, vector and quaternion helpers for rounding, wrapping, smoothing and rotation. Public
 * angles are in degrees, and the angle functions build on Repeat and DeltaAngle to take the
 * shorter way round. Smoothing keeps its state in the velocity the caller passes in, which must be
 * kept from one step to the next. Degenerate input such as a zero-length direction mostly gets a
 * defined result, a zero vector or the identity rotation, instead of a division by zero.
 */
#include "engine/core/Math.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <climits>

namespace engine::Math {

namespace {

// Lower bound for smoothTime, which keeps the division in DampingFor finite when the caller passes
// 0.
constexpr float c_MinSmoothTime = 1e-4f;
// Vectors no longer than this count as having no direction.
constexpr float c_MinLength = 1e-5f;

// Saturating conversion of an already integral value; NaN gives 0.
template <class F>
int SaturateToInt(F integral) {
    if (std::isnan(integral)) return 0;
    // The bound is 2^31 because float cannot hold INT_MAX exactly; anything from there up would
    // overflow the cast.
    if (integral >= F(2147483648.0)) return INT_MAX;
    if (integral <= F(-2147483648.0)) return INT_MIN;
    return static_cast<int>(integral);
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (down -3, fraction 0.5, odd)
// gives -2.
template <class F>
F RoundHalfEven(F value) {
    // For an infinity the fraction below would be NaN.
    if (!std::isfinite(value)) return value;
    const F down = std::floor(value);
    const F fraction = value - down;  // exact for every finite float
    if (fraction > F(0.5)) return down + F(1);
    if (fraction < F(0.5)) return down;
    return std::fmod(down, F(2)) == F(0) ? down : down + F(1);
}

struct Damped {
    float Omega;
    float Decay;
};

// Decay is a cheap approximation of e^-x that stays between 0 and 1 for any positive step, so long
// frames don't blow up. A smoothTime of 0.5 and a deltaTime of 0.25 give omega 4, x 1 and decay 1
// / 2.715 = 0.368.
Damped DampingFor(float smoothTime, float deltaTime) {
    const float omega = 2.0f / std::max(smoothTime, c_MinSmoothTime);
    const float x = omega * deltaTime;
    return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

template <class V>
V SmoothDampVector(const V& current, const V& target, V& velocity, float smoothTime, float deltaTime,
                   float maxSpeed) {
    // Also catches NaN. Velocity is left as it was, so a paused frame doesn't disturb the motion.
    if (!(deltaTime > 0.0f)) return current;
    const Damped d = DampingFor(smoothTime, deltaTime);

    V change = current - target;
    // Limits the distance the spring acts on, which limits speed: the further the target, the
    // stronger the pull would otherwise be.
    const float maxChange = maxSpeed * std::max(smoothTime, c_MinSmoothTime);
    const float changeLength = glm::length(change);
    if (changeLength > maxChange) change *= maxChange / changeLength;
    // Equals target unless the change was shortened; then it is a nearer point on the same line.
    const V reachable = current - change;

    const V temp = (velocity + d.Omega * change) * deltaTime;
    velocity = (velocity - d.Omega * temp) * d.Decay;
    V output = reachable + (change + temp) * d.Decay;

    // A positive dot product means the output went past the real target, as seen from current. It
    // is put on the target and stopped, so it cannot oscillate.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = V(0.0f);
    }
    return output;
}

}  // namespace

// The tolerance is absolute up to magnitude 1 and grows with the larger operand beyond it.
bool Approximately(float a, float b) {
    return std::fabs(a - b) <= Epsilon * std::max({1.0f, std::fabs(a), std::fabs(b)});
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Floor, unlike fmod, brings negative input into range as well: Repeat(-30, 360) is -30 + 360 =
// 330.
float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float wrapped = t - std::floor(t / length) * length;
    // Rounding can land a tiny negative t exactly on length.
    if (wrapped >= length || wrapped < 0.0f) return 0.0f;
    return wrapped;
}

float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // With length 3 and t = 4, Repeat gives 4 and the result is 3 - |4 - 3| = 2, on the way back
    // down.
    return length - std::fabs(Repeat(t, 2.0f * length) - length);
}

float Round(float value) { return RoundHalfEven(value); }
double Round(double value) { return RoundHalfEven(value); }
int RoundToInt(float value) { return SaturateToInt(RoundHalfEven(value)); }
int RoundToInt(double value) { return SaturateToInt(RoundHalfEven(value)); }
int FloorToInt(float value) { return SaturateToInt(std::floor(value)); }
int CeilToInt(float value) { return SaturateToInt(std::ceil(value)); }

// The result lies above -180 and up to 180: from 350 to 10 it is 20, from 10 to 350 it is -20, and
// exactly half a turn comes out positive.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// Arrives at current + delta, not at target itself, so the value doesn't jump: going from 350 to
// 10 ends at 370.
float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (std::fabs(delta) <= maxDelta) return current + delta;
    return current + Sign(delta) * maxDelta;
}

float NormalizeAngle360(float degrees) { return Repeat(degrees, 360.0f); }

// Critically damped spring step. From 0 to 10 at rest, with smoothTime 0.5, deltaTime 0.25 and no
// speed limit reached: change is -10, temp is -10, velocity becomes 40 * 0.368 = 14.7 and the
// output is 10 - 20 * 0.368 = 2.6.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    if (!(deltaTime > 0.0f)) return current;
    const Damped d = DampingFor(smoothTime, deltaTime);

    const float maxChange = maxSpeed * std::max(smoothTime, c_MinSmoothTime);
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float reachable = current - change;

    const float temp = (velocity + d.Omega * change) * deltaTime;
    velocity = (velocity - d.Omega * temp) * d.Decay;
    float output = reachable + (change + temp) * d.Decay;

    // Landing on or past the target ends the motion there.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
    return SmoothDampVector(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
    return SmoothDampVector(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    // The target is restated as the equivalent angle nearest to current, so the result may leave
    // 0..360.
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime, maxSpeed);
}

// FromToRotation and LookRotation rely on the exact zero vector returned by the Vector3 version to
// detect a missing direction.
Vector2 Normalize(const Vector2& v) {
    const float length = glm::length(v);
    return length > c_MinLength ? v / length : Vector2(0.0f);
}

Vector3 Normalize(const Vector3& v) {
    const float length = glm::length(v);
    return length > c_MinLength ? v / length : Vector3(0.0f);
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    const float length = glm::length(v);
    return length > maxLength ? v * (maxLength / length) : v;
}

Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    const float length = glm::length(v);
    return length > maxLength ? v * (maxLength / length) : v;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 delta = target - current;
    const float distance = glm::length(delta);
    // The zero test prevents a division by zero when maxDistance is negative.
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta * (maxDistance / distance);
}

// Dividing by the squared length means the normal need not be a unit vector. A near-zero normal
// defines no plane, so v comes back unchanged.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float lengthSquared = glm::dot(planeNormal, planeNormal);
    if (lengthSquared < c_MinLength * c_MinLength) return v;
    return v - planeNormal * (glm::dot(v, planeNormal) / lengthSquared);
}

Vector3 Reflect(const Vector3& direction, const Vector3& unitNormal) {
    return direction - 2.0f * glm::dot(direction, unitNormal) * unitNormal;
}

float Angle(const Vector3& from, const Vector3& to) {
    // atan2 of |cross| and dot stays accurate for tiny and near-opposite angles, where acos does not.
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * Rad2Deg;
}

// Positive when the turn from one vector to the other is counterclockwise about axis, by the
// right-hand rule.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float angle = Angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

Quaternion FromEuler(const Vector3& degrees) {
    // Closed form of qy * qx * qz with half angles, in double so that the result is rounded once.
    const double hx = 0.5 * double(degrees.x) * (3.14159265358979323846 / 180.0);
    const double hy = 0.5 * double(degrees.y) * (3.14159265358979323846 / 180.0);
    const double hz = 0.5 * double(degrees.z) * (3.14159265358979323846 / 180.0);
    const double cx = std::cos(hx), sx = std::sin(hx);
    const double cy = std::cos(hy), sy = std::sin(hy);
    const double cz = std::cos(hz), sz = std::sin(hz);
    return Quaternion(float(cx * cy * cz + sx * sy * sz),   // w
                      float(sx * cy * cz + cx * sy * sz),   // x
                      float(cx * sy * cz - sx * cy * sz),   // y
                      float(cx * cy * sz - sx * sy * cz));  // z
}

Vector3 ToEuler(const Quaternion& rotation) {
    // With half angles X, Y, Z, p = Y + Z, m = Y - Z, a = cos X + sin X and b = cos X - sin X, the closed form of
    // FromEuler gives w + x = a cos m, y - z = a sin m, w - x = b cos p, y + z = b sin p. Reading the angles from
    // these pairs stays well conditioned up to the poles, where b (x = 90) or a (x = -90) vanishes.
    const double length = std::sqrt(double(rotation.w) * rotation.w + double(rotation.x) * rotation.x +
                                    double(rotation.y) * rotation.y + double(rotation.z) * rotation.z);
    if (length == 0.0) return Vector3(0.0f);
    const double w = rotation.w / length, x = rotation.x / length;
    const double y = rotation.y / length, z = rotation.z / length;

    const double a = std::hypot(y - z, w + x);
    const double b = std::hypot(y + z, w - x);
    // a² - b² is 2 sin x and 2ab is 2 |cos x|, so pitch lies within -90..90; the wrap at the end
    // turns -30 into 330.
    double pitch = std::atan2(a * a - b * b, 2.0 * a * b);
    double yaw = 0.0;
    double roll = 0.0;
    constexpr double c_Pole = 1e-5;
    if (b < c_Pole) {
        // x = +90: only y - z is defined.
        pitch = 3.14159265358979323846 / 2.0;
        // Yaw and roll turn about the same axis here, so only their difference is known. It all
        // goes to yaw and roll stays 0: (90, 30, 10) comes back as (90, 20, 0).
        yaw = 2.0 * std::atan2(y - z, w + x);
    } else if (a < c_Pole) {
        // x = -90: only y + z is defined.
        pitch = -3.14159265358979323846 / 2.0;
        yaw = 2.0 * std::atan2(y + z, w - x);
    } else {
        const double m = std::atan2(y - z, w + x);
        const double p = std::atan2(y + z, w - x);
        // p and m are the sum and difference of the half angles, so these give the full ones.
        // Negating the quaternion moves both by half a turn, which changes yaw and roll by whole
        // turns at most.
        yaw = p + m;
        roll = p - m;
    }
    constexpr double c_ToDegrees = 180.0 / 3.14159265358979323846;
    // Wrap after the conversion to float, which can round 359.99999... up to 360.
    return Vector3(NormalizeAngle360(float(pitch * c_ToDegrees)), NormalizeAngle360(float(yaw * c_ToDegrees)),
                   NormalizeAngle360(float(roll * c_ToDegrees)));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const float length = glm::length(axis);
    if (!(length > c_MinLength)) return Quaternion(1, 0, 0, 0);
    return glm::angleAxis(degrees * Deg2Rad, axis / length);
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 f = Normalize(from);
    const Vector3 t = Normalize(to);
    if (f == Vector3(0.0f) || t == Vector3(0.0f)) return Quaternion(1, 0, 0, 0);
    const float d = glm::dot(f, t);
    // Near half a turn both 1 + d and the cross product vanish, and normalising them would amplify
    // rounding noise.
    if (d < -1.0f + 1e-6f) {
        // Opposite: half a turn about any axis perpendicular to from.
        Vector3 axis = glm::cross(Vector3(1, 0, 0), f);
        // The x axis fails when from lies along it; y is then perpendicular.
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vector3(0, 1, 0), f);
        return glm::angleAxis(Pi, glm::normalize(axis));
    }
    // Half-way quaternion: (1 + d, cross) normalised.
    const Vector3 c = glm::cross(f, t);
    // With angle θ between the directions, 1 + cos θ and sin θ stand in the ratio of cos(θ/2) to
    // sin(θ/2), so normalising gives the rotation without trigonometry. At 90 degrees (1, 1)
    // becomes (0.707, 0.707).
    return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

// Turns +z onto forward and brings +y as near to up as it can. If up is parallel to forward or
// zero, any roll would do and the shortest turn from +z is used.
Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Normalize(forward);
    if (f == Vector3(0.0f)) return Quaternion(1, 0, 0, 0);
    const Vector3 right = Normalize(glm::cross(up, f));
    if (right == Vector3(0.0f)) return FromToRotation(Vector3(0, 0, 1), f);
    // Recomputed because up need not be perpendicular to forward, while the matrix columns must
    // be.
    const Vector3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // atan2 of the relative rotation's parts keeps small angles exact, where acos of a dot product does not.
    const Quaternion r = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    // The absolute value treats q and -q as the same rotation, so the angle never exceeds 180.
    return 2.0f * std::atan2(glm::length(Vector3(r.x, r.y, r.z)), std::fabs(r.w)) * Rad2Deg;
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Equal rotations return here, which keeps the division below from being 0 / 0. Otherwise, 90
    // degrees apart with a limit of 30 gives t = 1/3.
    if (angle == 0.0f || maxDegrees >= angle) return glm::normalize(to);
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

}  // namespace engine::Math
