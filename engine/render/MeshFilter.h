#pragma once
// Holds the mesh a MeshRenderer on the same object draws. Meshes are shared by pointer: a mesh built at run
// time is made with std::make_shared and set here.

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

class MeshFilter : public Component {
public:
    std::shared_ptr<engine::Mesh> SharedMesh;

    template <class V>
    void Visit(V& v) {
        v.Field("Mesh", SharedMesh);
    }
};

}  // namespace engine
