#pragma once
// The active loot box: a body that pops out when a shaving opens it, paying CoinsInside in a coin burst. On a
// finish row it is closed until FINISH, the camera follows it and the level is won 2 s after it opens (1 s
// after a locked hit); a deadly box pays and wins too, only without a reward sound.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/render/Material.h"
#include "game/course/LootBoxes/BoxBase.h"

#include <memory>
#include <vector>

namespace engine {
class Light;
class Object;
class RenderComponent;
class WorldText;
}
class ConfettiCanonScript;

class LootBoxScript : public BoxBase {
public:
    // A box opened: its kind, its row's kind and the coins it paid.
    static inline engine::Event<LootBoxType, LootBoxPatternType, int> OnLootBoxOpened;

    engine::Handle<engine::Object> Box;
    engine::Handle<engine::Object> Frame;
    engine::Handle<engine::WorldText> LootText;
    engine::Handle<engine::Light> BoxLight;
    engine::Handle<engine::RenderComponent> InvisibleFrame;
    std::shared_ptr<engine::Material> BoxMaterial;
    engine::Color BoxColor{1.0f, 0.0f, 0.0f, 1.0f};
    int CoinsInside = 0;
    // The canons among the box's descendants, taken when it starts.
    std::vector<ConfettiCanonScript*> ConfettiCanons;

    template <class V>
    void Visit(V& v) {
        VisitFlags(v);
        v.Field("Box", Box);
        v.Field("Frame", Frame);
        v.Field("LootText", LootText);
        v.Field("BoxLight", BoxLight);
        v.Field("InvisibleFrame", InvisibleFrame);
        v.Field("BoxDepth", BoxDepth);
        v.Field("BoxMaterial", BoxMaterial);
        v.Field("BoxColor", BoxColor);
        v.Field("CoinsInside", CoinsInside);
    }

    void PlayOpenable() override;
    void PlayUnopenable() override;
    void SetVisible(float SmoothTime, float Delay) override;
    void SetInvisible() override;
    // Frame, label and canons follow BoxDepth.
    void ApplyDepth();

    // A kept row's box is tinted and its label laid out when the row is made, not in the frame it first shows.
    void ReserveForReuse() override;
    void ResetForReuse() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Tint();
    void FireCanons(float delay);
    void Report();

    // Seconds until the coin burst, below 0 when none is waiting.
    float m_CoinTimer = -1.0f;
    engine::Vector3 m_BodyPosition{0.0f};
    engine::Vector3 m_BodyScale{1.0f};
    bool m_LightOn = false;
    bool m_Tinted = false;
};
