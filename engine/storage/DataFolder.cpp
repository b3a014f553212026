/*
 * Maps checked keys to paths directly under one root folder and runs the file operations on them.
 * A DataFolder holds just its root path, and code outside the class gets one from a path through
 * Open, so the folder existed at that moment. Keyed operations go through PathFor first and give
 * up when it refuses the key. Contents are read and written by the functions of AtomicFile.h,
 * while deleting and moving call POSIX directly. One process-wide slot holds the current folder,
 * which stays empty until SetCurrent fills it.
 */
#include "engine/storage/DataFolder.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view c_AppFolderName = "shavings";

std::optional<DataFolder>& CurrentSlot() {
    static std::optional<DataFolder> current;
    return current;
}

// Only absolute paths count: a relative $XDG_DATA_HOME is to be ignored, and a relative $HOME is a mistake.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> HomeFromPasswordFile() {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // A user without an entry gives a return of 0 with `found` null, so both are tested. The
    // strings of `entry` lie in `buffer`, so the path must be copied out before returning.
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) != 0 || !found || !found->pw_dir)
        return std::nullopt;
    std::filesystem::path path(found->pw_dir);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

}  // namespace

bool IsSafeFileKey(std::string_view key) {
    if (key.empty() || key == ".") return false;
    // The explicit length 3 keeps the NUL in the searched set; a plain literal would end before
    // it. Two dots are refused anywhere, so "a..b" fails as well as "..", while ".hidden" passes.
    return key.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           key.find("..") == std::string_view::npos;
}

// Only works out a path and creates nothing. With no usable XDG_DATA_HOME and HOME=/home/player it
// gives /home/player/.local/share/shavings.
std::filesystem::path DataFolder::DefaultRoot() {
    if (auto xdg = AbsoluteFromEnvironment("XDG_DATA_HOME")) return *xdg / c_AppFolderName;
    auto home = AbsoluteFromEnvironment("HOME");
    if (!home) home = HomeFromPasswordFile();
    if (home) return *home / ".local" / "share" / c_AppFolderName;
    return std::filesystem::path("shavings-data");
}

std::optional<DataFolder> DataFolder::Open(const std::filesystem::path& root) {
    std::error_code error;
    std::filesystem::create_directories(root, error);
    if (error) {
        Log::Error("Data folder '{}' could not be created: {}", root.string(), error.message());
        return std::nullopt;
    }
    if (!std::filesystem::is_directory(root, error)) {
        Log::Error("Data folder '{}' is not a folder", root.string());
        return std::nullopt;
    }
    return DataFolder(root);
}

// The pointer leads into the slot itself, so it must not be kept across a SetCurrent that empties
// it.
const DataFolder* DataFolder::Current() {
    const auto& current = CurrentSlot();
    return current ? &*current : nullptr;
}

void DataFolder::SetCurrent(std::optional<DataFolder> folder) { CurrentSlot() = std::move(folder); }

std::optional<std::filesystem::path> DataFolder::PathFor(std::string_view key) const {
    if (!IsSafeFileKey(key)) {
        // The key may hold anything, NUL bytes included: show it escaped.
        Log::Error("Refused file name {:?} in data folder '{}': a file name may not be empty, hold '/', '\\', "
                   "'..' or NUL",
                   std::string(key), m_Root.string());
        return std::nullopt;
    }
    // Joining an absolute path would drop the root altogether; the refusal of '/' above rules that
    // out.
    return m_Root / key;
}

// Follows links and counts folders, so a dangling link is false here although ListFiles names it.
// A failed lookup is false too.
bool DataFolder::Exists(std::string_view key) const {
    const auto path = PathFor(key);
    std::error_code error;
    return path && std::filesystem::exists(*path, error);
}

std::optional<std::string> DataFolder::Read(std::string_view key, const ReadOptions& options) const {
    const auto path = PathFor(key);
    if (!path) return std::nullopt;
    return ReadFile(*path, options);
}

bool DataFolder::Write(std::string_view key, std::string_view bytes) const {
    const auto path = PathFor(key);
    return path && WriteFileAtomic(*path, bytes);
}

bool DataFolder::Delete(std::string_view key) const {
    const auto path = PathFor(key);
    if (!path) return false;
    // unlink removes a link itself, not its target, and fails on a folder.
    if (::unlink(path->c_str()) != 0 && errno != ENOENT) {
        Log::Error("'{}' could not be deleted: {}", path->string(), std::error_code(errno, std::system_category()).message());
        return false;
    }
    return true;
}

bool DataFolder::Move(std::string_view from, std::string_view to) const {
    // Both keys are resolved before either is tested, so two bad names are both logged.
    const auto source = PathFor(from);
    const auto target = PathFor(to);
    if (!source || !target || !MayReplace(*target)) return false;
    if (::rename(source->c_str(), target->c_str()) != 0) {
        Log::Error("'{}' could not be moved to '{}': {}", source->string(), target->string(),
                   std::error_code(errno, std::system_category()).message());
        return false;
    }
    return true;
}

std::optional<DataFolder> DataFolder::Subfolder(std::string_view key) const {
    const auto path = PathFor(key);
    if (!path) return std::nullopt;
    return Open(*path);
}

std::vector<std::string> DataFolder::ListFiles(std::string_view suffix) const {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(m_Root, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;  // a file removed meanwhile is skipped, not a failed listing
        // Anything but a folder: a file that cannot be read is still there, and its reader must see it.
        if (it->symlink_status(entryError).type() == std::filesystem::file_type::directory) continue;
        std::string name = it->path().filename().string();
        // The size test comes first because the unsigned subtraction would wrap for a name shorter
        // than the suffix. For "a.save" and ".save" the comparison starts at 6 - 5 = 1.
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(std::move(name));
    }
    if (error) Log::Error("Data folder '{}' could not be listed: {}", m_Root.string(), error.message());
    // Directory order is unspecified, hence the sort. After a listing error the names gathered so
    // far are still returned.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
