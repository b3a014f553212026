#pragma once
// The in-play tutorial: a hand that presses and holds ("HOLD_TO_DIG"), and for the cohort
// "ContreControlV1_1" a hand that swipes left and right under arrows. The course asks for a hint as it
// appends an element, the chisel stops the hold hint when the player digs and the swipe hint when the player
// steers; a hint stopped by the player is stored as done ("HoldHelpDone", "SwipeHelpDone") and never comes
// back. The hint object is active only in PLAY: outside it its cycle clock, its timed steps (routines owned
// here) and the movement helpers on its parts all wait.
//
// Instance() is held weakly: after "Main" is reloaded it is the new scene's hint or none, and callers without
// a hint object do nothing (HelpScript::Hints() answers none).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/core/Flow/GameState.h"

#include <string>
#include <string_view>


class HelpScript : public engine::Component {
public:
    static constexpr std::string_view c_SwipeCohort = "ContreControlV1_1";
    static constexpr std::string_view c_HoldDoneKey = "HoldHelpDone";
    static constexpr std::string_view c_SwipeDoneKey = "SwipeHelpDone";
    // Seconds from a stop to the parts being hidden.
    static constexpr float c_HideDelay = 10.0f;
    // Seconds from a request to the first cycle.
    static constexpr float c_FirstCycleDelay = 2.0f;

    static HelpScript* Instance() { return s_Instance.Get(); }

    bool m_IsSwipeTutoActive = false;
    engine::Handle<engine::SpriteRenderer> Hand;  // its first child is the pressing fingertip
    engine::Handle<engine::SpriteRenderer> Finger;
    engine::Handle<engine::SpriteRenderer> Arrows;
    engine::Handle<engine::WorldText> TutoText;
    engine::Handle<engine::ParticleSystem> FingerParticle;
    float HoldHelpFrequence = 0.25f;
    std::string HoldText;  // shown as the phrase "HOLD_TO_DIG" instead
    float SwipeHelpFrequence = 0.25f;
    std::string SwipeText;
    float Timer = 0.0f;
    float Frequence = 0.0f;
    bool HoldHelp = false;
    bool SwipeHelp = false;
    bool MustStop = false;
    bool HoldHelpDone = false;
    bool SwipeHelpDone = false;

    template <class V>
    void Visit(V& v) {
        v.Field("Hand", Hand);
        v.Field("Finger", Finger);
        v.Field("Arrows", Arrows);
        v.Field("TutoText", TutoText);
        v.Field("FingerParticle", FingerParticle);
        v.Field("HoldHelpFrequence", HoldHelpFrequence);
        v.Field("HoldText", HoldText);
        v.Field("SwipeHelpFrequence", SwipeHelpFrequence);
        v.Field("SwipeText", SwipeText);
    }

    void GameStateChanged(GameState _GameState);
    bool IsHoldHelpDone();
    bool IsSwipeHelpDone();
    void StartHoldHelp();
    void StartSwipeHelp();
    void StopHoldHelp();
    void StopSwipeHelp();
    void StopHelp();
    void DisableElements(float Delay);
    void PlayFingerParticle(float Delay);

    // The callers' entry points: the scene's hint when there is one, nothing otherwise.
    static void RequestHint(bool roomToSteer);
    static void PlayerDug();
    static void PlayerSteered();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Starts the running hint: the parts shown, the first cycle c_FirstCycleDelay from now.
    void Begin(bool swipe, float frequence);
    void ShowElements(bool shown);
    void HoldAnimation();
    void SwipeAnimation();
    void PlayHandAnimation(float HoldTime, float Delay);
    void FadeParts(bool withArrows, float outAt);
    static bool ReadDone(std::string_view key, bool& cached);
    engine::Routine DisableAfter(float Delay);
    engine::Routine PlayParticleAfter(float Delay);

    static inline engine::Handle<HelpScript> s_Instance;
};
