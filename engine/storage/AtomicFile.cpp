#include "engine/storage/AtomicFile.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <mutex>
#include <set>
#include <system_error>

namespace engine {
namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::system_category()).message(); }

// Retries the call while a signal interrupts it.
template <class F>
auto Retry(F&& call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = Retry([&] { return ::write(fd, bytes.data(), bytes.size()); });
        if (written < 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The folder's entry for the renamed file reaches the disk only when the folder itself is synced.
// Some file systems cannot sync a folder (EINVAL); the rename has happened, so that is not a failure.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = Retry([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) {
        Log::Warning("Folder '{}' could not be opened to sync it: {}", folder.string(), ErrnoText(errno));
        return;
    }
    if (::fsync(fd) != 0 && errno != EINVAL)
        Log::Warning("Folder '{}' could not be synced: {}", folder.string(), ErrnoText(errno));
    ::close(fd);
}

// Numbers the temporary files of every writer, so that names are unique among threads and calls too.
std::atomic<unsigned> s_TemporaryCounter{0};

// Files of the data folder that could not be read this run, by the path they were read with (savers build
// their paths the same way). Checked before every save without allocating; empty in a normal run, so the check
// is one atomic load.
struct Unreplaceable {
    std::mutex Lock;
    std::set<std::string, std::less<>> Paths;
    std::atomic<bool> Any{false};
};

Unreplaceable& KeptFiles() {
    static Unreplaceable kept;
    return kept;
}


bool Fail(const std::filesystem::path& path, std::string_view step, int error, std::string* errorOut) {
    std::string message = fmt::format("'{}' could not be saved: {} failed: {}", path.string(), step, ErrnoText(error));
    if (errorOut)
        *errorOut = std::move(message);
    else
        Log::Error("{}", message);
    return false;
}

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    return AtomicFileWriter(path).Write(bytes, error);
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path path)
    : m_Path(std::move(path)), m_Folder(m_Path.has_parent_path() ? m_Path.parent_path() : ".") {
    m_Temporary = m_Path.native() + ".tmp-";
    m_TemporaryStem = m_Temporary.size();
    m_Temporary.reserve(m_TemporaryStem + 32);  // room for any "<pid>-<n>"
}

bool AtomicFileWriter::Write(std::string_view bytes, std::string* error) {
    if (!MayReplace(m_Path, error)) return false;
    // Unique among threads and processes: the pid tells processes apart (a forked child included), the
    // counter threads and calls.
    char suffix[32];
    const auto written = fmt::format_to_n(suffix, sizeof suffix, "{}-{}", ::getpid(), s_TemporaryCounter.fetch_add(1));
    m_Temporary.resize(m_TemporaryStem);
    m_Temporary.append(suffix, written.out);
    const char* temporary = m_Temporary.c_str();

    // A link planted under the temporary name is not followed: O_EXCL refuses any existing name.
    const int fd =
        Retry([&] { return ::open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666); });
    if (fd < 0) return Fail(m_Path, "creating the temporary file", errno, error);

    const char* failedStep = nullptr;
    if (!WriteAll(fd, bytes))
        failedStep = "writing";
    else if (::fsync(fd) != 0)
        failedStep = "syncing";
    int savedErrno = errno;
    // close() can report a delayed write error (e.g. on network file systems): it counts as a failed write.
    if (::close(fd) != 0 && !failedStep) {
        failedStep = "closing";
        savedErrno = errno;
    }
    if (!failedStep && ::rename(temporary, m_Path.c_str()) != 0) {
        failedStep = "renaming the temporary file";
        savedErrno = errno;
    }
    if (failedStep) {
        ::unlink(temporary);
        return Fail(m_Path, failedStep, savedErrno, error);
    }
    SyncFolder(m_Folder);
    return true;
}

FileRead ReadRegularFile(const std::filesystem::path& path, const ReadOptions& options) {
    FileRead result;
    const auto refuse = [&](ReadStatus status, std::string reason) {
        result.Status = status;
        result.Error = std::move(reason);
        if (status == ReadStatus::Unreadable && options.InDataFolder && KeepUnreplaced(path))
            Log::Error("'{}' cannot be read ({}); it is left as it is and nothing is saved over it this run",
                       path.string(), result.Error);
        return std::move(result);
    };
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer forever.
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (options.InDataFolder) flags |= O_NOFOLLOW;
    const int fd = Retry([&] { return ::open(path.c_str(), flags); });
    if (fd < 0) {
        const int openErrno = errno;
        if (openErrno == ENOENT) return refuse(ReadStatus::Missing, {});
        if (openErrno == ELOOP && options.InDataFolder)
            return refuse(ReadStatus::Unreadable, "it is a symbolic link, which is not followed");
        return refuse(ReadStatus::Unreadable, ErrnoText(openErrno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int statErrno = errno;
        ::close(fd);
        return refuse(ReadStatus::Unreadable, ErrnoText(statErrno));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(ReadStatus::Unreadable, S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a regular file");
    }
    const auto tooLarge = [&] {
        return refuse(ReadStatus::TooLarge, fmt::format("it is larger than the {} bytes allowed", options.MaxBytes));
    };
    if (static_cast<std::uintmax_t>(info.st_size) > options.MaxBytes) {
        ::close(fd);
        return tooLarge();
    }
    std::string& bytes = result.Bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[16 * 1024];
    for (;;) {
        const ssize_t count = Retry([&] { return ::read(fd, chunk, sizeof chunk); });
        if (count < 0) {
            const int readErrno = errno;
            ::close(fd);
            bytes = {};
            return refuse(ReadStatus::Unreadable, ErrnoText(readErrno));
        }
        if (count == 0) break;
        // A file that grows while it is read (a log, an endless file) stops at the limit.
        if (bytes.size() + static_cast<std::size_t>(count) > options.MaxBytes) {
            ::close(fd);
            bytes = {};
            return tooLarge();
        }
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
    ::close(fd);
    result.Status = ReadStatus::Read;
    return result;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, const ReadOptions& options) {
    FileRead read = ReadRegularFile(path, options);
    switch (read.Status) {
        case ReadStatus::Read: return std::move(read.Bytes);
        case ReadStatus::Missing: return std::nullopt;
        case ReadStatus::Unreadable:
            // Already reported as left alone.
            if (options.InDataFolder) return std::nullopt;
            break;
        case ReadStatus::TooLarge: break;
    }
    Log::Error("'{}' could not be read: {}", path.string(), read.Error);
    return std::nullopt;
}

bool KeepUnreplaced(const std::filesystem::path& path) {
    Unreplaceable& kept = KeptFiles();
    const std::lock_guard lock(kept.Lock);
    if (!kept.Paths.insert(path.native()).second) return false;
    kept.Any = true;
    return true;
}

bool MayReplace(const std::filesystem::path& path, std::string* error) {
    Unreplaceable& kept = KeptFiles();
    if (!kept.Any) return true;
    {
        const std::lock_guard lock(kept.Lock);
        if (!kept.Paths.contains(std::string_view(path.native()))) return true;
    }
    std::string message =
        fmt::format("'{}' is not saved: it could not be read at start, and saving would replace it", path.string());
    if (error)
        *error = std::move(message);
    else
        Log::Error("{}", message);
    return false;
}

namespace {

// "<name>.tmp-<pid>-<n>": the pid when `name` is one a writer made, else none.
std::optional<pid_t> TemporaryFileOwner(std::string_view name) {
    const std::size_t mark = name.rfind(".tmp-");
    if (mark == std::string_view::npos || mark == 0) return std::nullopt;
    const std::string_view rest = name.substr(mark + 5);
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return std::nullopt;
    pid_t pid = 0;
    unsigned counter = 0;
    const auto pidEnd = std::from_chars(rest.data(), rest.data() + dash, pid);
    const auto counterEnd = std::from_chars(rest.data() + dash + 1, rest.data() + rest.size(), counter);
    if (pidEnd.ec != std::errc() || pidEnd.ptr != rest.data() + dash || counterEnd.ec != std::errc() ||
        counterEnd.ptr != rest.data() + rest.size() || pid <= 0)
        return std::nullopt;
    return pid;
}

}  // namespace

int RemoveStrayTemporaryFiles(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code error;
    // Links are not followed: only the data folder's own files are cleared.
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) continue;
        const std::optional<pid_t> owner = TemporaryFileOwner(it->path().filename().native());
        if (!owner) continue;
        // A writer that is still running (another instance) is still working on its file.
        if (*owner == ::getpid() || ::kill(*owner, 0) == 0 || errno != ESRCH) continue;
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
        } else {
            Log::Warning("Stray temporary file '{}' could not be removed: {}", it->path().string(), ErrnoText(errno));
        }
    }
    if (error) Log::Warning("'{}' could not be searched for stray temporary files: {}", folder.string(), error.message());
    if (removed > 0) Log::Info("Removed {} temporary files left by interrupted saves in '{}'", removed, folder.string());
    return removed;
}

bool SetAside(const std::filesystem::path& path, std::string_view reason) {
    std::filesystem::path corrupt = path;
    corrupt += ".corrupt";
    if (::rename(path.c_str(), corrupt.c_str()) != 0) {
        Log::Error("'{}' is unreadable ({}) and could not be kept aside as '{}': {}", path.string(), reason,
                   corrupt.string(), ErrnoText(errno));
        return false;
    }
    Log::Error("'{}' is unreadable ({}); it was kept aside as '{}'", path.string(), reason, corrupt.string());
    return true;
}

}  // namespace engine
