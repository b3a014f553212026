#pragma once
// Small cosmetic tweaks of the A/B cohorts, each on a designer-placed object and applied on its first frame.

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <vector>

// Players of the cohort ABTestName see the object with the materials Mats.
class NewMaterials : public engine::Component {
public:
    std::string ABTestName;
    std::vector<std::shared_ptr<engine::Material>> Mats;

    template <class V>
    void Visit(V& v) {
        v.Field("ABTestName", ABTestName);
        v.Field("Mats", Mats);
    }

protected:
    void Start() override;
};

// Under the cohort "RotateLight" the object (a light) turns to NewEulerAngle (degrees, local).
class RotateLightAB : public engine::Component {
public:
    engine::Vector3 NewEulerAngle{0.0f};

    template <class V>
    void Visit(V& v) {
        v.Field("NewEulerAngle", NewEulerAngle);
    }

protected:
    void Start() override;
};

// Removes its own object when created.
class SimplerLevelAB : public engine::Component {
protected:
    void Awake() override;
};
