#pragma once
// Levelled logging to stderr and, once the data folder is known, to a log file.
//
//     Log::Info("Loaded {} levels", count);
//     Log::Error("'{}' could not be parsed: {}", path, reason);
//
// Format strings are checked at compile time. A message below the current level costs one atomic load:
// nothing is formatted and nothing is allocated. Above it, the text is formatted into a stack buffer.
// Safe to call from any thread.

#include <fmt/format.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error, Off };

// "debug", "info", "warning" (or "warn"), "error", "off"; any letter case. None for anything else.
std::optional<LogLevel> ParseLogLevel(std::string_view text);
std::string_view LogLevelName(LogLevel level);

class Log {
public:
    template <class... Args>
    static void Debug(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Debug, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, format, std::forward<Args>(args)...);
    }

    // Messages below this level are dropped. Info by default.
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    static bool IsEnabled(LogLevel level) {
        return level != LogLevel::Off && static_cast<int>(level) >= s_Threshold.load(std::memory_order_relaxed);
    }

    // Also writes every message to this file from now on (the previous run's file is kept as "<stem>.1<ext>").
    // Returns false, with an error on stderr, when the file cannot be opened; stderr logging goes on.
    static bool SetFile(const std::filesystem::path& path);
    static void CloseFile();
    // Pushes buffered file output to disk (warnings and errors are flushed at once anyway).
    static void Flush();

private:
    friend class LogCapture;

    template <class... Args>
    static void Write(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
        if (!IsEnabled(level)) return;
        WriteFormatted(level, fmt::string_view(format), fmt::make_format_args(args...));
    }
    static void WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args);
    static void UpdateThreshold();

    // The lowest level anyone wants: the output level, lowered while a capture is listening.
    static inline std::atomic<int> s_Threshold{static_cast<int>(LogLevel::Info)};
};

struct LogRecord {
    LogLevel Level = LogLevel::Info;
    std::string Text;
};

// Records every message logged while it lives, so a test can assert that an error was reported:
//
//     engine::LogCapture capture;
//     store.Open(folder);
//     EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "corrupt"));
//
// A capture sees messages from `minimum` up even when the output level is higher; they still go to stderr
// only when the output level lets them. Captures may nest; each sees everything.
class LogCapture {
public:
    explicit LogCapture(LogLevel minimum = LogLevel::Debug);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // True when a message at exactly `level` contains `text`.
    bool Contains(LogLevel level, std::string_view text) const;
    // True when any message at any level contains `text`.
    bool Contains(std::string_view text) const;
    int Count(LogLevel level) const;
    std::vector<LogRecord> Records() const;
    void Clear();

private:
    friend class Log;
    void Add(LogLevel level, std::string_view text);

    LogLevel m_Minimum;
    mutable std::mutex m_Mutex;
    std::vector<LogRecord> m_Records;
};

}  // namespace engine
