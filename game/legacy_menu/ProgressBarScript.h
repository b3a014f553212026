#pragma once
// The legacy menu's horizontal progress bar, on the bar's background. The bar (`ProgressBar`, a child of the
// background, stretched over it) is pulled in from the background's right edge by what is left to fill, and
// eases toward its target. Layout: the background's first two children and the bar's first two children are
// decorations that take the background's and the bar's colours; the bar comes after the background's two.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/ui/UiRect.h"

namespace engine {
class Object;
}

class ProgressBarScript final : public engine::Component {
public:
    engine::Handle<engine::Object> ProgressBar;
    float SmoothTime = 0.2f;

    // Both clamped to [0, 1]: the bar eases there, or is there at once.
    void SetProgression(float NewValue);
    void SetProgressionInstant(float NewValue);
    // Shows a value without smoothing.
    void SetValue(float NewValue);
    void ChangeBarColor(const engine::Color& NewColor);
    void ChangeBackroundColor(const engine::Color& NewColor);

    float Pourcentage() const { return m_Pourcentage; }
    float PourcentageCible() const { return m_PourcentageCible; }
    engine::UiRect* MyRectTransform() const { return m_MyRectTransform.Get(); }
    engine::UiRect* ParentRectTransform() const { return m_ParentRectTransform.Get(); }

    template <class V>
    void Visit(V& v) {
        v.Field("ProgressBar", ProgressBar);
        v.Field("SmoothTime", SmoothTime);
    }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Handle<engine::UiRect> m_MyRectTransform;
    engine::Handle<engine::UiRect> m_ParentRectTransform;
    float m_PourcentageCible = 0.0f;
    float m_Pourcentage = 1.0f;
    float m_Velocity = 0.0f;
    bool m_Lock1 = false;
};
