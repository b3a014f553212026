#include "game/course/FinishLineScript.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/Motion/ConstantAcceleration.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/course/EndOfTheRoadScript.h"
#include "game/course/LootBoxes/ConfettiCanonScript.h"
#include "game/course/LootBoxes/LootBoxCreatorScript.h"
#include "game/course/LootBoxes/LootBoxPatternScript.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <vector>

void FinishLineScript::Awake() {
    // The shavings thrown through the line get a lift each, mid-play; their memory is recycled after the first.
    if (!s_LiftsReserved) {
        ConstantAcceleration::ReserveRecycled(c_ReservedLifts);
        s_LiftsReserved = true;
    }
    ChooseRow();
    BecomeCurrent();
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetTrigger(true);
}

void FinishLineScript::ChooseRow() {
    LootBoxCreatorScript* creator = LootBoxCreator.Get();
    if (!creator) return;
    const auto& rows = creator->TemplatesFor(LootBoxPatternType::FINISH_LINE);
    if (rows.empty()) {
        creator->CreatePattern(LootBoxPatternType::FINISH_LINE, {});  // logs that there is none
        return;
    }
    std::shared_ptr<engine::Template> wanted;
    LevelManagerScript* levels = LevelManagerScript::Instance();
    const FinishLineScript* previous = CurrentFinishLine.Get();
    const LootBoxCreatorScript* previousCreator =
        previous && previous != this ? previous->LootBoxCreator.Get() : nullptr;
    const LootBoxPatternScript* previousRow = previousCreator ? previousCreator->CurrentPattern.Get() : nullptr;
    if (!levels || levels->CurrentLevelIndex() <= 1) {
        wanted = rows.front();
    } else if (previousRow) {
        // The same row again, by name; a name the list does not hold is logged and no row made.
        const std::string& name = previousRow->GetObject().Name();
        for (const auto& row : rows)
            if (row && row->Name() == name) wanted = row;
        if (!wanted) {
            creator->CreatePattern(LootBoxPatternType::FINISH_LINE, name);
            return;
        }
    } else {
        wanted = rows[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(rows.size())))];
    }
    if (!wanted) return;
    LootBoxPatternScript* current = creator->CurrentPattern.Get();
    if (current && current->GetObject().Name() == wanted->Name() && current->GetObject().ActiveSelf()) return;
    // The rows of a pooled line are kept, one of each template: the wanted one is shown, the others hidden.
    creator->ShowRow(wanted);
}

void FinishLineScript::ReserveForReuse() {
    if (LootBoxCreatorScript* creator = LootBoxCreator.Get()) creator->ReserveRows(LootBoxPatternType::FINISH_LINE);
}

void FinishLineScript::FireConfettis() {
    const engine::Transform* parent = GetTransform().Parent();
    if (!parent) return;
    std::vector<ConfettiCanonScript*> canons;
    parent->GetObject().GetComponentsInChildren(canons, true);
    for (ConfettiCanonScript* canon : canons) canon->InstantFire();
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
    ChooseRow();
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
