#include "game/course/FinishLineScript.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/Motion/ConstantAcceleration.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/course/EndOfTheRoadScript.h"

void FinishLineScript::Awake() {
    // The shavings thrown through the line get a lift each, mid-play; their memory is recycled after the first.
    if (!s_LiftsReserved) {
        ConstantAcceleration::ReserveRecycled(c_ReservedLifts);
        s_LiftsReserved = true;
    }
    BecomeCurrent();
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetTrigger(true);
}

void FinishLineScript::BecomeCurrent() {
    // A line appended again (after a revive or a replay) replaces the one before it.
    if (FinishLineScript* previous = CurrentFinishLine.Get(); previous && previous != this)
        previous->DisableFinishLine();
    CurrentFinishLine = this;
}

void FinishLineScript::OnReturnedToPool() {
    if (CurrentFinishLine.Get() == this) CurrentFinishLine.Reset();
}

void FinishLineScript::ResetForReuse() {
    EnableFinishLine();
    BecomeCurrent();
}

void FinishLineScript::DisableFinishLine() {
    SetEnabled(false);
    if (EndOfTheRoadScript* end = EndOfTheRoad.Get()) end->Stopped = true;
}

void FinishLineScript::EnableFinishLine() {
    SetEnabled(true);
    if (EndOfTheRoadScript* end = EndOfTheRoad.Get()) end->Stopped = false;
}

void FinishLineScript::OnTriggerEnter(engine::Collider& other) {
    engine::Object& object = other.GetObject();
    if (object.GetComponentInParent<ChiselScript>(true)) {
        if (!OnFinishLine.Empty()) OnFinishLine.Raise();
        GameStateManager::Change(GameState::FINISH);
        return;
    }
    // A shaving thrown through the line floats up: its gravity is turned round.
    if (object.GetComponent<SpiralScrit>() && !object.GetComponent<ConstantAcceleration>()) {
        ConstantAcceleration& lift = object.AddComponent<ConstantAcceleration>();
        lift.Acceleration = -2.0f * engine::PhysicsWorld::Of(GetWorld()).Gravity();
    }
}
