/*
 * Follows the thrown shaving's height as a share of the curve's and settles on a box in the first
 * frame that share drops. Watch takes the last spiral as its target once the game is in FINISH,
 * fills the bulbs while Rate, the highest share so far, is matched or beaten, and then sets Stop.
 * ResetForReuse clears that run state, so the same curve can serve another finish.
 */
#include "game/course/CurveFinishLineFX.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/course/BulbLightScript.h"
#include "game/course/LootBoxes/LootBoxCreatorScript.h"
#include "game/course/LootBoxes/LootBoxPatternScript.h"

#include <cmath>

void CurveFinishLineFX::Start() {
    const engine::Transform& self = GetTransform();
    // A MaxHeight set beforehand wins over the measurement.
    if (MaxHeight == 0.0f && self.ChildCount() > 0)
        MaxHeight = self.Child(self.ChildCount() - 1)->Position().y - self.Child(0)->Position().y;
}

void CurveFinishLineFX::ReserveForReuse() { m_BuiltHeight = MaxHeight; }

void CurveFinishLineFX::ResetForReuse() {
    TargetSpiral.Reset();
    FillingModeON = false;
    Rate = 0.0f;
    Stop = false;
    // Measured once: the curve's children do not move.
    if (m_BuiltHeight != 0.0f) MaxHeight = m_BuiltHeight;
}

void CurveFinishLineFX::Watch() {
    if (Stop || GameStateManager::Current() != GameState::FINISH) return;
    if (!TargetSpiral.Get()) {
        SpiralScrit* last = SpiralScrit::LastSpiralCreated();
        if (!last || !last->IsFinishLineSpiral()) return;
        TargetSpiral = last;
    }
    const SpiralScrit* spiral = TargetSpiral.Get();
    // A held shaving is not measured, so its height before release cannot raise Rate.
    if (!spiral || spiral->IsHeld()) return;
    if (!(std::abs(MaxHeight) > 0.0f) || !std::isfinite(MaxHeight)) {
        // A flat curve has no height to share out: nothing opens.
        if (!m_WarnedHeight) {
            // Not cleared by ResetForReuse, so a reused curve logs this once rather than every
            // frame.
            m_WarnedHeight = true;
            engine::Log::Error("'{}': the curve's MaxHeight reads {}; no box opens", GetObject().Name(), MaxHeight);
        }
        return;
    }
    // With the foot at y 1 and MaxHeight 4, a shaving at y 3 gives 0.5; at 2.8 the next frame it
    // gives 0.45, below Rate, and the box is looked up at 0.45 * 4 = 1.8.
    const float r = (spiral->GetTransform().Position().y - GetTransform().Position().y) / MaxHeight;
    if (r >= Rate) {
        Rate = r;
        BulbLightScript* bulbs = BublLights.Get();
        if (!FillingModeON) {
            FillingModeON = true;
            if (bulbs) bulbs->ChangeState(BulbLightScript::BulbLightState::FILLING);
        }
        if (bulbs) bulbs->SetFillingRate(r);
        return;
    }
    // Below the foot Stop stays false, so a shaving that starts low can still rise and fill the
    // bulbs.
    if (r <= 0.0f) return;
    const LootBoxCreatorScript* creator = LootBoxesCreator.Get();
    const LootBoxPatternScript* row = creator ? creator->CurrentPattern.Get() : nullptr;
    IBox* box = row ? row->GetBoxAtLenght(r * MaxHeight) : nullptr;
    if (box) {
        box->PlayOpenable();
        if (box->Jackpot())
            for (const auto& particles : ParticlesToStart)
                if (engine::ParticleSystem* system = particles.Get()) system->Play();
    }
    Stop = true;
}
