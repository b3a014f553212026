#pragma once
// Easing: how a tween's progress through its time (0 at the start, 1 at the end) becomes the share of the change
// applied. Every ease gives exactly 0 at 0 and exactly 1 at 1; Back and Elastic overshoot in between.
//
// The numbers are stable ids for data (an ease chosen by an integer in a designer asset): never reorder them.

#include <cstdint>
#include <string_view>

namespace engine {

enum class Ease : uint8_t {
    Linear = 0,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr int c_EaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// What a tween uses until told otherwise; sequences map their time linearly unless given an ease.
inline constexpr Ease c_DefaultEase = Ease::OutQuad;

// The eased share for progress t. t is clamped to [0, 1].
float EaseValue(Ease ease, float t);

// The ease with that id; an unknown id logs an error and gives the default ease.
Ease EaseFromId(int id);

// "OutQuad", "InOutBounce", ...
std::string_view EaseName(Ease ease);

}  // namespace engine
