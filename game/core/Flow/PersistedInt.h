#pragma once
// The game core's persisted whole numbers (level number, chest-room keys, best score): a cache that starts at -1
// (not loaded), filled from the settings store on first read when the key exists, read back clamped to a
// minimum; a write clamps, keeps and writes the key at once. The owner raises its own notification.

#include <string_view>

class PersistedInt {
public:
    constexpr PersistedInt(std::string_view key, int minimum) : m_Key(key), m_Minimum(minimum) {}

    // max(minimum, the stored or cached value); the minimum when the key was never written.
    int Get();
    // Stores max(minimum, value) and returns it.
    int Set(int value);
    // The raw cache: -1 until the value was read or written.
    int Cached() const { return m_Value; }
    std::string_view Key() const { return m_Key; }

private:
    std::string_view m_Key;
    int m_Minimum;
    int m_Value = -1;
};
