#pragma once
// The in-game bar of the level's progress (and of the boss's health in a boss level). The bar that woke up last
// is Instance; it is held weakly, so after "Main" is reloaded nothing reaches the destroyed bar.

#include "engine/core/Handle.h"
#include "engine/ui/UiImage.h"
#include "game/screens/ViewComponent.h"

class ViewProgressBar : public ViewComponent {
public:
    static ViewProgressBar* Instance() { return s_Instance.Get(); }

    float Progress() const { return m_Progress; }
    // Clamped to 0..1, then shown.
    void SetProgress(float value);
    // The bar's image scaled along x to `_Percent01`.
    void DisplayProgress(float _Percent01);
    // What the bar shows: its image's x scale (0 without an image).
    float DisplayedProgress() const;
    // The dug fraction: the bar shows what is left to dig.
    void OnProgress(float _Percent01) { SetProgress(1.0f - _Percent01); }

    template <class V>
    void Visit(V& v) {
        v.Field("ProgressImage", m_ProgressImage);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Handle<ViewProgressBar> s_Instance;

    engine::Handle<engine::UiImage> m_ProgressImage;
    float m_Progress = 0.0f;
};
