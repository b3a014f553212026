/*
 * Builds wire shapes out of straight line segments and appends them to the caller's list.
 * AppendDebugLines runs two passes, one for the current chisel and one for the turning logs in the
 * world; both reduce their shapes to Circle, and the logs go through Cylinder first. The on/off
 * flag is only stored here for others to read: appending does not consult it. The shapes are
 * compiled in debug builds only, while the flag and its accessors exist in both kinds of build.
 */
#include "game/dev_aids/DebugDrawing.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/SectionTurningLog.h"
#include "game/dev_aids/ShowTurningLogInEditor.h"

#include <cmath>

namespace DevAids {
namespace {

bool s_PhysicsDebug = false;

#ifdef SHAVINGS_DEBUG_BUILD
using engine::Vector3;

// 24 segments make steps of 15 degrees; a full cylinder is then 24 + 24 + 4 = 52 lines.
constexpr int c_Segments = 24;
constexpr float c_TwoPi = 6.28318530718f;
const engine::Color c_SphereColor(1.0f, 0.2f, 0.8f, 1.0f);
const engine::Color c_LogEndsColor(0.2f, 0.9f, 1.0f, 1.0f);
const engine::Color c_LogBodyColor(1.0f, 1.0f, 1.0f, 1.0f);

// A circle of radius r round `centre` in the plane of the unit vectors a and b.
void Circle(std::vector<engine::DebugLine>& lines, const Vector3& centre, const Vector3& a, const Vector3& b, float r,
            const engine::Color& color) {
    Vector3 previous = centre + a * r;
    for (int i = 1; i <= c_Segments; ++i) {
        // i = 6 gives a quarter turn, the point centre + b * r; i = 24 gives the full turn, back
        // at the starting point (up to rounding), which closes the ring.
        const float angle = c_TwoPi * static_cast<float>(i) / c_Segments;
        const Vector3 next = centre + (a * std::cos(angle) + b * std::sin(angle)) * r;
        lines.push_back({previous, next, color});
        previous = next;
    }
}

// A wire cylinder of radius r along `axis` from `base`, `height` long: its two rims and four sides.
void Cylinder(std::vector<engine::DebugLine>& lines, const Vector3& base, const Vector3& axis, const Vector3& a,
              const Vector3& b, float r, float height, const engine::Color& color) {
    // A part without length draws nothing, not even its rims.
    if (height <= 0.0f) return;
    const Vector3 top = base + axis * height;
    Circle(lines, base, a, b, r, color);
    Circle(lines, top, a, b, r, color);
    for (const Vector3& side : {a, b, -a, -b}) lines.push_back({base + side * r, top + side * r, color});
}

void ChiselSphere(std::vector<engine::DebugLine>& lines) {
    const ChiselScript* chisel = ChiselScript::CurrentChisel();
    if (!chisel) return;
    const engine::Transform& t = chisel->GetTransform();
    // For a chisel at the origin with forward (0, 0, 1) and up (0, 1, 0) the centre is (0, 2,
    // -2.5). The offset follows the chisel's own axes, so it turns with the chisel.
    const Vector3 centre = t.Position() - t.Forward() * 2.5f + t.Up() * 2.0f;
    Circle(lines, centre, t.Right(), t.Up(), 2.0f, c_SphereColor);
    Circle(lines, centre, t.Right(), t.Forward(), 2.0f, c_SphereColor);
    Circle(lines, centre, t.Up(), t.Forward(), 2.0f, c_SphereColor);
}

void TurningLogs(engine::World& world, std::vector<engine::DebugLine>& lines) {
    // Static so that its capacity is kept between calls; cleared first so that no pointer from an
    // earlier call is left in it.
    static std::vector<SectionTurningLog*> logs;
    logs.clear();
    world.FindObjectsOfType<SectionTurningLog>(logs);
    for (const SectionTurningLog* log : logs) {
        const engine::Object* rotating = log->RotatingPart.Get();
        if (!rotating) continue;
        const engine::Transform& t = rotating->GetTransform();
        // Only the heights (y) of the preview are used below; the radius comes from the log
        // itself.
        const TurningLogPreview p = TurningLogPreview::Of(*log, true, true);
        const float r = log->LogRadius;
        const Vector3 base = t.Position();
        const Vector3 up = t.Up();
        Cylinder(lines, base, up, t.Right(), t.Forward(), r, p.StartScale.y, c_LogEndsColor);
        // Positions are offsets along the log's own up axis, so a tilted log is drawn tilted. With
        // MainPosition.y = 3 and MainScale.y = 5 the body runs from 3 to 8 above the base.
        Cylinder(lines, base + up * p.MainPosition.y, up, t.Right(), t.Forward(), r, p.MainScale.y, c_LogBodyColor);
        Cylinder(lines, base + up * p.EndPosition.y, up, t.Right(), t.Forward(), r, p.EndScale.y, c_LogEndsColor);
    }
}
#endif

}  // namespace

void SetPhysicsDebug(bool on) { s_PhysicsDebug = on; }
bool PhysicsDebug() { return s_PhysicsDebug; }

void AppendDebugLines([[maybe_unused]] engine::World& world, [[maybe_unused]] std::vector<engine::DebugLine>& lines) {
#ifdef SHAVINGS_DEBUG_BUILD
    ChiselSphere(lines);
    TurningLogs(world, lines);
#endif
}

}  // namespace DevAids
