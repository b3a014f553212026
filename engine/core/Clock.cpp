/*
 * Turns Unix milliseconds into calendar fields and back, and tells the current time through one
 * replaceable clock. The static Clock calls read the shared pointer held by Current, so a clock
 * given to Set serves the calls that follow. LocalNow adds the clock's offset before
 * FromUnixMilliseconds splits the sum. That split takes its date from CivilFromDays, while
 * ToUnixMilliseconds goes back through DayNumber and DaysFromCivil.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace engine {
namespace {

class SystemClock final : public IClock {
public:
    int64_t UtcNowMilliseconds() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    int LocalOffsetMinutes() const override {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return static_cast<int>(local.tm_gmtoff / 60);
    }
};

std::shared_ptr<IClock>& Current() {
    static std::shared_ptr<IClock> clock = std::make_shared<SystemClock>();
    return clock;
}

// Howard Hinnant's civil-calendar algorithms: exact for every proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counts years from March, so the leap day comes last and shifts no other day of the year: 1
    // March is day 0, and 1 January is day 306 of the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Rounds towards negative infinity, where plain division rounds towards zero. One millisecond
// before the epoch is thus day -1 with 86,399,999 ms left, which reads as 1969-12-31 23:59:59.999.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int64_t DateTime::DayNumber() const { return DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day)); }

DateTime DateTime::FromUnixMilliseconds(int64_t ms) {
    DateTime t;
    const int64_t days = FloorDiv(ms, 86'400'000);
    int64_t rest = ms - days * 86'400'000;
    CivilFromDays(days, t.Year, t.Month, t.Day);
    t.Hour = static_cast<int>(rest / 3'600'000);
    rest %= 3'600'000;
    t.Minute = static_cast<int>(rest / 60'000);
    rest %= 60'000;
    t.Second = static_cast<int>(rest / 1000);
    t.Millisecond = static_cast<int>(rest % 1000);
    return t;
}

int64_t DateTime::ToUnixMilliseconds() const {
    return DayNumber() * 86'400'000 + Hour * 3'600'000LL + Minute * 60'000LL + Second * 1000LL + Millisecond;
}

int64_t Clock::UtcNowMilliseconds() { return Current()->UtcNowMilliseconds(); }
DateTime Clock::UtcNow() { return DateTime::FromUnixMilliseconds(UtcNowMilliseconds()); }
DateTime Clock::LocalNow() {
    // Shifted before the split so that the date rolls over too: 23:00 UTC at offset 120 reads
    // 01:00 on the next day.
    return DateTime::FromUnixMilliseconds(UtcNowMilliseconds() + Current()->LocalOffsetMinutes() * 60'000LL);
}
int Clock::LocalOffsetMinutes() { return Current()->LocalOffsetMinutes(); }
void Clock::Set(std::shared_ptr<IClock> clock) {
    Current() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

}  // namespace engine
