#pragma once
// Base of everything a weak handle can point at (objects and components). Each live instance owns a slot in a
// process-wide table; a handle stores the slot and its generation, so it reads as none once the instance is
// destroyed, even before its memory is freed, and never aliases a later instance that reuses the slot.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Instance {
public:
    Instance();
    virtual ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // True from the moment Destroy is called on it (or on an ancestor), even while its memory still exists.
    bool IsDestroyed() const { return m_Destroyed; }
    uint32_t InstanceId() const { return m_Slot; }
    uint32_t Generation() const { return m_Generation; }
    // Handles made so far read none, as if it were destroyed, while the instance lives on: for an object kept
    // for reuse, whose next use must not be mistaken for the last by whoever held on to it. Not for a
    // destroyed instance.
    void RenewIdentity();

protected:
    // Handles read none from now on; the instance itself stays usable until it is freed.
    void MarkDestroyed();

private:
    uint32_t m_Slot = 0;
    uint32_t m_Generation = 0;
    bool m_Destroyed = false;
};

class InstanceRegistry {
public:
    static Instance* Resolve(uint32_t slot, uint32_t generation) {
        if (slot == 0 || slot >= s_Slots.size()) return nullptr;
        const Slot& s = s_Slots[slot];
        return s.Generation == generation ? s.Target : nullptr;
    }
    static size_t LiveCount();

private:
    friend class Instance;
    struct Slot {
        Instance* Target = nullptr;
        uint32_t Generation = 1;
        bool InUse = false;
    };
    static uint32_t Acquire(Instance* target, uint32_t& generation);
    static void Kill(uint32_t slot);
    static uint32_t Renew(uint32_t slot);
    static void Release(uint32_t slot);

    static std::vector<Slot> s_Slots;  // slot 0 is the null handle
    static std::vector<uint32_t> s_Free;
    static size_t s_Live;
};

}  // namespace engine
