/*
 * Ties each supported type to a blend mode and to a Pack and Unpack pair that undo each other,
 * through specialisations of one trait. The Vector4 keeps no record of the type it came from, so
 * whoever stores one must unpack it with the type that packed it. Another type is supported by
 * adding a specialisation with the same three members.
 */
#pragma once
// The value types a tween can animate, packed into one Vector4 so a single tween record serves them all.
// Rotations blend along the shortest arc; everything else blends component by component.

#include "engine/core/Types.h"

namespace engine {

enum class TweenBlend : uint8_t { Lerp, Slerp };

// Declared without a body, so a type with no specialisation has no Blend to name; that is how
// Tweenable turns it down.
template <class V>
struct TweenValue;

template <>
struct TweenValue<float> {
    static constexpr TweenBlend Blend = TweenBlend::Lerp;
    static Vector4 Pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
    static float Unpack(const Vector4& p) { return p.x; }
};

template <>
struct TweenValue<Vector2> {
    static constexpr TweenBlend Blend = TweenBlend::Lerp;
    static Vector4 Pack(const Vector2& v) { return {v.x, v.y, 0.0f, 0.0f}; }
    static Vector2 Unpack(const Vector4& p) { return {p.x, p.y}; }
};

template <>
struct TweenValue<Vector3> {
    static constexpr TweenBlend Blend = TweenBlend::Lerp;
    static Vector4 Pack(const Vector3& v) { return {v.x, v.y, v.z, 0.0f}; }
    static Vector3 Unpack(const Vector4& p) { return {p.x, p.y, p.z}; }
};

template <>
struct TweenValue<Vector4> {
    static constexpr TweenBlend Blend = TweenBlend::Lerp;
    static Vector4 Pack(const Vector4& v) { return v; }
    static Vector4 Unpack(const Vector4& p) { return p; }
};

template <>
struct TweenValue<Color> {
    static constexpr TweenBlend Blend = TweenBlend::Lerp;
    static Vector4 Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static Color Unpack(const Vector4& p) { return {p.x, p.y, p.z, p.w}; }
};

template <>
struct TweenValue<Quaternion> {
    static constexpr TweenBlend Blend = TweenBlend::Slerp;
    static Vector4 Pack(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
    // The constructor is given w first although Pack stores it last; passing p.x first would
    // scramble the rotation.
    static Quaternion Unpack(const Vector4& p) { return Quaternion(p.w, p.x, p.y, p.z); }
};

template <class V>
concept Tweenable = requires { TweenValue<V>::Blend; };

}  // namespace engine
