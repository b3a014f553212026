/*
 * Keeps keyframes in time order and computes values between them by cubic Hermite interpolation.
 * AddKey holds the order by where it inserts, while the constructor takes keys in any order and
 * relies on Normalize. Evaluate finds its segment by binary search, so it needs that order.
 */
#include "engine/core/Curve.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool EarlierTime(const Curve::Keyframe& a, const Curve::Keyframe& b) { return a.Time < b.Time; }

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : m_Keys(std::move(keys)) { Normalize(); }

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero; the slope is then 0 and the two keys form a step from v0
    // to v1.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    Curve curve;
    curve.AddKey(t0, v0, slope, slope);
    curve.AddKey(t1, v1, slope, slope);
    return curve;
}

Curve Curve::Constant(float v) {
    Curve curve;
    curve.AddKey(0.0f, v);
    curve.AddKey(1.0f, v);
    return curve;
}

std::size_t Curve::AddKey(const Keyframe& key) {
    const auto index = std::upper_bound(m_Keys.begin(), m_Keys.end(), key, EarlierTime) - m_Keys.begin();
    m_Keys.insert(m_Keys.begin() + index, key);
    return static_cast<std::size_t>(index);
}

std::size_t Curve::AddKey(float time, float value, float inTangent, float outTangent) {
    return AddKey(Keyframe{time, value, inTangent, outTangent});
}

float Curve::FirstTime() const { return m_Keys.empty() ? 0.0f : m_Keys.front().Time; }

float Curve::LastTime() const { return m_Keys.empty() ? 0.0f : m_Keys.back().Time; }

float Curve::Evaluate(float time) const {
    if (m_Keys.empty()) return 0.0f;
    // Written so that NaN reads the first value.
    if (!(time >= m_Keys.front().Time)) return m_Keys.front().Value;
    // With both ends handled here, the search below always lands on a key that has a left
    // neighbour.
    if (time >= m_Keys.back().Time) return m_Keys.back().Value;

    // The first key strictly after time; the one before it is the last key at or before time (the later of
    // keys that share a time), so the segment has a positive length.
    const auto right = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                                        [](float t, const Keyframe& key) { return t < key.Time; });
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;

    const float span = k1.Time - k0.Time;
    // Tangents are per unit of time but s runs from 0 to 1, hence the scaling by span. Linear(0,
    // 0, 2, 4) has slope 2, so m0 and m1 are 4; at time 1, s is 0.5 and the sum is 0.5 + 2 - 0.5 =
    // 2.
    const float m0 = k0.OutTangent * span;
    const float m1 = k1.InTangent * span;
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.Value;

    const float s = (time - k0.Time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.Value + h10 * m0 + h01 * k1.Value + h11 * m1;
}

std::size_t Curve::Normalize() {
    const std::size_t before = m_Keys.size();
    // Must come before the sort: a NaN time compares false with everything, which breaks the
    // ordering that sorting needs. Tangents are not checked, as Evaluate copes with non-finite
    // ones.
    std::erase_if(m_Keys, [](const Keyframe& key) { return !std::isfinite(key.Time) || !std::isfinite(key.Value); });
    const std::size_t dropped = before - m_Keys.size();
    if (dropped > 0) Log::Warning("Curve: dropped {} key(s) with a time or value that is not a number", dropped);
    if (!std::is_sorted(m_Keys.begin(), m_Keys.end(), EarlierTime)) {
        std::stable_sort(m_Keys.begin(), m_Keys.end(), EarlierTime);
    }
    return dropped;
}

}  // namespace engine
