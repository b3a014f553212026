#pragma once
// The stand-in's analytics transport: every event becomes one line of JSON appended to "analytics.jsonl" in
// the data folder:
//
//     {"name":"level","properties":{"levelStarted":1},"type":null,"providers":[],"time":1717171717000}
//
// Custom events also carry their "type" (null for none) and their "providers" (names; empty for none); game
// starts and finishes carry neither. "time" is UTC milliseconds since the Unix epoch. Each line goes out in a single append, so a crash can at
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

    // Appends one event; false when it could not be written (logged). The members of `extra` (an object, or
    // null for none) follow "properties" on the line.
    static bool Append(std::string_view name, const EventProperties& properties,
                       const EventProperties& extra = nullptr);
    // The text of one line, without its newline.
    static std::string FormatLine(std::string_view name, const EventProperties& properties, int64_t timeMilliseconds,
                                  const EventProperties& extra = nullptr);

    // Every event of a file written this way, in order; lines that do not parse are skipped.
    static std::vector<nlohmann::json> ReadAll(const std::filesystem::path& file);
    // The file in the current data folder; none without one.
    static std::optional<std::filesystem::path> CurrentFile();
};
