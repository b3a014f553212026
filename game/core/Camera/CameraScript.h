#pragma once
// The camera at the end of its rig: follow rig -> shake holder -> camera (this component's object). It moves
// the follow rig after a target with critically damped smoothing (the smoothing time itself can blend to a new
// value over a transition) and shakes the shake holder. Both run after every frame's updates.

#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "game/core/Flow/GameState.h"
#include "game/core/Flow/SingletonMB.h"

#include <cstddef>

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class CameraScript : public SingletonMB<CameraScript> {
public:
    engine::Handle<engine::Camera> Camera;
    bool FollowAllowed = false;
    engine::Vector3 VibrationHolderInitPos{0.0f};
    engine::Vector3 PosCibleVibrations{0.0f};
    float TimerVibrations = 0.0f;
    float TimerFrequencesVibrations = 0.0f;
    float SmoothTimeVibrations = 0.0f;
    float FrequenceVibrations = 0.0f;
    float AmplitudeVibrations = 0.0f;
    engine::Vector3 Velocity1{0.0f};
    engine::Handle<engine::Object> Target;
    float SmoothTimeTracking = 0.0f;
    engine::Vector3 Offset{0.0f};
    engine::Vector3 Velocity2{0.0f};
    float PreviousSmoothTimeTracking = 0.0f;
    float SmoothTimeTrackingTarget = 0.0f;
    float SmoothTimeTransitionTime = 0.0f;
    float TimerTransitionTime = 0.0f;

    // The main camera's transform; null when there is no camera.
    static engine::Transform* MainCameraTransform();
    // Children the camera has room for beyond its own: the coins in flight to the counter.
    static constexpr size_t c_FlyingCoinsRoom = 64;

    void Init();
    void Track(engine::Transform* NewTarget, float SmoothTime, float TransitionTime);
    void Track(engine::Transform* NewTarget, const engine::Vector3& NewOffset, float SmoothTime, float TransitionTime);
    void Track(engine::Transform* NewTarget, const engine::Vector3& NewOffset, float SmoothTime,
               const engine::Vector3& InitVelocity, float TransitionTime);
    void StopTracking() { Target.Reset(); }
    // Shakes for Duration seconds with a new offset (each axis within ±Amplitude) Frequence times a second,
    // then settles back over one more second.
    void ShakeCamera(float Duration, float Amplitude, float Frequence, float SmoothTime);

    // The shake holder (the camera's parent) and the follow rig (its parent); null when the rig lacks them.
    engine::Transform* ShakeHolder() const;
    engine::Transform* FollowRig() const;

protected:
    void AwakeSpecific() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnGameStateChanged(GameState state);
};
