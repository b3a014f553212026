#include "engine/storage/AtomicFile.h"

#include "engine/core/Log.h"
#include "tests/engine/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>


namespace engine {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

int CountEntries(const std::filesystem::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

TEST(AtomicFile, WriteReplacesContentAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const auto path = folder / "save.json";
    ASSERT_TRUE(WriteFileAtomic(path, "old"));
    ASSERT_TRUE(WriteFileAtomic(path, std::string("new\0bytes", 9)));
    EXPECT_EQ(ReadText(path), std::string("new\0bytes", 9));
    EXPECT_EQ(CountEntries(folder.Path()), 1);
}

TEST(AtomicFile, FailedWriteKeepsOldContentAndReportsTheFile) {
    TempFolder folder;
    // A folder in the way of the rename: the temporary file is written, then the rename fails.
    const auto blocked = folder / "blocked";
    std::filesystem::create_directories(blocked / "inside");
    LogCapture capture;
    EXPECT_FALSE(WriteFileAtomic(blocked, "data"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, blocked.string()));
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
    EXPECT_EQ(CountEntries(folder.Path()), 1) << "the temporary file was left behind";

    // A missing folder: nothing can be created. The error goes to the caller's string when given.
    std::string error;
    capture.Clear();
    EXPECT_FALSE(WriteFileAtomic(folder / "missing" / "file", "data", &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

// A writer keeps one temporary name stem for its file; a failed write must not leave it unusable.
TEST(AtomicFile, WriterSavesOneFileAgainAndAgainAndRecoversFromAFailure) {
    TempFolder folder;
    const auto path = folder / "settings.json";
    AtomicFileWriter writer(path);
    EXPECT_EQ(writer.Path(), path);
    ASSERT_TRUE(writer.Write("one"));
    ASSERT_TRUE(writer.Write("two"));
    EXPECT_EQ(ReadText(path), "two");

    std::filesystem::remove(path);
    std::filesystem::create_directories(path / "inside");
    std::string error;
    EXPECT_FALSE(writer.Write("three", &error));
    EXPECT_NE(error.find("renaming"), std::string::npos) << error;
    EXPECT_EQ(CountEntries(folder.Path()), 1) << "the temporary file was left behind";

    std::filesystem::remove_all(path);
    ASSERT_TRUE(writer.Write("four"));
    EXPECT_EQ(ReadText(path), "four");
    EXPECT_EQ(CountEntries(folder.Path()), 1);
}

// The real promise: a process that dies in the middle of a save leaves the old content. The file size limit
// makes the kernel kill the writer (SIGXFSZ) partway through its write, at the same point every run.
TEST(AtomicFile, WriterDyingMidWriteLeavesTheOldContent) {
    TempFolder folder;
    const auto path = folder / "progress.json";
    const std::string before(1000, 'a');
    ASSERT_TRUE(WriteFileAtomic(path, before));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        WriteFileAtomic(path, std::string(64 * 1024, 'b'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer was meant to die mid-write";
    EXPECT_EQ(ReadText(path), before);
}

TEST(AtomicFile, ReadFileGivesBytesOrNone) {
    TempFolder folder;
    WriteText(folder / "bytes", std::string("\x01\0\xff", 3));
    EXPECT_EQ(ReadFile(folder / "bytes", c_ReadSmallSave), std::string("\x01\0\xff", 3));

    LogCapture capture;
    EXPECT_EQ(ReadFile(folder / "absent", c_ReadSmallSave), std::nullopt);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0) << "a missing file is the first-launch case, not an error";
    EXPECT_EQ(ReadFile(folder.Path(), c_ReadContent), std::nullopt);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST(AtomicFile, SetAsideKeepsTheBadFileAndReplacesAnOlderOne) {
    TempFolder folder;
    const auto path = folder / "missions.json";
    WriteText(folder / "missions.json.corrupt", "older bad file");
    WriteText(path, "{ truncated");

    LogCapture capture;
    EXPECT_TRUE(SetAside(path, "syntax error"));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadText(folder / "missions.json.corrupt"), "{ truncated");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, path.string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "syntax error"));
}

}  // namespace
}  // namespace engine
