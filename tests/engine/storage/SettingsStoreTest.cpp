#include "engine/storage/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Settings.h"
#include "tests/engine/storage/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace engine {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

class SettingsStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return m_Temp / "settings.json"; }
    SettingsStore Reopen() const { return SettingsStore(File()); }

    TempFolder m_Temp;
};

TEST_F(SettingsStoreTest, ValuesSurviveAReopenExactlyAndWithTheirTypes) {
    {
        SettingsStore store(File());
        store.SetInt("Level", 7);
        store.SetInt("Lowest", std::numeric_limits<int>::min());
        store.SetInt("Highest", std::numeric_limits<int>::max());
        store.SetFloat("Volume", 0.1f);
        store.SetFloat("Whole", 2.0f);
        store.SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
        store.SetString("Debug_Cohort", "b \"quoted\" ünïcode\n");
        store.SetString("Empty", "");
        ASSERT_TRUE(store.Flush());
    }
    const SettingsStore store = Reopen();
    EXPECT_EQ(store.GetInt("Level"), 7);
    EXPECT_EQ(store.GetInt("Lowest"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetInt("Highest"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(store.GetFloat("Tiny"), std::numeric_limits<float>::denorm_min());
    // 2.0f stays a float: asking for an int does not round it.
    EXPECT_EQ(store.GetFloat("Whole"), 2.0f);
    EXPECT_EQ(store.GetInt("Whole", -1), -1);
    EXPECT_EQ(store.GetString("Debug_Cohort"), "b \"quoted\" ünïcode\n");
    EXPECT_TRUE(store.HasKey("Empty"));
    EXPECT_EQ(store.GetString("Empty", "default"), "");

    // The file is readable by a person: a float in its shortest form.
    EXPECT_NE(ReadText(File()).find("\"Volume\": 0.1,"), std::string::npos) << ReadText(File());
}

TEST_F(SettingsStoreTest, MissingKeysAndOtherTypesGiveTheDefault) {
    SettingsStore store;
    store.SetInt("Count", 3);
    store.SetString("Name", "x");
    EXPECT_EQ(store.GetInt("Absent"), 0);
    EXPECT_EQ(store.GetInt("Absent", 5), 5);
    EXPECT_EQ(store.GetInt("Name", 5), 5);
    EXPECT_EQ(store.GetString("Count", "d"), "d");
    EXPECT_EQ(store.GetFloat("Count"), 3.0f) << "an int widens to a float";
    EXPECT_EQ(store.GetFloat("Name", 1.5f), 1.5f);

    store.SetFloat("Count", 0.5f);
    EXPECT_EQ(store.GetInt("Count", -1), -1) << "Set replaces the type";
}

TEST_F(SettingsStoreTest, DeleteKeyHasKeyAndDeleteAll) {
    SettingsStore store(File());
    store.SetInt("FirstTimeMission", 1);
    store.SetInt("MissionCompleted", 4);
    EXPECT_TRUE(store.HasKey("FirstTimeMission"));
    store.DeleteKey("FirstTimeMission");
    store.DeleteKey("NeverSet");
    EXPECT_FALSE(store.HasKey("FirstTimeMission"));
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(Reopen().HasKey("FirstTimeMission"));
    EXPECT_EQ(Reopen().GetInt("MissionCompleted"), 4);

    store.DeleteAll();
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(Reopen().HasKey("MissionCompleted"));
}

TEST_F(SettingsStoreTest, FlushWritesOnlyWhenSomethingChanged) {
    SettingsStore store(File());
    EXPECT_FALSE(store.IsDirty());
    store.SetInt("Credits", 10);
    store.SetString("Skin", "oak");
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.IsDirty());

    // Removing the file shows whether a later flush wrote it again.
    std::filesystem::remove(File());
    store.SetInt("Credits", 10);
    store.SetString("Skin", "oak");
    store.DeleteKey("Absent");
    EXPECT_FALSE(store.IsDirty()) << "setting the same values is no change";
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(std::filesystem::exists(File()));

    store.SetInt("Credits", 11);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(Reopen().GetInt("Credits"), 11);
}

TEST_F(SettingsStoreTest, CorruptFileIsSetAsideAndDefaultsAreUsed) {
    const std::string cases[] = {
        "",                        // empty
        "{\"Level\": 3, \"Cred",  // truncated
        "[1, 2, 3]",               // not an object
        "Level=3",                 // not JSON
        std::string("\0\0\0\0", 4),
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(nlohmann::json(content).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
        std::filesystem::remove(m_Temp / "settings.json.corrupt");
        WriteText(File(), content);

        LogCapture capture;
        SettingsStore store(File());
        EXPECT_FALSE(store.HasKey("Level"));
        EXPECT_EQ(store.GetInt("Level", 1), 1);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, File().string()));
        EXPECT_EQ(ReadText(m_Temp / "settings.json.corrupt"), content) << "the bad file is kept as it was";

        // The next save makes a good file without touching the kept one.
        store.SetInt("Level", 2);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(Reopen().GetInt("Level"), 2);
        EXPECT_EQ(ReadText(m_Temp / "settings.json.corrupt"), content);
    }
}

TEST_F(SettingsStoreTest, ValuesTheStoreCannotHoldAreDroppedWithAWarning) {
    WriteText(File(), R"({"Good": 1, "Flag": true, "Nothing": null, "List": [1], "Huge": 3000000000,
                          "Far": 1e300, "Negative": -2147483648, "Fraction": 0.25})");
    LogCapture capture;
    const SettingsStore store(File());
    EXPECT_EQ(store.GetInt("Good"), 1);
    EXPECT_EQ(store.GetInt("Negative"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetFloat("Fraction"), 0.25f);
    for (const char* dropped : {"Flag", "Nothing", "List", "Huge", "Far"}) {
        EXPECT_FALSE(store.HasKey(dropped)) << dropped;
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, fmt::format("'{}'", dropped))) << dropped;
    }
    EXPECT_FALSE(std::filesystem::exists(m_Temp / "settings.json.corrupt")) << "the file as a whole was good";
}

TEST_F(SettingsStoreTest, NonFiniteFloatIsRefused) {
    SettingsStore store;
    store.SetFloat("Speed", 2.5f);
    LogCapture capture;
    store.SetFloat("Speed", std::nanf(""));
    store.SetFloat("Speed", std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetFloat("Speed"), 2.5f);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

TEST_F(SettingsStoreTest, FailedFlushStaysDirtyRetriesAndLogsOnce) {
    SettingsStore store(m_Temp / "missing-folder" / "settings.json");
    store.SetInt("Level", 1);
    LogCapture capture;
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1) << "a flush every frame must not flood the log";

    std::filesystem::create_directory(m_Temp / "missing-folder");
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(SettingsStore(m_Temp / "missing-folder" / "settings.json").GetInt("Level"), 1);
}

TEST_F(SettingsStoreTest, SharedInstanceIsMemoryOnlyUntilOpened) {
    LogCapture capture;
    Settings::Instance().SetInt("Early", 1);
    EXPECT_TRUE(Settings::Instance().FilePath().empty());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1) << "warned once";

    const auto folder = DataFolder::Open(m_Temp.Path());
    ASSERT_TRUE(folder);
    Settings::Open(*folder);
    EXPECT_EQ(Settings::Instance().FilePath(), File());
    Settings::Instance().SetInt("BestScore", 120);
    EXPECT_TRUE(Settings::Close()) << "Close flushes";
    EXPECT_EQ(Reopen().GetInt("BestScore"), 120);

    Settings::Open(*folder);
    EXPECT_EQ(Settings::Instance().GetInt("BestScore"), 120);
}

// A child process saves, changes more without saving, and dies. The parent must find the last saved state
// in a file that parses.
TEST_F(SettingsStoreTest, CrashBetweenWritesKeepsTheLastFlushedState) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore store(File());
        store.SetInt("Level", 5);
        store.SetString("Skin", "walnut");
        store.Flush();
        store.SetInt("Level", 6);
        store.SetString("Skin", "unsaved");
        ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture capture;
    const SettingsStore store = Reopen();
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_EQ(store.GetInt("Level"), 5);
    EXPECT_EQ(store.GetString("Skin"), "walnut");
}

// The same, with the process dying inside the second write: the file size limit makes the kernel kill it
// (SIGXFSZ) partway through writing the new file.
TEST_F(SettingsStoreTest, CrashInsideAWriteKeepsTheLastFlushedState) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore store(File());
        store.SetInt("Level", 5);
        store.Flush();
        store.SetInt("Level", 6);
        store.SetString("Padding", std::string(64 * 1024, 'p'));
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        store.Flush();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer was meant to die mid-write";

    LogCapture capture;
    const SettingsStore store = Reopen();
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_EQ(store.GetInt("Level"), 5);
    EXPECT_FALSE(store.HasKey("Padding"));
}

// The same, with the kill landing at random moments, often in the middle of a write: every flushed state
// keeps two keys equal, and the file must always parse with them equal.
TEST_F(SettingsStoreTest, KillDuringFlushNeverLeavesATruncatedFile) {
    const std::string padding(64 * 1024, 'p');  // makes each write long enough to be hit
    for (int round = 0; round < 10; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsStore store(File());
            store.SetString("Padding", padding);
            for (int i = store.GetInt("Counter");; ++i) {
                store.SetInt("Counter", i + 1);
                store.SetInt("Mirror", i + 1);
                store.Flush();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2 + round * 3));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        if (!std::filesystem::exists(File())) continue;  // killed before the first save
        ASSERT_TRUE(nlohmann::json::accept(ReadText(File()))) << "round " << round;
        LogCapture capture;
        const SettingsStore store = Reopen();
        EXPECT_EQ(capture.Count(LogLevel::Error), 0);
        EXPECT_EQ(store.GetInt("Counter"), store.GetInt("Mirror"));
        EXPECT_EQ(store.GetString("Padding"), padding);
    }
    EXPECT_GT(Reopen().GetInt("Counter"), 0) << "the children never saved";
}

}  // namespace
}  // namespace engine
