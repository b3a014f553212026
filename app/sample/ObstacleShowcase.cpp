/*
 * Adds up frame time until BreakAfter is reached, then makes a single attempt to break the
 * obstacle.
 */
#include "app/sample/ObstacleShowcase.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/carving/Breaker.h"
#include "game/carving/IBreakable.h"
#include "game/core/Effects/FxManager.h"

namespace app {

void ObstacleShowcase::Start() {
    if (FxManager* fx = FxManager::Instance()) fx->Init();
}

void ObstacleShowcase::Update() {
    if (m_Done) return;
    m_Elapsed += engine::Time::DeltaTime();
    if (m_Elapsed < BreakAfter) return;
    // Set before the checks below, so a missing obstacle is reported once and not in every later
    // frame.
    m_Done = true;
    engine::Object* target = Obstacle.Get();
    IBreakable* thing = target ? target->GetComponent<IBreakable>() : nullptr;
    if (!thing) {
        engine::Log::Error("ObstacleShowcase: Obstacle has nothing breakable");
        return;
    }
    auto& breaker = GetObject().GetOrAddComponent<Breaker>();
    breaker.SetStrength(Strength);
    // An obstacle that refuses this strength is left standing, with no log line.
    if (breaker.CanBreak(*thing)) thing->Break(breaker);
}

}  // namespace app
