/*
 * Drives a character through idle, running, jumping and defeat. Game state events choose idle,
 * start and defeat, while Update switches between running and jumping by probing the floor.
 * Placement depends on _updateArms: while it is false, PlaceBodyAndHands leaves both body and
 * hands where they are. Init must run first, since it subscribes to the events and supplies the
 * skin and chisel.
 */
#include "game/carving/WoodmanCharacterController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/SkinController.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Score/Constant.h"
#include "game/sdk_bridge/OstrelVeyra.h"

void WoodmanCharacterController::Init(Skin* currentSkin) {
    if (OstrelVeyra::GetPlayerCohort() != Constant::AB::c_QuibrelCharacter) {
        if (GetObject().ActiveSelf()) GetObject().SetActive(false);
        return;
    }
    // Init can run again for another skin, so the old subscription goes first; otherwise one state
    // change could call the handler twice.
    GameStateManager::OnGameStateChanged.Remove<&WoodmanCharacterController::GameStateChanged>(this);
    GameStateManager::OnGameStateChanged.Add<&WoodmanCharacterController::GameStateChanged>(this);
    m_Subscribed = true;
    GetObject().SetActive(true);
    _currentSkin = currentSkin;
    _chiselRef = GetComponentInParent<ChiselScript>(true);
    if (!_chiselRef) _chiselRef = ChiselScript::CurrentChisel();
    if (LacksParts() && !m_WarnedParts) {
        m_WarnedParts = true;
        engine::Log::Warning("The woodman '{}' lacks parts (hands {}, animator {}, chisel {}, skin {}): he does "
                             "without them",
                             GetObject().Name(), RightHand && LeftHand ? "found" : "missing",
                             Anim ? "found" : "missing", _chiselRef ? "found" : "missing",
                             _currentSkin ? "found" : "missing");
    }
    // Comes last because placement reads the skin set above. It also means that calling Init in
    // mid-run puts the character back to idle.
    OnIdle();
}

bool WoodmanCharacterController::LacksParts() { return !RightHand || !LeftHand || !Anim || !_chiselRef || !_currentSkin; }

void WoodmanCharacterController::OnDestroy() {
    if (m_Subscribed) GameStateManager::OnGameStateChanged.Remove<&WoodmanCharacterController::GameStateChanged>(this);
    m_Subscribed = false;
}

void WoodmanCharacterController::GameStateChanged(GameState state) {
    switch (state) {
        case GameState::IDLE: OnIdle(); break;
        case GameState::PLAY: OnGameStarted(); break;
        case GameState::LOSE: OnDefeat(); break;
        default: break;
    }
}

void WoodmanCharacterController::OnIdle() {
    // A re-arm still pending from the last start must not outlive the run.
    StopRoutine(m_Rearm);
    m_Rearm = {};
    ShowHands(true);
    if (engine::Animator* anim = Anim.Get()) anim->ResetToDefaultPose();
    _currentState = State::Idle;
    // Both the state and this flag must be set before the placement call: the flag lets it run,
    // and Idle selects the skin's hand centre over the running height.
    _updateArms = true;
    PlaceBodyAndHands();
}

void WoodmanCharacterController::OnGameStarted() {
    // Holds body and hands still until RearmArms sets the flag again. A pending routine is stopped
    // first so that it cannot end the new wait early.
    _updateArms = false;
    StopRoutine(m_Rearm);
    m_Rearm = StartRoutine(RearmArms());
    if (engine::Animator* anim = Anim.Get()) anim->SetTrigger(c_StartTrigger);
    OnRun();
}

engine::Routine WoodmanCharacterController::RearmArms() {
    co_await engine::WaitRealSeconds{c_ArmsRearmDelay};
    _updateArms = true;
    m_Rearm = {};
}

void WoodmanCharacterController::OnRun() {
    if (engine::Animator* anim = Anim.Get()) anim->SetBool(c_FloorBool, true);
    _currentState = State::Running;
}

void WoodmanCharacterController::OnJump() {
    _currentState = State::Jumping;
    if (engine::Animator* anim = Anim.Get()) anim->SetBool(c_FloorBool, false);
}

void WoodmanCharacterController::OnDefeat() {
    ShowHands(false);
    _updateArms = false;
    // A loss within a second of the start: the hands stay put with the defeat.
    StopRoutine(m_Rearm);
    m_Rearm = {};
    if (engine::Animator* anim = Anim.Get()) anim->SetTrigger(c_DefeatTrigger);
    _currentState = State::Defeat;
}

void WoodmanCharacterController::Update() {
    const float now = engine::Time::GameTime();
    // Limits floor queries to one per RaycastUpdateTime: with the default, a probe at 10.0 allows
    // the next at 10.25, so a jump or landing can be noticed that much late.
    if (now >= _nextRaycastUpdate) {
        _nextRaycastUpdate = now + RaycastUpdateTime;
        const ChiselScript* chisel = _chiselRef.Get();
        const engine::Object* left = LeftHand.Get();
        if (chisel && left && (_currentState == State::Jumping || _currentState == State::Running)) {
            const engine::Vector3 probe = left->GetTransform().Position() + engine::Vector3(0.0f, 1.0f, 0.0f);
            const bool onFloor = chisel->IsOnFloor(probe, CollisionMask);
            // At most one switch happens per probe: after OnRun the state is Running, but onFloor
            // is still true, so the second test fails.
            if (_currentState == State::Jumping && onFloor) OnRun();
            if (_currentState == State::Running && !onFloor) OnJump();
        }
    }
    PlaceBodyAndHands();
}

void WoodmanCharacterController::PlaceBodyAndHands() {
    const Skin* skin = _currentSkin.Get();
    if (!skin || !_updateArms) return;
    engine::Transform& transform = GetTransform();
    if (_currentState == State::Running) {
        // Only the local height is fixed; local x and z keep their values, so the body moves along
        // with its parent.
        engine::Vector3 local = transform.LocalPosition();
        local.y = c_RunningHeight;
        transform.SetLocalPosition(local);
    } else {
        transform.SetPosition(skin->HandsCenterPosition() + OffsetPosition);
    }
    const auto follow = [](const engine::Handle<engine::Object>& hand, const engine::Handle<engine::Object>& joint) {
        if (hand && joint) hand->GetTransform().SetPosition(joint->GetTransform().Position());
    };
    // Hands come after the body, so if they are its children the body's move does not drag them
    // off the joints.
    follow(RightHand, skin->RightHandJoint);
    follow(LeftHand, skin->LeftHandJoint);
}

void WoodmanCharacterController::ShowHands(bool shown) {
    for (const engine::Handle<engine::Object>* hand : {&RightHand, &LeftHand})
        if (engine::Object* object = hand->Get(); object && object->ActiveSelf() != shown) object->SetActive(shown);
}
