/*
 * Runs a repeating hand demonstration for one of two hints. A Start call sets up the cycle clock
 * through Begin; when the clock passes a period, Update plays one cycle, whose press, move and
 * fade steps are scheduled ahead with delays. A Stop call stores the hint as done and sets
 * MustStop, and the clock's next turn clears the running flags instead of playing again. The
 * static functions at the end pass requests and player actions to the current instance.
 */
#include "game/screens/HelpScript.h"

#include "engine/content/Phrases.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Settings.h"
#include "engine/ui/WorldText.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Helpers/MyLib.h"
#include "game/sdk_bridge/OstrelVeyra.h"

namespace {

constexpr float c_Fade = 0.2f;
constexpr float c_Press = 0.05f;
constexpr float c_PressedScale = 0.9f;
constexpr float c_FingertipTravel = 0.6f;
constexpr float c_TextScale = 0.2f;
constexpr float c_SwipeReach = 3.0f;

}  // namespace

void HelpScript::Awake() {
    s_Instance = this;
    m_IsSwipeTutoActive = OstrelVeyra::GetPlayerCohort() == c_SwipeCohort;
    GameStateManager::OnGameStateChanged.Add<&HelpScript::GameStateChanged>(this);
    // The hint object is made in whatever state the scene is in; it shows nothing until PLAY.
    GameStateChanged(GameStateManager::Current());
}

void HelpScript::OnDestroy() { GameStateManager::OnGameStateChanged.Remove<&HelpScript::GameStateChanged>(this); }

void HelpScript::GameStateChanged(GameState _GameState) { GetObject().SetActive(_GameState == GameState::PLAY); }

// Only a done hint is cached. Until then each call reads the settings again, so the value written
// by a Stop call is noticed without setting the cached flag there.
bool HelpScript::ReadDone(std::string_view key, bool& cached) {
    if (!cached) cached = engine::Settings::Instance().GetInt(key, 0) != 0;
    return cached;
}

bool HelpScript::IsHoldHelpDone() { return ReadDone(c_HoldDoneKey, HoldHelpDone); }

bool HelpScript::IsSwipeHelpDone() { return ReadDone(c_SwipeDoneKey, SwipeHelpDone); }

void HelpScript::Begin(bool swipe, float frequence) {
    MustStop = false;
    HoldHelp = !swipe;
    SwipeHelp = swipe;
    // The negated comparison catches NaN along with zero and negative values, before the division
    // below.
    if (!(frequence > 0.0f)) {
        engine::Log::Error("HelpScript: the {} hint's frequency must be above 0 (got {}); using 0.25", swipe ? "swipe" : "hold",
                           frequence);
        frequence = 0.25f;
    }
    Frequence = frequence;
    // Starts the clock short of a full period by the first delay. At 0.25 the period is 4, so
    // Timer starts at 2 and passes 4 after 2 seconds; at 1 it starts at -1 and still needs 2
    // seconds.
    Timer = 1.0f / Frequence - c_FirstCycleDelay;
    ShowElements(true);
    engine::Log::Info("Tutorial hint: {}", swipe ? "swipe" : "hold");
}

void HelpScript::StartHoldHelp() {
    // A repeated request while the hint runs is ignored, so it doesn't restart the clock.
    if (IsHoldHelpDone() || HoldHelp) return;
    Begin(false, HoldHelpFrequence);
}

void HelpScript::StartSwipeHelp() {
    if (!m_IsSwipeTutoActive || IsSwipeHelpDone() || SwipeHelp) return;
    Begin(true, SwipeHelpFrequence);
}

void HelpScript::StopHoldHelp() {
    // Digging before the hint has started stores nothing, so the hint can still be shown later.
    if (!HoldHelp) return;
    // Read before StopHelp sets MustStop. HoldHelp stays true until the clock's next turn, so
    // further digs can come through here, and only the first is logged.
    const bool first = !MustStop;
    StopHelp();
    engine::Settings::Instance().SetInt(c_HoldDoneKey, 1);
    if (first) engine::Log::Info("Tutorial hint done: hold");
}

void HelpScript::StopSwipeHelp() {
    if (!m_IsSwipeTutoActive || !SwipeHelp) return;
    const bool first = !MustStop;
    StopHelp();
    engine::Settings::Instance().SetInt(c_SwipeDoneKey, 1);
    if (first) engine::Log::Info("Tutorial hint done: swipe");
}

void HelpScript::StopHelp() {
    if (MustStop) return;
    MustStop = true;
    DisableElements(c_HideDelay);
}

void HelpScript::DisableElements(float Delay) { StartRoutine(DisableAfter(Delay)); }

engine::Routine HelpScript::DisableAfter(float Delay) {
    co_await engine::WaitSeconds{Delay};
    ShowElements(false);
}

void HelpScript::PlayFingerParticle(float Delay) { StartRoutine(PlayParticleAfter(Delay)); }

engine::Routine HelpScript::PlayParticleAfter(float Delay) {
    co_await engine::WaitSeconds{Delay};
    if (engine::ParticleSystem* particle = FingerParticle.Get()) particle->Play();
}

void HelpScript::ShowElements(bool shown) {
    for (const engine::Handle<engine::SpriteRenderer>& part : {Hand, Finger, Arrows})
        if (engine::SpriteRenderer* renderer = part.Get()) renderer->SetEnabled(shown);
    if (engine::WorldText* text = TutoText.Get()) text->GetObject().SetActive(shown);
}

void HelpScript::Update() {
    if (!HoldHelp && !SwipeHelp) return;
    Timer += engine::Time::DeltaTime();
    const float period = 1.0f / Frequence;
    if (Timer <= period) return;
    // Subtracting the period instead of clearing the clock carries the overshoot into the next
    // cycle, so the cycles don't drift.
    Timer -= period;
    if (MustStop) {
        HoldHelp = SwipeHelp = false;
        return;
    }
    if (HoldHelp)
        HoldAnimation();
    else
        SwipeAnimation();
}

void HelpScript::PlayHandAnimation(float HoldTime, float Delay) {
    engine::SpriteRenderer* hand = Hand.Get();
    if (!hand) return;
    engine::Transform& handTransform = hand->GetTransform();
    MyLib::ScaleObject(handTransform, engine::Vector3(c_PressedScale), c_Press, Delay);
    MyLib::ScaleObject(handTransform, engine::Vector3(1.0f), c_Press, Delay + HoldTime);
    // The fingertip moves down 0.6 and later up 0.6, so it ends where it began and repeated cycles
    // don't carry it away.
    if (engine::Transform* tip = handTransform.Child(0)) {
        engine::Transform& fingertip = *tip;
        MyLib::MoveObjectFrom(fingertip, {0.0f, -c_FingertipTravel, 0.0f}, &handTransform, c_Press, Delay);
        MyLib::MoveObjectFrom(fingertip, {0.0f, c_FingertipTravel, 0.0f}, &handTransform, c_Press, Delay + HoldTime);
    }
    PlayFingerParticle(Delay + HoldTime);
}

void HelpScript::FadeParts(bool withArrows, float outAt) {
    // A null handle takes the place of unwanted arrows, and the loop skips it like a missing part.
    for (const engine::Handle<engine::SpriteRenderer>& part : {Hand, Finger, withArrows ? Arrows : nullptr})
        if (engine::SpriteRenderer* renderer = part.Get()) {
            MyLib::ChangeTransparency(*renderer, 1.0f, c_Fade, 0.0f);
            MyLib::ChangeTransparency(*renderer, 0.0f, c_Fade, outAt);
        }
    if (engine::WorldText* text = TutoText.Get()) {
        MyLib::ScaleObject(text->GetTransform(), engine::Vector3(c_TextScale), c_Fade, 0.0f);
        MyLib::ScaleObject(text->GetTransform(), engine::Vector3(0.0f), c_Fade, outAt);
    }
}

void HelpScript::HoldAnimation() {
    if (engine::SpriteRenderer* hand = Hand.Get()) hand->GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    if (engine::WorldText* text = TutoText.Get()) {
        text->GetTransform().SetLocalPosition({0.0f, 4.0f, 0.0f});
        text->SetText(engine::Phrases::Get("HOLD_TO_DIG"));
    }
    // Presses at 1 second and releases at 2; the fade below runs from 3 to 3.2, inside the 4
    // second period of the default frequency.
    PlayHandAnimation(1.0f, 1.0f);
    FadeParts(false, 3.0f);
}

void HelpScript::SwipeAnimation() {
    // Placed first, so the relative moves below start from the hint's centre.
    if (engine::WorldText* text = TutoText.Get()) {
        text->GetTransform().SetLocalPosition({0.0f, 5.0f, 0.0f});
        text->SetText(SwipeText);
    }
    if (engine::SpriteRenderer* arrows = Arrows.Get()) arrows->GetTransform().SetLocalPosition({0.0f, 2.5f, 0.0f});
    FadeParts(true, 3.5f);
    engine::SpriteRenderer* hand = Hand.Get();
    if (!hand) return;
    engine::Transform& handTransform = hand->GetTransform();
    handTransform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    // The press lasts from 0.5 to 3 seconds and so spans the three moves below, which run between
    // 1 and 2.2 seconds.
    PlayHandAnimation(2.5f, 0.5f);
    const engine::Transform* space = &GetTransform();
    // The three offsets add up to zero: the hand goes from 0 to -3, on to 3, then back to 0.
    MyLib::MoveObjectFrom(handTransform, {-c_SwipeReach, 0.0f, 0.0f}, space, c_Fade, 1.0f);
    MyLib::MoveObjectFrom(handTransform, {2.0f * c_SwipeReach, 0.0f, 0.0f}, space, c_Fade, 1.5f);
    MyLib::MoveObjectFrom(handTransform, {-c_SwipeReach, 0.0f, 0.0f}, space, c_Fade, 2.0f);
}

void HelpScript::RequestHint(bool roomToSteer) {
    HelpScript* hints = Instance();
    if (!hints) return;
    // Outside the swipe cohort, a request with room to steer starts nothing; the hold hint isn't
    // used in its place.
    if (roomToSteer)
        hints->StartSwipeHelp();
    else
        hints->StartHoldHelp();
}

void HelpScript::PlayerDug() {
    if (HelpScript* hints = Instance()) hints->StopHoldHelp();
}

void HelpScript::PlayerSteered() {
    if (HelpScript* hints = Instance()) hints->StopSwipeHelp();
}
