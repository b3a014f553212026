#include "app/sample/BoxMesh.h"

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"

namespace app {

void BoxMesh::SetColor(const engine::Color& color) {
    Color = color;
    if (m_Material) m_Material->SetColor(color);
}

void BoxMesh::Awake() {
    GetObject().GetOrAddComponent<engine::MeshFilter>().SharedMesh =
        engine::PrimitiveMesh::Shared(engine::PrimitiveShape::Box, Size, 0);
    // Its own material even when cloned with the renderer, so recolouring one box leaves the others alone.
    m_Material = engine::Material::Create(engine::Shader::Lit(), GetObject().Name());
    m_Material->SetColor(Color);
    GetObject().GetOrAddComponent<engine::MeshRenderer>().SetSharedMaterial(m_Material);
}

}  // namespace app
