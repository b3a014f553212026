#pragma once
// A relative joystick: while the game is in PLAY, the finger's motion since the last frame becomes the steering
// vector, and a quick enough motion fires one swipe per direction until another direction fires or the finger
// lifts.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "game/core/Flow/GameState.h"

class JoystickScript : public engine::Component {
public:
    static JoystickScript* Instance() { return s_Instance.Get(); }

    float AmplitudeFactor = 1.0f;
    float ValueForSwipe = 1.0f;
    engine::Event<> SwipeRight;
    engine::Event<> SwipeLeft;
    engine::Event<> SwipeUp;
    engine::Event<> SwipeDown;
    bool IsControlAllowed = false;
    engine::Vector2 StartPoint{0.0f};
    engine::Vector2 EndPoint{0.0f};
    bool Press = false;
    engine::Vector2 Swipe{0.0f};
    engine::Vector2 PreviousSwipe{0.0f};
    bool SwipeLockLeft = false;
    bool SwipeLockRight = false;
    bool SwipeLockUp = false;
    bool SwipeLockDown = false;

    // This frame's steering: zero outside PLAY; otherwise the pointer's motion since the last frame, times the
    // frame time, per screen height, times AmplitudeFactor.
    engine::Vector2 GetJoystick() const;

    void InvokeSwipeRight();
    void InvokeSwipeLeft();
    void InvokeSwipeUp();
    void InvokeSwipeDown();

    template <class V>
    void Visit(V& v) {
        v.Field("AmplitudeFactor", AmplitudeFactor);
        v.Field("ValueForSwipe", ValueForSwipe);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnGameStateChanged(GameState state) { IsControlAllowed = state == GameState::PLAY; }
    void Fire(engine::Event<>& event, bool& lock);

    static inline engine::Handle<JoystickScript> s_Instance;
};
