#include "game/carving/SpeedWaveScript.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Helpers/MyLib.h"

SpeedWaveScript* SpeedWaveScript::Create(const std::shared_ptr<engine::Template>& source, engine::Transform& parent,
                                         engine::Transform* target) {
    engine::Object* made = source ? engine::Instantiate(source, &parent) : nullptr;
    auto* wave = made ? made->GetComponentInChildren<SpeedWaveScript>(true) : nullptr;
    if (!wave) {
        engine::Log::Warning("The speed wave of {} is missing or has no SpeedWaveScript: none is shown",
                             parent.GetObject().Name());
        if (made) made->GetWorld().Destroy(made);
        return nullptr;
    }
    wave->Load(target);
    return wave;
}

void SpeedWaveScript::Retire() {
    UnLoad();
    GetWorld().Destroy(&GetObject(), 2.0f);
}

void SpeedWaveScript::Load(engine::Transform* target) {
    engine::MeshRenderer* waves[] = {Wave1.Get(), Wave2.Get()};
    float phase = 0.0f;
    for (engine::MeshRenderer* wave : waves) {
        if (wave) {
            MyLib::ChangeTransparency(*wave, Transparency, 0.5f, 0.0f);
            MyLib::StartSizeOscillations(wave->GetTransform(), 2.0f, 0.05f, phase);
        }
        phase += 180.0f;
    }
    _target = target ? &target->GetObject() : nullptr;
}

void SpeedWaveScript::UnLoad() {
    for (engine::MeshRenderer* wave : {Wave1.Get(), Wave2.Get()})
        if (wave) MyLib::ChangeTransparency(*wave, 0.0f, 0.5f, 0.0f);
    if (engine::ParticleSystem* particles = Particles.Get()) particles->Stop();
}

void SpeedWaveScript::Update() {
    const float dt = engine::Time::DeltaTime();
    if (engine::Object* target = _target.Get()) {
        engine::Transform& transform = GetTransform();
        const engine::Vector3 position = transform.Position();
        transform.SetPosition(engine::Vector3(target->GetTransform().Position().x, position.y, position.z));
    }
    if (engine::MeshRenderer* wave = Wave1.Get()) wave->GetTransform().Rotate(engine::Vector3(0.0f, 1.0f, 0.0f), Wave1Speed * dt);
    if (engine::MeshRenderer* wave = Wave2.Get()) wave->GetTransform().Rotate(engine::Vector3(0.0f, 1.0f, 0.0f), Wave2Speed * dt);
}
