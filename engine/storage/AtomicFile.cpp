#include "engine/storage/AtomicFile.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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

// Unique among threads and processes: the pid tells processes apart, the counter threads and calls.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = path;
    temporary += fmt::format(".tmp-{}-{}", ::getpid(), counter.fetch_add(1));
    return temporary;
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
    const std::filesystem::path temporary = TemporaryPathFor(path);
    const int fd = Retry([&] { return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
    if (fd < 0) return Fail(path, "creating the temporary file", errno, error);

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
    if (!failedStep && ::rename(temporary.c_str(), path.c_str()) != 0) {
        failedStep = "renaming the temporary file";
        savedErrno = errno;
    }
    if (failedStep) {
        ::unlink(temporary.c_str());
        return Fail(path, failedStep, savedErrno, error);
    }
    SyncFolder(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    const int fd = Retry([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0) {
        if (errno != ENOENT) Log::Error("'{}' could not be opened: {}", path.string(), ErrnoText(errno));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        Log::Error("'{}' is a folder, not a file", path.string());
        return std::nullopt;
    }
    std::string bytes;
    if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[16 * 1024];
    for (;;) {
        const ssize_t count = Retry([&] { return ::read(fd, chunk, sizeof chunk); });
        if (count < 0) {
            const int savedErrno = errno;
            ::close(fd);
            Log::Error("'{}' could not be read: {}", path.string(), ErrnoText(savedErrno));
            return std::nullopt;
        }
        if (count == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return bytes;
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
