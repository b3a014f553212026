#pragma once
// The stand-in's analytics transport: every event becomes one line of JSON appended to "analytics.jsonl" in
// the data folder:
//
//     {"name":"level","properties":{"levelStarted":1},"time":1717171717000}
//
// "time" is UTC milliseconds since the Unix epoch. Each line goes out in a single append, so a crash can at
// worst cut the last line short; the next run starts on a fresh line and readers skip a line that does not
// parse. Without a data folder the events are only logged.

#include "game/sdk_bridge/EventProperties.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AnalyticsLog {
public:
    static constexpr std::string_view c_FileName = "analytics.jsonl";

    AnalyticsLog() = delete;

    // Appends one event; false when it could not be written (logged).
    static bool Append(std::string_view name, const EventProperties& properties);
    // The text of one line, without its newline.
    static std::string FormatLine(std::string_view name, const EventProperties& properties, int64_t timeMilliseconds);

    // Every event of a file written this way, in order; lines that do not parse are skipped.
    static std::vector<nlohmann::json> ReadAll(const std::filesystem::path& file);
    // The file in the current data folder; none without one.
    static std::optional<std::filesystem::path> CurrentFile();
};
