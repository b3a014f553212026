/*
 * Keeps one chisel model in the skin container, swaps it for the one chosen in the shop, and shows
 * the running bonuses on it. The default model is made first, as the shop may not be ready;
 * RefreshSkin then replaces it once the shop names a skin with a model. Each return to the idle
 * state repeats both steps, which also replaces a chisel hidden by BreakChisel. The optional hand
 * is made on first need, thrown off by RagdollHand, and made again at the next request.
 */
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
#include "game/carving/WoodmanCharacterController.h"
#include "game/progression/Hand.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/foundation/Data/Database.h"
#include "game/meta_packages/Collectibles/CollectibleRecords.h"
#include "game/meta_packages/Shop/Shop.h"
#include "game/core/Helpers/MyLib.h"
#include "game/progression/WOFManager.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <algorithm>
#include <cmath>

namespace {

// Switches the indicator only when its state differs, as Skin::Update calls this every frame; an
// unset indicator is ignored.
void Show(const engine::Handle<engine::Object>& indicator, bool shown) {
    if (engine::Object* object = indicator.Get(); object && object->ActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

// ---- Skin ------------------------------------------------------------------------------------------------

engine::Vector3 Skin::HandsCenterPosition() const {
    // With either joint missing, the skin's own position stands in for the midpoint.
    const engine::Object* left = LeftHandJoint.Get();
    const engine::Object* right = RightHandJoint.Get();
    if (!left || !right) return GetTransform().Position();
    return (left->GetTransform().Position() + right->GetTransform().Position()) * 0.5f;
}

void Skin::Start() {
    if (engine::Object* score = DoubleScore.Get()) {
        const auto& texts = score->GetTransform().Children();
        // The order of the children matters: the first is the double score text, the second the
        // quadruple one. With fewer than two, both handles stay as they were.
        if (texts.size() >= 2) {
            DoubleScoreText = &texts[0]->GetObject();
            QuadrupleScoreText = &texts[1]->GetObject();
        }
    }
}

void Skin::Update() {
    const WOFManager* manager = WOFManager::Instance();
    Show(Shield, manager && manager->ShieldActivated());
    Show(DoubleCoin, manager && manager->DoubleCoinsActivated());
    if (DoubleScore && DoubleScoreText && QuadrupleScoreText) {
        const bool twice = manager && manager->DoubleScoreActivated();
        // Double wins if both bonuses run, so the two texts are not shown together. Without a
        // manager every indicator is hidden.
        const bool fourTimes = !twice && manager && manager->QuadrupleScoreActivated();
        Show(DoubleScore, twice || fourTimes);
        Show(DoubleScoreText, twice);
        Show(QuadrupleScoreText, fourTimes);
    }
    Show(Magnet, manager && manager->HoopMagneticActive());
}

void Skin::BreakChisel(float Force) {
    if (BrokenChiselTemplate) {
        const engine::Transform& transform = GetTransform();
        // The broken model is placed in the world, not under the skin, so the zero scale set by
        // HideChisel does not shrink the pieces too.
        if (engine::Object* broken = engine::Instantiate(BrokenChiselTemplate, transform.Position(), transform.Rotation())) {
            for (engine::Transform* piece : broken->GetTransform().Children()) {
                engine::Object& object = piece->GetObject();
                if (auto* body = object.GetComponent<engine::RigidBody>()) {
                    const engine::Vector3 direction = engine::Math::Normalize(
                        engine::Vector3(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                                        engine::Random::Range(-1.0f, 1.0f)));
                    // A velocity change ignores mass, so light and heavy pieces gain the same
                    // speed: a Force of 5 adds 5 units per second in a random direction.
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

// Scaling to zero leaves the object active and the controller's handle valid; the chisel comes
// back as a new model, not by restoring the scale.
void Skin::HideChisel() { GetTransform().SetLocalScale(engine::Vector3(0.0f)); }

// ---- SkinController --------------------------------------------------------------------------------------

void SkinController::Awake() {
    GameStateManager::OnGameStateChanged.Add<&SkinController::GameStateChanged>(this);
    // Gives the chisel a model before the shop can be asked.
    InitDefaultSkin();
}

void SkinController::OnDestroy() {
    // Without this the static event would go on calling a destroyed controller.
    GameStateManager::OnGameStateChanged.Remove<&SkinController::GameStateChanged>(this);
    View::OnDestroy();
}

void SkinController::OnInitialization(OstrelPackages::Tech::Structure::FabricRetailer& retailer) {
    m_IsHandActive = OstrelVeyra::GetPlayerCohort() == "HandCharacter";
    SetVisibilityState(OstrelPackages::Tech::Structure::Visibility::Visible);
    m_Shop = WaitViewModel<OstrelPackages::Meta::Shop::Shop>(retailer);
    // A shop already ready is equipped by OnViewModelsReady, which follows at once.
}

void SkinController::OnViewModelAdded(OstrelPackages::Tech::Structure::FabricRetailer&,
                                      OstrelPackages::Tech::Structure::IViewModel& viewModel) {
    FillArrived(viewModel, m_Shop);
}

void SkinController::DisposeManaged() { m_Shop = nullptr; }

OstrelPackages::Meta::Shop::Shop* SkinController::GetShop() const {
    // A shop that is present but not ready counts as none, so RefreshSkin leaves the model alone
    // until it can be asked.
    return m_Shop && m_Shop->IsReady() ? m_Shop : nullptr;
}

void SkinController::GameStateChanged(GameState state) {
    if (state != GameState::IDLE) return;
    // The default comes first because RefreshSkin may return early, without a shop or a usable
    // skin; the chisel then still has an unbroken model.
    InitDefaultSkin();
    RefreshSkin();
}

void SkinController::RemoveCurrentSkin() {
    if (Skin* current = m_CurrentChiselSkin.Get()) GetWorld().Destroy(&current->GetObject());
    // Emptied at once, so that nothing here goes on using a skin marked for destruction.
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

void SkinController::RefreshSkin() {
    const OstrelPackages::Meta::Shop::Shop* shop = GetShop();
    engine::Object* container = m_SkinContainer.Get();
    if (!shop || !container) return;
    // A missing label is logged once and does not stop the refresh; while the label is found, the
    // check runs again at each refresh.
    if (!m_ReportedNoLabel) {
        const auto labels = OstrelPackages::Tech::Database::GetData<OstrelPackages::Meta::Collectibles::LabelConfig>();
        const bool found = std::any_of(labels.begin(), labels.end(), [this](const auto* l) { return l->id == m_LabelId; });
        if (!found) {
            m_ReportedNoLabel = true;
            engine::Log::Error("No label record has the chisel skins' id {}", m_LabelId);
        }
    }
    const OstrelPackages::Meta::Collectibles::ICollectible* used = shop->GetCurrentlyUsedCollectibleFor(m_LabelId);
    // The model worn stays rather than leave the chisel bare.
    if (!used) {
        engine::Log::Warning("No chisel skin is in use for label {}: the chisel keeps its model", m_LabelId);
        return;
    }
    if (!used->Template()) {
        engine::Log::Error("Chisel skin '{}' has no model: the chisel keeps its model", used->Name());
        return;
    }
    // The worn model is given up only from here on, so any check that should keep it belongs above
    // this line.
    RemoveCurrentSkin();
    OnSkinChanged(used->Id());
    OstrelVeyra::TrackCustomEvent("Skin", {{"Skin used | id ", used->Id()}, {"Skin used | name", used->Name()}});
    engine::Object* made = engine::Instantiate(used->Template(), &container->GetTransform());
    m_CurrentChiselSkin = made ? made->GetComponentInChildren<Skin>(true) : nullptr;
    if (made && !m_CurrentChiselSkin) {
        engine::Log::Error("Chisel skin '{}' has a model without Skin: the default model is worn", used->Name());
        GetWorld().Destroy(made);
        InitDefaultSkin();
    }
    // Runs after the fallback, so the character controller receives the default skin when the
    // chosen model had no Skin.
    if (WoodmanCharacterController* woodman = m_WoodmanCharacterController.Get())
        woodman->Init(m_CurrentChiselSkin.Get());
}

void SkinController::OnSkinChanged(int _SkinId) {
    if (::Hand* hand = GetHand()) hand->SetHandAnimation(_SkinId);
}

void SkinController::SetActiveSkin(Skin* skin) {
    // Setting the skin already worn must do nothing, since RemoveCurrentSkin would destroy the
    // very object being set.
    if (!skin || skin == m_CurrentChiselSkin.Get()) return;
    RemoveCurrentSkin();
    m_CurrentChiselSkin = skin;
}

::Hand* SkinController::GetHand() {
    // Makes a hand only when none is held, the player's cohort uses one and a template is set;
    // otherwise callers may get null. A template without Hand is destroyed again, and the next
    // call retries.
    if (!m_Hand && m_IsHandActive && m_DefaultHandSkin)
        if (engine::Object* container = m_SkinContainer.Get())
            if (engine::Object* made = engine::Instantiate(m_DefaultHandSkin, &container->GetTransform())) {
                m_Hand = made->GetComponentInChildren<::Hand>(true);
                if (!m_Hand) {
                    engine::Log::Error("The hand template '{}' has no Hand", made->Name());
                    GetWorld().Destroy(made);
                }
            }
    return m_Hand.Get();
}

void SkinController::RagdollHand() {
    ::Hand* hand = m_Hand.Get();
    if (!hand) return;
    hand->RagdollHand();
    m_DestroyedHand = hand;
    // Letting go of the thrown hand lets the next GetHand make a fresh one while the old one is
    // still falling, reachable through m_DestroyedHand.
    m_Hand.Reset();
    // Each thrown hand goes 4 s after its own break, whatever follows.
    GetWorld().Destroy(&hand->GetObject(), c_ThrownHandLifetime);
}
