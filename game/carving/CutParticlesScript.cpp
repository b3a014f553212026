/*
 * Switches the chisel's two emitter groups on, off or to another template, with SetParticles as
 * the single gate for every change. PlayParticles picks status and sides from the current gameplay
 * and level, and StopParticles asks for OFF. Two remembered statuses drive the gate: the current
 * one filters out repeated requests, and the last one played decides whether existing groups can
 * be reused. Stopping therefore keeps the groups, and playing the same status again restarts them
 * without instantiating.
 */
#include "game/carving/CutParticlesScript.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/carving/GameplayManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Levels/Level.h"
#include "game/core/Levels/LevelMode.h"

namespace {

using Group = std::vector<engine::Handle<engine::ParticleSystem>>;

void PlayGroup(const Group& group) {
    for (const auto& handle : group)
        if (engine::ParticleSystem* system = handle.Get()) system->Play(false);
}

void StopGroup(const Group& group) {
    for (const auto& handle : group)
        if (engine::ParticleSystem* system = handle.Get()) system->Stop(false);
}

// A missing manager, level or mode counts as not bonus, since dynamic_cast of a null pointer
// yields null.
bool IsBonusLevel() {
    const LevelManagerScript* levels = LevelManagerScript::Instance();
    const Level* level = levels ? levels->CurrentLevel.get() : nullptr;
    return level && dynamic_cast<const LmBonus*>(level->Mode.get());
}

}  // namespace

void CutParticlesScript::Start() { StopParticles(); }

void CutParticlesScript::PlayParticles(float Width) {
    const GameplayManager* gameplay = GameplayManager::Instance();
    // Tested before the bonus level, so a turning log in a bonus level still gets the default
    // chips, on the left only.
    if (gameplay && gameplay->CurrentGameplay() == GameplayType::TURNING_LOG)
        SetParticles(DiggingParticleStatus::DEFAULT_AB, Width, DiggingParticleMode::ONLY_LEFT);
    else if (IsBonusLevel())
        SetParticles(DiggingParticleStatus::GOLD_AB, Width, DiggingParticleMode::ALL);
    else
        SetParticles(DiggingParticleStatus::DEFAULT_AB, Width, DiggingParticleMode::ALL);
}

void CutParticlesScript::StopParticles() { SetParticles(DiggingParticleStatus::OFF, 1.0f, DiggingParticleMode::ALL); }

const std::shared_ptr<engine::Template>& CutParticlesScript::TemplateFor(DiggingParticleStatus type) const {
    switch (type) {
        case DiggingParticleStatus::GOLD_AB: return ABtestGoldParticles;
        case DiggingParticleStatus::DEFAULT: return DefaultParticles;
        default: return ABtestDefaultParticles;
    }
}

void CutParticlesScript::SetParticles(DiggingParticleStatus ParticleType, float Width, DiggingParticleMode ParticleMode) {
    // A repeated status returns here, so a new width or mode takes effect only when the status
    // changes too, for instance after a stop.
    if (ParticleType == CurrentParticleStatus) return;
    CurrentParticleStatus = ParticleType;
    if (ParticleType == DiggingParticleStatus::OFF) {
        StopGroup(ParticlesRight);
        StopGroup(ParticlesLeft);
        return;
    }
    // OFF never reaches this point, so stopping and resuming one type leaves its holders in place.
    if (ParticleType != PreviousPlayingParticleType) {
        RemoveGroups();
        PreviousPlayingParticleType = ParticleType;
    }
    // A failed creation leaves holder and group empty; the steps below then skip that side, and
    // the next change to a playing status tries again.
    MakeGroup(ParticleRightHolder, ParticlesRight, ParticleType, 0.0f);
    MakeGroup(ParticleLeftHolder, ParticlesLeft, ParticleType, 180.0f);
    // A groove 0.8 wide puts the holders at x = 0.4 and -0.4.
    if (engine::Object* right = ParticleRightHolder.Get())
        right->GetTransform().SetLocalPosition(engine::Vector3(0.5f * Width, 0.0f, 0.0f));
    if (engine::Object* left = ParticleLeftHolder.Get())
        left->GetTransform().SetLocalPosition(engine::Vector3(-0.5f * Width, 0.0f, 0.0f));
    if (ParticleMode != DiggingParticleMode::ONLY_LEFT) PlayGroup(ParticlesRight);
    if (ParticleMode != DiggingParticleMode::ONLY_RIGHT) PlayGroup(ParticlesLeft);
}

void CutParticlesScript::RemoveGroups() {
    StopGroup(ParticlesRight);
    StopGroup(ParticlesLeft);
    if (engine::Object* right = ParticleRightHolder.Get()) GetWorld().Destroy(right, c_RetiredHolderLifetime);
    if (engine::Object* left = ParticleLeftHolder.Get()) GetWorld().Destroy(left, c_RetiredHolderLifetime);
    // Destruction is delayed, so the handles are emptied now; otherwise MakeGroup could find the
    // retiring holder and keep its old emitters.
    ParticleRightHolder.Reset();
    ParticleLeftHolder.Reset();
    ParticlesRight.clear();
    ParticlesLeft.clear();
}

bool CutParticlesScript::MakeGroup(engine::Handle<engine::Object>& holder, Group& group, DiggingParticleStatus type,
                                   float yaw) {
    if (holder) return true;
    const std::shared_ptr<engine::Template>& source = TemplateFor(type);
    if (!source) return false;
    engine::Object* made = engine::Instantiate(source, &GetTransform());
    if (!made) return false;
    made->GetTransform().SetLocalEulerAngles(engine::Vector3(0.0f, yaw, 0.0f));
    holder = made;
    // Drops handles left from an earlier holder, so the group lists just the emitters of the new
    // one.
    group.clear();
    for (engine::ParticleSystem* system : made->GetComponentsInChildren<engine::ParticleSystem>(true))
        group.emplace_back(system);
    return true;
}
