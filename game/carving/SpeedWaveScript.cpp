/*
 * A wave is copied from a template, loaded to fade in, turned and moved along x each frame, then
 * retired. A kept copy records its starting look before its first run, sleeps as an inactive
 * object between runs, and is put back to that look when taken again. SpeedWaves looks for such a
 * sleeper first and falls back to a new copy, which is destroyed when retired.
 */
#include "game/carving/SpeedWaveScript.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "game/core/Helpers/MyLib.h"

SpeedWaveScript* SpeedWaveScript::Make(const std::shared_ptr<engine::Template>& source, engine::Transform& parent) {
    engine::Object* made = source ? engine::Instantiate(source, &parent) : nullptr;
    auto* wave = made ? made->GetComponentInChildren<SpeedWaveScript>(true) : nullptr;
    if (!wave) {
        engine::Log::Warning("The speed wave of {} is missing or has no SpeedWaveScript: none is shown",
                             parent.GetObject().Name());
        // A copy can exist and still lack the script; it is removed so that no stray object stays
        // under the parent.
        if (made) made->GetWorld().Destroy(made);
    }
    return wave;
}

SpeedWaveScript* SpeedWaveScript::Create(const std::shared_ptr<engine::Template>& source, engine::Transform& parent,
                                         engine::Transform* target) {
    SpeedWaveScript* wave = Make(source, parent);
    if (wave) wave->Load(target);
    return wave;
}

// Until the two seconds are over a kept wave is still active, so IsResting is false and Take
// passes it by: its fade out is not cut short by the next run.
void SpeedWaveScript::Retire() {
    UnLoad();
    if (m_Kept)
        m_RestAt = engine::Time::GameTime() + 2.0;
    else
        GetWorld().Destroy(&GetObject(), 2.0f);
}

// Has to come before the first Load, whose fade and pulse change the colour and scale recorded
// here. The root's position is recorded too, because Update moves it after the target.
void SpeedWaveScript::Keep() {
    m_Kept = true;
    m_StartPosition = GetTransform().LocalPosition();
    engine::MeshRenderer* waves[] = {Wave1.Get(), Wave2.Get()};
    for (int i = 0; i < 2; ++i)
        if (waves[i]) {
            const engine::Transform& ring = waves[i]->GetTransform();
            const engine::Material* material = waves[i]->GetMaterial().get();
            m_Rings[i] = {ring.LocalPosition(), ring.LocalRotation(), ring.LocalScale(),
                          material ? material->GetColor() : engine::Color(),
                          material ? material->GetColor(engine::Shader::c_TintColorId) : engine::Color::White()};
        }
}

// Tests the object's own active flag, which Update clears once the rest time has come.
bool SpeedWaveScript::IsResting() const { return m_Kept && !GetObject().ActiveSelf(); }

void SpeedWaveScript::Reuse(engine::Transform* target) {
    // A rest still pending from the last run would switch the new one off part way.
    m_RestAt = -1.0;
    GetTransform().SetLocalPosition(m_StartPosition);
    engine::MeshRenderer* waves[] = {Wave1.Get(), Wave2.Get()};
    for (int i = 0; i < 2; ++i) {
        if (!waves[i]) continue;
        // As a new copy: rings back where they started, turned and coloured as they were. The fade out's last
        // step also set the tint to its clear colour, which would hide the rings under any colour faded in.
        engine::Transform& ring = waves[i]->GetTransform();
        ring.SetLocalPosition(m_Rings[i].Position);
        ring.SetLocalRotation(m_Rings[i].Rotation);
        ring.SetLocalScale(m_Rings[i].Scale);
        if (engine::Material* material = waves[i]->GetMaterial().get()) {
            material->SetColor(m_Rings[i].Colour);
            material->SetColor(engine::Shader::c_TintColorId, m_Rings[i].Tint);
        }
    }
    GetObject().SetActive(true);
    if (engine::ParticleSystem* particles = Particles.Get()) {
        // Particles left from the last run are dropped, so the new one starts empty.
        particles->Clear();
        particles->Play();
    }
    Load(target);
}

void SpeedWaveScript::Load(engine::Transform* target) {
    engine::MeshRenderer* waves[] = {Wave1.Get(), Wave2.Get()};
    // The phase advances even when a ring is missing, so Wave2 gets 180 with or without Wave1.
    float phase = 0.0f;
    for (engine::MeshRenderer* wave : waves) {
        if (wave) {
            MyLib::ChangeTransparency(*wave, Transparency, 0.5f, 0.0f);
            MyLib::StartSizeOscillations(wave->GetTransform(), 2.0f, 0.05f, phase);
        }
        phase += 180.0f;
    }
    // None also clears the target of an earlier run, so a reused wave does not go on following it.
    _target = target ? &target->GetObject() : nullptr;
}

// The target stays set and Update keeps running, so the rings still turn and follow while they
// fade.
void SpeedWaveScript::UnLoad() {
    for (engine::MeshRenderer* wave : {Wave1.Get(), Wave2.Get()})
        if (wave) MyLib::ChangeTransparency(*wave, 0.0f, 0.5f, 0.0f);
    if (engine::ParticleSystem* particles = Particles.Get()) particles->Stop();
}

void SpeedWaveScript::Update() {
    // A negative m_RestAt means that no rest is planned. A kept wave retired at game time 30 gets
    // 32 and goes inactive in the first update at or after that.
    if (m_RestAt >= 0.0 && engine::Time::GameTime() >= m_RestAt) {
        m_RestAt = -1.0;
        GetObject().SetActive(false);
        return;
    }
    const float dt = engine::Time::DeltaTime();
    if (engine::Object* target = _target.Get()) {
        engine::Transform& transform = GetTransform();
        const engine::Vector3 position = transform.Position();
        // The wave keeps its own y and z; a target moving in those directions does not carry it
        // along.
        transform.SetPosition(engine::Vector3(target->GetTransform().Position().x, position.y, position.z));
    }
    // Scaling by the frame time keeps the speed independent of the frame rate: at 60 frames a
    // second the default speeds give 6 degrees a frame here and -4 for Wave2.
    if (engine::MeshRenderer* wave = Wave1.Get()) wave->GetTransform().Rotate(engine::Vector3(0.0f, 1.0f, 0.0f), Wave1Speed * dt);
    if (engine::MeshRenderer* wave = Wave2.Get()) wave->GetTransform().Rotate(engine::Vector3(0.0f, 1.0f, 0.0f), Wave2Speed * dt);
}

void SpeedWaves::Prepare(const std::shared_ptr<engine::Template>& source, engine::Transform& parent) {
    m_Kept.clear();
    m_Kept.reserve(c_Kept);
    for (int i = 0; source && i < c_Kept; ++i) {
        SpeedWaveScript* wave = SpeedWaveScript::Make(source, parent);
        // The first failure ends the loop, as further copies of the same source would only repeat
        // the warning.
        if (!wave) return;
        wave->Keep();
        // Comes after Keep: a wave counts as resting, and can be taken, once it is both kept and
        // inactive.
        wave->GetObject().SetActive(false);
        m_Kept.emplace_back(wave);
    }
}

SpeedWaveScript* SpeedWaves::Take(const std::shared_ptr<engine::Template>& source, engine::Transform& parent,
                                  engine::Transform* target) {
    for (const engine::Handle<SpeedWaveScript>& kept : m_Kept)
        if (SpeedWaveScript* wave = kept.Get(); wave && wave->IsResting()) {
            wave->Reuse(target);
            return wave;
        }
    // With two kept copies, a third run started while one is active and the other still fading
    // lands here. This copy does not join m_Kept, so Retire destroys it.
    return SpeedWaveScript::Create(source, parent, target);
}
