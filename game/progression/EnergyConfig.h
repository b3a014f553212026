#pragma once
// The energy system: its remote record (the four public fields are the keys) and its logic. Every finished run
// (energy flavour) or lost run (lives flavour) costs a point; points come back one per TimeTillRefill minutes
// on the UTC wall clock, also while the game is closed, up to MaxEnergy.
//
// Saved in the typed preferences: "Current_Energy" (int; missing means MaxEnergy) and "Last_Refill_Time" (the
// decimal text of a binary date, game/foundation/Time/BinaryDate.h; missing or 0 means unset). Both are read
// on first use and written on every change.

#include <chrono>
#include <cstdint>

class EnergyConfig {
public:
    static constexpr const char* c_CurrentEnergyKey = "Current_Energy";
    static constexpr const char* c_LastRefillTimeKey = "Last_Refill_Time";
    static constexpr int c_DefaultTimeTillRefill = 1;
    static constexpr int c_DefaultMaxEnergy = 5;

    bool UseEnergy = false;
    bool Lives = false;
    int TimeTillRefill = c_DefaultTimeTillRefill;  // minutes per point
    int MaxEnergy = c_DefaultMaxEnergy;

    // A remote MaxEnergy or TimeTillRefill below 1 takes its default, logged.
    void Validate();

    // The stored count (a negative one is corrected to 0), MaxEnergy when none is stored.
    int CurrentEnergy() const;
    // Clamped at 0; the first drop from full starts the refill clock, and so does a rise while it is unset.
    void SetCurrentEnergy(int value);
    void RefillEnergy() { SetCurrentEnergy(MaxEnergy); }
    void AddEnergy() { SetCurrentEnergy(CurrentEnergy() + 1); }
    void RemoveEnergy() { SetCurrentEnergy(CurrentEnergy() - 1); }

    // TimeTillRefill minutes minus the time since the last refill step; negative when a step is overdue and
    // the catch-up has not run.
    std::chrono::seconds TimeTillNextRefill() const;

    // The refill catch-up: one point per whole TimeTillRefill minutes strictly passed since the last refill
    // step, up to MaxEnergy, the clock moving by whole periods. Run by the start-up loader once the record is
    // loaded and by the energy counters every frame.
    void CalculateCurrentBalance();
    // The start-up loader's second step; the record needs no listeners.
    void SetupListeners() {}

    // The last refill step as Unix milliseconds (UTC); 0 when unset.
    int64_t LastRefillUnixMilliseconds() const;
    // Forgets the cached count and time, as a new process would start.
    void DropCache() const {
        _currentEnergy = -1;
        _lastDateTime = 0;
    }

    template <class V>
    void Visit(V& v) {
        v.Field("UseEnergy", UseEnergy);
        v.Field("Lives", Lives);
        v.Field("TimeTillRefill", TimeTillRefill);
        v.Field("MaxEnergy", MaxEnergy);
    }

private:
    // The binary date of the last refill step; read from storage when unset.
    int64_t LastRefillTime() const;
    void SetLastRefillTime(int64_t binary) const;
    double MinutesSince(int64_t binary) const;

    // Below 0: not read yet.
    mutable int _currentEnergy = -1;
    // A binary date; the minimum (0) means unset or not read yet.
    mutable int64_t _lastDateTime = 0;
};
