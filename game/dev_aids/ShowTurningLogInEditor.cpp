/*
 * Turns a log's radius, length and end offsets into scales and positions for three marker objects.
 * TurningLogPreview::Of does the arithmetic without touching the scene; Refresh takes over the
 * rotating part's pose, then writes the results as local transforms.
 */
#include "game/dev_aids/ShowTurningLogInEditor.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/carving/SectionTurningLog.h"
#include "game/dev_aids/DebugDrawing.h"
#include "game/dev_aids/DeveloperBuild.h"

using engine::Vector3;

TurningLogPreview TurningLogPreview::Of(const SectionTurningLog& log, bool showStart, bool showEnd) {
    const float d = 2.0f * log.LogRadius;
    const float s = log.StartOffset;
    const float e = log.EndOffset;
    const float l = log.Lenght;
    TurningLogPreview p;
    // A hidden marker is scaled to zero, but its offset still counts below, so the main section
    // does not grow into the gap.
    p.StartScale = showStart ? Vector3(d, s, d) : Vector3(0.0f);
    // For a length of 10 with offsets 2 and 3, the main section is 5 long from y = 2 and the end
    // section starts at y = 7.
    p.MainScale = Vector3(d, l - s - e, d);
    p.MainPosition = Vector3(0.0f, s, 0.0f);
    p.EndScale = showEnd ? Vector3(d, e, d) : Vector3(0.0f);
    p.EndPosition = Vector3(0.0f, l - e, 0.0f);
    return p;
}

void ShowTurningLogInEditor::Awake() {
    if (!DevAids::c_DeveloperBuild || !DevAids::PhysicsDebug()) GetWorld().Destroy(&GetObject());
}

void ShowTurningLogInEditor::Refresh() {
    const SectionTurningLog* log = TurningLog.Get();
    engine::Object* main = Main.Get();
    engine::Object* start = Start.Get();
    engine::Object* end = End.Get();
    if (!log || !main || !start || !end) return;
    // Without a rotating part the pose stays as it is, and the markers are still updated.
    if (const engine::Object* rotating = log->RotatingPart.Get())
        GetTransform().SetPositionAndRotation(rotating->GetTransform().Position(), rotating->GetTransform().Rotation());
    const TurningLogPreview p = TurningLogPreview::Of(*log, ShowStartMarker, ShowEndMarker);
    start->GetTransform().SetLocalScale(p.StartScale);
    start->GetTransform().SetLocalPosition(Vector3(0.0f));
    main->GetTransform().SetLocalScale(p.MainScale);
    main->GetTransform().SetLocalPosition(p.MainPosition);
    end->GetTransform().SetLocalScale(p.EndScale);
    end->GetTransform().SetLocalPosition(p.EndPosition);
}
