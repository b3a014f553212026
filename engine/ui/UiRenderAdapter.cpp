/*
 * Turns the UI's draw commands into batches for the render device, keeping their order around
 * model views. The constructor connects to the renderer's overlay event; each time it fires, the
 * system's draw list goes through Draw, with a callback that renders a model view's camera into
 * its viewport. Draw uses no adapter state, so it also works with another list or callback.
 */
#include "engine/ui/UiRenderAdapter.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiModelView.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

ScreenRect ToScreenRect(const Rect& r) {
    // Whole pixels covering the rect.
    const int x0 = static_cast<int>(std::floor(r.X));
    const int y0 = static_cast<int>(std::floor(r.Y));
    // The far edge is rounded up, not the width: X 10.6 and width 5 give 10 to 16, so 6 pixels,
    // where rounding the width would stop at 15.
    const int x1 = static_cast<int>(std::ceil(r.X + r.Width));
    const int y1 = static_cast<int>(std::ceil(r.Y + r.Height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

UiRenderAdapter::UiRenderAdapter(UiSystem& ui, Renderer& renderer) : m_Ui(ui), m_Renderer(renderer) {
    m_ModelViews = [this](RenderDevice&, const UiDrawCommand& command) {
        Camera* camera = command.View ? command.View->GetCamera() : nullptr;
        if (camera) m_Renderer.DrawCameraInto(*camera, ToScreenRect(command.Viewport));
    };
    m_Connection = renderer.OnDrawOverlay.Connect([this](RenderDevice& device) { DrawFrame(device); });
}

void UiRenderAdapter::DrawFrame(RenderDevice& device) { Draw(device, m_Ui.DrawList(), m_ModelViews); }

void UiRenderAdapter::Draw(RenderDevice& device, const UiDrawList& list, const ModelViewDrawer& modelViews) {
    static std::vector<ScreenBatch> batches;
    const auto vertices = list.Vertices();
    // Each run between model views goes down with just its own vertices, counted from the run's first.
    auto flush = [&]() {
        if (batches.empty()) return;
        const uint32_t first = batches.front().FirstVertex;
        // The run's batches must lie back to back in the vertex array: batches at 12 and 18 with 6
        // vertices each send vertices 12 to 23 and are rebased to 0 and 6.
        const uint32_t end = batches.back().FirstVertex + batches.back().VertexCount;
        for (ScreenBatch& batch : batches) batch.FirstVertex -= first;
        device.DrawScreen(vertices.subspan(first, end - first), batches);
        batches.clear();
    };
    for (const UiDrawCommand& command : list.Commands()) {
        if (command.Kind == UiDrawKind::ModelView) {
            flush();
            if (modelViews) modelViews(device, command);
            continue;
        }
        ScreenBatch batch;
        batch.Page = command.Image;
        batch.FirstVertex = command.FirstVertex;
        batch.VertexCount = command.VertexCount;
        batch.Scissor = command.Clipped;
        if (command.Clipped) batch.ScissorRect = ToScreenRect(command.Clip);
        batches.push_back(batch);
    }
    flush();
}

}  // namespace engine
