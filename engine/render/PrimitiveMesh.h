#pragma once
// A box, cylinder, sphere or ring (torus) built in code, for content that has no mesh files: on Awake it gives its object's
// MeshFilter (added when missing) the shape, `Size` across (the cylinder stands along y), centred on `Center` in
// the object's frame (a cylinder centred at (0, 0.5, 0) stands on the object's origin and scales from its base).
// The ring lies flat round y: `Size` x and z are its outer diameters, y its tube's thickness; an `Arc` under 360°
// leaves a gap and tapers the tube to points at both ends, so a turning ring shows that it turns.
// Colour comes from the MeshRenderer's material, so themes that recolour a shared material recolour the shape.
//
// Every instance of the same shape, size and segment count shares one mesh: it is built by the first and kept
// while any instance holds it, so a pool of a hundred bricks holds one box.

#include "engine/core/Component.h"
#include "engine/core/Types.h"

#include <memory>

namespace engine {

class Mesh;

enum class PrimitiveShape { Box = 0, Cylinder = 1, Sphere = 2, Torus = 3 };

class PrimitiveMesh : public Component {
public:
    PrimitiveShape Shape = PrimitiveShape::Box;
    Vector3 Size{1.0f};
    // Around the cylinder and the sphere (the sphere has half as many rings); at least 3 (a smaller count is
    // raised, with an error).
    int Segments = 16;
    // The top face (+y) of a box or a cylinder as sub-mesh 1, so the renderer's second material paints it alone
    // (a button's light); everything else stays sub-mesh 0.
    bool TopSubMesh = false;
    // The bottom face (-y) in sub-mesh 1 as well (with TopSubMesh, both ends of a log in end grain).
    bool BottomSubMesh = false;
    Vector3 Center{0.0f};
    // Degrees of the ring that are drawn, from +x towards +z; (0, 360], other values are clamped (with an error).
    float Arc = 360.0f;

    // Centred on the origin, faces wound clockwise seen from outside; each flat face has its own vertices so
    // its normal is its own. A new mesh on every call.
    static std::shared_ptr<Mesh> BuildBox(const Vector3& size, bool topSubMesh = false, bool bottomSubMesh = false);
    static std::shared_ptr<Mesh> BuildCylinder(const Vector3& size, int segments, bool topSubMesh = false,
                                               bool bottomSubMesh = false);
    static std::shared_ptr<Mesh> BuildSphere(const Vector3& size, int segments);
    // `segments` round the ring, a third as many (at least 3) round the tube.
    static std::shared_ptr<Mesh> BuildTorus(const Vector3& size, int segments, float arc = 360.0f);
    // The shared mesh of a shape (built when no live instance holds it).
    static std::shared_ptr<Mesh> Shared(PrimitiveShape shape, const Vector3& size, int segments,
                                        const Vector3& center = Vector3(0.0f), bool topSubMesh = false,
                                        bool bottomSubMesh = false, float arc = 360.0f);

    template <class V>
    void Visit(V& v) {
        v.Field("Shape", Shape);
        v.Field("Size", Size);
        v.Field("Segments", Segments);
        v.Field("TopSubMesh", TopSubMesh);
        v.Field("BottomSubMesh", BottomSubMesh);
        v.Field("Center", Center);
        v.Field("Arc", Arc);
    }

protected:
    void Awake() override;
};

}  // namespace engine
