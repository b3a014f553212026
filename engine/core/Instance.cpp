/*
 * Keeps the slot table behind weak handles. Constructing an instance takes a slot, marking it
 * destroyed cuts off its handles, and only the destructor frees the slot for reuse. The table is
 * shared by all instances and has no locking.
 */
#include "engine/core/Instance.h"

namespace engine {

// Starts with one entry, so the first slot handed out is 1 and 0 stays reserved.
std::vector<InstanceRegistry::Slot> InstanceRegistry::s_Slots(1);
std::vector<uint32_t> InstanceRegistry::s_Free;
size_t InstanceRegistry::s_Live = 0;

Instance::Instance() { m_Slot = InstanceRegistry::Acquire(this, m_Generation); }

Instance::~Instance() {
    // MarkDestroyed has already done this for a destroyed instance.
    if (!m_Destroyed) InstanceRegistry::Kill(m_Slot);
    InstanceRegistry::Release(m_Slot);
}

void Instance::MarkDestroyed() {
    if (m_Destroyed) return;
    m_Destroyed = true;
    InstanceRegistry::Kill(m_Slot);
}

void Instance::RenewIdentity() {
    if (!m_Destroyed) m_Generation = InstanceRegistry::Renew(m_Slot);
}

uint32_t InstanceRegistry::Acquire(Instance* target, uint32_t& generation) {
    uint32_t slot;
    if (!s_Free.empty()) {
        slot = s_Free.back();
        s_Free.pop_back();
    } else {
        slot = static_cast<uint32_t>(s_Slots.size());
        s_Slots.emplace_back();
    }
    Slot& s = s_Slots[slot];
    s.Target = target;
    s.InUse = true;
    generation = s.Generation;
    ++s_Live;
    return slot;
}

// Leaves the slot in use: its memory still belongs to the instance until Release.
void InstanceRegistry::Kill(uint32_t slot) {
    s_Slots[slot].Target = nullptr;
    Renew(slot);
}

uint32_t InstanceRegistry::Renew(uint32_t slot) {
    Slot& s = s_Slots[slot];
    ++s.Generation;
    if (s.Generation == 0) s.Generation = 1;  // generation 0 never matches a live slot
    return s.Generation;
}

void InstanceRegistry::Release(uint32_t slot) {
    Slot& s = s_Slots[slot];
    if (!s.InUse) return;
    s.InUse = false;
    --s_Live;
    s_Free.push_back(slot);
}

size_t InstanceRegistry::LiveCount() { return s_Live; }

}  // namespace engine
