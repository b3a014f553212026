#pragma once
// Wall-clock time (UTC and local), replaceable so tests can cross day boundaries at will.

#include <chrono>
#include <cstdint>
#include <memory>

namespace engine {

struct DateTime {
    int Year = 1970;
    int Month = 1;  // 1..12
    int Day = 1;    // 1..31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;

    bool SameDay(const DateTime& other) const { return Year == other.Year && Month == other.Month && Day == other.Day; }
    // Days since 1970-01-01 of this calendar date.
    int64_t DayNumber() const;
    static DateTime FromUnixMilliseconds(int64_t ms);
    int64_t ToUnixMilliseconds() const;
    auto operator<=>(const DateTime&) const = default;
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual int64_t UtcNowMilliseconds() const = 0;   // since the Unix epoch
    virtual int LocalOffsetMinutes() const = 0;       // local time minus UTC
};

class Clock {
public:
    static int64_t UtcNowMilliseconds();
    static DateTime UtcNow();
    static DateTime LocalNow();
    static int LocalOffsetMinutes();
    // Replaces the clock; nullptr restores the system clock.
    static void Set(std::shared_ptr<IClock> clock);
};

// A clock that stands still until told otherwise.
class FakeClock final : public IClock {
public:
    explicit FakeClock(int64_t utcMilliseconds = 0, int offsetMinutes = 0)
        : m_Now(utcMilliseconds), m_Offset(offsetMinutes) {}
    int64_t UtcNowMilliseconds() const override { return m_Now; }
    int LocalOffsetMinutes() const override { return m_Offset; }
    void Set(int64_t utcMilliseconds) { m_Now = utcMilliseconds; }
    void Advance(int64_t milliseconds) { m_Now += milliseconds; }
    void SetOffsetMinutes(int minutes) { m_Offset = minutes; }

private:
    int64_t m_Now;
    int m_Offset;
};

}  // namespace engine
