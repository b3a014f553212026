/*
 * Switches a bulb row to its filling state at a chosen rate, once, on the first update.
 */
#include "app/sample/CurveShowcase.h"

#include "engine/core/Log.h"
#include "game/course/BulbLightScript.h"

namespace app {

void CurveShowcase::Update() {
    if (m_Done) return;
    // Set before the lookup, so a missing bulb row is logged once.
    m_Done = true;
    BulbLightScript* lights = Lights.Get();
    if (!lights) {
        engine::Log::Error("CurveShowcase: Lights names no bulb row");
        return;
    }
    lights->ChangeState(BulbLightScript::BulbLightState::FILLING);
    lights->SetFillingRate(FillRate);
}

}  // namespace app
