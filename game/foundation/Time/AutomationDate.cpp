/*
 * Converts calendar dates to fractional day counts and back to whole days, shifting by c_UnixEpoch
 * each way.
 */
#include "game/foundation/Time/AutomationDate.h"

#include <cmath>
#include <cstdint>

namespace OstrelPackages::Tech {

double AutomationDate::FromDateTime(const engine::DateTime& date) {
    const double seconds = date.Hour * 3600.0 + date.Minute * 60.0 + date.Second + date.Millisecond / 1000.0;
    // Noon on 1970-01-02 gives 1 + 25569 + 0.5 = 25570.5.
    return static_cast<double>(date.DayNumber()) + c_UnixEpoch + seconds / 86400.0;
}

int64_t AutomationDate::DayNumber(double date) {
    // Out-of-range values (a hand-edited file) still give some day, never undefined behaviour.
    if (!std::isfinite(date) || std::abs(date) > 1e9) return INT64_MIN;
    // Floor, not truncation, so negative dates also drop to the day's start; 25570.5 gives day 1.
    return static_cast<int64_t>(std::floor(date)) - static_cast<int64_t>(c_UnixEpoch);
}

bool AutomationDate::SameDay(double date, const engine::DateTime& other) {
    return DayNumber(date) == other.DayNumber();
}

}  // namespace OstrelPackages::Tech
