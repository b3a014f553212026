#pragma once
// Where a view stands in its fade cycle, and the fade under way.

namespace OstrelPackages::Tech::Structure {

enum class Visibility { Hidden = 0, FadingIn = 1, Visible = 2, FadingOut = 3 };

struct FadeInfo {
    float source = 0.0f;  // opacity when the fade began
    float target = 0.0f;  // 1 for a fade-in, 0 for a fade-out
    bool isFadeIn = false;

    FadeInfo() = default;
    FadeInfo(float fadeSource, bool fadeIn) : source(fadeSource), target(fadeIn ? 1.0f : 0.0f), isFadeIn(fadeIn) {}
};

}  // namespace OstrelPackages::Tech::Structure
