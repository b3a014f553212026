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

// Numbers the temporary files of every writer, so that names are unique among threads and calls too.
std::atomic<unsigned> s_TemporaryCounter{0};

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
    // Unique among threads and processes: the pid tells processes apart (a forked child included), the
    // counter threads and calls.
    char suffix[32];
    const auto written = fmt::format_to_n(suffix, sizeof suffix, "{}-{}", ::getpid(), s_TemporaryCounter.fetch_add(1));
    m_Temporary.resize(m_TemporaryStem);
    m_Temporary.append(suffix, written.out);
    const char* temporary = m_Temporary.c_str();

    const int fd = Retry([&] { return ::open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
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
