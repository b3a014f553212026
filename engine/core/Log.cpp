/*
 * Sends formatted messages to the spdlog sinks and to any live captures. A message that passes the
 * inline threshold check is formatted first, then delivered under one process-wide mutex that also
 * guards the sink list and the capture list. The threshold is derived from the output level and
 * the captures, so every change to either must be followed by UpdateThreshold.
 */
#include "engine/core/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

namespace engine {
namespace {

constexpr std::size_t c_MaxFileBytes = 8 * 1024 * 1024;
// Files kept besides the current one when the log rotates, on opening or on reaching the size
// limit.
constexpr std::size_t c_KeptFiles = 1;

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        case LogLevel::Off: break;
    }
    return spdlog::level::off;
}

// Mutex guards File, Captures and the sink list inside Logger. OutputLevel is atomic because Level
// reads it without the lock.
struct LogState {
    std::mutex Mutex;
    std::shared_ptr<spdlog::logger> Logger;
    std::shared_ptr<spdlog::sinks::sink> Stderr;
    std::shared_ptr<spdlog::sinks::sink> File;
    std::vector<LogCapture*> Captures;
    std::atomic<int> OutputLevel{static_cast<int>(LogLevel::Info)};

    LogState() {
        Stderr = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        Stderr->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        Logger = std::make_shared<spdlog::logger>("engine", Stderr);
        Logger->set_level(spdlog::level::trace);  // filtering is ours
        // Lower levels may stay buffered until Flush, CloseFile or the next warning.
        Logger->flush_on(spdlog::level::warn);
    }
};

// Never destroyed: objects torn down during static destruction may still log. The file is a stdio stream,
// which exit() flushes.
LogState& State() {
    static LogState* state = new LogState();
    return *state;
}

}  // namespace

std::optional<LogLevel> ParseLogLevel(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "debug") return LogLevel::Debug;
    if (lower == "info") return LogLevel::Info;
    if (lower == "warning" || lower == "warn") return LogLevel::Warning;
    if (lower == "error") return LogLevel::Error;
    if (lower == "off") return LogLevel::Off;
    return std::nullopt;
}

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: break;
    }
    return "off";
}

// The level is stored before the lock is taken, so when two threads set it at once, the last to
// recompute the threshold sees the final value.
void Log::SetLevel(LogLevel level) {
    State().OutputLevel.store(static_cast<int>(level), std::memory_order_relaxed);
    std::lock_guard lock(State().Mutex);
    UpdateThreshold();
}

LogLevel Log::Level() { return static_cast<LogLevel>(State().OutputLevel.load(std::memory_order_relaxed)); }

bool Log::SetFile(const std::filesystem::path& path) {
    LogState& state = State();
    std::shared_ptr<spdlog::sinks::sink> file;
    // Opened before the lock is taken: Error below locks the same non-recursive mutex and would
    // deadlock if it were held here. On failure the previous file, if there was one, stays in use.
    try {
        file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path.string(), c_MaxFileBytes, c_KeptFiles,
                                                                      /*rotate_on_open=*/true);
    } catch (const std::exception& e) {
        Error("Log file '{}' could not be opened: {}", path.string(), e.what());
        return false;
    }
    file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    {
        std::lock_guard lock(state.Mutex);
        auto& sinks = state.Logger->sinks();
        // Drops the earlier file sink, so messages go to one file at a time.
        if (state.File) sinks.erase(std::remove(sinks.begin(), sinks.end(), state.File), sinks.end());
        state.File = file;
        sinks.push_back(file);
    }
    return true;
}

// Does nothing when no file is set. Stderr output goes on, and SetFile may be called again later.
void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.Mutex);
    if (!state.File) return;
    state.File->flush();
    auto& sinks = state.Logger->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), state.File), sinks.end());
    state.File.reset();
}

void Log::Flush() {
    LogState& state = State();
    std::lock_guard lock(state.Mutex);
    state.Logger->flush();
}

// Formatting comes before the lock, so a slow custom formatter doesn't hold up other threads, and
// one that logs doesn't deadlock.
void Log::WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args) {
    fmt::memory_buffer text;
    try {
        fmt::vformat_to(std::back_inserter(text), format, args);
    } catch (const fmt::format_error& e) {
        // Only a custom formatter can fail at run time; keep the raw text rather than losing the message.
        text.clear();
        fmt::format_to(std::back_inserter(text), "{} (formatting failed: {})", format, e.what());
    }
    const std::string_view message(text.data(), text.size());

    LogState& state = State();
    // One lock for sinks and captures: SetFile swaps the sink list, and lines from two threads stay whole.
    std::lock_guard lock(state.Mutex);
    // The level is tested again because a capture may have lowered the threshold. With output at
    // Warning and a capture at Debug, an Info message gets this far, skips the sinks and reaches
    // only the capture. The text is passed as a plain string, so braces in it are not formatted
    // again.
    if (static_cast<int>(level) >= state.OutputLevel.load(std::memory_order_relaxed))
        state.Logger->log(ToSpdlog(level), spdlog::string_view_t(message.data(), message.size()));
    // Add takes the capture's own mutex while the state mutex is held. Code holding a capture's
    // mutex must therefore not log, or the two locks could be taken in opposite orders.
    for (LogCapture* capture : state.Captures)
        if (level >= capture->m_Minimum) capture->Add(level, message);
}

// Callers hold the state mutex.
void Log::UpdateThreshold() {
    const LogState& state = State();
    int threshold = state.OutputLevel.load(std::memory_order_relaxed);
    for (const LogCapture* capture : state.Captures) threshold = std::min(threshold, static_cast<int>(capture->m_Minimum));
    s_Threshold.store(threshold, std::memory_order_relaxed);
}

LogCapture::LogCapture(LogLevel minimum) : m_Minimum(minimum) {
    std::lock_guard lock(State().Mutex);
    State().Captures.push_back(this);
    Log::UpdateThreshold();
}

// Unregistering under the state mutex waits for a message being delivered, so no thread can call
// Add on this capture afterwards. The threshold then rises again if this capture was what held it
// down.
LogCapture::~LogCapture() {
    std::lock_guard lock(State().Mutex);
    auto& captures = State().Captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
    Log::UpdateThreshold();
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(m_Mutex);
    return std::any_of(m_Records.begin(), m_Records.end(), [&](const LogRecord& r) {
        return r.Level == level && r.Text.find(text) != std::string::npos;
    });
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(m_Mutex);
    return std::any_of(m_Records.begin(), m_Records.end(),
                       [&](const LogRecord& r) { return r.Text.find(text) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(m_Mutex);
    return static_cast<int>(
        std::count_if(m_Records.begin(), m_Records.end(), [&](const LogRecord& r) { return r.Level == level; }));
}

// Returns a copy, so the caller can walk the records while other threads go on logging.
std::vector<LogRecord> LogCapture::Records() const {
    std::lock_guard lock(m_Mutex);
    return m_Records;
}

void LogCapture::Clear() {
    std::lock_guard lock(m_Mutex);
    m_Records.clear();
}

// Copies the text, which points into WriteFormatted's local buffer.
void LogCapture::Add(LogLevel level, std::string_view text) {
    std::lock_guard lock(m_Mutex);
    m_Records.push_back({level, std::string(text)});
}

}  // namespace engine
