#pragma once
// The key-value settings store: named ints, floats and strings kept in one JSON file, "settings.json" in
// the data folder:
//
//     { "BestScore": 120, "Debug_Cohort": "b", "MusicVolume": 0.8 }
//
// An int is written as a JSON integer and a float always with a fraction or exponent, so each value reads
// back as the type it was set with. Changes stay in memory until a flush writes them, atomically and only when
// something changed: Flush() at once (pause, focus loss, quit), FlushAtFrameEnd() at most once a second, so a
// crash loses at most the last second of changes. Once the text buffer has grown to the file's size, a flush
// allocates nothing.
//
// Reads never fail: a missing key, or a key holding another type, gives the caller's default. The one
// widening is GetFloat of an int key, which gives the int as a float; GetInt of a float key does not round.
//
// A file that cannot be parsed is kept aside as "settings.json.corrupt" with an error logged, and the store
// starts empty. A file that cannot be read at all is left alone: the store starts empty and no flush replaces
// it. Main thread only.

#include "engine/storage/AtomicFile.h"

#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class SettingsStore {
public:
    static constexpr std::string_view c_FileName = "settings.json";

    // A store kept in memory only; Flush() writes nothing.
    SettingsStore() = default;
    // Loads `file` when it exists; Flush() writes it.
    explicit SettingsStore(std::filesystem::path file);

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int value);
    // JSON has no NaN or infinity: such a value is refused with an error and the key keeps its old value.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    bool IsDirty() const { return m_Dirty; }
    // Writes the file when something changed since the last write. False when the write failed; the store
    // stays dirty so the next Flush() tries again. Only the first failure in a row is logged as an error.
    bool Flush();

    // Frame-end writes are at least this far apart in real time.
    static constexpr double c_FrameEndWriteInterval = 1.0;
    // The end-of-frame flush: writes a dirty store when c_FrameEndWriteInterval has passed since the last
    // frame-end write (so the first change after a quiet spell goes out at once), else leaves it dirty for a
    // later frame. `realSeconds` is the world's real time. Returns what Flush() returns, true when waiting.
    bool FlushAtFrameEnd(double realSeconds);

    // Empty for a store kept in memory only.
    const std::filesystem::path& FilePath() const { return m_File; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void Set(std::string_view key, Value value);
    // Fills m_Text; reused, so it allocates only while the text outgrows every earlier one.
    void WriteText();

    std::filesystem::path m_File;
    std::optional<AtomicFileWriter> m_Writer;  // none for a store kept in memory only
    static constexpr std::size_t c_TextRoom = 4096;
    std::string m_Text;
    std::map<std::string, Value, std::less<>> m_Values;
    bool m_Dirty = false;
    bool m_LastFlushFailed = false;
    double m_LastFrameEndWrite = -std::numeric_limits<double>::infinity();
};

}  // namespace engine
