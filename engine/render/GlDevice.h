#pragma once
// The OpenGL 3.3 core device. Needs a current context (the window's) from creation to destruction.
//
// Conversions happen here and only here: the game's left-handed frame reaches GL through the camera's
// z-flipped view matrix, and its clockwise front faces through glFrontFace(GL_CW) (counter-clockwise for a
// mirrored model matrix, whose scale turns the winding over).

#include "engine/render/GlProgram.h"
#include "engine/render/MeshLayout.h"
#include "engine/render/RecordTable.h"
#include "engine/render/RenderDevice.h"

#include <memory>

namespace engine {

class Material;
class Mesh;
class Texture;
enum class BlendMode;

class GlDevice final : public RenderDevice {
public:
    // Null, with the reason logged, when the programs do not build or the context is too old.
    static std::unique_ptr<GlDevice> Create();
    ~GlDevice() override;

    RenderBackend Backend() const override { return RenderBackend::OpenGL; }
    void BeginFrame(int width, int height, bool postPass) override;
    void BeginCamera(const CameraPass& pass) override;
    void Draw(const DrawItem& item, const ItemLights& lights) override;
    void EndScene(const PostSettings* post) override;
    void DrawScreen(std::span<const ScreenVertex> vertices, std::span<const ScreenBatch> batches) override;
    bool ReadPixels(Image& out) override;
    void EndFrame() override {}

    // Makes sure the mesh's current data is on the GPU; exposed for the upload benchmark.
    void UploadMesh(const Mesh& mesh);
    void PrepareMesh(const Mesh& mesh) override { UploadMesh(mesh); }

protected:
    void FreeMesh(uint32_t id) override;
    void FreeTexture(uint32_t id) override;

private:
    struct MeshRecord {
        MeshLayout Layout;
        uint32_t Vao = 0;
        uint32_t VertexBuffer = 0;
        uint32_t IndexBuffer = 0;
        size_t VertexCapacity = 0;
        size_t IndexCapacity = 0;
    };
    struct TextureRecord {
        uint32_t Name = 0;
        int Width = 0;
        int Height = 0;
        bool HasImage = false;
        bool Mipmapped = false;
    };
    // Uniform locations of a mesh or particle program, and the camera it last saw.
    struct ProgramSlots {
        GlProgram Program;
        int Model = -1, NormalMatrix = -1, View = -1, Projection = -1, MainTexST = -1;
        int Texture = -1, Color = -1, Tint = -1;
        int Ambient = -1, LightDirection = -1, LightColor = -1;
        int PointCount = -1, PointPosition = -1, PointColor = -1, PointRange = -1;
        int Fog = -1, FogColor = -1;
        int CameraPosition = -1, CameraRight = -1, CameraUp = -1;
        int Stretched = -1, LengthScale = -1, VelocityScale = -1;
        uint64_t CameraSeen = 0;
    };

    GlDevice() = default;
    bool Init();
    static void FindSlots(ProgramSlots& slots);
    void UseCamera(ProgramSlots& slots, bool additive);
    MeshRecord* Upload(const Mesh& mesh);
    uint32_t TextureName(const Texture* texture);
    void ApplyState(BlendMode blend, bool depthWrite, bool cullBack, bool mirrored);
    void SetMaterialUniforms(const ProgramSlots& slots, const Material& material, const Texture* textureOverride);
    void DrawMesh(const DrawItem& item, const ItemLights& lights);
    void DrawParticles(const DrawItem& item);
    void EnsureSceneTarget(int width, int height);
    void ReleaseSceneTarget();

    RecordTable<MeshRecord> m_Meshes;
    RecordTable<TextureRecord> m_Textures;
    ProgramSlots m_Lit;
    ProgramSlots m_Unlit;
    ProgramSlots m_Particles;
    GlProgram m_Screen;
    int m_ScreenSize = -1;
    int m_ScreenTexture = -1;
    GlProgram m_Post;
    int m_PostScene = -1, m_PostVignette = -1, m_PostVignetteColor = -1, m_PostSaturation = -1, m_PostContrast = -1,
        m_PostTint = -1;

    std::unique_ptr<Texture> m_White;
    uint32_t m_ParticleVao = 0, m_CornerBuffer = 0, m_InstanceBuffer = 0;
    size_t m_InstanceCapacity = 0;
    uint32_t m_ScreenVao = 0, m_ScreenVertexBuffer = 0, m_ScreenIndexBuffer = 0;
    size_t m_ScreenVertexCapacity = 0;
    size_t m_ScreenQuadCapacity = 0;
    uint32_t m_EmptyVao = 0;
    uint32_t m_SceneFramebuffer = 0, m_SceneColor = 0, m_SceneDepth = 0;
    int m_SceneWidth = 0, m_SceneHeight = 0;

    int m_Width = 1;
    int m_Height = 1;
    bool m_PostPass = false;
    CameraPass m_Pass;
    Matrix4 m_View{1.0f};
    Matrix4 m_Projection{1.0f};
    Vector3 m_CameraPosition{0.0f}, m_CameraRight{1, 0, 0}, m_CameraUp{0, 1, 0};
    uint64_t m_CameraSerial = 0;
    bool m_HasCamera = false;

    // Cached fixed-function state.
    int m_Blend = -1;
    int m_DepthWrite = -1;
    int m_Cull = -1;
    int m_FrontFace = -1;
};

}  // namespace engine
