#pragma once
// A keyframed curve of one float over time, as designers author them in content:
//
//     {"Keys": [{"Time": 0, "Value": 1, "InTangent": 0, "OutTangent": 0}, {"Time": 1, "Value": 0, ...}]}
//
// Between two keys the curve is a cubic Hermite segment; tangents are slopes (value per unit of time): the left
// key's OutTangent and the right key's InTangent. Outside the keys it holds the first or last value. One key is
// a constant, no key reads 0. A non-finite tangent makes its segment a step that holds the left value.
//
// Keys stay sorted by time. Keys that share a time form a step: the curve reads the earlier of them to the left
// and the later one from that time on. Evaluate does not allocate.

#include <cstddef>
#include <vector>

namespace engine {

class Curve {
public:
    struct Keyframe {
        float Time = 0.0f;
        float Value = 0.0f;
        float InTangent = 0.0f;
        float OutTangent = 0.0f;

        template <class V>
        void Visit(V& v) {
            v.Field("Time", Time);
            v.Field("Value", Value);
            v.Field("InTangent", InTangent);
            v.Field("OutTangent", OutTangent);
        }

        bool operator==(const Keyframe&) const = default;
    };

    Curve() = default;
    // The keys are sorted (stably, so equal times keep their order).
    explicit Curve(std::vector<Keyframe> keys);

    // Straight line from (t0, v0) to (t1, v1), held outside.
    static Curve Linear(float t0, float v0, float t1, float v1);
    // The value v over [0, 1] (and everywhere else).
    static Curve Constant(float v);

    // Inserts in time order, after any key at the same time. Returns the key's index.
    std::size_t AddKey(const Keyframe& key);
    std::size_t AddKey(float time, float value, float inTangent = 0.0f, float outTangent = 0.0f);
    void Clear() { m_Keys.clear(); }

    const std::vector<Keyframe>& Keys() const { return m_Keys; }
    bool Empty() const { return m_Keys.empty(); }
    // Time of the first and last keys; 0 without keys.
    float FirstTime() const;
    float LastTime() const;

    float Evaluate(float time) const;

    // Restores the invariants after the keys were filled from outside (loading): drops keys whose time or value
    // is not finite, with a warning, and sorts the rest stably. Returns the number of keys dropped.
    std::size_t Normalize();
    void OnLoaded() { Normalize(); }

    // Content binding. Normalises after visiting, so a curve read from JSON is ready to evaluate.
    template <class V>
    void Visit(V& v) {
        v.Field("Keys", m_Keys);
        Normalize();
    }

    bool operator==(const Curve&) const = default;

private:
    std::vector<Keyframe> m_Keys;
};

}  // namespace engine
