#pragma once
// Dates in the signed 64-bit binary form the packages store as text: the low 62 bits count 100-nanosecond
// ticks since 0001-01-01 00:00:00, the top two bits hold the kind (1 = UTC, what this code writes). The value 0
// is the minimum date, which stored dates use for "unset". A local-clock date sets bit 63 instead and keeps the
// same instant in UTC in bits 0..61 (a tick count below zero as 2^62 plus it); the missions file stores those.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace OstrelPackages::Tech {

class BinaryDate {
public:
    static constexpr int64_t c_TicksPerMillisecond = 10'000;
    // 1970-01-01 in ticks since 0001-01-01.
    static constexpr int64_t c_UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr int64_t c_TicksMask = 0x3FFF'FFFF'FFFF'FFFF;
    static constexpr uint64_t c_KindUtc = uint64_t{1} << 62;
    static constexpr uint64_t c_KindLocal = uint64_t{1} << 63;
    // 9999-12-31 23:59:59.9999999, the last tick a date can hold.
    static constexpr int64_t c_MaxTicks = 3'155'378'975'999'999'999;

    // A UTC time in Unix milliseconds as a binary date of kind UTC.
    static int64_t FromUnixMilliseconds(int64_t unixMs) {
        const int64_t ticks = unixMs * c_TicksPerMillisecond + c_UnixEpochTicks;
        return static_cast<int64_t>(static_cast<uint64_t>(ticks) | c_KindUtc);
    }
    // The Unix milliseconds of a binary date's ticks, whatever its kind bits (those this code reads are UTC).
    static int64_t ToUnixMilliseconds(int64_t binary) {
        const int64_t ticks = binary & c_TicksMask;
        const int64_t fromEpoch = ticks - c_UnixEpochTicks;
        // Floor, so a date before 1970 does not round toward it.
        return fromEpoch >= 0 ? fromEpoch / c_TicksPerMillisecond
                              : -((-fromEpoch + c_TicksPerMillisecond - 1) / c_TicksPerMillisecond);
    }
    static bool IsMinimum(int64_t binary) { return (binary & c_TicksMask) == 0; }

    // Ticks since 0001-01-01 UTC of a UTC time in Unix milliseconds.
    static constexpr int64_t TicksFromUnixMilliseconds(int64_t unixMs) {
        return unixMs * c_TicksPerMillisecond + c_UnixEpochTicks;
    }
    // A local-clock date of the UTC instant `ticks`.
    static constexpr int64_t LocalFromTicks(int64_t ticks) {
        const uint64_t low = static_cast<uint64_t>(ticks < 0 ? (int64_t{1} << 62) + ticks : ticks) & c_TicksMask;
        return static_cast<int64_t>(low | c_KindLocal);
    }
    // The UTC ticks of any encoded date (local, UTC or unspecified kind); none for an instant no date can be
    // (before year 1 or after year 9999).
    static constexpr std::optional<int64_t> TicksOf(int64_t binary) {
        int64_t ticks = binary & c_TicksMask;
        if ((static_cast<uint64_t>(binary) & c_KindLocal) != 0 && ticks > c_MaxTicks) ticks -= int64_t{1} << 62;
        if (ticks < 0 || ticks > c_MaxTicks) return std::nullopt;
        return ticks;
    }

    // The decimal text of the value, as stored.
    static std::string ToText(int64_t binary) { return std::to_string(binary); }
    // None unless the whole text is a signed 64-bit decimal.
    static std::optional<int64_t> Parse(std::string_view text);
};

}  // namespace OstrelPackages::Tech
