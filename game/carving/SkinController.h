#pragma once
// The chisel's look. SkinController (on the chisel) keeps the skin model in its container and the hand
// character of the "HandCharacter" cohort; Skin (on each skin model) holds the hand joints, shows the shield
// power-up and shatters the chisel when it breaks.
//
// Until the shop keeps the skins, the model in use is the default one: RefreshSkin has nothing to equip.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "game/core/Flow/GameState.h"

#include <memory>

namespace engine {
class Object;
class Template;
class Transform;
}  // namespace engine
class WOFManager;

class Skin : public engine::Component {
public:
    std::shared_ptr<engine::Template> BrokenChiselTemplate;
    engine::Handle<engine::Object> LeftHandJoint;
    engine::Handle<engine::Object> RightHandJoint;
    // Power-up indicators, each optional.
    engine::Handle<engine::Object> Shield;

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
    }

protected:
    void Update() override;
};

class SkinController : public engine::Component {
public:
    int m_LabelId = 0;
    // Where the skin model sits on the chisel.
    engine::Handle<engine::Object> m_SkinContainer;
    std::shared_ptr<engine::Template> m_DefaultSkin;
    std::shared_ptr<engine::Template> m_DefaultHandSkin;
    bool m_IsHandActive = false;

    static constexpr float c_ThrownHandLifetime = 4.0f;

    // Puts a fresh copy of the default model in the container (the one there before is removed).
    void InitDefaultSkin();
    // Equips the shop's skin in use; nothing until the shop keeps the skins.
    void RefreshSkin();
    // Throws the hand off; the next Hand() read makes a new one.
    void RagdollHand();
    // The hand character, made on demand for its cohort; none outside it.
    engine::Object* Hand();

    Skin* ActiveSkin() const { return m_CurrentChiselSkin.Get(); }
    // A new skin replaces the current one (its model is removed); none is ignored.
    void SetActiveSkin(Skin* skin);
    engine::Object* ActiveContainer() const { return m_SkinContainer.Get(); }
    void SetActiveContainer(engine::Object* container) {
        if (container) m_SkinContainer = container;
    }

    template <class V>
    void Visit(V& v) {
        v.Field("m_LabelId", m_LabelId);
        v.Field("m_SkinContainer", m_SkinContainer);
        v.Field("m_DefaultSkin", m_DefaultSkin);
        v.Field("m_DefaultHandSkin", m_DefaultHandSkin);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void GameStateChanged(GameState state);
    void RemoveCurrentSkin();

    engine::Handle<Skin> m_CurrentChiselSkin;
    engine::Handle<engine::Object> m_Hand;
    engine::Handle<engine::Object> m_DestroyedHand;
};
