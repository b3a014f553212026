#pragma once
// `--physics-debug`: draws every collider outline and joint of the physics world over the scene, as thin
// camera-facing strips in the physics' debug colours (triggers yellow, awake bodies green, sleeping and static
// blue, kinematic orange), and in debug builds the developer aids' outlines (the chisel's sphere, the turning
// logs' preview). A developer view; the game never creates it.

#include "engine/core/Component.h"
#include "engine/physics/DebugLine.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace app {

class PhysicsDebugView : public engine::Component {
public:
    // Half the width of a drawn line, in world units.
    float HalfWidth = 0.02f;

    void Awake() override;
    void LateUpdate() override;

private:
    std::shared_ptr<engine::Mesh> m_Mesh;
    std::vector<engine::DebugLine> m_Lines;
    std::vector<engine::Vector3> m_Vertices;
    std::vector<engine::Color> m_Colors;
    std::vector<uint32_t> m_Indices;
};

}  // namespace app
