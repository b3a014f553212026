#pragma once
// The device of headless runs and tests. Nothing touches GL: uploads go to CPU buffers laid out and grown
// exactly as the GL device's are, and each draw is recorded, so tests can read back what a GPU would have
// received and in which order it was drawn.

#include "engine/render/MeshLayout.h"
#include "engine/render/RecordTable.h"
#include "engine/render/RenderDevice.h"

#include <cstddef>
#include <vector>

namespace engine {

class Material;
class Mesh;

class NullDevice final : public RenderDevice {
public:
    struct MeshRecord {
        MeshLayout Layout;
        std::vector<std::byte> VertexData;
        std::vector<std::byte> IndexData;
        size_t VertexCapacity = 0;
        size_t IndexCapacity = 0;
        int Reallocations = 0;
        int Uploads = 0;
    };
    struct DrawRecord {
        DrawKind Kind = DrawKind::Mesh;
        const Mesh* SourceMesh = nullptr;
        int SubMesh = 0;
        const Material* SourceMaterial = nullptr;
        uint32_t Instances = 0;
        int Queue = 0;
        float Depth = 0.0f;
        int Lights = 0;
    };

    NullDevice();
    ~NullDevice() override;

    RenderBackend Backend() const override { return RenderBackend::Null; }
    void BeginFrame(int width, int height, bool postPass) override;
    void BeginCamera(const CameraPass& pass) override;
    void Draw(const DrawItem& item, const ItemLights& lights) override;
    void EndScene(const PostSettings* post) override;
    void DrawScreen(std::span<const ScreenVertex> vertices, std::span<const ScreenBatch> batches) override;
    bool ReadPixels(Image& out) override { return false; }
    void EndFrame() override {}

    // Uploads the mesh if it changed since its last upload (drawing does this too).
    const MeshRecord* Upload(const Mesh& mesh);
    void PrepareMesh(const Mesh& mesh) override { Upload(mesh); }
    const MeshRecord* Record(const Mesh& mesh) const;
    // What the device holds for one sub-mesh, read back from the uploaded bytes.
    std::vector<uint32_t> UploadedIndices(const Mesh& mesh, int subMesh) const;
    std::vector<Vector3> UploadedPositions(const Mesh& mesh) const;

    // This frame's draws, in order.
    const std::vector<DrawRecord>& Draws() const { return m_Draws; }
    bool PostPassApplied() const { return m_PostApplied; }
    size_t ScreenVertexCount() const { return m_ScreenVertices; }
    size_t LiveMeshes() const { return m_Meshes.LiveCount(); }

protected:
    void FreeMesh(uint32_t id) override { m_Meshes.Free(id); }
    void FreeTexture(uint32_t id) override { m_Textures.Free(id); }

private:
    struct TextureRecord {
        uint64_t Version = 0;
    };
    void UploadTexture(const Texture& texture);

    RecordTable<MeshRecord> m_Meshes;
    RecordTable<TextureRecord> m_Textures;
    std::vector<DrawRecord> m_Draws;
    bool m_PostPass = false;
    bool m_PostApplied = false;
    size_t m_ScreenVertices = 0;
};

}  // namespace engine
