/*
 * Builds a table of defective files, pairing a name with a closure that creates the defect at a
 * path chosen later, and judges afterwards what a reader did to that path. The table touches no
 * disk until a row's Make runs. A test runs Make, lets the reader try the path, then calls
 * LeftInPlace or SetAside with the same path. LeftInPlace picks its checks by the row's Name, so
 * renaming a row here means changing it there too.
 */
#include "tests/support/BadFiles.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace testing_support {
namespace {

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next call resizes or links it.
void Write(const std::filesystem::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Appends to the name instead of adding a folder level: "a/save.json" gives
// "a/save.json.elsewhere". The row's Make and LeftInPlace both derive the path here, so they agree
// on it.
std::filesystem::path LinkTarget(const std::filesystem::path& path) {
    std::filesystem::path target = path;
    target += ".elsewhere";
    return target;
}

}  // namespace

std::vector<BadFile> BadFiles(std::size_t limit, std::string goodBytes) {
    // The returned closure owns its bytes, because it runs after this function and its locals are
    // gone.
    const auto text = [](std::string bytes) {
        return [bytes = std::move(bytes)](const std::filesystem::path& path) { Write(path, bytes); };
    };
    std::string nested;
    for (int i = 0; i < 10000; ++i) nested += "{\"a\":";
    nested += "1" + std::string(10000, '}');
    return {
        {"garbled", false, {}, text("{\"Level\": tru")},
        {"number beyond the double range", false, {}, text("{\"Level\": 1e400}")},
        {"nested 10000 deep", false, {}, text(nested)},
        {"empty", false, {}, text("")},
        {"larger than allowed", false, {},
         [limit](const std::filesystem::path& path) {
             Write(path, "{}");
             std::filesystem::resize_file(path, limit + 1);  // sparse: nothing is written
         }},
        {"FIFO", true, {}, [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"link to a file", true, goodBytes,
         [goodBytes](const std::filesystem::path& path) {
             Write(LinkTarget(path), goodBytes);
             std::filesystem::create_symlink(LinkTarget(path), path);
         }},
        {"link to an endless file", true, {},
         [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/zero", path); }},
        {"folder", true, {},
         [](const std::filesystem::path& path) { std::filesystem::create_directories(path / "inside"); }},
    };
}

::testing::AssertionResult LeftInPlace(const BadFile& bad, const std::filesystem::path& path) {
    std::error_code error;
    // symlink_status reports the link itself; status would follow it and report the target's type.
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (bad.Name == "FIFO" && status.type() != std::filesystem::file_type::fifo)
        return ::testing::AssertionFailure() << path << " is no longer a FIFO";
    if (bad.Name == "folder" && !std::filesystem::is_directory(path / "inside", error))
        return ::testing::AssertionFailure() << path << " is no longer the folder";
    if (bad.Name.starts_with("link") && status.type() != std::filesystem::file_type::symlink)
        return ::testing::AssertionFailure() << path << " is no longer a link";
    if (!bad.LinkedBytes.empty()) {
        std::ifstream in(LinkTarget(path), std::ios::binary);
        const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (held != bad.LinkedBytes) return ::testing::AssertionFailure() << "the linked file changed: " << held;
    }
    std::filesystem::path corrupt = path;
    corrupt += ".corrupt";
    // Not following links here means that even a dangling link named .corrupt counts as set aside.
    if (std::filesystem::exists(std::filesystem::symlink_status(corrupt, error)))
        return ::testing::AssertionFailure() << "an unreadable file was set aside as " << corrupt;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SetAside(const std::filesystem::path& path) {
    std::filesystem::path corrupt = path;
    corrupt += ".corrupt";
    std::error_code error;
    if (!std::filesystem::is_regular_file(corrupt, error))
        return ::testing::AssertionFailure() << "no " << corrupt << " was kept";
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
