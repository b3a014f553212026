#pragma once
// The woodman of the "QuibrelCharacter" cohort: he carries the chisel, his hands on the skin's hand joints. At
// the menu he stands behind it; in play he runs (at a fixed height under the chisel), jumps when the floor under
// his left hand goes, lands when it comes back, and plays his defeat when the run is lost.
//
// He lives in game/carving rather than with the hand in game/progression: he reads the skin's joints and asks
// the chisel about the floor, and carving already builds on progression.

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Types.h"
#include "engine/physics/LayerMatrix.h"
#include "game/core/Flow/GameState.h"

#include <cstdint>
#include <string_view>

namespace engine {
class Object;
}  // namespace engine
class ChiselScript;
class Skin;

class WoodmanCharacterController : public engine::Component {
public:
    enum class State { Idle = 0, Running = 1, Jumping = 2, Defeat = 3 };

    static constexpr std::string_view c_StartTrigger = "start";
    static constexpr std::string_view c_FloorBool = "floor";
    static constexpr std::string_view c_DefeatTrigger = "defeat";
    static constexpr float c_RunningHeight = -1.05f;
    // Unscaled seconds after the start before the hands follow the skin again.
    static constexpr float c_ArmsRearmDelay = 1.0f;

    engine::Handle<engine::Object> RightHand;
    engine::Handle<engine::Object> LeftHand;
    engine::Vector3 OffsetPosition{0.0f};
    engine::Handle<engine::Animator> Anim;
    engine::LayerMask CollisionMask = engine::AllLayers;
    float RaycastUpdateTime = 0.25f;

    template <class V>
    void Visit(V& v) {
        v.Field("RightHand", RightHand);
        v.Field("LeftHand", LeftHand);
        v.Field("OffsetPosition", OffsetPosition);
        v.Field("Anim", Anim);
        v.Field("CollisionMask", CollisionMask);
        v.Field("RaycastUpdateTime", RaycastUpdateTime);
    }

    // After every skin refresh. Outside the cohort the woodman is switched off and never reacts; inside it he
    // follows `currentSkin` and stands at the menu.
    void Init(Skin* currentSkin);

    void OnIdle();
    void OnGameStarted();
    void OnRun();
    void OnJump();
    void OnDefeat();

    State CurrentState() const { return _currentState; }
    Skin* CurrentSkin() const { return _currentSkin.Get(); }
    bool UpdatesArms() const { return _updateArms; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void GameStateChanged(GameState state);
    void PlaceBodyAndHands();
    void ShowHands(bool shown);
    engine::Routine RearmArms();
    bool LacksParts();

    State _currentState = State::Idle;
    engine::Handle<Skin> _currentSkin;
    bool _updateArms = false;
    engine::Handle<ChiselScript> _chiselRef;
    float _nextRaycastUpdate = 0.0f;
    engine::RoutineHandle m_Rearm;
    bool m_Subscribed = false;
    bool m_WarnedParts = false;
};
