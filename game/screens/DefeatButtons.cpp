/*
 * Carries out the player's choice after a defeat: revive, restart or decline. Each handler first
 * asks TakeDefeatChoice and does nothing when that returns false. Declining and restarting book
 * the loss and then pass the way back to the menu to an interstitial call as its completion.
 * Reviving asks for a rewarded video first, and an uncompleted one takes the same route as a
 * refusal. The widgets and handlers only connect a UiButton to these paths, and a countdown widget
 * shows the time left.
 */
#include "game/screens/DefeatButtons.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/carving/ChiselLivesManager.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Effects/VibrationsScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Score/ScoreManager.h"
#include "game/foundation/Delay/ExtendedAction.h"
#include "game/screens/DefeatView.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "game/sdk_bridge/AdsWrapper.h"
#include "game/sdk_bridge/AnalyticsController.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <string>

namespace {

void ClearScore() {
    if (ScoreManager* scores = ScoreManager::Instance()) scores->SetCurrentScore(0);
}

void BookLoss() {
    if (GameScript* game = GameScript::Instance()) game->RealGameOver();
}

void Gate(std::function<void()> _OnComplete, std::string_view _Tag) {
    // The next step is handed over as a callback, so it belongs in `_OnComplete` and not behind a
    // call to Gate, which would not wait for it.
    AdsWrapper::ShowInterstitial(std::move(_OnComplete), false, _Tag, AdsWrapper::s_GlobalCondition);
}

}  // namespace

// ---- Paths -------------------------------------------------------------------------------------------------

void DefeatPaths::BackToMenu() {
    if (GameScript* game = GameScript::Instance()) game->MainMenu();
    ClearScore();
    VibrationsScript::MediumImpact();
}

void DefeatPaths::BackToMenuChiselHidden() {
    // The chisel is hidden before BackToMenu asks the game for the main menu.
    if (ChiselScript* chisel = ChiselScript::CurrentChisel()) chisel->HideChisel(0.0f, 0.0f);
    BackToMenu();
}

void DefeatPaths::Decline() {
    // With energy in use the decline changes to ENERGYUSED and skips the menu, the score reset and
    // the vibration.
    if (ABTestLoader::Energy().UseEnergy) {
        GameStateManager::Change(GameState::ENERGYUSED);
        return;
    }
    BackToMenu();
}

void DefeatPaths::ReviveRefused() {
    // Booked before the ad is requested, so the loss does not depend on the ad's completion.
    BookLoss();
    Gate(&DefeatPaths::BackToMenuChiselHidden, std::string(AnalyticsController::Revive) + "_canceled");
}

// ---- Widgets with a button ---------------------------------------------------------------------------------

void ViewButtonWidget::Awake() {
    ViewComponent::Awake();
    // The button may sit on a child object, unlike in ButtonHandler, which looks only on its own
    // object.
    m_Button = GetComponentInChildren<engine::UiButton>();
    if (engine::UiButton* button = m_Button.Get())
        button->OnClick.Add<&ViewButtonWidget::Clicked>(this);
    else
        engine::Log::Error("'{}' has no button on or below it: it cannot be pressed", GetObject().Name());
}

std::optional<engine::Vector2> ViewButtonWidget::ClickPoint() const {
    const engine::UiButton* button = m_Button.Get();
    const engine::UiRect* rect = button ? button->GetComponent<engine::UiRect>() : nullptr;
    // No point is given for a button that cannot be pressed, so callers must handle an empty
    // result.
    if (!rect || !button->IsInteractable()) return std::nullopt;
    engine::Vector2 corners[4];
    rect->ScreenCorners(corners);
    // The mean of the four corners is the centre, also for a rotated button.
    return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
}

void ViewButtonWidget::OnDestroy() {
    if (engine::UiButton* button = m_Button.Get()) button->OnClick.Remove<&ViewButtonWidget::Clicked>(this);
}

void ViewNoThanksButton::OnClick() {
    if (!TakeDefeatChoice(*this, "the decline")) return;
    BookLoss();
    Gate(&DefeatPaths::Decline, AnalyticsController::AfterResults);
}

void ViewRestartButton::OnClick() {
    if (!TakeDefeatChoice(*this, "the restart")) return;
    // Without a video the loss was booked when the run entered LOSE; this books nothing more.
    BookLoss();
    Gate(&DefeatPaths::BackToMenuChiselHidden, AnalyticsController::AfterDeath);
}

// ---- Countdown ---------------------------------------------------------------------------------------------

void ViewReviveButtonTimer::StartCountDown(float value) {
    // A countdown started earlier is cancelled first, so that two of them do not drive the same
    // filler.
    if (OstrelPackages::Tool::DelayAction* running = m_CountDown.Get()) running->Cancel();
    FadeTo(1.0f, 0.0f, 0.0f);
    m_CountDownLength = value;
    OstrelPackages::Tool::DelayAction& wait = OstrelPackages::Tool::ExtendedAction::Delay(
        this, [this] { OnEnded(); }, value);
    // The tick interval is the frame time at the moment of the start; it is not adjusted while the
    // countdown runs.
    wait.Frequency(engine::Time::DeltaTime());
    wait.OnDelayRunning.Add<&ViewReviveButtonTimer::OnTick>(this);
    m_CountDown = &wait;
    // Begun last, when the tick handler is attached and m_CountDown is set, so that a later start
    // can cancel it.
    wait.Begin();
}

void ViewReviveButtonTimer::OnTick(float _Remaining) {
    engine::UiImage* filler = m_Filler.Get();
    if (!filler) return;
    // The filler shows the share of time left: 2 s of 5 s gives 0.4. A length of zero or less
    // shows it empty and avoids the division.
    filler->SetFillAmount(m_CountDownLength > 0.0f ? _Remaining / m_CountDownLength : 0.0f);
}

void ViewReviveButtonTimer::OnEnded() { FadeTo(0.0f, 1.0f, 0.0f); }

// ---- Handlers on buttons -----------------------------------------------------------------------------------

void ButtonHandler::Awake() {
    m_Button = GetComponent<engine::UiButton>();
    if (engine::UiButton* button = m_Button.Get())
        button->OnClick.Add<&ButtonHandler::Clicked>(this);
    else
        engine::Log::Error("'{}' has no button of its own: its handler is never called", GetObject().Name());
}

void ButtonHandler::OnDestroy() {
    // Takes off the listener added in Awake, which holds a plain pointer to this handler; the
    // handle is checked because the button may be gone already.
    if (engine::UiButton* button = m_Button.Get()) button->OnClick.Remove<&ButtonHandler::Clicked>(this);
}

void ReviveButton::CALLBACK_buttonClicked() {
    if (!TakeDefeatChoice(*this, "the revive")) return;
    // The answer reaches the button only while it is alive (the scene may have been reloaded meanwhile).
    engine::Handle<ReviveButton> self(this);
    OstrelVeyra::ShowRewardedVideo(
        [self](bool completed) {
            if (ReviveButton* button = self.Get()) button->WatchedRV(completed);
        },
        AnalyticsController::Revive);
}

void ReviveButton::WatchedRV(bool completed) {
    // Only a completed video revives; any other answer books the loss and leads to the menu.
    if (completed)
        Revived();
    else
        DefeatPaths::ReviveRefused();
}

void ReviveButton::Revived() {
    if (GameScript* game = GameScript::Instance()) game->Revive();
}

void MegaReviveButton::Revived() {
    ReviveButton::Revived();
    // The extra lives come on top of the normal revive, one AddLife call for each, and are left
    // out when there is no lives manager.
    if (ChiselLivesManager* lives = ChiselLivesManager::Instance())
        for (int i = 0; i < c_ExtraLives; ++i) lives->AddLife(1.0f);
}

void NoThanks::CALLBACK_buttonClicked() {
    if (!TakeDefeatChoice(*this, "the decline")) return;
    BookLoss();
    // The score is cleared before the ad here, and BackToMenu clears it again afterwards, which
    // changes nothing if it is still 0.
    ClearScore();
    // Goes to the menu whatever the energy setting, unlike ViewNoThanksButton, which continues
    // with Decline.
    Gate(&DefeatPaths::BackToMenu, AnalyticsController::AfterResults);
}

void RegisterDefeatComponents() {
    using engine::ComponentRegistry;
    // Each string is the name its type is registered under. The shared bases ViewButtonWidget and
    // ButtonHandler are not registered here, only the concrete types.
    ComponentRegistry::Register<ViewNoThanksButton>("ViewNoThanksButton");
    ComponentRegistry::Register<ViewRestartButton>("ViewRestartButton");
    ComponentRegistry::Register<ViewReviveButtonTimer>("ViewReviveButtonTimer");
    ComponentRegistry::Register<ReviveButton>("ReviveButton");
    ComponentRegistry::Register<MegaReviveButton>("MegaReviveButton");
    ComponentRegistry::Register<NoThanks>("NoThanks");
}
