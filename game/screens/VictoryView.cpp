/*
 * Runs the screen of a won level. Awake looks the widgets up once; each showing then refreshes the
 * values and builds an entrance that puts one of three offers forward: multiplied coins, the wheel
 * or plain Next. m_Offer keeps that choice for the hide animation, which treats the wheel by it.
 * m_ExitTaken is a latch shared by the handlers that lead on: Show clears it and TakeExit sets it.
 * With gradual unlocks on, a collected multiplier bonus changes the screen over to Next in
 * mid-showing. Widget handles may be empty, so the steps check before they act.
 */
#include "game/screens/VictoryView.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/Effects/SoundManager.h"
#include "game/core/Flow/GameScript.h"
#include "game/meta_packages/Missions/MissionManager.h"
#include "game/progression/CurrencyHelper.h"
#include "game/progression/IncrementalButton.h"
#include "game/screens/DefeatMarkers.h"
#include "game/screens/MenuMarkers.h"
#include "game/screens/ScreenSlides.h"
#include "game/screens/SettingsWidgets.h"
#include "game/screens/UIManager.h"
#include "game/screens/ValueWidgets.h"
#include "game/screens/VictoryWidgets.h"
#include "game/screens/ViewGradualUnlocks.h"
#include "game/screens/WOF2DView.h"
#include "game/sdk_bridge/ABTestLoader.h"

#include <typeinfo>

using Ostrel::Helper::Anchors;
using Ostrel::Helper::Edge;
using Ostrel::Helper::TweenHelper;

namespace {

// The first widget of exactly type T: the no-thanks twin derives from Next and must not stand in for it.
template <class T>
engine::Handle<T> FindExact(const engine::Object& root) {
    // typeid on the dereferenced pointer gives the object's real type, so a derived widget that
    // comes earlier in the hierarchy is passed over. Without an exact match the handle stays
    // empty.
    std::vector<T*> widgets;
    root.GetComponentsInChildren(widgets, true);
    for (T* widget : widgets)
        if (typeid(*widget) == typeid(T)) return engine::Handle<T>(widget);
    return {};
}

// Put on `_At` at `_Delay` and kept there for `_Duration` s: a slide that starts and ends in one place.
void HoldAt(engine::Sequence& _Anim, ViewComponent* _Widget, const Anchors& _At, float _Duration, float _Delay) {
    if (engine::UiRect* rect = _Widget ? _Widget->Rect() : nullptr)
        TweenHelper::TranslateAnchors(_Anim, *rect, _Duration, _At, _At, _Delay, engine::Ease::OutExpo);
}
void HoldInPlace(engine::Sequence& _Anim, ViewComponent* _Widget) {
    // No duration and no delay: the widget goes to its own place as soon as the sequence plays,
    // without a visible move.
    if (_Widget) HoldAt(_Anim, _Widget, _Widget->InitAnchors(), 0.0f, 0.0f);
}
void HoldOffScreen(engine::Sequence& _Anim, ViewComponent* _Widget, Edge _Edge) {
    if (_Widget) HoldAt(_Anim, _Widget, _Widget->InitAnchors().GetOffScreenAnchors(_Edge), 1.0f, 1.0f);
}

void Appear(ViewGroup* _Group, float _Duration, float _Delay) {
    if (!_Group) return;
    _Group->FadeTo(0.0f, 1.0f, _Duration, _Delay);
    // Set at once, even when the fade itself is delayed, so being interactable does not mean being
    // visible. AutoplayExitPoint checks the alpha as well for that reason.
    _Group->SetInteractable(true);
}
void Hidden(ViewGroup* _Group) {
    if (_Group) _Group->HideGroup();
}
// Hidden, and a delayed fade-in still pending (no-thanks' 2 s) is dropped, so it cannot come back over the next
// screen.
void HiddenForGood(ViewGroup* _Group) {
    if (!_Group) return;
    _Group->FadeTo(0.0f, 0.0f, 0.0f);
    _Group->HideGroup();
}

int CurrentMoney() {
    GameScript* game = GameScript::Instance();
    CurrencyHelper* currency = game ? game->GetCurrencyHelper() : nullptr;
    // The currency helper's balance comes first, the game's credits stand in without a helper, and
    // 0 without a game.
    return currency ? currency->CurrentMoney() : (game ? game->Credits() : 0);
}

}  // namespace

bool VictoryView::WheelOffered() {
    const WheelOfFortuneConfig& wheel = ABTestLoader::Wheel();
    return wheel.UseWOF && wheel.ShowOnGameComplete && wheel.CanShow();
}

void VictoryView::Awake() {
    View::Awake();
    m_Score = FindViewComponent<ViewScore>();
    m_ViewBackground = FindViewComponent<ViewBackground>();
    m_ViewTitle = FindViewComponent<ViewTitle>();
    m_ViewNextButton = FindExact<ViewNextButton>(GetObject());
    m_ViewSettings = FindViewComponent<ViewSettings>();
    m_ViewZoningProgress = FindViewComponent<ViewZoningProgress>();
    m_ViewShopButton = FindViewComponent<ViewShopButton>();
    m_GradualUnlocks = FindViewComponent<ViewGradualUnlocks>();
    m_ViewCoinMultiplier = FindViewComponent<ViewCoinMultiplier>();
    m_ViewCoinsCollected = FindViewComponent<ViewCoinsCollected>();
    m_Credits = FindViewComponent<ViewCurrency>();
    m_ViewNextNoThanks = FindViewComponent<ViewNextNoThanks>();
    m_wofButton = FindViewComponent<WOFOpenButton>();
    m_Upgrades = FindViewComponent<ViewIncremental>();
    if (ABTestLoader::Currency().UseGradualUnlocks)
        if (ViewCoinMultiplier* multiplier = m_ViewCoinMultiplier.Get()) {
            multiplier->CollectedBonusCoins.Add<&VictoryView::GradualUnlockBehaviourOverride>(this);
            // Remembered so that OnDestroy removes the listener only if it was added, whatever the
            // configuration says by then.
            m_BonusListened = true;
        }
}

void VictoryView::OnDestroy() {
    if (m_BonusListened)
        if (ViewCoinMultiplier* multiplier = m_ViewCoinMultiplier.Get())
            multiplier->CollectedBonusCoins.Remove<&VictoryView::GradualUnlockBehaviourOverride>(this);
}

void VictoryView::Show(View* _PreviousView) {
    m_ExitTaken = false;
    View::Show(_PreviousView);
    if (ViewScore* score = m_Score.Get()) score->UpdateScore();
    // The balance before any reward of this screen: a multiplier's coins count up into it as they land.
    if (ViewCurrency* credits = m_Credits.Get()) credits->UpdateCredits();
    if (SoundManager* sounds = SoundManager::Instance()) {
        const engine::Camera* camera = engine::Camera::Main();
        // Without a main camera the sound plays from the origin.
        sounds->PlaySound(Sounds::VICTORY, camera ? camera->GetTransform().Position() : engine::Vector3(0.0f), 1.0f,
                          1.0f);
    }
    if (auto* missions = OstrelPackages::Tool::MissionManager::Instance()) missions->ResetDelayedValues();
    // The upgrade panel fills when the screen shows, with this win's coins counted.
    if (ViewIncremental* upgrades = m_Upgrades.Get()) upgrades->InitAllButtons();
}

void VictoryView::Hide(View* _NextView) {
    View::Hide(_NextView);
    if (ViewSettings* settings = m_ViewSettings.Get()) settings->Hide(1.0f);
}

bool VictoryView::TakeExit(const char* _What) {
    // Handlers must ask before they act and stop on false. If Next is tapped and then no-thanks,
    // Next gets true and leads on, while no-thanks gets false and only leaves a log line.
    if (m_ExitTaken) {
        engine::Log::Info("Victory screen: {} ignored, the screen is already being left", _What);
        return false;
    }
    m_ExitTaken = true;
    return true;
}

bool TakeVictoryExit(const engine::Component& _Handler, const char* _What) {
    VictoryView* screen = _Handler.GetComponentInParent<VictoryView>();
    return !screen || screen->TakeExit(_What);
}

void VictoryView::DefineShowAnim() {
    m_Anim = engine::Sequence::Create();
    ViewCoinMultiplier* multiplier = m_ViewCoinMultiplier.Get();
    ViewCoinsCollected* coins = m_ViewCoinsCollected.Get();
    ViewNextButton* next = m_ViewNextButton.Get();
    ViewNextNoThanks* noThanks = m_ViewNextNoThanks.Get();
    WOFOpenButton* wheel = m_wofButton.Get();
    if (coins) coins->Refresh();

    // The offer is fixed here, once per showing.
    const bool wheelOffered = WheelOffered();
    // The order of the branches is the priority: with both the multiplier and the wheel available,
    // the multiplier is offered. Each branch also puts away the buttons of the other offers, since
    // an earlier showing may have left them visible.
    if (ABTestLoader::General().MultiplyCoins) {
        m_Offer = Offer::Multiplier;
        if (multiplier) {
            // Fading from 1 to 1 in no time restores full opacity at once, in case an earlier
            // showing hid the group.
            multiplier->FadeTo(1.0f, 1.0f, 0.0f, 0.0f);
            multiplier->SetInteractable(true);
            multiplier->Refresh();
            ScreenSlides::InFrom(m_Anim, multiplier, Edge::RIGHT, 1.0f, 1.0f);
        }
        ScreenSlides::InFrom(m_Anim, coins, Edge::LEFT, 1.0f, 1.0f);
        // The hide animation slides Next off to the right, so it is put back here even though it
        // stays hidden, ready for a collected bonus to bring it in.
        HoldInPlace(m_Anim, next);
        Hidden(next);
        Hidden(wheel);
        // No-thanks starts its fade at 2 s, when the multiplier's slide (1 s of waiting, 1 s of
        // moving) has ended, and is fully in at 2.5 s. The offer is thus seen before the way round
        // it.
        Appear(noThanks, 0.5f, 2.0f);
    } else if (wheelOffered) {
        m_Offer = Offer::Wheel;
        if (wheel) {
            wheel->FadeTo(1.0f, 0.5f, 0.0f);
            wheel->SetInteractable(true);
        }
        Appear(noThanks, 0.5f, 2.0f);
        Hidden(multiplier);
        Hidden(next);
    } else {
        m_Offer = Offer::Next;
        HoldInPlace(m_Anim, next);
        if (next) {
            next->FadeTo(1.0f, 1.0f, 0.0f, 0.0f);
            next->SetInteractable(true);
        }
        Hidden(wheel);
        Hidden(noThanks);
        // This offer has no use for the multiplier or the coins, so both are kept beyond the edges
        // they would otherwise slide in from.
        HoldOffScreen(m_Anim, multiplier, Edge::RIGHT);
        HoldOffScreen(m_Anim, coins, Edge::LEFT);
    }

    ViewGradualUnlocks* unlocks = m_GradualUnlocks.Get();
    ViewZoningProgress* zone = m_ViewZoningProgress.Get();
    if (ABTestLoader::Currency().UseGradualUnlocks) {
        Appear(unlocks, 0.5f, 0.0f);
        if (unlocks) {
            const int money = CurrentMoney();
            const GameScript* game = GameScript::Instance();
            // The second value is the balance before this level's coins, so the panel fills by
            // what the run earned: with 120 now and 20 collected it gets 120 and 100. Without a
            // game script both values are equal.
            unlocks->FillInUnlocks(money, money - (game ? game->CoinsCollectedInLevel : 0));
        }
        Hidden(zone);
    } else {
        if (unlocks) {
            unlocks->SetInteractable(false);
            unlocks->HideGroup();
        }
        if (zone) {
            zone->SetProgress(ZoningProgressSource::Progress());
            zone->FadeTo(0.0f, 1.0f, 0.5f, 0.0f);
        }
    }

    ScreenSlides::InFrom(m_Anim, m_ViewShopButton.Get(), Edge::LEFT, 1.0f, wheelOffered ? 2.0f : 1.0f);
    // Settings and score go through HandOverIn here and through HandOverOut in DefineHideAnim;
    // keep the two lists the same when a widget is added or dropped.
    ScreenSlides::HandOverIn(m_Anim, *this, m_ViewSettings.Get(), Edge::LEFT, 1.0f, 1.0f);
    ScreenSlides::InFrom(m_Anim, m_ViewTitle.Get(), Edge::UP, 1.0f, 1.0f);
    ScreenSlides::InFrom(m_Anim, m_Credits.Get(), Edge::UP, 1.0f, 1.0f);
    ScreenSlides::HandOverIn(m_Anim, *this, m_Score.Get(), Edge::UP, 1.0f, 1.0f);
    if (ViewBackground* backdrop = m_ViewBackground.Get()) backdrop->FadeTo(0.0f, 1.0f, 1.0f, 0.0f);
}

void VictoryView::DefineHideAnim() {
    m_Anim = engine::Sequence::Create();
    ScreenSlides::OutTo(m_Anim, m_ViewShopButton.Get(), Edge::LEFT, 1.0f);
    ScreenSlides::HandOverOut(m_Anim, *this, m_ViewSettings.Get(), Edge::LEFT, 1.0f, 1.0f);
    // Faded out, never switched off: a later victory that offers the wheel must still find it.
    if (WOFOpenButton* wheel = m_wofButton.Get()) {
        // m_Offer still holds the choice made at showing time. The wheel was on view only in its
        // own offer, so only then is there something to fade.
        if (m_Offer == Offer::Wheel) {
            wheel->FadeTo(0.0f, 0.2f, 0.0f);
            wheel->SetInteractable(false);
        } else {
            wheel->HideGroup();
        }
    }
    if (ViewBackground* backdrop = m_ViewBackground.Get()) backdrop->FadeTo(1.0f, 0.0f, 0.25f, 0.0f);
    Hidden(m_GradualUnlocks.Get());
    // The next screen's own score takes over when it has one; otherwise this one leaves upwards.
    ScreenSlides::HandOverOut(m_Anim, *this, m_Score.Get(), Edge::UP, 1.0f, 1.0f);
    ScreenSlides::OutTo(m_Anim, m_ViewTitle.Get(), Edge::UP, 1.0f);
    ScreenSlides::OutTo(m_Anim, m_Credits.Get(), Edge::UP, 1.0f);
    ScreenSlides::OutTo(m_Anim, m_ViewNextButton.Get(), Edge::RIGHT, 1.0f);
    HiddenForGood(m_ViewNextNoThanks.Get());
    if (ViewZoningProgress* zone = m_ViewZoningProgress.Get()) zone->FadeTo(0.0f, 0.3f, 0.0f);
    ScreenSlides::OutTo(m_Anim, m_ViewCoinMultiplier.Get(), Edge::RIGHT, 1.0f);
    ScreenSlides::OutTo(m_Anim, m_ViewCoinsCollected.Get(), Edge::RIGHT, 1.0f);
}

// Swaps the multiplier offer for plain Next within the same showing. m_Offer stays Multiplier, so
// DefineHideAnim still just hides the wheel.
void VictoryView::GradualUnlockBehaviourOverride() {
    ViewNextButton* next = m_ViewNextButton.Get();
    if (next) {
        next->FadeTo(1.0f, 1.0f, 0.0f, 0.0f);
        next->SetInteractable(true);
        HoldInPlace(m_Anim, next);
    }
    Hidden(m_wofButton.Get());
    HiddenForGood(m_ViewNextNoThanks.Get());
    HoldOffScreen(m_Anim, m_ViewCoinMultiplier.Get(), Edge::RIGHT);
    if (ViewGradualUnlocks* unlocks = m_GradualUnlocks.Get()) {
        // Filled from the balance before this bonus, so the panel fills by what the video just paid.
        const ViewCoinMultiplier* multiplier = m_ViewCoinMultiplier.Get();
        // The bonus must already be in the balance when the event fires, as it is subtracted again
        // for the starting value: 160 now with a reward of 40 fills from 120.
        const int money = CurrentMoney();
        unlocks->FillInUnlocks(money, money - (multiplier ? multiplier->RewardValue() : 0));
    }
}

std::optional<engine::Vector2> VictoryView::AutoplayExitPoint() {
    UIManager* ui = UIManager::Instance();
    const auto* screen = ui ? dynamic_cast<const VictoryView*>(ui->CurrentView()) : nullptr;
    // Nothing is offered while the sequence runs, as the buttons may still be moving.
    if (!screen || screen->m_ExitTaken || screen->Anim().IsActive()) return std::nullopt;
    // Next is tried first; where the multiplier or the wheel is offered it is hidden, and
    // no-thanks is the way on. The casts give both entries one type, which the braced list needs.
    for (const ViewButtonWidget* way : {static_cast<const ViewButtonWidget*>(screen->m_ViewNextButton.Get()),
                                        static_cast<const ViewButtonWidget*>(screen->m_ViewNextNoThanks.Get())}) {
        // Only a way fully faded in: no-thanks waits two seconds before it shows.
        if (!way || !way->IsInteractable() || !way->OpacityGroup() || way->OpacityGroup()->Alpha() < 0.99f) continue;
        // A button without a click point does not end the search; the other one still gets its
        // turn.
        if (std::optional<engine::Vector2> point = way->ClickPoint()) return point;
    }
    return std::nullopt;
}
