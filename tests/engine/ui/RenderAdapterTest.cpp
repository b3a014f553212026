/*
 * Checks that UI drawing is cut into separate screen draws around a model view, and that the
 * renderer performs these draws as part of a frame. BuildScreen lays out an image, a model view
 * and a masked image in that order. The first test passes the draw list to the adapter with a
 * recording device and a callback for the view. The second connects adapter and renderer and reads
 * the totals from a null device.
 */
#include "engine/render/Camera.h"
#include "engine/render/NullDevice.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiModelView.h"
#include "engine/ui/UiRenderAdapter.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <vector>

namespace {

// Records the screen draws it is given.
class RecordingDevice final : public engine::RenderDevice {
public:
    struct Call {
        size_t Vertices = 0;
        std::vector<engine::ScreenBatch> Batches;
    };
    std::vector<Call> Calls;

    engine::RenderBackend Backend() const override { return engine::RenderBackend::Null; }
    void BeginFrame(int, int, bool) override {}
    void BeginCamera(const engine::CameraPass&) override {}
    void Draw(const engine::DrawItem&, const engine::ItemLights&) override {}
    void EndScene(const engine::PostSettings*) override {}
    void DrawScreen(std::span<const engine::ScreenVertex> vertices,
                    std::span<const engine::ScreenBatch> batches) override {
        // The spans belong to the caller, so the batches are copied for the test to inspect after
        // the draw. Of the vertices only the number is kept.
        Calls.push_back({vertices.size(), {batches.begin(), batches.end()}});
    }
    bool ReadPixels(engine::Image&) override { return false; }
    void EndFrame() override {}

protected:
    void FreeMesh(uint32_t) override {}
    void FreeTexture(uint32_t) override {}
};

class RenderAdapterTest : public ui_test::UiTest {
protected:
    // A background, a model view in the middle and, over it, a masked image.
    engine::UiModelView& BuildScreen() {
        auto& canvas = MakeCanvas();
        MakeElement("Back", canvas, {0, 0}, {1, 1}, {0, 0}).GetObject().AddComponent<engine::UiImage>();
        auto& slot = MakeElement("Preview", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400});
        auto& view = slot.GetObject().AddComponent<engine::UiModelView>();
        // Centred at (200, 200), the mask spans 149.75..250.25 across and 150..250 up. The half
        // unit of width makes its edges fall between pixels.
        auto& viewport = MakeElement("Viewport", canvas, {0, 0}, {0, 0}, {100.5f, 100}, {200, 200});
        viewport.GetObject().AddComponent<engine::UiMask>();
        MakeElement("Front", viewport, {0, 0}, {1, 1}, {0, 0}).GetObject().AddComponent<engine::UiImage>();
        return view;
    }
};

TEST_F(RenderAdapterTest, ModelViewsSplitTheScreenDrawsInOrder) {
    engine::UiModelView& view = BuildScreen();
    const engine::UiDrawList& list = Ui.BuildDrawList();
    RecordingDevice device;
    std::vector<const engine::UiModelView*> views;
    // The adapter calls back when it reaches the view. By then the elements below it must have
    // been sent, and those above it must not.
    engine::UiRenderAdapter::Draw(device, list, [&](engine::RenderDevice&, const engine::UiDrawCommand& command) {
        views.push_back(command.View);
        EXPECT_EQ(device.Calls.size(), 1u);  // the background is already down
    });
    EXPECT_EQ(views, std::vector<const engine::UiModelView*>{&view});
    ASSERT_EQ(device.Calls.size(), 2u);
    // One image is one quad of four vertices, so each run holds a single image and the view adds
    // no vertices of its own.
    EXPECT_EQ(device.Calls[0].Vertices, 4u);
    EXPECT_EQ(device.Calls[1].Vertices, 4u);
    ASSERT_EQ(device.Calls[1].Batches.size(), 1u);
    const engine::ScreenBatch& front = device.Calls[1].Batches[0];
    EXPECT_EQ(front.FirstVertex, 0u);  // counted from its own run
    EXPECT_EQ(front.VertexCount, 4u);
    EXPECT_TRUE(front.Scissor);
    // Left is rounded down to 149 and right up to 251, which gives a width of 102. The vertical
    // edges are whole already.
    EXPECT_EQ(front.ScissorRect, (engine::ScreenRect{149, 150, 102, 100}));  // the mask, rounded outward
}

TEST_F(RenderAdapterTest, TheRendererDrawsTheUiInItsOverlayStep) {
    engine::UiModelView& view = BuildScreen();
    auto& cameraObject = World.CreateObject("PreviewCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetEnabled(false);
    view.SetCamera(&camera);

    engine::Renderer renderer(World, engine::RenderBackend::Null);
    // Made before the Step, since the test makes no draw call itself. As it is declared after the
    // renderer, it is also destroyed before it.
    engine::UiRenderAdapter drawing(Ui, renderer);
    Step();
    // The cast relies on the renderer having been created with the Null backend.
    auto& device = static_cast<engine::NullDevice&>(renderer.Device());
    // Equal totals show that splitting the list neither drops vertices nor sends them twice. The
    // two batches are the image below the view and the one above it.
    EXPECT_EQ(device.ScreenVertexCount(), Ui.DrawList().Vertices().size());
    EXPECT_EQ(renderer.Stats().ScreenBatches, 2);
}

}  // namespace
