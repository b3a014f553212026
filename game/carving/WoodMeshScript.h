#pragma once
// Builds the mesh of a piece of wood on its object when the object is created: the pieces of a log (its
// curved bark, its end caps, its branches) are made from a few numbers instead of modelled meshes. The mesh is
// built once; a piece that is scaled afterwards (the section fits its pieces to its width) scales with it.
//
// Shapes, in the piece's local frame (unit groove width; the log's flat top is at y = 0, where the trench
// sits):
// - LOG: a log of `Radius` whose centre is `CenterDepth` below its flat top, along z from 0 to `Lenght`, with
//   a slot `2 × SlotHalfWidth` wide and `SlotDepth` deep down its middle, where the trench block sits: the
//   bark, the two ledges of the top beside the slot, and the slot's walls. The slot's top and ends are the
//   trench's; the log's ends are open for the next piece or the caps.
// - CAP: the log's cross-section (the circle cut by the top), `Lenght` thick along z, centred on z = 0:
//   front, back and rim.
// - BRANCH: a tapered stub along +y from `Radius` at its base to `TipRadius`, `Lenght` long, closed at the tip.
//
// Sub-mesh 0 is the bark (sides and rims); sub-mesh 1 the cut wood (the slot's walls, the cap faces); sub-mesh
// 2 a LOG's ledges (the undug top). A BRANCH has only bark. v runs along the piece in world units, so the
// textures must repeat.

#include "engine/core/Component.h"

#include <cstdint>
#include <memory>

namespace engine {
class Mesh;
}

enum class WoodShape : int32_t {
    LOG = 0,
    CAP = 1,
    BRANCH = 2,
};

class WoodMeshScript : public engine::Component {
public:
    WoodShape Shape = WoodShape::LOG;
    float Radius = 1.0f;
    float CenterDepth = 0.6f;
    float Lenght = 12.0f;
    float SlotHalfWidth = 0.5f;
    float SlotDepth = 1.24f;
    float TipRadius = 0.04f;
    // Around the full circle.
    int Segments = 24;

    template <class V>
    void Visit(V& v) {
        v.Field("Shape", Shape);
        v.Field("Radius", Radius);
        v.Field("CenterDepth", CenterDepth);
        v.Field("Lenght", Lenght);
        v.Field("SlotHalfWidth", SlotHalfWidth);
        v.Field("SlotDepth", SlotDepth);
        v.Field("TipRadius", TipRadius);
        v.Field("Segments", Segments);
    }

    const std::shared_ptr<engine::Mesh>& GetMesh() const { return m_Mesh; }
    // Builds (or rebuilds) the mesh from the fields and hands it to the object's mesh filter.
    void Build();

protected:
    void Awake() override { Build(); }

private:
    std::shared_ptr<engine::Mesh> m_Mesh;
};
