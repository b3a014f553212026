#pragma once
// The defeat screen's buttons and the revive countdown.
//
// ViewNoThanksButton and ViewRestartButton are widgets listening to the first button on or below them.
// ReviveButton, MegaReviveButton and NoThanks sit on the button they serve and listen to its click. Every path
// that gives up the run books the loss (GameScript::RealGameOver books it once per run), passes the interstitial
// gate and then goes back to the menu (or, declining with energy on, to the energy-used screen).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/screens/ViewComponent.h"

#include <optional>

namespace OstrelPackages::Tool {
class DelayAction;
}

// What the defeat screen's paths end with, once the interstitial gate is done.
namespace DefeatPaths {
// GameScript::MainMenu, the score back to 0, a medium haptic.
void BackToMenu();
// The chisel hidden at once, then BackToMenu.
void BackToMenuChiselHidden();
// With energy on, the energy-used screen and nothing else; otherwise BackToMenu.
void Decline();
// A revive video not watched to the end: the loss booked, the "revive_canceled" interstitial, the menu.
void ReviveRefused();
}  // namespace DefeatPaths

// Listens to its own button (the first on or below it, found at wake-up).
class ViewButtonWidget : public ViewComponent {
public:
    engine::UiButton* Button() const { return m_Button.Get(); }
    // The centre of the button on screen while it takes presses; none otherwise.
    std::optional<engine::Vector2> ClickPoint() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    virtual void OnClick() = 0;

private:
    void Clicked() { OnClick(); }
    engine::Handle<engine::UiButton> m_Button;
};

// Declines the revive offer: loss booked, "after_results" interstitial, then DefeatPaths::Decline.
class ViewNoThanksButton : public ViewButtonWidget {
public:
    void OnClick() override;
};

// Restarts when no video was offered: "after_death" interstitial, then the menu with the chisel hidden.
class ViewRestartButton : public ViewButtonWidget {
public:
    void OnClick() override;
};

// The revive offer's countdown fill. The defeat screen keeps it below the screen and does not start it.
class ViewReviveButtonTimer : public ViewComponent {
public:
    // Shows the widget at once, fills `m_Filler` with the share of `value` seconds left at every frame-long
    // tick, and fades out over 1 s when the time is up. A countdown started again replaces the running one.
    void StartCountDown(float value);
    engine::UiImage* Filler() const { return m_Filler.Get(); }

    template <class V>
    void Visit(V& v) {
        v.Field("Filler", m_Filler);
    }

private:
    void OnTick(float _Remaining);
    void OnEnded();

    engine::Handle<engine::UiImage> m_Filler;
    engine::Handle<OstrelPackages::Tool::DelayAction> m_CountDown;
    float m_CountDownLength = 0.0f;
};

// A handler that listens to the button on its own object.
class ButtonHandler : public engine::Component {
public:
    virtual void CALLBACK_buttonClicked() = 0;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Clicked() { CALLBACK_buttonClicked(); }
    engine::Handle<engine::UiButton> m_Button;
};

// A revive for a rewarded video ("revive"). Watched: the run goes on. Otherwise the run is lost
// (DefeatPaths::ReviveRefused).
class ReviveButton : public ButtonHandler {
public:
    void CALLBACK_buttonClicked() override;
    void WatchedRV(bool completed);

protected:
    // What a watched video gives.
    virtual void Revived();
};

// The revive of the cohort "3lives": the same video, and two spare chisels, each after a second.
class MegaReviveButton : public ReviveButton {
public:
    static constexpr int c_ExtraLives = 2;

protected:
    void Revived() override;
};

// A decline that clears the score before and after the "after_results" interstitial, then the menu.
class NoThanks : public ButtonHandler {
public:
    void CALLBACK_buttonClicked() override;
};

// Registers the defeat screen, its buttons and the countdown for content.
void RegisterDefeatComponents();
