/*
 * Turns the height change between two frames into a turn about the local x axis, so the total tilt
 * follows the total height change whatever the frame rate.
 */
#include "game/core/Motion/ScaleIndicatorScript.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// Without a Reference the base is 0, giving the plain world height.
float ScaleIndicatorScript::Height() const {
    const engine::Object* reference = Reference.Get();
    const float base = reference ? reference->GetTransform().Position().y : 0.0f;
    return GetTransform().Position().y - base;
}

void ScaleIndicatorScript::Awake() {
    // Starting from the current height keeps the first Update from turning by the whole height.
    PreviousPosY = Height();
    engine::Log::Info("{}", PreviousPosY);
}

void ScaleIndicatorScript::Update() {
    const float height = Height();
    engine::Log::Info("{}", height);
    GetTransform().Rotate(engine::Vector3(1.0f, 0.0f, 0.0f), (height - PreviousPosY) * Factor, engine::Space::Self);
    PreviousPosY = height;
}
