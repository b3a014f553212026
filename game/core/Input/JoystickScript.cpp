/*
 * Turns the pointer's movement between frames into a joystick value and sums it in Swipe, whose
 * growth in one frame picks a swipe direction. While the pointer is held, StartPoint is the
 * previous position and EndPoint the current one, so GetJoystick reflects the latest Update.
 * Releasing clears the sum and the locks.
 */
#include "game/core/Input/JoystickScript.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"
#include "game/core/Flow/GameStateManager.h"

#include <cmath>

void JoystickScript::Awake() {
    s_Instance = this;
    GameStateManager::OnGameStateChanged.Add<&JoystickScript::OnGameStateChanged>(this);
}

void JoystickScript::OnDestroy() {
    GameStateManager::OnGameStateChanged.Remove<&JoystickScript::OnGameStateChanged>(this);
}

engine::Vector2 JoystickScript::GetJoystick() const {
    if (!IsControlAllowed) return engine::Vector2(0.0f);
    const float height = static_cast<float>(engine::Screen::Height());
    return (EndPoint - StartPoint) * engine::Time::DeltaTime() / height * AmplitudeFactor;
}

void JoystickScript::Update() {
    const engine::Vector2 pointer = engine::Input::PointerPosition();
    if (engine::Input::PointerHeld()) {
        if (!Press) {
            // Both points start together, so the first frame of a press has no motion.
            StartPoint = EndPoint = pointer;
            Press = true;
        }
        StartPoint = EndPoint;
        EndPoint = pointer;
    } else if (Press) {
        Press = false;
        StartPoint = EndPoint = pointer;
        Swipe = engine::Vector2(0.0f);
        SwipeLockLeft = SwipeLockRight = SwipeLockUp = SwipeLockDown = false;
    }

    // Copied after the release reset, so clearing Swipe does not count as a swipe back.
    PreviousSwipe = Swipe;
    // The division cancels the factor inside GetJoystick, keeping the swipe threshold independent
    // of it.
    if (AmplitudeFactor != 0.0f) Swipe += GetJoystick() * 100.0f / AmplitudeFactor;

    const engine::Vector2 motion = Swipe - PreviousSwipe;
    if (glm::length(motion) <= ValueForSwipe) return;
    // Equal horizontal and vertical motion counts as vertical.
    if (std::abs(motion.x) > std::abs(motion.y)) {
        if (motion.x > 0.0f) InvokeSwipeRight();
        else if (motion.x < 0.0f) InvokeSwipeLeft();
    } else {
        if (motion.y > 0.0f) InvokeSwipeUp();
        else if (motion.y < 0.0f) InvokeSwipeDown();
    }
}

void JoystickScript::Fire(engine::Event<>& event, bool& lock) {
    if (lock) return;
    // Leaves one lock set: right, right fires once, but right, left, right fires three times.
    SwipeLockLeft = SwipeLockRight = SwipeLockUp = SwipeLockDown = false;
    lock = true;
    event.Raise();
}

void JoystickScript::InvokeSwipeRight() { Fire(SwipeRight, SwipeLockRight); }
void JoystickScript::InvokeSwipeLeft() { Fire(SwipeLeft, SwipeLockLeft); }
void JoystickScript::InvokeSwipeUp() { Fire(SwipeUp, SwipeLockUp); }
void JoystickScript::InvokeSwipeDown() { Fire(SwipeDown, SwipeLockDown); }
