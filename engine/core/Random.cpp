#include "engine/core/Random.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

constinit Rng Random::s_Shared;

namespace {

constexpr uint64_t RotateLeft(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

uint64_t Rng::NextU64() {
    const uint64_t result = RotateLeft(m_State[1] * 5, 7) * 9;
    const uint64_t t = m_State[1] << 17;
    m_State[2] ^= m_State[0];
    m_State[3] ^= m_State[1];
    m_State[1] ^= m_State[2];
    m_State[0] ^= m_State[3];
    m_State[2] ^= t;
    m_State[3] = RotateLeft(m_State[3], 45);
    return result;
}

int Rng::Range(int minInclusive, int maxExclusive) {
    if (minInclusive >= maxExclusive) return minInclusive;
    const uint32_t span = static_cast<uint32_t>(int64_t(maxExclusive) - int64_t(minInclusive));
    // Multiply-and-shift with rejection of the few low products that would favour some results (unbiased).
    uint64_t product = uint64_t(NextU32()) * span;
    if (static_cast<uint32_t>(product) < span) {
        const uint32_t threshold = (0u - span) % span;
        while (static_cast<uint32_t>(product) < threshold) product = uint64_t(NextU32()) * span;
    }
    return static_cast<int>(int64_t(minInclusive) + int64_t(product >> 32));
}

float Rng::Range(float min, float max) {
    // std::lerp is exact at both ends and stays between them.
    return std::lerp(min, max, Value());
}

float Rng::Value() {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Rng::Fraction() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

bool Rng::Bool() { return (NextU64() >> 63) != 0; }

Vector2 Rng::InsideUnitCircle() {
    for (;;) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Rng::InsideUnitSphere() {
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Rng::OnUnitSphere() {
    // A point of the ball, pushed out to the surface; points near the centre have no reliable direction.
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        const float lengthSquared = glm::dot(p, p);
        if (lengthSquared > 1e-4f && lengthSquared <= 1.0f) return p / std::sqrt(lengthSquared);
    }
}

Quaternion Rng::Rotation() {
    // Uniform in the 4-ball, then normalised: uniform over unit quaternions, hence over rotations.
    for (;;) {
        const float w = Range(-1.0f, 1.0f), x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f), z = Range(-1.0f, 1.0f);
        const float lengthSquared = w * w + x * x + y * y + z * z;
        if (lengthSquared > 1e-4f && lengthSquared <= 1.0f) {
            const float inverse = 1.0f / std::sqrt(lengthSquared);
            return Quaternion(w * inverse, x * inverse, y * inverse, z * inverse);
        }
    }
}

}  // namespace engine
