/*
 * Turns the render components of one world into device calls, frame by frame. RenderFrame gathers
 * lights and cameras and runs DrawCamera for each camera, which collects, culls, sorts and draws.
 * Screen quads queued beforehand go on top, then the overlay event is raised. The lights gathered
 * at the start of a frame and the item lists are shared members, so DrawCameraInto relies on
 * RenderFrame having filled the first and overwrites the second.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/NullDevice.h"
#include "engine/render/PostPass.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace engine {
namespace {

// Queues below this draw opaque, front to back; from it on, transparent, back to front.
constexpr int c_FirstTransparentQueue = 2500;

// Compares worlds by address, since the lists walked here can hold components of other worlds too.
// The destroyed test comes first, so nothing else is asked of a destroyed component.
bool InWorld(const Component& c, const World& world) {
    return !c.IsDestroyed() && c.IsActiveAndEnabled() && &c.GetWorld() == &world;
}

// Leaves alpha alone; only the colour channels carry the intensity.
Color Scaled(const Color& c, float intensity) { return {c.r * intensity, c.g * intensity, c.b * intensity, c.a}; }

}  // namespace

// m_Device is never null afterwards, because a failed OpenGL set-up falls through to the null
// device. The renderer that was current is remembered, so the destructor can make it current
// again.
Renderer::Renderer(World& world, RenderBackend backend, bool installHook) : m_World(world) {
    if (backend == RenderBackend::OpenGL) {
        m_Device = GlDevice::Create();
        if (!m_Device) Log::Error("Renderer: the OpenGL device could not be set up; nothing will be drawn");
    }
    if (!m_Device) m_Device = std::make_unique<NullDevice>();
    m_Order.reserve(c_ReservedDraws);
    m_Items.Reserve(c_ReservedDraws);
    if (installHook) m_Hook = world.AddHook(FramePhase::Render, [this] { RenderFrame(); }, c_HookOrder);
    m_Previous = s_Current;
    s_Current = this;
}

Renderer::~Renderer() {
    if (m_Hook) m_World.RemoveHook(m_Hook);
    if (s_Current == this) s_Current = m_Previous;
}

// Holds one request at a time: a second call before the first is served replaces it. With atFrame
// 0 the frame test always passes, so the next rendered frame is taken.
void Renderer::RequestScreenshot(std::filesystem::path path, uint64_t atFrame) {
    m_ScreenshotPath = std::move(path);
    m_ScreenshotFrame = atFrame;
}

// Copies the vertices but keeps only the pointer to the texture, which must stay valid until the
// frame is drawn. Of 10 vertices, 10 % 4 = 2 are dropped and two quads remain.
void Renderer::DrawScreenQuads(const Texture* texture, std::span<const ScreenVertex> vertices, const ScreenRect* scissor) {
    if (vertices.size() % 4 != 0) {
        Log::Error("Renderer: {} screen vertices are not whole quads; the last {} are dropped", vertices.size(),
                   vertices.size() % 4);
        vertices = vertices.first(vertices.size() - vertices.size() % 4);
    }
    if (vertices.empty()) return;
    const auto first = static_cast<uint32_t>(m_ScreenVertices.size());
    m_ScreenVertices.insert(m_ScreenVertices.end(), vertices.begin(), vertices.end());
    const bool clip = scissor != nullptr;
    const ScreenRect rect = clip ? *scissor : ScreenRect{};
    // Only the last batch may grow, which keeps submission order: quads with textures A, A, B, A
    // make three batches, not two. The rects are compared only when both clip.
    if (!m_ScreenBatches.empty()) {
        ScreenBatch& last = m_ScreenBatches.back();
        if (last.Page == texture && last.Scissor == clip && (!clip || last.ScissorRect == rect)) {
            last.VertexCount += static_cast<uint32_t>(vertices.size());
            return;
        }
    }
    m_ScreenBatches.push_back({texture, first, static_cast<uint32_t>(vertices.size()), clip, rect});
}

// The first directional light in list order wins and later ones are ignored; a light of another
// type counts as a point light.
void Renderer::GatherLights() {
    m_Directional = nullptr;
    m_PointLights.clear();
    for (const Light* light : Light::All()) {
        if (!InWorld(*light, m_World)) continue;
        if (light->Type == LightType::Directional) {
            if (!m_Directional) m_Directional = light;
        } else {
            m_PointLights.push_back(light);
        }
    }
}

void Renderer::PickPointLights(const DrawItem& item, ItemLights& out) const {
    out.Count = 0;
    float distances[ItemLights::c_Max] = {};
    const float radius = glm::length(item.WorldBounds.Extents);
    for (const Light* light : m_PointLights) {
        const Vector3 position = light->GetTransform().Position();
        // Distance to the sphere around the item's box, 0 when the light is inside it. With
        // extents (1, 2, 2) the radius is 3, so a light 10 away from the centre has d = 7 and
        // reaches the item only if its range is above 7.
        const float d = std::max(glm::distance(position, item.WorldBounds.Center) - radius, 0.0f);
        if (d >= light->Range) continue;
        // Insertion into the nearest four.
        int at = out.Count;
        while (at > 0 && distances[at - 1] > d) --at;
        // Four nearer or equally near lights are already held, so this one has no slot.
        if (at >= ItemLights::c_Max) continue;
        // When the list is full the last entry is overwritten. With distances 1, 3, 5, 7 and d =
        // 4, at is 2: 5 moves to slot 3, 7 falls out and 4 takes slot 2.
        const int last = std::min(out.Count, ItemLights::c_Max - 1);
        for (int i = last; i > at; --i) {
            distances[i] = distances[i - 1];
            out.Position[i] = out.Position[i - 1];
            out.Tint[i] = out.Tint[i - 1];
            out.Range[i] = out.Range[i - 1];
        }
        distances[at] = d;
        out.Position[at] = position;
        out.Tint[at] = Scaled(light->LightColor, light->Intensity);
        out.Range[at] = light->Range;
        out.Count = std::min(out.Count + 1, ItemLights::c_Max);
    }
}

void Renderer::RenderFrame() {
    m_Device->Stats() = {};
    const PostPass* post = nullptr;
    // Only the first live pass in list order applies; settings are not blended.
    for (const PostPass* p : PostPass::All()) {
        if (InWorld(*p, m_World)) {
            post = p;
            break;
        }
    }
    m_Device->BeginFrame(Display::Width(), Display::Height(), post != nullptr);
    GatherLights();

    m_Cameras.clear();
    for (Camera* c : Camera::All())
        if (InWorld(*c, m_World)) m_Cameras.push_back(c);
    // By depth, creation order among equals. An insertion sort: few cameras, and std::stable_sort allocates.
    for (size_t i = 1; i < m_Cameras.size(); ++i) {
        Camera* c = m_Cameras[i];
        size_t j = i;
        for (; j > 0 && m_Cameras[j - 1]->Depth > c->Depth; --j) m_Cameras[j] = m_Cameras[j - 1];
        m_Cameras[j] = c;
    }
    // With no camera a pass is still begun, with a null View and black as clear colour, so a
    // device must accept a null View.
    if (m_Cameras.empty()) {
        CameraPass blank;
        m_Device->BeginCamera(blank);
    }
    for (Camera* camera : m_Cameras) DrawCamera(*camera, camera->MakeView(), camera->ClearFlags);

    PostSettings settings;
    if (post) {
        settings.Vignette = post->Vignette;
        settings.VignetteColor = post->VignetteColor;
        settings.Saturation = post->Saturation;
        settings.Contrast = post->Contrast;
        settings.Tint = post->Tint;
    }
    m_Device->EndScene(post ? &settings : nullptr);
    if (!m_ScreenBatches.empty()) m_Device->DrawScreen(m_ScreenVertices, m_ScreenBatches);
    OnDrawOverlay.Raise(*m_Device);
    // Has to come before EndFrame, while the finished image can still be read, and after the
    // overlay so that it is in the picture.
    if (ScreenshotPending() && m_World.GetTime().FrameCount >= m_ScreenshotFrame) TakeScreenshot();
    m_Device->EndFrame();

    // Copied so that Stats() keeps describing the finished frame while the device counts the next.
    // Cameras leaves out views drawn through DrawCameraInto.
    m_Stats = m_Device->Stats();
    m_Stats.Cameras = static_cast<int>(m_Cameras.size());
    // Quads submitted from an OnDrawOverlay handler come after DrawScreen and are dropped here
    // undrawn.
    m_ScreenVertices.clear();
    m_ScreenBatches.clear();
}

// Does not ask whether the camera is enabled, since a disabled one is the expected case. Clear
// flags other than SolidColor become DepthOnly, which leaves the image under the rect in place.
void Renderer::DrawCameraInto(Camera& camera, const ScreenRect& viewport) {
    if (camera.IsDestroyed() || viewport.Width <= 0 || viewport.Height <= 0) return;
    const Vector4 rect(viewport.X, viewport.Y, viewport.Width, viewport.Height);
    const bool colour = camera.ClearFlags == CameraClearFlags::SolidColor;
    DrawCamera(camera, camera.MakeView(rect), colour ? CameraClearFlags::SolidColor : CameraClearFlags::DepthOnly);
}

void Renderer::DrawCamera(Camera& camera, const CameraView& view, CameraClearFlags clear) {
    const RenderSettings& settings = RenderSettings::Current();
    CameraPass pass;
    // Points at the caller's view, which lives until DrawCamera returns.
    pass.View = &view;
    pass.Clear = clear;
    pass.ClearColor = camera.BackgroundColor;
    pass.Ambient = settings.AmbientLight;
    if (m_Directional) {
        pass.HasDirectional = true;
        pass.DirectionalDirection = m_Directional->GetTransform().Forward();
        pass.DirectionalColor = Scaled(m_Directional->LightColor, m_Directional->Intensity);
    }
    pass.Fog = settings.Fog;
    pass.FogColor = settings.FogColor;
    pass.FogStart = settings.FogStartDistance;
    pass.FogEnd = settings.FogEndDistance;
    m_Device->BeginCamera(pass);

    m_Items.Clear();
    for (RenderComponent* r : RenderComponent::Live()) {
        if (!InWorld(*r, m_World)) continue;
        const int layer = r->GetObject().Layer();
        // Bit n of the mask stands for layer n: with mask 8, layer 3 gives 8 >> 3 = 1 and is
        // drawn, layer 2 gives an even 2 and is skipped.
        if (((view.CullingMask >> layer) & 1u) == 0) continue;
        r->Collect(m_Items, view);
    }

    m_Order.clear();
    for (size_t i = 0; i < m_Items.Size(); ++i) {
        DrawItem& item = m_Items[i];
        // An item without a material is counted as culled too; past this test SourceMaterial can
        // be used unchecked.
        if (!item.SourceMaterial || !view.Visible(item.WorldBounds)) {
            ++m_Device->Stats().Culled;
            continue;
        }
        item.Queue = item.SourceMaterial->RenderQueue();
        item.Depth = view.Depth(item.WorldBounds.Center);
        item.Sequence = static_cast<uint32_t>(i);
        m_Order.push_back(static_cast<uint32_t>(i));
    }
    // Sorts indices, so the items themselves stay put. Depths 5 and 9 draw as 5, 9 in an opaque
    // queue but 9, 5 in a transparent one, where SortingOrder decides first. Sequence breaks the
    // remaining ties, because std::sort is not stable and equal items could otherwise swap between
    // frames.
    std::sort(m_Order.begin(), m_Order.end(), [this](uint32_t ia, uint32_t ib) {
        const DrawItem& a = m_Items[ia];
        const DrawItem& b = m_Items[ib];
        if (a.Queue != b.Queue) return a.Queue < b.Queue;
        if (a.Queue < c_FirstTransparentQueue) {
            if (a.Depth != b.Depth) return a.Depth < b.Depth;
        } else {
            if (a.SortingOrder != b.SortingOrder) return a.SortingOrder < b.SortingOrder;
            if (a.Depth != b.Depth) return a.Depth > b.Depth;
        }
        return a.Sequence < b.Sequence;
    });

    ItemLights lights;
    for (uint32_t i : m_Order) {
        const DrawItem& item = m_Items[i];
        if (item.SourceMaterial->GetShader().Program() == ShaderProgram::Lit) {
            PickPointLights(item, lights);
        } else {
            // Resetting the count is enough: the arrays may still hold the previous item's lights,
            // so read only the first Count entries.
            lights.Count = 0;
        }
        m_Device->Draw(item, lights);
    }
}

void Renderer::TakeScreenshot() {
    // The request is cleared before reading back, so a failure is logged once instead of being
    // tried again every frame.
    const std::filesystem::path path = std::move(m_ScreenshotPath);
    m_ScreenshotPath.clear();
    if (!m_Device->ReadPixels(m_Capture)) {
        Log::Error("Screenshot '{}' not written: {}", path.string(),
                   Backend() == RenderBackend::Null ? "the headless renderer draws no pixels"
                                                    : "the frame could not be read back");
        return;
    }
    if (ImageFile::WritePng(path, m_Capture.Width, m_Capture.Height, m_Capture.Pixels))
        Log::Info("Screenshot written to '{}' ({}x{})", path.string(), m_Capture.Width, m_Capture.Height);
}

}  // namespace engine
