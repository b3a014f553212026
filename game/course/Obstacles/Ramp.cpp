/*
 * Swaps an intact model for its broken twin, pays coins and throws the pieces, in one break
 * sequence shared by both obstacles. Awake gathers the broken model's bodies and records the built
 * state, which Break disturbs and ResetForReuse puts back. The derived classes supply the
 * resistance, and the pinata adds its own effects through a hook that Break calls.
 */
#include "game/course/Obstacles/Ramp.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Effects/SoundManager.h"
#include "game/core/Effects/VibrationsScript.h"

void FlungModelObstacle::Awake() {
    PathObjectScript::Awake();
    SetResistance(BuiltResistance());
    m_RigidbodiesBroken.clear();
    if (engine::Object* broken = m_Broken.Get())
        m_RigidbodiesBroken = obstacles::BodiesUnder(*broken);
    else
        engine::Log::Error("'{}' has no broken model: it breaks into no pieces", GetObject().Name());
    m_Built.Clear();
    if (engine::Object* intact = m_Intact.Get()) m_Built.Add(*intact);
    if (engine::Object* broken = m_Broken.Get()) m_Built.Add(*broken);
    m_Built.AddAll(m_RigidbodiesBroken);
}

void FlungModelObstacle::Break(Breaker&) {
    if (engine::Collider* trigger = m_Trigger.Get()) trigger->SetEnabled(false);
    // The burst point lies 5 units down the object's own up axis: with up along +y, an origin at y
    // 8 gives y 3. Coins and effects share it.
    const engine::Vector3 burstAt = GetTransform().Position() - GetTransform().Up() * 5.0f;
    obstacles::PayCoins(c_Coins, burstAt);
    BreakEffects(burstAt);
    if (engine::Object* intact = m_Intact.Get()) intact->SetActive(false);
    // The pieces sit under the broken model, so it is switched on before they are flung.
    if (engine::Object* broken = m_Broken.Get()) broken->SetActive(true);
    obstacles::Fling(m_RigidbodiesBroken);
}

void FlungModelObstacle::ReserveForReuse() {
    obstacles::WakeHidden(m_Broken.Get());
    ReserveEffects();
}

void FlungModelObstacle::ResetForReuse() {
    m_Built.Restore();
    if (engine::Collider* trigger = m_Trigger.Get()) trigger->SetEnabled(true);
}

bool Ramp::IsForceBreaker(const Breaker& _Breaker) const {
    return dynamic_cast<const ChiselScript*>(&_Breaker) != nullptr;
}

void Pinata::BreakEffects(const engine::Vector3& burstAt) {
    obstacles::MakeForTwoSeconds(m_ConteffiExplosion, burstAt, *this, "m_ConteffiExplosion");
    // Neither draws from the random stream, so they may come before the pieces fly.
    VibrationsScript::HeavyImpact();
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->PlaySound(Sounds::LOOTBOX, GetTransform().Position(), 1.0f, 0.8f);
}
