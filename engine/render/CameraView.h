#pragma once
// A camera as one frame's draw sees it: pose, matrices in GL's convention and the culling frustum.
// Renderers that build camera-facing geometry (lines, trails) read its position and axes.

#include "engine/core/Types.h"
#include "engine/render/Bounds.h"

#include <cstdint>

namespace engine {

struct CameraView {
    Vector3 Position{0.0f};
    Vector3 Forward{0.0f, 0.0f, 1.0f};
    Vector3 Right{1.0f, 0.0f, 0.0f};
    Vector3 Up{0.0f, 1.0f, 0.0f};
    // The game's left-handed world to GL's right-handed eye space (z flipped), and GL clip space.
    Matrix4 View{1.0f};
    Matrix4 Projection{1.0f};
    Matrix4 ViewProjection{1.0f};
    // Inward-facing planes (xyz normal, w offset): left, right, bottom, top, near, far.
    Vector4 Planes[6];
    int PixelX = 0;
    int PixelY = 0;
    int PixelWidth = 1;
    int PixelHeight = 1;
    uint32_t CullingMask = 0xFFFFFFFFu;

    void ComputePlanes();
    bool Visible(const Bounds& bounds) const;
    // Distance in front of the camera, along its forward axis.
    float Depth(const Vector3& point) const { return glm::dot(point - Position, Forward); }
};

}  // namespace engine
