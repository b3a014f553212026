/*
 * Runs a glove that follows the current chisel and breaks what it touches while active. Activate
 * builds its level content, pops it up to scale, enables the collider and takes a speed wave;
 * Deactivate undoes these. Awake must run first, as it records the scale both animations are
 * measured from and prepares the waves.
 */
#include "game/carving/BoxingGlove.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/SpeedWaveScript.h"
#include "game/core/Levels/Level.h"

void BoxingGlove::Awake() {
    s_Instance = this;
    SetStrength(c_Strength);
    // Must be read before Deactivate below shrinks the transform to zero, or the glove would have
    // no scale to return to.
    InitScale = GetTransform().LocalScale();
    if (SpeedWaveRef) m_SpeedWaves.Prepare(SpeedWaveRef, GetTransform());
    if (!BoxingGloveCollider) BoxingGloveCollider = GetComponent<engine::Collider>();
    // A zero factor makes PlayScale set the scale at once, so the glove starts hidden with its
    // collider off.
    Deactivate(0.0f);
}

void BoxingGlove::Activate(float AnimTimeFactor) {
    m_Active = true;
    if (BoxingGlovePremadeLevel) {
        auto level = std::make_shared<LvlPremade>(BoxingGlovePremadeLevel);
        level->DefineLevelContent();
        m_Level = std::move(level);
    } else {
        engine::Log::Warning("The boxing glove has no premade level: its run streams the level's own course");
    }
    // At a factor of 1 this is 0.25 growing and 0.15 settling, 0.4 in all; a factor of 2 doubles
    // both.
    PlayScale(0.25f * AnimTimeFactor, InitScale, 0.15f * AnimTimeFactor);
    if (engine::Collider* collider = BoxingGloveCollider.Get()) collider->SetEnabled(true);
    // A second Activate without a Deactivate keeps the wave already held instead of taking
    // another.
    if (!CurrentSpeedWave) CurrentSpeedWave = m_SpeedWaves.Take(SpeedWaveRef, GetTransform(), nullptr);
}

void BoxingGlove::Deactivate(float AnimTimeFactor) {
    m_Active = false;
    m_Level.reset();
    PlayScale(0.15f * AnimTimeFactor, engine::Vector3(0.0f), 0.25f * AnimTimeFactor);
    if (engine::Collider* collider = BoxingGloveCollider.Get()) collider->SetEnabled(false);
    if (SpeedWaveScript* wave = CurrentSpeedWave.Get()) wave->Retire();
    CurrentSpeedWave.Reset();
}

void BoxingGlove::PlayScale(float upTime, const engine::Vector3& end, float endTime) {
    // A scaling still under way is stopped first, or two sequences would write the same scale.
    if (m_Scaling.IsActive()) m_Scaling.Kill();
    engine::Transform& transform = GetTransform();
    if (upTime + endTime <= 0.0f) {
        transform.SetLocalScale(end);
        return;
    }
    // Up to half as big again, then to the end scale, the whole eased as one.
    m_Scaling = engine::Sequence::Create();
    m_Scaling.Append(engine::Tween::Scale(transform, InitScale * 1.5f, upTime))
        .Append(engine::Tween::Scale(transform, end, endTime))
        .SetEase(engine::Ease::OutQuad)
        .SetTarget(this);
}

void BoxingGlove::LateUpdate() {
    const ChiselScript* chisel = ChiselScript::CurrentChisel();
    if (!chisel) return;
    const engine::Vector3 root = chisel->GetTransform().Position();
    const engine::Vector3 body = chisel->ChiselTransform().Position();
    // Only x comes from the chisel's body; y and z come from its root, so the body's own offset on
    // those axes does not move the glove.
    GetTransform().SetPosition(engine::Vector3(body.x, root.y, root.z) + FollowOffset);
}

void BoxingGlove::OnTriggerEnter(engine::Collider& other) {
    // Objects without an IBreakable are ignored, and CanBreak has the last word on the rest.
    IBreakable* thing = other.GetObject().GetComponent<IBreakable>();
    if (thing && CanBreak(*thing)) thing->Break(*this);
}
