#pragma once
// Replaces the materials of the renderer on the object with NewMaterials when the object is made (for every
// cohort alike).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponent.h"

#include <memory>
#include <vector>

class ChangeMaterialABtest : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Material>> NewMaterials;

    template <class V>
    void Visit(V& v) {
        v.Field("NewMaterials", NewMaterials);
    }

protected:
    void Awake() override {
        if (auto* renderer = GetComponent<engine::RenderComponent>()) renderer->SetSharedMaterials(NewMaterials);
    }
};
