#include "game/carving/SkinController.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Helpers/MyLib.h"
#include "game/progression/WOFManager.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <cmath>

namespace {

void Show(const engine::Handle<engine::Object>& indicator, bool shown) {
    if (engine::Object* object = indicator.Get(); object && object->ActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

// ---- Skin ------------------------------------------------------------------------------------------------

engine::Vector3 Skin::HandsCenterPosition() const {
    const engine::Object* left = LeftHandJoint.Get();
    const engine::Object* right = RightHandJoint.Get();
    if (!left || !right) return GetTransform().Position();
    return (left->GetTransform().Position() + right->GetTransform().Position()) * 0.5f;
}

void Skin::Update() {
    const WOFManager* manager = WOFManager::Instance();
    Show(Shield, manager && manager->ShieldActivated());
}

void Skin::BreakChisel(float Force) {
    if (BrokenChiselTemplate) {
        const engine::Transform& transform = GetTransform();
        if (engine::Object* broken = engine::Instantiate(BrokenChiselTemplate, transform.Position(), transform.Rotation())) {
            for (engine::Transform* piece : broken->GetTransform().Children()) {
                engine::Object& object = piece->GetObject();
                if (auto* body = object.GetComponent<engine::RigidBody>()) {
                    const engine::Vector3 direction = engine::Math::Normalize(
                        engine::Vector3(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                                        engine::Random::Range(-1.0f, 1.0f)));
                    body->AddForce(direction * Force, engine::ForceMode::VelocityChange);
                }
                MyLib::ScaleObject(*piece, engine::Vector3(0.0f), 0.5f, c_ShardsShrinkDelay);
            }
            GetWorld().Destroy(broken, c_ShardsLifetime);
        }
    } else {
        engine::Log::Warning("The chisel's skin '{}' has no broken model: nothing shatters", GetObject().Name());
    }
    HideChisel();
}

void Skin::HideChisel() { GetTransform().SetLocalScale(engine::Vector3(0.0f)); }

// ---- SkinController --------------------------------------------------------------------------------------

void SkinController::Awake() {
    m_IsHandActive = OstrelVeyra::GetPlayerCohort() == "HandCharacter";
    GameStateManager::OnGameStateChanged.Add<&SkinController::GameStateChanged>(this);
    InitDefaultSkin();
}

void SkinController::OnDestroy() { GameStateManager::OnGameStateChanged.Remove<&SkinController::GameStateChanged>(this); }

void SkinController::GameStateChanged(GameState state) {
    if (state != GameState::IDLE) return;
    InitDefaultSkin();
    RefreshSkin();
}

void SkinController::RemoveCurrentSkin() {
    if (Skin* current = m_CurrentChiselSkin.Get()) GetWorld().Destroy(&current->GetObject());
    m_CurrentChiselSkin.Reset();
}

void SkinController::InitDefaultSkin() {
    engine::Object* container = m_SkinContainer.Get();
    if (!container || !m_DefaultSkin) return;
    // A revive re-creates the skin: the shattered one must not stay behind, hidden, under the new one.
    RemoveCurrentSkin();
    engine::Object* made = engine::Instantiate(m_DefaultSkin, &container->GetTransform());
    if (!made) return;
    m_CurrentChiselSkin = made->GetComponentInChildren<Skin>(true);
    if (!m_CurrentChiselSkin) engine::Log::Error("The chisel's default skin '{}' has no Skin", made->Name());
}

void SkinController::RefreshSkin() {}

void SkinController::SetActiveSkin(Skin* skin) {
    if (!skin || skin == m_CurrentChiselSkin.Get()) return;
    RemoveCurrentSkin();
    m_CurrentChiselSkin = skin;
}

engine::Object* SkinController::Hand() {
    if (!m_Hand && m_IsHandActive && m_DefaultHandSkin)
        if (engine::Object* container = m_SkinContainer.Get())
            m_Hand = engine::Instantiate(m_DefaultHandSkin, &container->GetTransform());
    return m_Hand.Get();
}

void SkinController::RagdollHand() {
    engine::Object* hand = m_Hand.Get();
    if (!hand) return;
    hand->GetTransform().SetParent(nullptr, true);
    m_DestroyedHand = hand;
    m_Hand.Reset();
    GetWorld().Destroy(hand, c_ThrownHandLifetime);
}
