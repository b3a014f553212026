/*
 * Runs the action at time-out unless its owner is gone, raising the events around it either way.
 */
#include "game/foundation/Delay/DelayAction.h"

#include "engine/core/Log.h"

namespace OstrelPackages::Tool {

// Keeps slot and generation, not the pointer, so a destroyed owner is never dereferenced; null
// stores slot 0, which disables the check.
DelayAction& DelayAction::SetOwner(const engine::Instance* owner) {
    m_OwnerSlot = owner ? owner->InstanceId() : 0;
    m_OwnerGeneration = owner ? owner->Generation() : 0;
    return *this;
}

void DelayAction::OnTimeOut() {
    OnDelayCompleted.Raise();
    OnActionStart.Raise();
    const bool ownerGone = m_OwnerSlot != 0 && !engine::InstanceRegistry::Resolve(m_OwnerSlot, m_OwnerGeneration);
    if (ownerGone)
        engine::Log::Debug("Delayed action skipped: its owner was destroyed");
    else if (m_Action)
        m_Action();
    OnActionCompleted.Raise();
    Finish();
}

}  // namespace OstrelPackages::Tool
