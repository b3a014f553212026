/*
 * Keeps an energy count and the date its refill period began, both cached in memory and written to
 * the preferences. SetCurrentEnergy starts the period when the count drops from full, and
 * CalculateCurrentBalance turns the time passed since then into units. Reading CurrentEnergy alone
 * grants nothing, so the balance has to be calculated first for elapsed time to count. A negative
 * cached count and a minimum cached date both mean that the value has yet to be read.
 */
#include "game/progression/EnergyConfig.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/foundation/Prefs/BinaryPrefs.h"
#include "game/foundation/Time/BinaryDate.h"

#include <algorithm>

using OstrelPackages::Tech::BinaryDate;
using OstrelPackages::Tech::BinaryPrefs;

namespace {

int64_t NowBinary() { return BinaryDate::FromUnixMilliseconds(engine::Clock::UtcNowMilliseconds()); }

}  // namespace

void EnergyConfig::Validate() {
    if (MaxEnergy < 1) {
        engine::Log::Error("EnergyConfig.MaxEnergy {} is below 1: using {}", MaxEnergy, c_DefaultMaxEnergy);
        MaxEnergy = c_DefaultMaxEnergy;
    }
    // With a period of 0 the refill loop would fill the energy at once, since the date would never
    // move forward.
    if (TimeTillRefill < 1) {
        engine::Log::Error("EnergyConfig.TimeTillRefill {} is below 1 minute: using {}", TimeTillRefill,
                           c_DefaultTimeTillRefill);
        TimeTillRefill = c_DefaultTimeTillRefill;
    }
}

int EnergyConfig::CurrentEnergy() const {
    if (_currentEnergy < 0) {
        const int stored = BinaryPrefs::GetInt(c_CurrentEnergyKey, MaxEnergy);
        // The cache must be filled before the repair below: SetCurrentEnergy calls back into
        // CurrentEnergy, which would otherwise read the negative value again and recurse.
        _currentEnergy = std::max(0, stored);
        if (stored < 0) {
            engine::Log::Error("The saved energy {} is negative: it reads 0", stored);
            const_cast<EnergyConfig*>(this)->SetCurrentEnergy(0);
        }
    }
    return _currentEnergy;
}

void EnergyConfig::SetCurrentEnergy(int value) {
    const int cached = CurrentEnergy();
    value = std::max(0, value);
    // Only leaving full starts the period. With a maximum of 5, going from 5 to 4 stamps the date,
    // while 4 to 3 leaves the running period alone.
    if (cached == MaxEnergy && value < MaxEnergy) SetLastRefillTime(NowBinary());
    if (value > cached && BinaryDate::IsMinimum(LastRefillTime())) SetLastRefillTime(NowBinary());
    _currentEnergy = value;
    BinaryPrefs::SetInt(c_CurrentEnergyKey, value);
}

int64_t EnergyConfig::LastRefillTime() const {
    if (!BinaryDate::IsMinimum(_lastDateTime)) return _lastDateTime;
    const std::string text = BinaryPrefs::GetString(c_LastRefillTimeKey, "0");
    const std::optional<int64_t> parsed = BinaryDate::Parse(text);
    if (!parsed) {
        engine::Log::Error("The saved last refill time '{}' is not a date: it reads as now", text);
        SetLastRefillTime(NowBinary());
        return _lastDateTime;
    }
    // A future date, as after the clock is set back, would make the elapsed time negative and hold
    // refills until that date came round.
    if (!BinaryDate::IsMinimum(*parsed) &&
        BinaryDate::ToUnixMilliseconds(*parsed) > engine::Clock::UtcNowMilliseconds()) {
        engine::Log::Error("The saved last refill time {} is in the future: it reads as now", text);
        SetLastRefillTime(NowBinary());
        return _lastDateTime;
    }
    _lastDateTime = *parsed;
    return _lastDateTime;
}

// Const so that LastRefillTime can repair a bad date while reading it.
void EnergyConfig::SetLastRefillTime(int64_t binary) const {
    _lastDateTime = binary;
    BinaryPrefs::SetString(c_LastRefillTimeKey, BinaryDate::ToText(binary));
}

int64_t EnergyConfig::LastRefillUnixMilliseconds() const {
    const int64_t last = LastRefillTime();
    return BinaryDate::IsMinimum(last) ? 0 : BinaryDate::ToUnixMilliseconds(last);
}

double EnergyConfig::MinutesSince(int64_t binary) const {
    const int64_t elapsed = engine::Clock::UtcNowMilliseconds() - BinaryDate::ToUnixMilliseconds(binary);
    return static_cast<double>(elapsed) / 60000.0;
}

// Zero or negative once the period has run out and CalculateCurrentBalance has not yet booked the
// unit.
std::chrono::seconds EnergyConfig::TimeTillNextRefill() const {
    const int64_t last = LastRefillTime();
    const std::chrono::milliseconds period = std::chrono::minutes(TimeTillRefill);
    if (BinaryDate::IsMinimum(last)) return std::chrono::duration_cast<std::chrono::seconds>(period);
    const std::chrono::milliseconds elapsed(engine::Clock::UtcNowMilliseconds() - BinaryDate::ToUnixMilliseconds(last));
    // A countdown shows the seconds still begun: 61 min 59.9 s left reads 62:00, not 61:59.
    return std::chrono::ceil<std::chrono::seconds>(period - elapsed);
}

void EnergyConfig::CalculateCurrentBalance() {
    if (CurrentEnergy() >= MaxEnergy) return;
    // Without a date the period starts now; counting from the minimum date would fill the energy
    // at once.
    if (BinaryDate::IsMinimum(LastRefillTime())) SetLastRefillTime(NowBinary());
    const int64_t period = static_cast<int64_t>(TimeTillRefill) * 60000 * BinaryDate::c_TicksPerMillisecond;
    double minutes = MinutesSince(LastRefillTime());
    while (minutes > TimeTillRefill) {
        engine::Log::Error("1. Total Minutes Left {}", minutes);
        // Moves the date on by one period instead of to now, so the remainder carries over. With a
        // 30 minute period, 75 minutes give two units and leave 15 minutes running.
        SetLastRefillTime(BinaryDate::FromUnixMilliseconds(BinaryDate::ToUnixMilliseconds(LastRefillTime())) + period);
        minutes = MinutesSince(LastRefillTime());
        engine::Log::Error("2. Total Minutes Left {}", minutes);
        SetCurrentEnergy(CurrentEnergy() + 1);
        // Time beyond a full count is not banked: the next drop from full stamps a new date.
        if (CurrentEnergy() >= MaxEnergy) break;
    }
}
