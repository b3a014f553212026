/*
 * Smooths two separate transforms in LateUpdate: the shake holder around its rest position, and
 * the rig above it towards a target. Because they are different levels of the hierarchy, a shake
 * does not disturb the follow position. Track and ShakeCamera only store settings and timers,
 * which LateUpdate then consumes. Init should be called while the holder is at rest, since it
 * records that position as the centre of later shakes.
 */
#include "game/core/Camera/CameraScript.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/Flow/GameStateManager.h"

engine::Transform* CameraScript::MainCameraTransform() {
    engine::Camera* main = engine::Camera::Main();
    return main ? &main->GetTransform() : nullptr;
}

void CameraScript::AwakeSpecific() {
    Camera = GetComponent<engine::Camera>();
    // Collected coins fly to the counter as children of the camera, up to two seconds each: room for a run of
    // them, so a pickup grows no list.
    GetTransform().ReserveChildren(GetTransform().ChildCount() + c_FlyingCoinsRoom);
}

void CameraScript::OnEnable() { GameStateManager::OnGameStateChanged.Add<&CameraScript::OnGameStateChanged>(this); }

void CameraScript::OnDisable() {
    GameStateManager::OnGameStateChanged.Remove<&CameraScript::OnGameStateChanged>(this);
}

void CameraScript::OnGameStateChanged(GameState state) {
    if (state == GameState::PLAY) FollowAllowed = true;
}

engine::Transform* CameraScript::ShakeHolder() const { return GetTransform().Parent(); }

engine::Transform* CameraScript::FollowRig() const {
    engine::Transform* holder = ShakeHolder();
    return holder ? holder->Parent() : nullptr;
}

void CameraScript::Init() {
    FollowAllowed = true;
    if (const engine::Transform* holder = ShakeHolder()) VibrationHolderInitPos = holder->LocalPosition();
}

void CameraScript::Track(engine::Transform* NewTarget, float SmoothTime, float TransitionTime) {
    Track(NewTarget, engine::Vector3(0.0f), SmoothTime, TransitionTime);
}

void CameraScript::Track(engine::Transform* NewTarget, const engine::Vector3& NewOffset, float SmoothTime,
                         float TransitionTime) {
    // Starts from the smoothing time in use, so a Track call during a blend continues from the
    // blended value without a jump.
    PreviousSmoothTimeTracking = SmoothTimeTracking;
    Target = NewTarget ? &NewTarget->GetObject() : nullptr;
    Offset = NewOffset;
    SmoothTimeTrackingTarget = SmoothTime;
    SmoothTimeTransitionTime = TransitionTime;
    TimerTransitionTime = TransitionTime;
    if (TransitionTime <= 0.0f) {
        SmoothTimeTracking = SmoothTime;
        TimerTransitionTime = 0.0f;
    }
}

void CameraScript::Track(engine::Transform* NewTarget, const engine::Vector3& NewOffset, float SmoothTime,
                         const engine::Vector3& InitVelocity, float TransitionTime) {
    Track(NewTarget, NewOffset, SmoothTime, TransitionTime);
    // Set after the shared overload, which leaves Velocity2 alone so that an ordinary change of
    // target keeps the rig's momentum.
    Velocity2 = InitVelocity;
}

void CameraScript::ShakeCamera(float Duration, float Amplitude, float Frequence, float SmoothTime) {
    FrequenceVibrations = Frequence;
    AmplitudeVibrations = Amplitude;
    SmoothTimeVibrations = SmoothTime;
    // The extra second is the settling phase: a Duration of 0.5 starts the timer at 1.5, and
    // LateUpdate aims back at rest once it drops below 1.
    TimerVibrations = Duration + 1.0f;
}

void CameraScript::LateUpdate() {
    const float dt = engine::Time::DeltaTime();

    if (TimerVibrations > 0.0f) {
        TimerVibrations -= dt;
        TimerFrequencesVibrations += dt;
        if (TimerVibrations < 1.0f) {
            PosCibleVibrations = engine::Vector3(0.0f);
        } else if (FrequenceVibrations > 0.0f && TimerFrequencesVibrations > 1.0f / FrequenceVibrations) {
            // Subtracting the period keeps the remainder: at 10 shakes a second, 0.116 becomes
            // about 0.016, so the average rate holds while frames are shorter than the period.
            TimerFrequencesVibrations -= 1.0f / FrequenceVibrations;
            const float a = AmplitudeVibrations;
            PosCibleVibrations = {engine::Random::Range(-a, a), engine::Random::Range(-a, a),
                                  engine::Random::Range(-a, a)};
        }
        if (engine::Transform* holder = ShakeHolder())
            holder->SetLocalPosition(engine::Math::SmoothDamp(holder->LocalPosition(),
                                                              VibrationHolderInitPos + PosCibleVibrations, Velocity1,
                                                              SmoothTimeVibrations, dt));
    }

    if (TimerTransitionTime > 0.0f) {
        TimerTransitionTime = std::max(TimerTransitionTime - dt, 0.0f);
        // t falls from 1 to 0. Blending from 0.5 to 0.1 over 2 seconds, 0.5 seconds in: t is 1.5 /
        // 2 = 0.75, giving 0.1 + 0.75 * 0.4 = 0.4.
        const float t = SmoothTimeTransitionTime > 0.0f ? TimerTransitionTime / SmoothTimeTransitionTime : 0.0f;
        SmoothTimeTracking = engine::Math::Lerp(SmoothTimeTrackingTarget, PreviousSmoothTimeTracking, t);
    }

    engine::Object* target = Target.Get();
    engine::Transform* rig = FollowRig();
    if (target && rig && FollowAllowed) {
        // Offset is in the target's local space, so it turns and scales with the target.
        const engine::Vector3 aim = target->GetTransform().TransformPoint(Offset);
        rig->SetPosition(engine::Math::SmoothDamp(rig->Position(), aim, Velocity2, SmoothTimeTracking, dt));
    }
}
