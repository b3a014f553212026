#pragma once
// The widgets that show game values: the score, the best score, the credits, the level and the collected keys.
// Each finds its label (or key icons) on itself or below it at wake-up and follows its value's notification.

#include "engine/core/Handle.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/meta_packages/Collectibles/CollectibleFxService.h"
#include "game/screens/ViewComponent.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Object;
}

namespace ScreenText {
// "1 000": scores with a blank between the groups of three digits.
std::string Score(int value);
// `phrase` with every "{X}" replaced by `value`.
std::string Fill(std::string_view phrase, std::string_view value);
}  // namespace ScreenText

class ViewScore : public ViewComponent {
public:
    void ScoreChanged(int _NewScore);
    // The score manager's current score.
    void UpdateScore();
    const engine::UiText* Text() const { return m_Text.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::UiText> m_Text;
};

// Follows nothing: screens refresh it when they show.
class ViewBestScore : public ViewComponent {
public:
    void ScoreChanged(int _NewScore);
    void UpdateScore();
    const engine::UiText* Text() const { return m_Text.Get(); }

protected:
    void Awake() override;

private:
    engine::Handle<engine::UiText> m_Text;
};

// The coin balance: the label's sprite 0 (the coin) and the number. It is the coins' effect target while it
// shows: coins flying to it add their share as they land, so a reward counts up rather than jumping.
class ViewCurrency : public ViewComponent, public OstrelPackages::Meta::Collectibles::IFxTarget {
public:
    void CreditsChanged(int _Credits);
    void UpdateCredits();
    const engine::UiText* Text() const { return m_CurrencyText.Get(); }
    // The amount the label shows.
    int Shown() const { return m_Shown; }

    engine::Transform* Root() const override { return &GetTransform(); }
    int TagObserved() const override { return -1; }
    // The currency helper's coin id.
    int CollectibleObserved() const override;
    // The coins, while the counter is on a screen that shows (active, interactable and not faded out).
    bool IsCandidateForCollectible(const OstrelPackages::Meta::Collectibles::ICollectible& collectible) const override;
    void RefreshAmount(double delta) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Display(double amount);
    void Attach();

    engine::Handle<engine::UiText> m_CurrencyText;
    OstrelPackages::Meta::Collectibles::FxServiceLink m_Fx;
    // The amount shown, unrounded: landing coins carry fractions of a reward.
    double m_Amount = 0.0;
    int m_Shown = -1;
    bool m_Attached = false;
};

class ViewCurrentLevel : public ViewComponent {
public:
    void LevelChanged(int _NewLevel);
    void UpdateLevel();
    const engine::UiText* Text() const { return m_LevelTxt.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::UiText> m_LevelTxt;
};

// The keys of the chest room: on each new key it slides in from the right with the collected ones lit, and goes
// away again shortly after.
class ViewKeyCounter : public ViewComponent {
public:
    static constexpr float c_StayTime = 0.5f;

    void KeyCollected(int _NbKeyCollected);
    // Slides in from beyond the right edge over 1 s.
    void Show();
    // Slides out to beyond the right edge; 0 puts it away at once.
    void Hide(float _AnimaDuration);

    const std::vector<engine::Handle<engine::UiImage>>& KeyVisuals() const { return m_KeyVisuals; }

    template <class V>
    void Visit(V& v) {
        v.Field("KeyContainer", m_KeyContainer);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::Object> m_KeyContainer;
    std::vector<engine::Handle<engine::UiImage>> m_KeyVisuals;
    engine::Sequence m_Anim;
};
