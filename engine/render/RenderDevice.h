#pragma once
// What the renderer draws through: the GL device, or the null device of headless runs and tests (which
// keeps every buffer on the CPU and records the draws instead of issuing them). There is one device at a
// time, the active one; meshes and textures upload to it lazily and are freed from it when they die.

#include "engine/core/Types.h"
#include "engine/render/DrawItem.h"
#include "engine/render/GpuHandle.h"
#include "engine/render/ImageFile.h"
#include "engine/render/ScreenBatch.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

struct CameraView;

enum class RenderBackend { Null, OpenGL };
enum class CameraClearFlags;

struct RenderStats {
    int Cameras = 0;
    int DrawCalls = 0;
    int Culled = 0;
    size_t Triangles = 0;
    size_t Instances = 0;
    int MeshUploads = 0;
    int BufferReallocations = 0;
    size_t UploadedBytes = 0;
    int ScreenBatches = 0;
};

// The scene-wide lighting and fog one camera draws with.
struct CameraPass {
    const CameraView* View = nullptr;
    CameraClearFlags Clear{};
    Color ClearColor = Color::Black();
    Color Ambient = Color::Black();
    bool HasDirectional = false;
    Vector3 DirectionalDirection{0.0f, 0.0f, 1.0f};  // the way the light travels
    Color DirectionalColor = Color::Black();         // intensity included
    bool Fog = false;
    Color FogColor = Color::Black();
    float FogStart = 0.0f;
    float FogEnd = 1.0f;
};

// The point lights reaching one draw item, nearest first.
struct ItemLights {
    static constexpr int c_Max = 4;
    int Count = 0;
    Vector3 Position[c_Max];
    Color Tint[c_Max];  // intensity included
    float Range[c_Max] = {};
};

struct PostSettings {
    float Vignette = 0.0f;
    Color VignetteColor = Color::Black();
    float Saturation = 1.0f;
    float Contrast = 1.0f;
    Color Tint = Color::White();
};

// Draws a frame's lists have room for from the start, so a scene that shows more as it plays does not grow
// them mid-play; a frame drawing more grows them once.
inline constexpr size_t c_ReservedDraws = 1024;

class RenderDevice {
public:
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    static RenderDevice* Active() { return s_Active; }
    // Called by meshes and textures as they die: frees their record on the device that made it, if that
    // device is still the active one; otherwise there is nothing left to free.
    static void ReleaseMesh(GpuHandle& handle);
    static void ReleaseTexture(GpuHandle& handle);

    virtual RenderBackend Backend() const = 0;
    // `postPass`: draw the cameras into an off-screen image that EndScene passes through the post pass.
    virtual void BeginFrame(int width, int height, bool postPass) = 0;
    virtual void BeginCamera(const CameraPass& pass) = 0;
    virtual void Draw(const DrawItem& item, const ItemLights& lights) = 0;
    // After the last camera: applies the post pass when the frame has one (null: the image as it is).
    virtual void EndScene(const PostSettings* post) = 0;
    virtual void DrawScreen(std::span<const ScreenVertex> vertices, std::span<const ScreenBatch> batches) = 0;
    // The finished frame, bottom row first. False when the device has no pixels to give.
    virtual bool ReadPixels(Image& out) = 0;
    virtual void EndFrame() = 0;
    // Uploads a mesh ahead of its first draw, for meshes built while loading that would otherwise make their
    // device records mid-play. Drawing uploads whatever changed anyway.
    virtual void PrepareMesh(const Mesh& mesh) { (void)mesh; }

    RenderStats& Stats() { return m_Stats; }
    uint32_t Serial() const { return m_Serial; }

protected:
    RenderDevice();
    virtual void FreeMesh(uint32_t id) = 0;
    virtual void FreeTexture(uint32_t id) = 0;
    // True when the handle belongs to this device.
    bool Owns(const GpuHandle& handle) const { return handle.Id != 0 && handle.Device == m_Serial; }

    RenderStats m_Stats;

private:
    uint32_t m_Serial;
    // Plain values, so meshes and textures that die during static destruction still find a sane state.
    static inline RenderDevice* s_Active = nullptr;
    static inline uint32_t s_NextSerial = 0;
};

}  // namespace engine
