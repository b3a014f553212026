#pragma once
// A perspective camera. It looks along its transform's +z (the game's left-handed frame); the renderer
// alone turns that into GL's convention.
//
// Screen points are in pixels with the origin at the bottom-left of the screen; their z is the distance in
// front of the camera along its forward axis, in world units (WorldToScreenPoint gives it,
// ScreenToWorldPoint takes it as the depth to place the point at).

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/render/CameraView.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class CameraClearFlags { SolidColor = 0, DepthOnly = 1, Nothing = 2 };

struct Ray {
    Vector3 Origin{0.0f};
    Vector3 Direction{0.0f, 0.0f, 1.0f};  // unit length
    Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

class Camera : public Component {
public:
    static constexpr const char* c_MainCameraTag = "MainCamera";

    Camera();
    ~Camera() override;

    float FieldOfView = 60.0f;  // vertical, degrees
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;
    Color BackgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    CameraClearFlags ClearFlags = CameraClearFlags::SolidColor;
    uint32_t CullingMask = 0xFFFFFFFFu;  // bit n draws layer n
    float Depth = 0.0f;                  // cameras draw in increasing depth
    Vector4 ViewportRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as fractions of the screen

    // Width over height: of the pixel rect unless set.
    float Aspect() const;
    void SetAspect(float aspect) { m_Aspect = aspect; }
    void ResetAspect() { m_Aspect = 0.0f; }

    // x, y, width, height in pixels.
    Vector4 PixelRect() const;
    int PixelWidth() const { return static_cast<int>(PixelRect().z); }
    int PixelHeight() const { return static_cast<int>(PixelRect().w); }

    // World to camera space in the game's frame (camera looks along +z); scale is ignored.
    Matrix4 WorldToCameraMatrix() const;
    // GL eye space to clip space.
    Matrix4 ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }
    CameraView MakeView() const { return MakeView(PixelRect()); }
    // The camera drawing into another rect of the screen (x, y, width, height in pixels); its aspect follows
    // the rect unless set.
    CameraView MakeView(const Vector4& pixelRect) const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // Viewport points: x and y from 0 to 1 across the camera's rect, z as for screen points.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // From the camera's position through the pixel.
    Ray ScreenPointToRay(const Vector2& screen) const;

    // The first live camera tagged "MainCamera" in the current world, else its first live camera; null
    // when it has none.
    static Camera* Main();
    // Every camera alive in the process, in creation order.
    static const std::vector<Camera*>& All() { return s_All; }

    template <class V>
    void Visit(V& v) {
        v.Field("FieldOfView", FieldOfView);
        v.Field("NearClipPlane", NearClipPlane);
        v.Field("FarClipPlane", FarClipPlane);
        v.Field("BackgroundColor", BackgroundColor);
        v.Field("ClearFlags", ClearFlags);
        v.Field("CullingMask", CullingMask);
        v.Field("Depth", Depth);
        v.Field("ViewportRect", ViewportRect);
    }

private:
    float TanHalfFov() const;
    Matrix4 ProjectionMatrix(float aspect) const;
    float m_Aspect = 0.0f;
    static inline std::vector<Camera*> s_All;
};

}  // namespace engine
