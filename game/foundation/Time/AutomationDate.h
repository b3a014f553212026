#pragma once
// Dates as a count of days since 30 December 1899, the fraction being the time of day: the form the time
// manager keeps its last launch day in.

#include "engine/core/Clock.h"

namespace OstrelPackages::Tech {

class AutomationDate {
public:
    static constexpr double c_UnixEpoch = 25569.0;  // 1970-01-01 in this count

    static double FromDateTime(const engine::DateTime& date);
    // The calendar day of `date` (the time of day dropped), in days since 1970-01-01.
    static int64_t DayNumber(double date);
    static bool SameDay(double date, const engine::DateTime& other);
};

}  // namespace OstrelPackages::Tech
