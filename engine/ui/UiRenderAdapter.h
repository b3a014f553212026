#pragma once
// The one place the UI meets the renderer. While an adapter lives, the UI system's draw list is drawn every
// frame in the renderer's overlay step (Renderer::OnDrawOverlay: after the 3D image, its post pass and other
// screen quads, before the screenshot), through RenderDevice::DrawScreen, which the null device records and
// the GL device draws. Model views are drawn there too, through their cameras.
//
//     engine::UiSystem ui(world);
//     engine::Renderer renderer(world, backend);
//     engine::UiRenderAdapter uiDrawing(ui, renderer);

#include "engine/core/Event.h"

#include <functional>

namespace engine {

class RenderDevice;
class Renderer;
class UiDrawList;
class UiSystem;
struct UiDrawCommand;

class UiRenderAdapter {
public:
    UiRenderAdapter(UiSystem& ui, Renderer& renderer);

    // Draws the 3D part of a model-view command into its viewport.
    using ModelViewDrawer = std::function<void(RenderDevice& device, const UiDrawCommand& command)>;
    // The quads in order; at each model-view command, the quads before it are drawn, then `modelViews` (when
    // given), then the rest. Allocates nothing once its batch buffer has grown.
    static void Draw(RenderDevice& device, const UiDrawList& list, const ModelViewDrawer& modelViews = {});

private:
    void DrawFrame(RenderDevice& device);

    UiSystem& m_Ui;
    Renderer& m_Renderer;
    ModelViewDrawer m_ModelViews;
    Connection m_Connection;
};

}  // namespace engine
