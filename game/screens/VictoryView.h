#pragma once
// The screen of a won level (state WIN): the score, the run's coins, one remote-chosen offer (coins multiplied
// for a video, the wheel of fortune, or plain Next), the zone progress or the gradual-unlock panel, and the
// way on.
//
// One exit per showing: the first of Next, no-thanks, the wheel or an earned multiplier to lead on takes the
// exit, and the others do nothing until the screen shows again, so a tap during the multiplier's one-second
// wait cannot start a second path to the menu.

#include "engine/core/Types.h"
#include "game/screens/View.h"

#include <optional>

class ViewScore;
class ViewBackground;
class ViewTitle;
class ViewNextButton;
class ViewSettings;
class ViewZoningProgress;
class ViewShopButton;
class ViewGradualUnlocks;
class ViewCoinMultiplier;
class ViewCoinsCollected;
class ViewCurrency;
class ViewNextNoThanks;
class WOFOpenButton;
class ViewIncremental;

class VictoryView : public View {
public:
    enum class Offer { None, Multiplier, Wheel, Next };

    void Show(View* _PreviousView) override;
    void Hide(View* _NextView) override;

    // The offer the last show animation chose.
    Offer CurrentOffer() const { return m_Offer; }
    // True the first time in a showing; false (and logged) once an exit was taken.
    bool TakeExit(const char* _What);
    bool ExitTaken() const { return m_ExitTaken; }

    // The bonus of an earned multiplier when gradual unlocks are on: Next comes in, the panel is filled again.
    void GradualUnlockBehaviourOverride();

    // The wheel case: the wheel is on, offered at the end of a game, and may show now.
    static bool WheelOffered();

    // For the autoplay: the centre of the way on the victory screen offers now (Next, else no-thanks), once
    // it is in and interactable and no exit was taken. None otherwise.
    static std::optional<engine::Vector2> AutoplayExitPoint();

protected:
    void Awake() override;
    void OnDestroy() override;
    void DefineShowAnim() override;
    void DefineHideAnim() override;

private:
    engine::Handle<ViewScore> m_Score;
    engine::Handle<ViewBackground> m_ViewBackground;
    engine::Handle<ViewTitle> m_ViewTitle;
    engine::Handle<ViewNextButton> m_ViewNextButton;
    engine::Handle<ViewSettings> m_ViewSettings;
    engine::Handle<ViewZoningProgress> m_ViewZoningProgress;
    engine::Handle<ViewShopButton> m_ViewShopButton;
    engine::Handle<ViewGradualUnlocks> m_GradualUnlocks;
    engine::Handle<ViewCoinMultiplier> m_ViewCoinMultiplier;
    engine::Handle<ViewCoinsCollected> m_ViewCoinsCollected;
    engine::Handle<ViewCurrency> m_Credits;
    engine::Handle<ViewNextNoThanks> m_ViewNextNoThanks;
    engine::Handle<WOFOpenButton> m_wofButton;
    engine::Handle<ViewIncremental> m_Upgrades;

    Offer m_Offer = Offer::None;
    bool m_ExitTaken = false;
    bool m_BonusListened = false;
};

// Takes the one exit of the victory screen `_Handler` sits on; a handler outside a victory screen always acts.
bool TakeVictoryExit(const engine::Component& _Handler, const char* _What);
