/*
 * Keeps a list of spare chisel looks and steers them in a swaying row relative to the current
 * chisel. AddLife waits, then clones the look the chisel wears at that moment and appends the
 * clone to Lives. Update moves each entry towards a place worked out from its index, so adding or
 * removing an entry re-centres the whole row. UseLife takes an entry out of the list and makes its
 * object the chisel's own SkinContainer, after which the row no longer touches it.
 */
#include "game/carving/ChiselLivesManager.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/SkinController.h"
#include "game/core/Helpers/MoveObjectComponent.h"
#include "game/core/Helpers/MyLib.h"
#include "game/core/Helpers/RotateObjectComponent.h"
#include "game/core/Helpers/ScaleObjectComponent.h"

#include <cmath>
#include <numbers>

ChiselLivesManager::Life::Life()
    : AmplitudeX(engine::Random::Range(0.0f, 0.2f)),
      AmplitudeY(engine::Random::Range(0.0f, 0.2f)),
      AmplitudeZ(engine::Random::Range(0.0f, 0.2f)),
      FrequenceX(engine::Random::Range(0.1f, 0.5f)),
      FrequenceY(engine::Random::Range(0.1f, 0.5f)),
      FrequenceZ(engine::Random::Range(0.1f, 0.5f)) {}

engine::Transform* ChiselLivesManager::Life::LifeTransform() const {
    engine::Object* object = LifeObject.Get();
    return object ? &object->GetTransform() : nullptr;
}

void ChiselLivesManager::AwakeSpecific() {
    // The two-lives revive adds two; room for a few more keeps a later add from allocating in play.
    Lives.reserve(8);
}

void ChiselLivesManager::AddLife(float Delay) { StartRoutine(AddLifeAfter(Delay)); }

engine::Routine ChiselLivesManager::AddLifeAfter(float Delay) {
    co_await engine::WaitSeconds{Delay};
    CreateLife();
}

namespace {

template <class T>
void RemoveAll(engine::Object& root) {
    for (T* component : root.GetComponentsInChildren<T>(true)) root.GetWorld().Destroy(component);
}

}  // namespace

void ChiselLivesManager::CreateLife() {
    ChiselScript* chisel = ChiselScript::CurrentChisel();
    engine::Object* container = chisel ? chisel->SkinContainer.Get() : nullptr;
    if (!container) {
        engine::Log::Error("No chisel look to copy: the spare chisel is not added");
        return;
    }
    engine::Object* copy = engine::Instantiate(*container);
    if (!copy) return;
    engine::Transform& transform = copy->GetTransform();
    // The copy appears 10 above and 10 behind the look it was cloned from; Update then glides it
    // into the row.
    transform.SetPosition(container->GetTransform().Position() + engine::Vector3(0.0f, 10.0f, -10.0f));
    transform.SetRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(engine::Vector3(Scale));
    // A show or hide under way on the chisel must not resize the spare.
    RemoveAll<MoveObjectComponent>(*copy);
    RemoveAll<RotateObjectComponent>(*copy);
    RemoveAll<ScaleObjectComponent>(*copy);
    Life life;
    life.LifeObject = copy;
    Lives.push_back(life);
}

void ChiselLivesManager::UseLife() {
    if (Lives.empty()) return;
    ChiselScript* chisel = ChiselScript::CurrentChisel();
    if (!chisel) return;
    // Integer division picks the middle: index 0 of one spare, 1 of two or three, 2 of five.
    const size_t index = Lives.size() / 2;
    engine::Object* spare = Lives[index].LifeObject.Get();
    // Erased before the move below starts, or Update would keep pulling the spare back to the row.
    // An entry whose object is gone is used up as well.
    Lives.erase(Lives.begin() + static_cast<std::ptrdiff_t>(index));
    if (!spare) return;

    engine::Object* old = chisel->SkinContainer.Get();
    engine::Transform* parent = old ? old->GetTransform().Parent() : &chisel->ChiselTransform();
    engine::Transform& transform = spare->GetTransform();
    // Keeping the world pose lets the spare glide in from its place in the row: the three helpers
    // bring it to local zero, no rotation and full size over half a second.
    transform.SetParent(parent, true);
    MyLib::MoveObject(transform, engine::Vector3(0.0f), parent, c_UseLifeSmoothTime, 0.0f);
    MyLib::RotateObjet(transform, engine::Vector3(0.0f), parent, c_UseLifeSmoothTime, 0.0f);
    MyLib::ScaleObject(transform, engine::Vector3(1.0f), c_UseLifeSmoothTime, 0.0f);
    if (old) GetWorld().Destroy(old);
    chisel->SkinContainer = spare;
    if (auto* skins = chisel->GetComponent<SkinController>()) {
        skins->SetActiveContainer(spare);
        skins->SetActiveSkin(spare->GetComponentInChildren<Skin>(true));
    }
    // The look must be swapped before this call, because ShowAfter scales whatever SkinContainer
    // holds. It also turns back on the colliders that breaking the chisel turned off.
    chisel->ShowChisel(0.0f);
    chisel->StartInvincibility(c_InvincibilityAfterUse);
}

void ChiselLivesManager::Update() {
    if (Lives.empty()) return;
    const ChiselScript* chisel = ChiselScript::CurrentChisel();
    if (!chisel) return;
    const float dt = engine::Time::DeltaTime();
    const float t = static_cast<float>(engine::Time::GameTime());
    const engine::Vector3 origin = chisel->ChiselTransform().Position() + Offset;
    // Half the index range, so the row is centred: three spares sit at -1, 0 and +1 times Spacing,
    // two at -0.5 and +0.5.
    const float centre = (static_cast<float>(Lives.size()) - 1.0f) / 2.0f;
    constexpr float tau = 2.0f * std::numbers::pi_v<float>;
    for (size_t i = 0; i < Lives.size(); ++i) {
        Life& life = Lives[i];
        engine::Transform* transform = life.LifeTransform();
        if (!transform) continue;
        const engine::Vector3 target =
            origin + engine::Vector3(Spacing * (static_cast<float>(i) - centre), 0.0f, 0.0f) +
            engine::Vector3(life.AmplitudeX * std::sin(tau * life.FrequenceX * t),
                            life.AmplitudeY * std::sin(tau * life.FrequenceY * t),
                            life.AmplitudeZ * std::sin(tau * life.FrequenceZ * t));
        // Each axis keeps its own velocity between frames. Z uses the much shorter time because
        // the chisel runs forward, and a slow follow would leave the row trailing far behind.
        const engine::Vector3 at = transform->Position();
        transform->SetPosition(engine::Vector3(
            engine::Math::SmoothDamp(at.x, target.x, life.PositionVelocityX, SmoothTimePositionXY, dt),
            engine::Math::SmoothDamp(at.y, target.y, life.PositionVelocityY, SmoothTimePositionXY, dt),
            engine::Math::SmoothDamp(at.z, target.z, life.PositionVelocityZ, SmoothTimePositionZ, dt)));
    }
}
