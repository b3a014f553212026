/*
 * Writes analytics events to a text file, one JSON object per line, and reads them back. Append
 * formats the line first, so it reaches the debug log even when no file can be written, then opens
 * the file, checks it, repairs an unfinished last line and writes. The file is opened and closed
 * for each event, so no descriptor is held between calls. ReadAll is the counterpart and keeps
 * only the lines that parse to an object.
 */
#include "game/sdk_bridge/AnalyticsLog.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonBinding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

namespace {

// True when the file exists, is not empty and does not end with a newline (a line cut short by a crash).
bool EndsMidLine(int fd) {
    struct stat info {};
    // The empty file must be ruled out first: its last byte would be at offset -1. A file just
    // created by the open in Append ends here too.
    if (fstat(fd, &info) != 0 || info.st_size == 0) return false;
    char last = '\n';
    if (pread(fd, &last, 1, info.st_size - 1) != 1) return false;
    return last != '\n';
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write may accept only part of the text: if 120 of 200 bytes went out, the next round
        // sends the remaining 80 from offset 120. An interrupted call is simply repeated.
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string AnalyticsLog::FormatLine(std::string_view name, const EventProperties& properties,
                                     int64_t timeMilliseconds, const EventProperties& extra) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["name"] = std::string(name);
    line["properties"] = properties.is_object() ? properties : EventProperties::object();
    // Members of `extra` cannot replace "name" or "properties", and "time" is held back because it
    // is added last with the caller's value.
    if (extra.is_object())
        for (const auto& [key, value] : extra.items())
            if (!line.contains(key) && key != "time") line[key] = value;
    line["time"] = timeMilliseconds;
    // Indent -1 keeps the object on one line, and newlines inside texts are escaped, so one event
    // can never span two lines. Invalid UTF-8 is replaced; the default handler would throw.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<std::filesystem::path> AnalyticsLog::CurrentFile() {
    const engine::DataFolder* folder = engine::DataFolder::Current();
    if (!folder) return std::nullopt;
    return folder->PathFor(c_FileName);
}

bool AnalyticsLog::Append(std::string_view name, const EventProperties& properties, const EventProperties& extra) {
    std::string line = FormatLine(name, properties, engine::Clock::UtcNowMilliseconds(), extra);
    engine::Log::Debug("Analytics: {}", line);
    const std::optional<std::filesystem::path> file = CurrentFile();
    if (!file) {
        // Static, so the warning appears once per process and not once per event.
        static bool s_Reported = false;
        if (!s_Reported) engine::Log::Warning("No data folder: analytics events are not saved");
        s_Reported = true;
        return false;
    }
    // Neither a link planted in its place (it could lead outside the data folder) nor anything but a regular
    // file (a FIFO would block the game) is written to.
    const int fd = open(file->c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::Log::Error("'{}' cannot be opened for analytics: {}", file->string(),
                           errno == ELOOP ? "it is a symbolic link, which is not followed" : std::strerror(errno));
        return false;
    }
    struct stat info {};
    // Checks the opened descriptor and not the path, so the file tested is the very file written
    // to.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        engine::Log::Error("'{}' cannot be opened for analytics: it is not a regular file", file->string());
        close(fd);
        return false;
    }
    // A file ending in `{"name":"le` gets "\n{...}\n", so the broken piece stays alone on its line
    // and the new event remains readable. Reading that last byte is why the file is opened for
    // reading as well.
    if (EndsMidLine(fd)) line.insert(line.begin(), '\n');
    line.push_back('\n');
    const bool written = WriteAll(fd, line);
    if (!written) engine::Log::Error("Analytics event '{}' could not be written: {}", name, std::strerror(errno));
    close(fd);
    return written;
}

std::vector<nlohmann::json> AnalyticsLog::ReadAll(const std::filesystem::path& file) {
    std::vector<nlohmann::json> events;
    const std::optional<std::string> text = engine::ReadFile(file, engine::c_ReadLargeSave);
    if (!text) return events;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        std::string error;
        std::optional<nlohmann::json> event = engine::ParseJson(line, error);
        // A line holding valid JSON of another kind, such as `12`, is dropped too, so callers may
        // rely on objects.
        if (event && event->is_object()) events.push_back(std::move(*event));
    }
    return events;
}
