#pragma once
// A box of a finish row whose effects are designer events: opening runs ActionOpenable (and, unless the box is
// deadly, wins 2 s later), a locked hit runs ActionUnopenable. It pays nothing itself and cannot hide.

#include "engine/content/DesignerEvent.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "game/course/LootBoxes/BoxBase.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Object;
class WorldText;
}

class ConfettiCanonScript;

class PassiveBoxScript : public BoxBase {
public:
    engine::Handle<engine::Object> Frame;
    engine::Handle<engine::Object> CenterHolder;
    engine::Handle<engine::WorldText> BoxText;
    std::shared_ptr<engine::Material> BoxMaterial;
    engine::Color BoxColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string Text;
    engine::Color TextColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::DesignerEvent ActionOpenable;
    engine::DesignerEvent ActionUnopenable;

    template <class V>
    void Visit(V& v) {
        VisitFlags(v);
        v.Field("Frame", Frame);
        v.Field("CenterHolder", CenterHolder);
        v.Field("BoxText", BoxText);
        v.Field("BoxDepth", BoxDepth);
        v.Field("BoxMaterial", BoxMaterial);
        v.Field("BoxColor", BoxColor);
        v.Field("Text", Text);
        v.Field("TextColor", TextColor);
        v.Field("ActionOpenable", ActionOpenable);
        v.Field("ActionUnopenable", ActionUnopenable);
    }

    void PlayOpenable() override;
    void PlayUnopenable() override;
    void SetVisible(float SmoothTime, float Delay) override;
    void SetInvisible() override;
    void UpdateText();

protected:
    void Awake() override { NoteBuilt(); }
    void Start() override;

private:
    std::vector<ConfettiCanonScript*> m_Canons;
};
