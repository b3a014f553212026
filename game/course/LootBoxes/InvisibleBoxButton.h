#pragma once
// The floor buttons of a hidden row: red and raised while the row is invisible; a shaving that hits the
// button's object shows the row (box i after ShowBoxDelay + i × 0.1 s), turns them green and presses the start
// button down. Every hit does it again.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "game/carving/ReusablePart.h"

#include <memory>

namespace engine {
class RenderComponent;
}
class LootBoxCreatorScript;

class InvisibleBoxButton : public engine::Component, public ReusablePart {
public:
    engine::Handle<engine::RenderComponent> ButtonStart;
    engine::Handle<engine::RenderComponent> ButtonEnd;
    engine::Handle<LootBoxCreatorScript> LootBoxCreator;
    std::shared_ptr<engine::Material> GreenMaterial;
    std::shared_ptr<engine::Material> RedMaterial;
    float ShowBoxDelay = 1.0f;

    template <class V>
    void Visit(V& v) {
        v.Field("ButtonStart", ButtonStart);
        v.Field("ButtonEnd", ButtonEnd);
        v.Field("LootBoxCreator", LootBoxCreator);
        v.Field("GreenMaterial", GreenMaterial);
        v.Field("RedMaterial", RedMaterial);
        v.Field("ShowBoxDelay", ShowBoxDelay);
    }

    void TurnON();
    void TurnOFF();

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    void ReserveForReuse() override;
    void ResetForReuse() override;
    // The row goes invisible once its boxes are back as built, as a new element's does when the button starts.
    void AfterResetForReuse() override;

protected:
    void Start() override { TurnOFF(); }

private:
    void Paint(const std::shared_ptr<engine::Material>& material);
    void PushStart(float direction);
    void HideRow();
    void OnShaving(const engine::Object& other);
    engine::Vector3 m_StartPosition{0.0f};
};
