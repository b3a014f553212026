#pragma once
// Whole-file reads and crash-safe whole-file writes. Every file the game saves goes through WriteFileAtomic,
// so a crash or power loss leaves either the old content or the new one, never a mix or a truncated file.

#include <cstddef>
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

// How one read may go, by the kind of file read.
struct ReadOptions {
    // A larger file is refused (ReadStatus::TooLarge), also one that grows past it while being read.
    std::size_t MaxBytes = 0;
    // A file of the data folder: a link in its place is not followed, and a file there that cannot be read
    // is never replaced for the rest of the run (see MayReplace), so what it holds is not lost.
    bool InDataFolder = true;
};
// Settings, preferences and the SDK stand-in's override.
inline constexpr ReadOptions c_ReadSmallSave{std::size_t{4} << 20, true};
// The data layer's stores and the analytics log.
inline constexpr ReadOptions c_ReadLargeSave{std::size_t{64} << 20, true};
// Shipped content, input scripts, fonts: links are followed (the build tree links its content folder).
inline constexpr ReadOptions c_ReadContent{std::size_t{256} << 20, false};

enum class ReadStatus { Read, Missing, Unreadable, TooLarge };

struct FileRead {
    ReadStatus Status = ReadStatus::Missing;
    std::string Bytes;  // when Read
    std::string Error;  // why not, for Unreadable and TooLarge
};

// Reads a regular file whole, never blocking on a FIFO or device and never taking more than the limit.
// Nothing is logged here except an unreadable file of the data folder: that one is reported as left alone.
FileRead ReadRegularFile(const std::filesystem::path& path, const ReadOptions& options);

// The whole file, byte for byte. None when it cannot be read; a missing file is not logged (it is the normal
// first-launch case), any other failure is logged as an error.
std::optional<std::string> ReadFile(const std::filesystem::path& path, const ReadOptions& options);

// Refuses every later save of `path` this run (MayReplace). False when it was refused already. Reads of the
// data folder call it for a file they cannot read; callers add files a save would otherwise replace later.
bool KeepUnreplaced(const std::filesystem::path& path);

// False (with the reason in `error` when given) for a file of the data folder that existed but could not be
// read this run: replacing it would lose what it holds. Every save checks it.
bool MayReplace(const std::filesystem::path& path, std::string* error = nullptr);

// Removes the "<file>.tmp-<pid>-<n>" files that writers killed mid-write left in `folder` and the folders
// below it; those of a process still running are kept. Returns how many were removed.
int RemoveStrayTemporaryFiles(const std::filesystem::path& folder);

// Keeps a file that failed to parse for a human to look at: renames it to "<path>.corrupt" (replacing an
// older one) and logs an error naming both files and `reason`. The caller then goes on with defaults, and its
// next save cannot overwrite the bad file. Returns false when the rename failed (also logged).
bool SetAside(const std::filesystem::path& path, std::string_view reason);

}  // namespace engine
