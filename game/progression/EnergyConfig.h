#pragma once
// The energy system's remote record: whether starting a level costs energy, and how much is left.

#include <algorithm>
#include <chrono>

class EnergyConfig {
public:
    bool UseEnergy = false;
    bool Lives = false;
    int TimeTillRefill = 1;
    int MaxEnergy = 5;

    int CurrentEnergy() const { return _currentEnergy < 0 ? MaxEnergy : _currentEnergy; }
    void SetCurrentEnergy(int value) { _currentEnergy = std::max(0, value); }
    void AddEnergy() { SetCurrentEnergy(CurrentEnergy() + 1); }
    void RemoveEnergy() { SetCurrentEnergy(CurrentEnergy() - 1); }

    // The time until the next energy comes back. The last refill time is not kept yet, so this is one whole
    // refill step; once it is, an overdue step reads negative until the catch-up runs.
    std::chrono::seconds TimeTillNextRefill() const { return std::chrono::minutes(TimeTillRefill); }

    // Called by the start-up loader once the record is loaded: the refill catch-up since the last session, and
    // the listeners of the energy timers. Both come with the energy counters; until then there is nothing to do.
    void CalculateCurrentBalance() {}
    void SetupListeners() {}

    template <class V>
    void Visit(V& v) {
        v.Field("UseEnergy", UseEnergy);
        v.Field("Lives", Lives);
        v.Field("TimeTillRefill", TimeTillRefill);
        v.Field("MaxEnergy", MaxEnergy);
    }

private:
    int _currentEnergy = -1;
};
