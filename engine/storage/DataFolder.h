#pragma once
// The persistent data folder: settings, saves, progress lists and the log live here. By default it is the
// per-user data folder ($XDG_DATA_HOME, else ~/.local/share) + "/shavings"; the app's --data-dir and the tests
// choose another one.
//
// Files inside are named by keys. A key is one file name, never a path: it is checked with IsSafeFileKey
// before it is joined, so a name that came from data cannot reach outside the folder. Subfolders are opened
// one checked key at a time with Subfolder(). Writes are atomic (see AtomicFile.h).

#include "engine/storage/AtomicFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// False for "", ".", "..", and any key holding "/", "\\", "..", or a NUL byte.
bool IsSafeFileKey(std::string_view key);

class DataFolder {
public:
    // The folder the app uses when no other is given. Never fails: without an absolute $XDG_DATA_HOME or
    // home folder ($HOME, else the password database) it is "shavings-data" in the working folder.
    static std::filesystem::path DefaultRoot();

    // Creates the folder when needed. None, with an error logged, when that fails or the path is not a folder.
    static std::optional<DataFolder> Open(const std::filesystem::path& root);

    // The folder the app opened at start-up, for code that has no other way to reach it; null until then.
    static const DataFolder* Current();
    static void SetCurrent(std::optional<DataFolder> folder);

    const std::filesystem::path& Root() const { return m_Root; }

    // The path of the file named `key`; none (and an error logged) for an unsafe key.
    std::optional<std::filesystem::path> PathFor(std::string_view key) const;

    bool Exists(std::string_view key) const;
    // Bytes in and out: text and binary alike. Writes replace the file atomically. Reads take only regular
    // files within the options' limit and do not follow links (see ReadOptions).
    std::optional<std::string> Read(std::string_view key, const ReadOptions& options = c_ReadSmallSave) const;
    bool Write(std::string_view key, std::string_view bytes) const;
    // True when the file is gone afterwards (also when it never existed).
    bool Delete(std::string_view key) const;
    // Atomically replaces `to` with `from`; refused when `to` could not be read this run (MayReplace).
    bool Move(std::string_view from, std::string_view to) const;
    // The subfolder `key`, created when needed.
    std::optional<DataFolder> Subfolder(std::string_view key) const;
    // Names of the files whose name ends with `suffix` (e.g. ".save"), sorted: everything but folders, so
    // that a link or FIFO in a file's place is seen (and refused) by its reader.
    std::vector<std::string> ListFiles(std::string_view suffix = {}) const;

private:
    explicit DataFolder(std::filesystem::path root) : m_Root(std::move(root)) {}

    std::filesystem::path m_Root;
};

}  // namespace engine
