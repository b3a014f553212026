/*
 * Turns a camera's transform and lens settings into matrices, a CameraView for drawing, and
 * conversions between world, viewport and screen points. The point conversions work straight from
 * the field of view and aspect rather than through the projection matrix, so the clip planes do
 * not affect them. Each camera enters a shared list on construction and leaves it on destruction,
 * and Main searches that list.
 */
#include "engine/render/Camera.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float c_MinimumNear = 0.001f;

// Keeps the sign but holds the size at 1e-6 or more, so that dividing by the depth of a point in
// the camera's own plane stays finite.
float SafeDepth(float z) {
    if (std::abs(z) >= 1e-6f) return z;
    return z < 0.0f ? -1e-6f : 1e-6f;
}

}  // namespace

Camera::Camera() { s_All.push_back(this); }

Camera::~Camera() { std::erase(s_All, this); }

float Camera::Aspect() const {
    if (m_Aspect > 0.0f) return m_Aspect;
    const Vector4 rect = PixelRect();
    return rect.w > 0.0f ? rect.z / rect.w : 1.0f;
}

// Clamps both edges rather than the width, so a rect hanging off the screen is cut: on a screen
// 1000 pixels wide, x 0.75 with width 0.5 spans 750 to 1000. The minimum of one pixel keeps later
// divisions by width and height valid.
Vector4 Camera::PixelRect() const {
    const float w = static_cast<float>(Display::Width());
    const float h = static_cast<float>(Display::Height());
    const float x0 = std::clamp(ViewportRect.x, 0.0f, 1.0f) * w;
    const float y0 = std::clamp(ViewportRect.y, 0.0f, 1.0f) * h;
    const float x1 = std::clamp(ViewportRect.x + ViewportRect.z, 0.0f, 1.0f) * w;
    const float y1 = std::clamp(ViewportRect.y + ViewportRect.w, 0.0f, 1.0f) * h;
    return {x0, y0, std::max(x1 - x0, 1.0f), std::max(y1 - y0, 1.0f)};
}

float Camera::TanHalfFov() const {
    const float fov = std::clamp(FieldOfView, 0.01f, 179.0f);
    return std::tan(glm::radians(fov) * 0.5f);
}

Matrix4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    const Matrix4 cameraToWorld = glm::translate(Matrix4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(cameraToWorld);
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    const float nearPlane = std::max(NearClipPlane, c_MinimumNear);
    // Keeps the far plane beyond the near one even when the settings are equal or swapped; equal
    // planes would make the projection divide by zero.
    const float farPlane = std::max(FarClipPlane, nearPlane * 1.001f);
    return glm::perspectiveRH_NO(glm::radians(std::clamp(FieldOfView, 0.01f, 179.0f)), aspect, nearPlane, farPlane);
}

CameraView Camera::MakeView(const Vector4& rect) const {
    const Transform& t = GetTransform();
    CameraView view;
    view.Position = t.Position();
    const Quaternion rotation = t.Rotation();
    view.Forward = rotation * Vector3(0, 0, 1);
    view.Right = rotation * Vector3(1, 0, 0);
    view.Up = rotation * Vector3(0, 1, 0);
    // Flipping z takes the left-handed camera space (looking along +z) to GL's eye space (looking along -z).
    view.View = glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * WorldToCameraMatrix();
    const float width = std::max(rect.z, 1.0f);
    const float height = std::max(rect.w, 1.0f);
    view.Projection = ProjectionMatrix(m_Aspect > 0.0f ? m_Aspect : width / height);
    view.ViewProjection = view.Projection * view.View;
    view.ComputePlanes();
    view.PixelX = static_cast<int>(rect.x);
    view.PixelY = static_cast<int>(rect.y);
    view.PixelWidth = static_cast<int>(width);
    view.PixelHeight = static_cast<int>(height);
    view.CullingMask = CullingMask;
    return view;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 c = Vector3(WorldToCameraMatrix() * Vector4(world, 1.0f));
    const float tanHalf = TanHalfFov();
    const float z = SafeDepth(c.z);
    const float ndcX = c.x / (z * tanHalf * Aspect());
    const float ndcY = c.y / (z * tanHalf);
    // The real depth goes out, not the guarded one. A negative z means the point is behind the
    // camera, where x and y come out mirrored.
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, c.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float tanHalf = TanHalfFov();
    const float d = viewport.z;
    // Undoes WorldToViewportPoint: with a 90 degree field of view and aspect 1, viewport (1, 0.5,
    // 10) becomes (10, 0, 10) in camera space.
    const Vector3 c((viewport.x * 2.0f - 1.0f) * d * tanHalf * Aspect(), (viewport.y * 2.0f - 1.0f) * d * tanHalf, d);
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * c;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Vector4 rect = PixelRect();
    return {rect.x + v.x * rect.z, rect.y + v.y * rect.w, v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Vector4 rect = PixelRect();
    return ViewportToWorldPoint({(screen.x - rect.x) / rect.z, (screen.y - rect.y) / rect.w, screen.z});
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    const Vector3 origin = GetTransform().Position();
    const Vector3 through = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    return {origin, glm::normalize(through - origin)};
}

Camera* Camera::Main() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : s_All) {
        // The list spans all worlds, hence the world comparison. An untagged camera is only
        // remembered, since a tagged one may come later.
        if (c->IsDestroyed() || !c->IsActiveAndEnabled() || &c->GetWorld() != world) continue;
        if (c->GetObject().CompareTag(c_MainCameraTag)) return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace engine
