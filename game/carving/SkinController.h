#pragma once
// The chisel's look. SkinController (on the chisel) keeps the skin model in its container and the hand
// character of the "HandCharacter" cohort; Skin (on each skin model) holds the hand joints, shows the wheel's
// power-ups and shatters the chisel when it breaks.
//
// The default model is worn from creation until the shop is ready, and whenever the shop has no skin in use
// (or the one in use has no model); otherwise the shop's skin in use, rebuilt at every return to the menu.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "game/progression/Hand.h"
#include "game/foundation/Structure/View.h"
#include "game/core/Flow/GameState.h"

#include <memory>

namespace engine {
class Object;
class Template;
class Transform;
}  // namespace engine
class Hand;
class WOFManager;
class WoodmanCharacterController;
namespace OstrelPackages::Meta::Shop {
class Shop;
}

class Skin : public engine::Component {
public:
    std::shared_ptr<engine::Template> BrokenChiselTemplate;
    engine::Handle<engine::Object> LeftHandJoint;
    engine::Handle<engine::Object> RightHandJoint;
    // Power-up indicators, each optional. DoubleScore's first two children are its "x2" and "x4" texts.
    engine::Handle<engine::Object> Shield;
    engine::Handle<engine::Object> DoubleCoin;
    engine::Handle<engine::Object> DoubleScore;
    engine::Handle<engine::Object> DoubleScoreText;
    engine::Handle<engine::Object> QuadrupleScoreText;
    engine::Handle<engine::Object> Magnet;

    // Seconds after a break before the shards shrink away, and before they are gone.
    static constexpr float c_ShardsShrinkDelay = 5.0f;
    static constexpr float c_ShardsLifetime = 6.0f;

    engine::Vector3 HandsCenterPosition() const;
    // Throws the shattered chisel's pieces apart at Force and hides the model. The sound of the break is the
    // chisel's to play (once per break), not the skin's.
    void BreakChisel(float Force);
    void HideChisel();

    template <class V>
    void Visit(V& v) {
        v.Field("BrokenChiselTemplate", BrokenChiselTemplate);
        v.Field("LeftHandJoint", LeftHandJoint);
        v.Field("RightHandJoint", RightHandJoint);
        v.Field("Shield", Shield);
        v.Field("DoubleCoin", DoubleCoin);
        v.Field("DoubleScore", DoubleScore);
        v.Field("DoubleScoreText", DoubleScoreText);
        v.Field("QuadrupleScoreText", QuadrupleScoreText);
        v.Field("Magnet", Magnet);
    }

protected:
    void Start() override;
    void Update() override;
};

class SkinController : public OstrelPackages::Tech::Structure::View {
public:
    int m_LabelId = 0;
    // Where the skin model sits on the chisel.
    engine::Handle<engine::Object> m_SkinContainer;
    std::shared_ptr<engine::Template> m_DefaultSkin;
    std::shared_ptr<engine::Template> m_DefaultHandSkin;
    engine::Handle<WoodmanCharacterController> m_WoodmanCharacterController;
    bool m_IsHandActive = false;

    static constexpr float c_ThrownHandLifetime = 4.0f;

    // Puts a fresh copy of the default model in the container (the one there before is removed).
    void InitDefaultSkin();
    // Equips the shop's skin in use and reports it ("Skin"); without a shop or a container nothing changes,
    // and without a skin in use (or one without a model) the model worn stays.
    void RefreshSkin();
    // The shop once it is ready; none before.
    OstrelPackages::Meta::Shop::Shop* GetShop() const;
    // Throws the hand off; the next Hand() read makes a new one.
    void RagdollHand();
    // The hand character, made on demand for its cohort; none outside it.
    ::Hand* GetHand();
    ::Hand* DestroyedHand() const { return m_DestroyedHand.Get(); }

    Skin* ActiveSkin() const { return m_CurrentChiselSkin.Get(); }
    // A new skin replaces the current one (its model is removed); none is ignored.
    void SetActiveSkin(Skin* skin);
    engine::Object* ActiveContainer() const { return m_SkinContainer.Get(); }
    void SetActiveContainer(engine::Object* container) {
        if (container) m_SkinContainer = container;
    }

    template <class V>
    void Visit(V& v) {
        View::Visit(v);
        v.Field("m_LabelId", m_LabelId);
        v.Field("m_SkinContainer", m_SkinContainer);
        v.Field("m_DefaultSkin", m_DefaultSkin);
        v.Field("m_DefaultHandSkin", m_DefaultHandSkin);
        v.Field("m_WoodmanCharacterController", m_WoodmanCharacterController);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnInitialization(OstrelPackages::Tech::Structure::FabricRetailer& retailer) override;
    void OnViewModelAdded(OstrelPackages::Tech::Structure::FabricRetailer& retailer,
                          OstrelPackages::Tech::Structure::IViewModel& viewModel) override;
    // The shop became ready after the chisel bound: its skin goes on now rather than at the next menu.
    void OnViewModelsReady() override { RefreshSkin(); }
    void DisposeManaged() override;

private:
    void GameStateChanged(GameState state);
    void RemoveCurrentSkin();
    void OnSkinChanged(int _SkinId);

    OstrelPackages::Meta::Shop::Shop* m_Shop = nullptr;
    engine::Handle<Skin> m_CurrentChiselSkin;
    engine::Handle<::Hand> m_Hand;
    engine::Handle<::Hand> m_DestroyedHand;
    bool m_ReportedNoLabel = false;
};
