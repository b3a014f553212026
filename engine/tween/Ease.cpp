/*
 * Turns a tween's progress into an eased share, one switch case per ease. The In forms start
 * slowly, the Out forms are their mirror image, 1 - In(1 - t), and the InOut forms run an In shape
 * in the first half and an Out shape in the second, meeting at 0.5. The helpers do no range
 * checks: EaseValue answers everything outside 0 to 1 before it calls them. Ids and names both
 * follow the order of the enum, so the name table has to change together with it.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Log.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float c_Pi = 3.14159265358979323846f;
constexpr float c_BackOvershoot = 1.70158f;
constexpr float c_ElasticPeriod = 0.3f;

// Multiplies n - 1 times starting from t, so n must be at least 1; an n of 0 would give t, not 1.
float Power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}
float InPower(float t, int n) { return Power(t, n); }
float OutPower(float t, int n) { return 1.0f - Power(1.0f - t, n); }
// The factor 2^(n-1) brings the first half to 0.5 at the middle. For n = 2 and t = 0.5 it gives 2
// * 0.25 = 0.5, and the second half starts at 1 - 1 * 0.5 = 0.5, so there is no jump.
float InOutPower(float t, int n) {
    return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(2.0f - 2.0f * t, n) * 0.5f;
}

// Four parabolas of equal steepness that meet at 1. k is d * d, so the first reaches 1 at t = 1/d.
// The second is centred on 1.5/d, dips to 0.75 and is back at 0.75 + 0.25 = 1 when t = 2/d.
// Changing one constant alone opens gaps at the joins.
float OutBounce(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// The quarter-period shift puts the sine at -1 when t is 1, so the curve lands on 1. At t = 0 the
// envelope is still 2^-10, so the exact 0 there comes from EaseValue.
float InElastic(float t, float period) {
    const float shift = period / 4.0f;
    return -std::exp2(10.0f * (t - 1.0f)) * std::sin((t - 1.0f - shift) * 2.0f * c_Pi / period);
}
float OutElastic(float t, float period) {
    const float shift = period / 4.0f;
    return std::exp2(-10.0f * t) * std::sin((t - shift) * 2.0f * c_Pi / period) + 1.0f;
}

// Indexed by the enum's value, so the order must match Ease. A missing entry would still compile
// and leave an empty name at the end.
constexpr std::array<std::string_view, c_EaseCount> c_Names = {
    "Linear",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InSine", "OutSine", "InOutSine",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

// NaN fails the t > 0 comparison too, so it gives 0 and never reaches the formulas.
float EaseValue(Ease ease, float t) {
    // The ends are exact whatever the formula's rounding, so a finished tween sits exactly on its end value.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        case Ease::InSine: return 1.0f - std::cos(t * c_Pi / 2.0f);
        case Ease::OutSine: return std::sin(t * c_Pi / 2.0f);
        case Ease::InOutSine: return (1.0f - std::cos(c_Pi * t)) / 2.0f;
        case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : 1.0f - std::exp2(10.0f - 20.0f * t) / 2.0f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc: {
            const float u = 2.0f * t;
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - u * u)) / 2.0f
                            : (std::sqrt(1.0f - (2.0f - u) * (2.0f - u)) + 1.0f) / 2.0f;
        }
        // Negative until t = s / (s + 1), about 0.63, with a dip of about a tenth of the change
        // near t = 0.42.
        case Ease::InBack: {
            constexpr float s = c_BackOvershoot;
            return t * t * ((s + 1.0f) * t - s);
        }
        case Ease::OutBack: {
            constexpr float s = c_BackOvershoot;
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            constexpr float s = c_BackOvershoot * 1.525f;
            const float u = 2.0f * t;
            if (u < 1.0f) return u * u * ((s + 1.0f) * u - s) / 2.0f;
            const float v = u - 2.0f;
            return (v * v * ((s + 1.0f) * v + s) + 2.0f) / 2.0f;
        }
        case Ease::InElastic: return InElastic(t, c_ElasticPeriod);
        case Ease::OutElastic: return OutElastic(t, c_ElasticPeriod);
        case Ease::InOutElastic: {
            constexpr float period = c_ElasticPeriod * 1.5f;
            return t < 0.5f ? InElastic(2.0f * t, period) / 2.0f : OutElastic(2.0f * t - 1.0f, period) / 2.0f + 0.5f;
        }
        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? InBounce(2.0f * t) / 2.0f : OutBounce(2.0f * t - 1.0f) / 2.0f + 0.5f;
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

Ease EaseFromId(int id) {
    // Checked before the cast because Ease has 8 bits: an id of 256 would wrap to 0 and pass for
    // Linear.
    if (id < 0 || id >= c_EaseCount) {
        Log::Error("Unknown ease id {}; using {}", id, EaseName(c_DefaultEase));
        return c_DefaultEase;
    }
    return static_cast<Ease>(id);
}

std::string_view EaseName(Ease ease) {
    const auto i = static_cast<size_t>(ease);
    return i < c_Names.size() ? c_Names[i] : std::string_view("Unknown");
}

}  // namespace engine
