// Renders through the real GL device into a hidden window and checks a screenshot. Needs a display (CI runs
// it under Xvfb with Mesa's software renderer); without one, or without a GL 3.3 context, it skips itself.

#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostPass.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/storage/AtomicFile.h"

#include "tests/engine/platform/DisplayTestSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace engine;

// A unit cube whose faces wind clockwise seen from outside (the game's convention).
std::shared_ptr<Mesh> Cube() {
    auto mesh = std::make_shared<Mesh>("Cube");
    std::vector<Vector3> positions;
    std::vector<uint32_t> indices;
    const std::array<std::pair<Vector3, Vector3>, 6> faces = {{
        {{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, 1}},
    }};
    for (const auto& [n, up] : faces) {
        const Vector3 right = glm::cross(n, up);
        const auto base = static_cast<uint32_t>(positions.size());
        for (const Vector2 corner : {Vector2(-1, -1), Vector2(-1, 1), Vector2(1, 1), Vector2(1, -1)})
            positions.push_back(0.5f * (n + right * corner.x + up * corner.y));
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
    }
    mesh->SetVertices(positions);
    mesh->SetTriangles(indices, 0);
    mesh->RecalculateNormals();
    return mesh;
}

struct Pixel {
    int R, G, B;
};

// Run on a desktop GL 3.3 core context and on a GLES 3.0 one: the shaders are written for both.
class GlScreenshotTest : public ::testing::TestWithParam<GlApi> {
protected:
    static constexpr int c_Size = 200;

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under Xvfb to include this test)";
        WindowOptions options;
        options.Width = c_Size;
        options.Height = c_Size;
        options.Visible = false;
        options.Vsync = false;
        options.Api = GetParam();
        testing_support::CheckLeaksBeforeTheDisplayDriver();
        m_Window = Window::Create(options);
        // CI's virtual display has both APIs: there, a missing context is a failure, not a reason to skip.
        if (!m_Window && std::getenv("SHAVINGS_REQUIRE_GL")) FAIL() << "no such GL context on this display";
        if (!m_Window) GTEST_SKIP() << "no such GL context on this display";
        m_World = std::make_unique<World>();
        m_Renderer = std::make_unique<Renderer>(*m_World, RenderBackend::OpenGL);
        ASSERT_EQ(m_Renderer->Backend(), RenderBackend::OpenGL);

        RenderSettings::Current() = {};
        RenderSettings::Current().AmbientLight = Color(0.25f, 0.25f, 0.25f);

        Object& camera = m_World->CreateObject("Camera");
        camera.SetTag(Camera::c_MainCameraTag);
        camera.GetTransform().SetPosition({0, 0, -5});
        m_Camera = &camera.AddComponent<Camera>();
        m_Camera->FieldOfView = 40.0f;
        m_Camera->BackgroundColor = Color(0, 0, 1);

        // Shines along +z, straight onto the faces that look back at the camera.
        m_World->CreateObject("Sun").AddComponent<Light>().Intensity = 0.5f;

        Object& cube = m_World->CreateObject("Cube");
        cube.GetTransform().SetPosition({-1, 0, 0});
        cube.AddComponent<MeshFilter>().SharedMesh = Cube();
        cube.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Create(Shader::Lit()));
        cube.GetComponent<MeshRenderer>()->GetMaterial()->SetColor(Color(1, 0, 0));

        // A text-like label: a glyph page whose left half is opaque yellow ink and right half empty.
        auto page = std::make_shared<Texture>(8, 8, Color::Clear(), "Glyphs");
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 4; ++x) page->SetPixel(x, y, Color(1, 1, 0, 1));
        page->SetFilter(TextureFilter::Point);
        page->SetWrap(TextureWrap::Clamp);
        Object& label = m_World->CreateObject("Label");
        label.GetTransform().SetPosition({1, 0, 0});
        auto& quads = label.AddComponent<QuadRenderer>();
        const Color ink = Color::White();
        quads.Quads().Add(page, {{{{-0.5f, -0.5f, 0}, {0, 0}, ink},
                                  {{-0.5f, 0.5f, 0}, {0, 1}, ink},
                                  {{0.5f, 0.5f, 0}, {1, 1}, ink},
                                  {{0.5f, -0.5f, 0}, {1, 0}, ink}}});
    }

    // Renders one frame, takes the screenshot and reads it back (bottom row first).
    Image Shoot() {
        m_Renderer->RequestScreenshot(m_Dir.Path() / "shot.png");
        m_World->Frame(1.0f / 60.0f);
        m_Window->SwapBuffers();
        const auto bytes = ReadFile(m_Dir.Path() / "shot.png", c_ReadContent);
        Image image;
        std::string error;
        EXPECT_TRUE(bytes.has_value());
        if (bytes) {
            const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
            EXPECT_TRUE(ImageFile::Decode(std::span(data, bytes->size()), image, error)) << error;
        }
        return image;
    }

    Pixel At(const Image& image, const Vector3& world) const {
        const Vector3 screen = m_Camera->WorldToScreenPoint(world);
        return At(image, static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    static Pixel At(const Image& image, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.Width) + static_cast<size_t>(x)) * 4;
        return {image.Pixels[i], image.Pixels[i + 1], image.Pixels[i + 2]};
    }

    testing_support::TempDir m_Dir;
    std::unique_ptr<Window> m_Window;
    std::unique_ptr<World> m_World;
    std::unique_ptr<Renderer> m_Renderer;
    Camera* m_Camera = nullptr;
};

void ExpectColor(const Pixel& p, int r, int g, int b, const char* what) {
    constexpr int c_Tolerance = 6;
    EXPECT_NEAR(p.R, r, c_Tolerance) << what;
    EXPECT_NEAR(p.G, g, c_Tolerance) << what;
    EXPECT_NEAR(p.B, b, c_Tolerance) << what;
}

TEST_P(GlScreenshotTest, LitCubeAndTextLabelHaveTheirColoursWhereExpected) {
    const Image image = Shoot();
    ASSERT_EQ(image.Width, c_Size);
    ASSERT_EQ(image.Height, c_Size);

    // The cube's front face (it faces the camera, so culling with clockwise fronts keeps it): red times
    // ambient 0.25 plus the light's 0.5. It sits left of centre: +x is to the right in the game's frame.
    const Vector3 cubeFront(-1, 0, -0.5f);
    EXPECT_LT(m_Camera->WorldToScreenPoint(cubeFront).x, c_Size / 2.0f);
    ExpectColor(At(image, cubeFront), 191, 0, 0, "cube face");
    // Inked half of the label, then its empty half showing the background.
    ExpectColor(At(image, {0.75f, 0, 0}), 255, 255, 0, "label ink");
    ExpectColor(At(image, {1.25f, 0, 0}), 0, 0, 255, "label background");
    // Away from both: the clear colour.
    ExpectColor(At(image, 100, 190), 0, 0, 255, "background");
}

TEST_P(GlScreenshotTest, PostPassAndScreenQuadsDrawOnTop) {
    auto& post = m_World->CreateObject("Post").AddComponent<PostPass>();
    post.Vignette = 0.0f;
    post.Saturation = 0.0f;  // grey: red 191 becomes 0.299 * 191
    const std::vector<ScreenVertex> corner = {{{0, 0}, {0, 0}, Color(0, 1, 0)},
                                              {{0, 20}, {0, 1}, Color(0, 1, 0)},
                                              {{20, 20}, {1, 1}, Color(0, 1, 0)},
                                              {{20, 0}, {1, 0}, Color(0, 1, 0)}};
    m_World->AddHook(FramePhase::Render, [&] { m_Renderer->DrawScreenQuads(nullptr, corner); }, Renderer::c_HookOrder - 1);
    const Image image = Shoot();
    const int grey = static_cast<int>(0.299f * 191.0f + 0.5f);
    ExpectColor(At(image, {-1, 0, -0.5f}), grey, grey, grey, "greyed cube");
    // UI quads count from the bottom-left and are not greyed.
    ExpectColor(At(image, 10, 10), 0, 255, 0, "screen quad");
    ExpectColor(At(image, 10, 30), 29, 29, 29, "greyed background above it");
}

INSTANTIATE_TEST_SUITE_P(Apis, GlScreenshotTest, ::testing::Values(GlApi::Core33, GlApi::Es30),
                         [](const ::testing::TestParamInfo<GlApi>& info) {
                             return info.param == GlApi::Core33 ? "Core33" : "Es30";
                         });

}  // namespace
