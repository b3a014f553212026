#pragma once
// A carvable stretch of wood laid along the course (+z), owned by a course element. The chisel digs the section
// under it through AddDigPoint; each kind of section turns the dig points into its own geometry.
//
// Derived sections override the six operations below; the base versions do nothing (or return the neutral
// value), so a kind that has no caps or no trench simply leaves them alone.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "game/carving/ReusablePart.h"

#include <cstdint>
#include <memory>

namespace engine {
class Material;
}
class PathElementScript;

enum class SectionType : int32_t {
    STRAIGHT = 0,
    TURNING_LOG = 1,
};

class Section : public engine::Component, public ReusablePart {
public:
    // Dug (inner wood) and undug surfaces; the shaving cut from the section uses the same two.
    std::shared_ptr<engine::Material> Material_IN;
    std::shared_ptr<engine::Material> Material_OUT;
    // Width of the carved groove, in world units.
    float Width = 1.0f;
    // Length along z from the section's origin.
    float Lenght = 24.0f;
    // Deepest the chisel may cut below the digging height; also the smallest inner radius of a turning log.
    float MaxDepth = 1.19f;

    // Set by the derived class when its object is created.
    SectionType TypeOfSection = SectionType::STRAIGHT;
    // The course element that owns the section; set by the course when it builds the section.
    engine::Handle<PathElementScript> PathElementParent;
    // The section carries an end cap.
    bool HaveEnd = false;

    template <class V>
    void Visit(V& v) {
        v.Field("Material_IN", Material_IN);
        v.Field("Material_OUT", Material_OUT);
        v.Field("Width", Width);
        v.Field("Lenght", Lenght);
        v.Field("MaxDepth", MaxDepth);
    }

    virtual void RemoveStartExtremity() {}
    virtual void RemoveEndExtremity() {}
    // The chisel leaves the section at or past its end while pressed down, moving forward at `Speed`.
    virtual void DetachEndExtremity(float Speed) {}
    // The world position of the chisel's body, every frame while the section is under it.
    virtual void AddDigPoint(const engine::Vector3& DiggerPosition) {}
    // The section's world y above its course element's (its own world y without an element).
    virtual float GetDiggingHeight() const;
    // Multiplies the growth of the shaving cut from this section.
    virtual float GetSpiralFormingFactor() const { return 1.0f; }
    // A turning log's spin (degrees per second) and the stretch before its wood can be cut; 0 for other kinds.
    // The turning-log gameplay paces the chisel by them.
    virtual float GetRotationSpeed() const { return 0.0f; }
    virtual float GetStartOffset() const { return 0.0f; }

    void ResetForReuse() override {}
};
