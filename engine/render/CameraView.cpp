/*
 * Derives the culling planes from ViewProjection and tests boxes against them; ComputePlanes has
 * to run again whenever that matrix changes.
 */
#include "engine/render/CameraView.h"

#include <cmath>

namespace engine {

void CameraView::ComputePlanes() {
    // Rows of the clip matrix combine into the six planes (Gribb and Hartmann).
    const Matrix4& m = ViewProjection;
    const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vector4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vector4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Planes[0] = row3 + row0;
    Planes[1] = row3 - row0;
    Planes[2] = row3 + row1;
    Planes[3] = row3 - row1;
    Planes[4] = row3 + row2;
    Planes[5] = row3 - row2;
    for (Vector4& p : Planes) {
        const float length = glm::length(Vector3(p));
        if (length > 0.0f) p /= length;
    }
}

bool CameraView::Visible(const Bounds& bounds) const {
    for (const Vector4& p : Planes) {
        const Vector3 n(p);
        // The half-size projected on the normal is the box's reach towards the plane. Only a box
        // wholly behind one plane is rejected, so a box just outside a frustum corner may still
        // pass.
        const float radius = glm::dot(bounds.Extents, glm::abs(n));
        if (glm::dot(n, bounds.Center) + p.w + radius < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
