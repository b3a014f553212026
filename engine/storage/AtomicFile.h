#pragma once
// Whole-file reads and crash-safe whole-file writes. Every file the game saves goes through WriteFileAtomic,
// so a crash or power loss leaves either the old content or the new one, never a mix or a truncated file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` to a temporary file in the same folder, flushes and syncs it, renames it over `path` and
// syncs the folder. On failure the old file is untouched, the temporary file is removed and false is
// returned; the reason is logged as an error, or handed to `error` instead when it is given.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// WriteFileAtomic for a file saved again and again (settings at frame ends): the temporary file's name and the
// folder are worked out once, so a write that succeeds allocates nothing. One write at a time per writer.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path path);

    // The same steps, failures and messages as WriteFileAtomic.
    bool Write(std::string_view bytes, std::string* error = nullptr);

    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
    std::filesystem::path m_Folder;
    std::string m_Temporary;  // "<path>.tmp-", then "<pid>-<n>" filled in by each write
    std::size_t m_TemporaryStem = 0;
};

// The whole file, byte for byte. None when it cannot be read; a missing file is not logged (it is the normal
// first-launch case), any other failure is logged as an error.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Keeps a file that failed to parse for a human to look at: renames it to "<path>.corrupt" (replacing an
// older one) and logs an error naming both files and `reason`. The caller then goes on with defaults, and its
// next save cannot overwrite the bad file. Returns false when the rename failed (also logged).
bool SetAside(const std::filesystem::path& path, std::string_view reason);

}  // namespace engine
