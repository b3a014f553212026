/*
 * Grows, tests and transforms axis-aligned boxes held as centre and half-size. The Encapsulate
 * overloads go through the corners and back, while the tests compare centre distances with
 * half-sizes, so touching counts as inside or intersecting.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace engine {

void Bounds::Encapsulate(const Vector3& point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 d = glm::abs(point - Center);
    return d.x <= Extents.x && d.y <= Extents.y && d.z <= Extents.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 d = glm::abs(other.Center - Center);
    const Vector3 e = Extents + other.Extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Bounds Bounds::Transformed(const Matrix4& m) const {
    // Arvo's method: the new half-size is |M3| * extents, exact for the eight corners.
    const Vector3 center = Vector3(m * Vector4(Center, 1.0f));
    Vector3 extents(0.0f);
    for (int column = 0; column < 3; ++column) {
        // Each column is where a local axis lands: a 90 degree turn about z takes extents (1, 2,
        // 3) to (2, 1, 3).
        const Vector3 axis = Vector3(m[column]);
        extents += glm::abs(axis) * Extents[column];
    }
    return {center, extents};
}

}  // namespace engine
