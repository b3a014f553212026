#pragma once
// The victory screen's own widgets: the coins of the run, the coin multiplier offered for a video, the zone
// progress cells, the Next button with its no-thanks twin, and the button that opens the wheel of fortune.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/screens/DefeatButtons.h"
#include "game/screens/ViewComponent.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Object;
}

// How the victory screen leaves, once its one exit is taken.
namespace VictoryPaths {
// In energy mode (energy on, lives off) the energy-used screen, which takes the point and returns to the menu;
// otherwise the chisel hidden at once, GameScript::MainMenu and a medium haptic.
void Leave();
// Energy on and lives off: a finished run costs a point.
bool EnergyMode();
}  // namespace VictoryPaths

class ViewCoinsCollected : public ViewComponent {
public:
    // "+" and the run's coins.
    void Refresh();
    const engine::UiText* Text() const { return m_CoinsCollected.Get(); }

protected:
    void Awake() override;

private:
    engine::Handle<engine::UiText> m_CoinsCollected;
};

class ViewCoinMultiplier : public ViewButtonWidget {
public:
    static constexpr const char* c_VideoNotReady = "Video not ready yet";
    // The multiplier when no start-up loader exists.
    static constexpr int c_DefaultMultiplier = 2;

    // Raised after an earned video when something listens (the victory screen with gradual unlocks).
    engine::Event<> CollectedBonusCoins;

    int Multiplier() const;
    // The run's coins times the multiplier, saturated.
    int RewardValue() const;

    // Default look, "X<multiplier>" and the reward.
    void Refresh();
    void OnMultiplierClicked();
    // What the video's answer does; `_IsCompleted` says whether the reward was earned.
    void OnVideoCompleted(bool _IsCompleted);
    bool VideoPending() const { return m_VideoPending; }

    template <class V>
    void Visit(V& v) {
        v.Field("NbCoinCollectedText", m_NbCoinCollectedText);
        v.Field("MultiplierText", m_MultiplierText);
    }

protected:
    void OnClick() override { OnMultiplierClicked(); }

private:
    engine::Handle<engine::UiText> m_NbCoinCollectedText;
    engine::Handle<engine::UiText> m_MultiplierText;
    bool m_VideoPending = false;
};

// One cell of the zone progress: its visual's x scale shows how full it is.
class ProgressUnit : public engine::Component {
public:
    // Tweens the fill to `_Progress01` over `_Duration` s (InBack); 0 s sets it at once. A later call replaces a
    // running one. `_EndCallBack` runs when the fill gets there.
    void SetProgressTo(float _Progress01, float _Duration, std::function<void()> _EndCallBack = {});
    float Progress() const;
    bool Filling() const { return m_Tween.IsActive(); }

    template <class V>
    void Visit(V& v) {
        v.Field("ProgressVisual", m_ProgressVisual);
    }

private:
    engine::Handle<engine::UiRect> m_ProgressVisual;
    engine::Tween m_Tween;
};

// Where the player stands in the current background zone. The zones' own progress comes with the background
// zones; until then a zone is BackgroundLoop::ZoningMaxProgress() levels, and the level just won is the cell
// that fills.
struct ZoningProgressSource {
    static int MaxProgress();
    // The number of full cells: the levels of the zone won before the one just won.
    static int Progress();
    // The preview pictures of the current and the next zone; empty keeps the designer's picture.
    static std::string CurrentPreview();
    static std::string NextPreview();
};

class ViewZoningProgress : public ViewComponent {
public:
    static constexpr float c_FillDuration = 0.7f;

    void GenerateProgressBar(int _NbStep);
    void ClearProgressBar();
    // Cells 0..p-1 full at once, cell p filling over 0.7 s, the rest empty.
    void SetProgress(int _Progress);
    const std::vector<engine::Handle<ProgressUnit>>& Units() const { return m_ProgressUnits; }

    template <class V>
    void Visit(V& v) {
        v.Field("ProgressContainer", m_ProgressContainer);
        v.Field("ProgressUnitTemplate", m_ProgressUnitTemplate);
        v.Field("CurrentPreview", m_CurrentPreview);
        v.Field("NextPreview", m_NextPreview);
    }

protected:
    void Awake() override;

private:
    engine::Handle<engine::Object> m_ProgressContainer;
    engine::Handle<engine::Object> m_ProgressUnitTemplate;
    engine::Handle<engine::UiImage> m_CurrentPreview;
    engine::Handle<engine::UiImage> m_NextPreview;
    std::vector<engine::Handle<ProgressUnit>> m_ProgressUnits;
};

// Leads on from the victory screen (the one exit): the "after_results" interstitial when the after-complete
// switch is on and the second-interstitial trigger fires, then VictoryPaths::Leave.
class ViewNextButton : public ViewButtonWidget {
protected:
    void OnClick() override;
};

// Behaves exactly as Next; the screen shows it on its own, later, beside an offer.
class ViewNextNoThanks : public ViewNextButton {};

void RegisterVictoryComponents();
