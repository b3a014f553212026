#pragma once
// Draws a world once per frame, from a Render-phase hook of that world (order c_HookOrder), after every
// LateUpdate:
//   for each live camera, by increasing Depth: clear, then every live renderer whose layer is in the
//   camera's culling mask and whose bounds meet its frustum, sorted by queue, opaque front to back, then
//   transparent by sorting order and back to front;
//   the post pass, when a live PostPass is enabled;
//   the screen-space quads submitted this frame, in submission order;
//   OnDrawOverlay (the UI canvas draws itself through the device here);
//   a requested screenshot, read back from the finished frame before the app swaps buffers.
//
// Submit screen quads at any time during the frame before the hook runs: from LateUpdate, or from a Render
// hook with an order below c_HookOrder. They are dropped after each frame.
//
// The null backend runs all of this except the GL calls, so headless runs and tests keep every CPU-side
// behaviour (geometry of lines and trails, particle packing, culling, sorting, uploads).
//
// Create the renderer after the world and destroy it before; the GL backend needs the window's context
// current for its whole life.

#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ScreenBatch.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class Camera;
class Light;
enum class CameraClearFlags;
class Texture;

class Renderer {
public:
    static constexpr int c_HookOrder = 1000;

    // OpenGL falls back to the null backend, with an error logged, when the device cannot be set up.
    Renderer(World& world, RenderBackend backend, bool installHook = true);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The most recently created live renderer.
    static Renderer* Current() { return s_Current; }

    RenderBackend Backend() const { return m_Device->Backend(); }
    RenderDevice& Device() { return *m_Device; }

    // One frame at the current screen size (the hook calls this).
    void RenderFrame();

    // Writes a PNG of a finished frame: the next one rendered, or the one of world frame `atFrame`
    // (Time::FrameCount()) when given. The null backend has no pixels: it logs an error instead.
    void RequestScreenshot(std::filesystem::path path, uint64_t atFrame = 0);
    bool ScreenshotPending() const { return !m_ScreenshotPath.empty(); }

    // Quads over the finished 3D image, for the UI canvas: four vertices per quad going round it, pixels
    // from the bottom-left. A null texture draws white; the scissor, when given, clips to that rect.
    void DrawScreenQuads(const Texture* texture, std::span<const ScreenVertex> vertices,
                         const ScreenRect* scissor = nullptr);

    // Raised every frame after the 3D image, its post pass and the screen quads, before the screenshot: the
    // place to draw an overlay straight through the device (RenderDevice::DrawScreen).
    Event<RenderDevice&> OnDrawOverlay;

    // Draws one camera's renderers into a rect of the screen, over what is there: depth is cleared in the
    // rect, colour only when the camera clears with its background colour. For 3D models shown inside the
    // UI: put them on a layer only that camera sees and disable the camera, so the frame's own pass skips it.
    // Only valid while a frame is being drawn (from OnDrawOverlay).
    void DrawCameraInto(Camera& camera, const ScreenRect& viewport);

    // Counts of the last frame.
    const RenderStats& Stats() const { return m_Stats; }

private:
    void DrawCamera(Camera& camera, const CameraView& view, CameraClearFlags clear);
    void GatherLights();
    void PickPointLights(const DrawItem& item, ItemLights& out) const;
    void TakeScreenshot();

    World& m_World;
    std::unique_ptr<RenderDevice> m_Device;
    HookId m_Hook;
    DrawList m_Items;
    std::vector<uint32_t> m_Order;
    std::vector<Camera*> m_Cameras;
    std::vector<const Light*> m_PointLights;
    const Light* m_Directional = nullptr;
    std::vector<ScreenVertex> m_ScreenVertices;
    std::vector<ScreenBatch> m_ScreenBatches;
    RenderStats m_Stats;
    std::filesystem::path m_ScreenshotPath;
    uint64_t m_ScreenshotFrame = 0;
    Image m_Capture;
    Renderer* m_Previous = nullptr;

    static inline Renderer* s_Current = nullptr;
};

}  // namespace engine
