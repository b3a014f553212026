#pragma once
// Scalar, angle, vector and rotation helpers used throughout the engine and the game.
//
// Conventions:
// - Angles are in degrees unless a name says radians.
// - The frame is left-handed: +x right, +y up, +z forward. Rotation matrices are the standard ones (GLM's), so a
//   positive rotation about x turns up (0,1,0) into forward (0,0,1) and a positive rotation about y turns
//   forward into right.
// - Euler angles (x, y, z) compose as R = Ry * Rx * Rz on column vectors: z is applied first, then x, then y.
//   Read back, each component lies in [0, 360).
// - Lerp and InverseLerp clamp their factor to [0, 1]; the Unclamped variants do not.
// - Rounding to an integer rounds half to even and saturates at the int range (NaN gives 0).

#include "engine/core/Types.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

namespace engine::Math {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
// Tolerance for comparing values of magnitude about 1; Approximately scales it with larger magnitudes.
inline constexpr float Epsilon = 1e-6f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// ---- Scalars ---------------------------------------------------------------------------------------------

// The type follows value, so Clamp(speed, 0, 1) clamps a float. Well defined even when min > max (the result is
// then min or max, never garbage).
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

// Exact at both ends: LerpUnclamped(a, b, 1) == b.
inline float LerpUnclamped(float a, float b, float t) { return std::lerp(a, b, t); }
inline float Lerp(float a, float b, float t) { return std::lerp(a, b, Clamp01(t)); }

inline Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t)};
}
inline Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t), std::lerp(a.z, b.z, t)};
}
inline Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t), std::lerp(a.z, b.z, t), std::lerp(a.w, b.w, t)};
}
inline Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return {std::lerp(a.r, b.r, t), std::lerp(a.g, b.g, t), std::lerp(a.b, b.b, t), std::lerp(a.a, b.a, t)};
}
inline Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
inline Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
inline Color Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// Where value lies between a and b, clamped to [0, 1]. Equal bounds give 0.
inline float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

// +1 for zero and positive values, -1 for negative ones.
inline float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

// True when a and b differ by at most Epsilon, or by Epsilon relative to the larger magnitude.
bool Approximately(float a, float b);

// Steps current toward target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);

// Wraps t into [0, length). A length of zero or less gives 0.
float Repeat(float t, float length);
// Bounces t back and forth in [0, length].
float PingPong(float t, float length);

float Round(float value);  // half to even
double Round(double value);
inline float Trunc(float value) { return std::trunc(value); }
int RoundToInt(float value);  // half to even
int RoundToInt(double value);
int FloorToInt(float value);
int CeilToInt(float value);

// ---- Angles ----------------------------------------------------------------------------------------------

// Shortest signed difference target - current, in (-180, 180].
float DeltaAngle(float current, float target);
// Lerp along the shortest way round; t is clamped to [0, 1].
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Wraps an angle into [0, 360).
float NormalizeAngle360(float degrees);

// ---- Critically damped smoothing -------------------------------------------------------------------------
// velocity carries the motion from one call to the next (start it at zero). A smoothing time below 1e-4 is
// taken as 1e-4, so 0 converges at once without dividing by zero. A step that would pass the target ends on it
// with zero velocity. A delta time of zero (or less) changes neither the value nor the velocity. maxSpeed caps
// the speed; there is no cap by default.

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                   float deltaTime, float maxSpeed = Infinity);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed = Infinity);
// Smooths toward the nearest equivalent of target (current + DeltaAngle(current, target)). The result is not
// wrapped: it may leave [0, 360) and keeps moving continuously across the seam.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = Infinity);

// ---- Vectors ---------------------------------------------------------------------------------------------

inline float Distance(const Vector2& a, const Vector2& b) { return glm::length(b - a); }
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(b - a); }
// Unit vector along v, or zero when v is (nearly) zero.
Vector2 Normalize(const Vector2& v);
Vector3 Normalize(const Vector3& v);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector2 ClampMagnitude(const Vector2& v, float maxLength);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
// v minus its component along the plane's normal (the normal need not be unit length; zero leaves v as is).
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
// Mirrors direction in the plane with the given unit normal.
Vector3 Reflect(const Vector3& direction, const Vector3& unitNormal);
// Unsigned angle between two directions in [0, 180]; 0 when either is zero.
float Angle(const Vector3& from, const Vector3& to);
// Angle(from, to), negative when cross(from, to) points away from axis.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

// ---- Rotations -------------------------------------------------------------------------------------------

Quaternion FromEuler(const Vector3& degrees);
// Euler angles of q, each in [0, 360), with x taken in [-90, 90] before wrapping. When x is ±90 (gimbal lock)
// only y - z (x = 90) or y + z (x = -90) is defined: z is then read as 0 and y carries the whole turn.
Vector3 ToEuler(const Quaternion& q);
// Rotation by degrees about axis (which need not be unit length; a zero axis gives the identity).
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation turning +z onto forward and +y as close as possible to up. LookRotation((0,0,1), (0,1,0)) is the
// identity. A zero forward gives the identity; an up parallel to forward falls back to the shortest turn.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
// Shortest rotation turning from onto to.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// Angle in degrees, [0, 180], of the rotation taking a to b.
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped to [0, 1]
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Turns from toward to by at most maxDegrees, never past it.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

// ---- Hashing ---------------------------------------------------------------------------------------------

// 32-bit FNV-1a: stable across runs and platforms, for ids derived from names.
constexpr uint32_t Hash(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace engine::Math
