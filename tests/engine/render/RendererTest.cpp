/*
 * Runs the renderer on the null device, which records draws instead of showing them, and checks
 * what is drawn, in which order and with which material. The fixture puts a camera at the origin
 * looking along +z and gives its meshes one shared quad. A test places objects, calls Step to
 * render whole frames, then reads the device's draw list or the renderer's statistics. Materials
 * serve as the identity of a draw, so the tests keep them alive until they have compared the
 * pointers.
 */
#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostPass.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace engine;

std::shared_ptr<Mesh> Quad() {
    auto mesh = std::make_shared<Mesh>("Quad");
    mesh->SetVertices(std::vector<Vector3>{{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    // Both triangles wind so that their front side faces -z, towards the camera at the origin.
    mesh->SetTriangles(std::vector<uint32_t>{0, 1, 2, 0, 2, 3}, 0);
    return mesh;
}

class RendererTest : public testing_support::WorldTest {
protected:
    // The display size is set through a static call, so fixing it here gives each test the same
    // camera aspect whatever ran before.
    void SetUp() override {
        Display::SetSize(540, 960);
        CameraObject = &World.CreateObject("Camera");
        MainCamera = &CameraObject->AddComponent<Camera>();
    }

    // The cast holds only because Render is created with RenderBackend::Null.
    NullDevice& Device() { return static_cast<NullDevice&>(Render.Device()); }

    // Returns the renderer so that a test can go on to change its order, layer or materials. The
    // material may be null when nothing is to be drawn.
    MeshRenderer& AddMesh(const char* name, const Vector3& position, std::shared_ptr<Material> material) {
        Object& object = World.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<MeshFilter>().SharedMesh = SharedQuad;
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(std::move(material));
        return renderer;
    }

    std::vector<const Material*> DrawnMaterials() {
        std::vector<const Material*> out;
        for (const auto& d : Device().Draws()) out.push_back(d.SourceMaterial);
        return out;
    }

    // World belongs to the base class, so it exists before the renderer that refers to it and
    // outlives it.
    Renderer Render{World, RenderBackend::Null};
    Object* CameraObject = nullptr;
    Camera* MainCamera = nullptr;
    std::shared_ptr<Mesh> SharedQuad = Quad();
};

TEST_F(RendererTest, OpaqueFrontToBackThenTransparentBackToFront) {
    auto opaqueNear = Material::Create(Shader::Lit(), "opaque near");
    auto opaqueFar = Material::Create(Shader::Lit(), "opaque far");
    auto glassNear = Material::Create(Shader::UnlitTransparent(), "glass near");
    auto glassFar = Material::Create(Shader::UnlitTransparent(), "glass far");
    AddMesh("glass near", {0, 0, 5}, glassNear);
    AddMesh("opaque far", {0, 0, 20}, opaqueFar);
    AddMesh("glass far", {0, 0, 30}, glassFar);
    AddMesh("opaque near", {0, 0, 10}, opaqueNear);
    Step(1);
    // The objects were added in mixed order, so creation order cannot give this result. Opaque
    // ones come at 10 then 20, which lets the depth test skip hidden pixels; glass comes at 30
    // then 5, because blending needs what lies behind to be drawn first.
    EXPECT_EQ(DrawnMaterials(),
              (std::vector<const Material*>{opaqueNear.get(), opaqueFar.get(), glassFar.get(), glassNear.get()}));
}

TEST_F(RendererTest, SortingOrderWinsOverDistanceAmongTransparents) {
    auto under = Material::Create(Shader::UIDefault(), "under");
    auto over = Material::Create(Shader::UIDefault(), "over");
    // By distance alone this one, at 30, would be drawn before the one at 5. The higher sorting
    // order moves it to the end.
    AddMesh("over", {0, 0, 30}, over).SortingOrder = 1;
    AddMesh("under", {0, 0, 5}, under);
    Step(1);
    EXPECT_EQ(DrawnMaterials(), (std::vector<const Material*>{under.get(), over.get()}));
}

TEST_F(RendererTest, CullsOutsideTheFrustumAndOutsideTheCullingMask) {
    auto material = Material::Create(Shader::Lit());
    AddMesh("behind", {0, 0, -5}, material);
    AddMesh("far beyond the far plane", {0, 0, 5000}, material);
    AddMesh("visible", {0, 0, 10}, material);
    // Stands where the visible quad stands, so only its layer can keep it from being drawn.
    MeshRenderer& hidden = AddMesh("on layer 5", {0, 0, 10}, material);
    hidden.GetObject().SetLayer(5);
    MainCamera->CullingMask = ~(1u << 5);
    Step(1);
    EXPECT_EQ(Device().Draws().size(), 1u);
    // The two quads outside the frustum. The one left out by the mask does not count as culled.
    EXPECT_EQ(Render.Stats().Culled, 2);

    // With each layer let in again, being disabled is the only thing that still hides the quad.
    MainCamera->CullingMask = 0xFFFFFFFFu;
    hidden.SetEnabled(false);
    Step(1);
    EXPECT_EQ(Device().Draws().size(), 1u);
}

TEST_F(RendererTest, EachSubMeshDrawsWithItsMaterialSlot) {
    auto in = Material::Create(Shader::Lit(), "IN");
    auto out = Material::Create(Shader::Lit(), "OUT");
    // A copy, because changing the sub-meshes of SharedQuad would change each object that uses it.
    auto mesh = std::make_shared<Mesh>(*SharedQuad);
    mesh->SetSubMeshCount(3);
    // Sub-meshes 1 and 2 are the quad's two triangles with the winding reversed, so they face the
    // other way.
    mesh->SetTriangles(std::vector<uint32_t>{0, 2, 1}, 1);
    mesh->SetTriangles(std::vector<uint32_t>{0, 3, 2}, 2);
    MeshRenderer& renderer = AddMesh("two sides", {0, 0, 10}, in);
    renderer.GetComponent<MeshFilter>()->SharedMesh = mesh;
    // Grows the material list from one slot to two. With three sub-meshes, indices 0 and 1 find a
    // material.
    renderer.SetSharedMaterial(1, out);  // no material for sub-mesh 2: not drawn
    Step(1);
    ASSERT_EQ(Device().Draws().size(), 2u);
    EXPECT_EQ(Device().Draws()[0].SubMesh, 0);
    EXPECT_EQ(Device().Draws()[1].SubMesh, 1);
    EXPECT_EQ(Device().Draws()[1].SourceMaterial, out.get());
}

TEST_F(RendererTest, RendererCopiesMaterialsOnceAndLeavesTheSharedOneAlone) {
    auto shared = Material::Create(Shader::Lit(), "Wood");
    MeshRenderer& a = AddMesh("a", {0, 0, 10}, shared);
    MeshRenderer& b = AddMesh("b", {0, 0, 12}, shared);
    const std::shared_ptr<Material> own = a.GetMaterial();
    own->SetColor("_TintColor", Color(1, 0, 0, 0.5f));
    EXPECT_NE(own, shared);
    EXPECT_EQ(a.GetMaterial(), own);
    // The copy has taken the slot, so from here the shared getter returns it too.
    EXPECT_EQ(a.GetSharedMaterial(), own);
    EXPECT_EQ(own->Name(), "Wood (Instance)");
    EXPECT_EQ(b.GetSharedMaterial(), shared);
    // This colour was not set on the shared material, so it reads as white; a write through the
    // copy would show up here.
    EXPECT_EQ(shared->GetColor("_TintColor"), Color::White());
    EXPECT_EQ(own->GetColor("_TintColor"), Color(1, 0, 0, 0.5f));

    a.SetSharedMaterial(shared);
    // The test still holds the old copy, so its address cannot be reused and the comparison is
    // sound.
    EXPECT_NE(a.GetMaterial(), own);  // a new copy after the shared one came back
}

TEST_F(RendererTest, WorldBoundsAreTheBoxAroundTheMovedCorners) {
    MeshRenderer& renderer = AddMesh("turned", {10, 0, 0}, nullptr);
    renderer.GetTransform().SetEulerAngles({0, 45, 0});
    renderer.GetTransform().SetLocalScale({2, 1, 1});
    // Scale comes before rotation: x = 1 turns into 0.707 along both x and z. Rotating first would
    // leave z at 0.354, so the z check tells the two orders apart. No frame is needed, as the
    // bounds follow from the mesh and the transform.
    const Bounds b = renderer.WorldBounds();
    const float half = std::sqrt(0.5f);  // unit quad, 2 wide, turned 45 degrees
    EXPECT_NEAR(b.Center.x, 10.0f, 1e-5f);
    EXPECT_NEAR(b.Extents.x, half, 1e-5f);
    EXPECT_NEAR(b.Extents.z, half, 1e-5f);
    EXPECT_NEAR(b.Extents.y, 0.5f, 1e-5f);
}

TEST_F(RendererTest, ParticlesSpritesAndLinesDrawToo) {
    auto& fx = World.CreateObject("Fx").AddComponent<ParticleSystem>();
    fx.GetTransform().SetPosition({0, 0, 10});
    // Without a steady rate, the burst's seven are all the particles there are.
    fx.RateOverTime = 0;
    fx.Bursts = {ParticleBurst{0, 7, 1, 0.01f}};

    auto& sprite = World.CreateObject("Sprite").AddComponent<SpriteRenderer>();
    sprite.GetTransform().SetPosition({0, 0, 8});
    sprite.SetSprite(std::make_shared<Sprite>(std::make_shared<Texture>(64, 32)));

    auto& line = World.CreateObject("Line").AddComponent<LineRenderer>();
    line.GetTransform().SetPosition({0, 0, 12});
    line.UseWorldSpace = false;
    line.Loop = true;
    line.SetPositions(std::vector<Vector3>{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});

    Step(2);
    int particles = 0, meshes = 0;
    for (const auto& d : Device().Draws()) {
        // One draw can cover many particles, so instances are added up here, while the sprite and
        // the line count as one mesh draw each.
        if (d.Kind == DrawKind::Particles) particles += static_cast<int>(d.Instances);
        if (d.Kind == DrawKind::Mesh) ++meshes;
    }
    EXPECT_EQ(particles, 7);
    EXPECT_EQ(meshes, 2);

    // The loop closes: four corners and a copy of the first, two vertices each, placed around the object.
    const Mesh* lineMesh = nullptr;
    // The line renderer builds its own mesh, so the test finds it by name among the draws.
    for (const auto& d : Device().Draws())
        if (d.SourceMesh && d.SourceMesh->Name() == "Line") lineMesh = d.SourceMesh;
    ASSERT_NE(lineMesh, nullptr);
    EXPECT_EQ(lineMesh->VertexCount(), 10u);
    EXPECT_EQ(lineMesh->Triangles(0).size(), 4u * 6u);
    // The points were given at local z = 0, so a centre at 12 shows that the vertices are already
    // in world space.
    EXPECT_NEAR(lineMesh->GetBounds().Center.z, 12.0f, 1e-4f);
}

TEST_F(RendererTest, TransparentSpriteIsNotDrawn) {
    auto& sprite = World.CreateObject("Sprite").AddComponent<SpriteRenderer>();
    sprite.GetTransform().SetPosition({0, 0, 8});
    sprite.SetSprite(std::make_shared<Sprite>(std::make_shared<Texture>(8, 8)));
    // The sprite has a texture and stands in view, so zero alpha is the only reason to skip it.
    sprite.SetColor(Color::White().WithAlpha(0.0f));
    Step(1);
    EXPECT_TRUE(Device().Draws().empty());
}

TEST_F(RendererTest, ScreenQuadsBatchByTextureAndScissorAndLastOneFrame) {
    const std::vector<ScreenVertex> quad(4);
    auto page = std::make_shared<Texture>(4, 4);
    const ScreenRect clip{0, 0, 100, 100};
    // Runs just before the renderer's own hook in the same phase, so the quads are queued by the
    // time it draws the frame.
    World.AddHook(FramePhase::Render, [&] {
        Render.DrawScreenQuads(page.get(), quad);
        Render.DrawScreenQuads(page.get(), quad);  // merges
        Render.DrawScreenQuads(nullptr, quad);
        // Same texture as the call before but with a clip rect, so it needs a batch of its own.
        // That makes three batches: eight vertices, four and four.
        Render.DrawScreenQuads(nullptr, quad, &clip);
    }, Renderer::c_HookOrder - 1);
    Step(1);
    EXPECT_EQ(Render.Stats().ScreenBatches, 3);
    EXPECT_EQ(Device().ScreenVertexCount(), 16u);

    engine::LogCapture log;
    // Six vertices are one quad and a half, and a quad takes four.
    Render.DrawScreenQuads(nullptr, std::vector<ScreenVertex>(6));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not whole quads"));
}

TEST_F(RendererTest, OverlayDrawsAfterTheSceneAndCanShowACameraInARect) {
    // A model shown inside the UI: on a layer the main camera leaves out, drawn by a disabled camera.
    MainCamera->CullingMask = ~(1u << 8);
    auto material = Material::Create(Shader::Lit(), "model");
    AddMesh("model", {0, 0, 10}, material).GetObject().SetLayer(8);
    Object& viewer = World.CreateObject("Viewer");
    auto& modelCamera = viewer.AddComponent<Camera>();
    modelCamera.CullingMask = 1u << 8;
    // A disabled camera takes no part in the normal frame; it draws only when DrawCameraInto is
    // called with it.
    modelCamera.SetEnabled(false);

    // A value the callback cannot produce here, so the 0 checked below also proves that it ran.
    size_t drawsBefore = 99;
    const engine::Connection overlay = Render.OnDrawOverlay.Connect([&](RenderDevice&) {
        drawsBefore = Device().Draws().size();
        Render.DrawCameraInto(modelCamera, ScreenRect{10, 10, 100, 50});
    });
    Step(1);
    EXPECT_EQ(drawsBefore, 0u);
    ASSERT_EQ(Device().Draws().size(), 1u);
    EXPECT_EQ(Device().Draws()[0].SourceMaterial, material.get());
}

TEST_F(RendererTest, PostPassFollowsTheComponent) {
    auto& post = World.CreateObject("Post").AddComponent<PostPass>();
    Step(1);
    EXPECT_TRUE(Device().PostPassApplied());
    post.SetEnabled(false);
    Step(1);
    EXPECT_FALSE(Device().PostPassApplied());
}

TEST_F(RendererTest, HeadlessScreenshotIsAnErrorNotACrash) {
    testing_support::TempDir dir;
    engine::LogCapture log;
    // The 3 counts frames: the request is still pending after two and is dealt with in the third.
    // It stops pending even though it fails, so it is not tried again each frame.
    Render.RequestScreenshot(dir.Path() / "shot.png", 3);
    Step(2);
    EXPECT_TRUE(Render.ScreenshotPending());
    Step(1);
    EXPECT_FALSE(Render.ScreenshotPending());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "shot.png"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "shot.png"));
}

}  // namespace
