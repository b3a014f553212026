/*
 * Exercises the key and value store behind the settings file: typed reads and writes, when a
 * change reaches the disk, and what survives bad content or a killed process. Changes stay in
 * memory and mark the store dirty until Flush or FlushAtFrameEnd writes them. Most tests therefore
 * write with one store and check with a second one opened on the same path, which sees only what
 * was really saved. The crash tests fork a child as the writer and let the parent inspect the file
 * once the child is dead.
 */
#include "engine/storage/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonBinding.h"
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
#include <variant>

namespace engine {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

class SettingsStoreTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so each one starts with its own folder and no
    // settings file.
    std::filesystem::path File() const { return m_Temp / "settings.json"; }
    // Loads the file again from disk, so checks made through it do not see the unsaved changes of
    // another store.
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
    // Works only because the file says 2.0 and not 2; otherwise the type would be lost on reload.
    EXPECT_EQ(store.GetInt("Whole", -1), -1);
    EXPECT_EQ(store.GetString("Debug_Cohort"), "b \"quoted\" ünïcode\n");
    EXPECT_TRUE(store.HasKey("Empty"));
    EXPECT_EQ(store.GetString("Empty", "default"), "");

    // The file is readable by a person: a float in its shortest form.
    EXPECT_NE(ReadText(File()).find("\"Volume\": 0.1,"), std::string::npos) << ReadText(File());
}

// The text is written by hand, without a JSON document; it must stay byte for byte what nlohmann's dump(2)
// gave, and read back through Load. Bytes that are not UTF-8 read back as U+FFFD, one per broken sequence.
TEST_F(SettingsStoreTest, WrittenTextIsNlohmannsPrettyDumpAndReadsBack) {
    using Value = std::variant<int, float, std::string>;
    // ReadBack differs from Written only where the text is not valid UTF-8.
    struct Case {
        std::string Key;
        Value Written;
        Value ReadBack;
    };
    const std::string replaced = "\xEF\xBF\xBD";
    // The number of replacements depends on where a sequence breaks. E2 82 is a valid start of a
    // longer character, so together they give one. C0 can never start a character, and ED A0 and
    // F4 90 break at the second byte, so there each byte gives its own: two, three and four.
    // Literals such as "a\x80" "b" are split because the b would otherwise be read as another hex
    // digit.
    const Case cases[] = {
        {"Int", 42, 42},
        {"IntLowest", std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
        {"FloatShort", 0.8f, 0.8f},
        {"FloatExact", 7.038531e-26f, 7.038531e-26f},  // its shortest decimal reads back as another float
        {"FloatWhole", 2.0f, 2.0f},
        {"FloatBigWhole", 1e15f, 1e15f},
        {"FloatSmall", 1e-5f, 1e-5f},
        {"FloatFixedSmall", 0.0001f, 0.0001f},
        {"FloatNegativeZero", -0.0f, -0.0f},
        {"FloatMax", std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
        {"FloatTiny", std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::denorm_min()},
        {"StringEscaped", "q\"b\\s/\b\f\n\r\t\x01\x1f\x7f", "q\"b\\s/\b\f\n\r\t\x01\x1f\x7f"},
        {"StringNul", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"StringUtf8", "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"StringLoneContinuation", std::string("a\x80" "b"), "a" + replaced + "b"},
        {"StringTruncatedThenAscii", std::string("\xE2\x82" "A"), replaced + "A"},
        {"StringTruncatedAtEnd", std::string("z\xF0\x9F\x98"), "z" + replaced},
        {"StringOverlong", std::string("\xC0\x80"), replaced + replaced},
        {"StringSurrogate", std::string("\xED\xA0\x80"), replaced + replaced + replaced},
        {"StringBeyondUnicode", std::string("\xF4\x90\x80\x80"), replaced + replaced + replaced + replaced},
        {"StringEmpty", std::string(), std::string()},
        {"Key \"quoted\"\n\\", 1, 1},
    };
    // Kept out of the table because it reads back under a different key, with U+FFFD in place of
    // the last byte.
    const std::string badKey = "Bad\xFF";

    nlohmann::json expected = nlohmann::json::object();
    {
        SettingsStore store(File());
        for (const Case& c : cases) {
            if (const int* i = std::get_if<int>(&c.Written)) {
                store.SetInt(c.Key, *i);
                expected[c.Key] = *i;
            } else if (const float* f = std::get_if<float>(&c.Written)) {
                store.SetFloat(c.Key, *f);
                // Assigning the float directly would store it as a double, and 0.8f would be
                // dumped as 0.800000011920929.
                expected[c.Key] = JsonNumberFromFloat(*f);
            } else {
                store.SetString(c.Key, std::get<std::string>(c.Written));
                expected[c.Key] = std::get<std::string>(c.Written);
            }
        }
        store.SetInt(badKey, 9);
        expected[badKey] = 9;
        // Six of the strings and one key are broken, yet the whole flush logs a single error.
        LogCapture capture;
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(capture.Count(LogLevel::Error), 1) << "one error for the text that is not UTF-8";
    }
    // nlohmann's objects keep their keys sorted, so the store has to write its keys in the same
    // order, whatever order they were set in. The replace handler is needed because the default
    // one throws on text that is not UTF-8.
    EXPECT_EQ(ReadText(File()), expected.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");

    const SettingsStore store = Reopen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        if (const int* i = std::get_if<int>(&c.ReadBack)) {
            // The fallbacks, here and below, are values that no row uses, so a lost key cannot
            // pass as a match.
            EXPECT_EQ(store.GetInt(c.Key, -1), *i);
        } else if (const float* f = std::get_if<float>(&c.ReadBack)) {
            EXPECT_EQ(store.GetFloat(c.Key, -1.0f), *f);
            // -0.0f equals 0.0f, so only the sign bit shows whether the minus was kept.
            EXPECT_EQ(std::signbit(store.GetFloat(c.Key)), std::signbit(*f));
        } else {
            EXPECT_EQ(store.GetString(c.Key, "default"), std::get<std::string>(c.ReadBack));
        }
    }
    EXPECT_EQ(store.GetInt("Bad" + replaced), 9);
}

TEST_F(SettingsStoreTest, EmptyStoreWritesAnEmptyObject) {
    SettingsStore store(File());
    store.SetInt("Gone", 1);
    // The store is back to empty but still counts as changed, so the flush creates the file.
    store.DeleteKey("Gone");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadText(File()), "{}\n");
}

TEST_F(SettingsStoreTest, MissingKeysAndOtherTypesGiveTheDefault) {
    SettingsStore store;
    store.SetInt("Count", 3);
    store.SetString("Name", "x");
    EXPECT_EQ(store.GetInt("Absent"), 0);
    EXPECT_EQ(store.GetInt("Absent", 5), 5);
    EXPECT_EQ(store.GetInt("Name", 5), 5);
    EXPECT_EQ(store.GetString("Count", "d"), "d");
    // Widening goes one way only: a float is not returned as an int, as the last check here shows.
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
    // Deleting a key that was never set does nothing.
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
    // With nothing to write, Flush reports success and does not touch the disk, even though the
    // file is gone.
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
        // Removes the copy left by the previous round, so that the check below can only see the
        // one made in this round.
        std::filesystem::remove(m_Temp / "settings.json.corrupt");
        WriteText(File(), content);

        LogCapture capture;
        SettingsStore store(File());
        // An empty file is treated as corrupt, not as missing: it is logged and set aside like the
        // others.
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
    // 3000000000 is above the largest int, 2147483647, and is dropped, not turned into a float.
    // 3.4028236e38 lies just above the largest float, about 3.4028235e38. -2147483648 is the
    // lowest int and still fits.
    WriteText(File(), R"({"Good": 1, "Flag": true, "Nothing": null, "List": [1], "Huge": 3000000000,
                          "Far": 1e300, "JustPastFloat": 3.4028236e38, "Negative": -2147483648, "Fraction": 0.25})");
    LogCapture capture;
    const SettingsStore store(File());
    EXPECT_EQ(store.GetInt("Good"), 1);
    EXPECT_EQ(store.GetInt("Negative"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetFloat("Fraction"), 0.25f);
    for (const char* dropped : {"Flag", "Nothing", "List", "Huge", "Far", "JustPastFloat"}) {
        EXPECT_FALSE(store.HasKey(dropped)) << dropped;
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, fmt::format("'{}'", dropped))) << dropped;
    }
    EXPECT_FALSE(std::filesystem::exists(m_Temp / "settings.json.corrupt")) << "the file as a whole was good";
}

TEST_F(SettingsStoreTest, NonFiniteFloatIsRefused) {
    SettingsStore store;
    store.SetFloat("Speed", 2.5f);
    LogCapture capture;
    // A refused value leaves the old one in place, and each refusal logs its own error.
    store.SetFloat("Speed", std::nanf(""));
    store.SetFloat("Speed", std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetFloat("Speed"), 2.5f);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

TEST_F(SettingsStoreTest, FailedFlushStaysDirtyRetriesAndLogsOnce) {
    // The parent folder does not exist and the store does not create it, which makes the write
    // fail until the test adds the folder.
    SettingsStore store(m_Temp / "missing-folder" / "settings.json");
    store.SetInt("Level", 1);
    LogCapture capture;
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1) << "a flush every frame must not flood the log";

    std::filesystem::create_directory(m_Temp / "missing-folder");
    // No new Set is needed: the change from before the failures is still pending and goes out now.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(SettingsStore(m_Temp / "missing-folder" / "settings.json").GetInt("Level"), 1);
}

// Frame ends write at most once a second; a change after a quiet spell goes out at once, and a pause or quit
// (Flush) does not wait.
TEST_F(SettingsStoreTest, FrameEndWritesAtMostOnceASecond) {
    SettingsStore store(File());
    // Reads the file anew on each call; -1 means that nothing has been saved yet.
    const auto saved = [this] { return Reopen().GetInt("Credits", -1); };

    store.SetInt("Credits", 1);
    // The time is an argument, so the test can move through seconds without sleeping.
    ASSERT_TRUE(store.FlushAtFrameEnd(10.0));
    EXPECT_EQ(saved(), 1);

    store.SetInt("Credits", 2);
    // True here means that nothing failed, not that something was written; IsDirty tells the two
    // apart.
    EXPECT_TRUE(store.FlushAtFrameEnd(10.5));
    EXPECT_TRUE(store.IsDirty()) << "half a second after a write, the change waits";
    EXPECT_EQ(saved(), 1);
    store.SetInt("Credits", 3);
    EXPECT_TRUE(store.FlushAtFrameEnd(10.99));
    EXPECT_EQ(saved(), 1);
    // The interval counts from the last write, at 10.0, and not from the deferred calls at 10.5
    // and 10.99. Exactly one interval later is late enough.
    EXPECT_TRUE(store.FlushAtFrameEnd(10.0 + SettingsStore::c_FrameEndWriteInterval));
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(saved(), 3);

    // Quiet frames write nothing and so do not hold back the next change.
    for (double t = 11.0; t < 20.0; t += 0.5) EXPECT_TRUE(store.FlushAtFrameEnd(t));
    store.SetInt("Credits", 4);
    EXPECT_TRUE(store.FlushAtFrameEnd(20.0));
    EXPECT_EQ(saved(), 4) << "the first change after a quiet spell is written at once";

    // A pause or quit flushes at once, whatever the frame ends did.
    store.SetInt("Credits", 5);
    EXPECT_TRUE(store.FlushAtFrameEnd(20.2));
    EXPECT_EQ(saved(), 4);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(saved(), 5);

    // A clock that starts again (a new world) does not hold a change back.
    store.SetInt("Credits", 6);
    // The last frame-end write was at 20.0, so the time passed comes out negative. A bare "less
    // than the interval" check would hold the change back for some twenty seconds.
    EXPECT_TRUE(store.FlushAtFrameEnd(0.1));
    EXPECT_EQ(saved(), 6);
}

TEST_F(SettingsStoreTest, FailedFrameEndWriteIsRetriedOnceASecond) {
    const auto folder = m_Temp / "missing-folder";
    SettingsStore store(folder / "settings.json");
    store.SetInt("Level", 1);
    LogCapture capture;
    EXPECT_FALSE(store.FlushAtFrameEnd(1.0));
    std::filesystem::create_directory(folder);
    // The failed try at 1.0 starts the interval just as a successful write does. The folder exists
    // by now, so a try would have succeeded; IsDirty staying true proves that there was none.
    EXPECT_TRUE(store.FlushAtFrameEnd(1.5)) << "no second try within the second";
    EXPECT_TRUE(store.IsDirty());
    EXPECT_TRUE(store.FlushAtFrameEnd(2.0));
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(SettingsStore(folder / "settings.json").GetInt("Level"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(SettingsStoreTest, SharedInstanceIsMemoryOnlyUntilOpened) {
    LogCapture capture;
    // The capture comes first because the warning is given on use before Open. Until then there is
    // no path, and values live in memory only.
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

    // Opening again after Close loads the file, so the 120 comes from disk.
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
        // These two changes exist only in the child's memory. SIGKILL cannot be caught and runs no
        // destructors, so nothing gets a chance to save them on the way out.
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
    // Loading without an error shows that the file was whole, not set aside and replaced by
    // defaults.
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
        // 64 KiB is well past the 4096-byte limit set next, so the write is sure to hit it. The
        // limit is set only after the first flush, which therefore succeeds.
        store.SetString("Padding", std::string(64 * 1024, 'p'));
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Not expected to return. If it did, the child would exit normally and the signal check in
        // the parent would fail, so the test cannot pass without a real death in mid-write.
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
    // The rounds share one file, so each child starts from the state its predecessor left and can
    // also be killed while replacing it.
    for (int round = 0; round < 10; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsStore store(File());
            store.SetString("Padding", padding);
            // The child never leaves this loop by itself; only the parent's kill ends it. Counter
            // and Mirror differ for a moment between the two Sets, but not at a Flush, so a file
            // where they differ would be a mix of two states.
            for (int i = store.GetInt("Counter");; ++i) {
                store.SetInt("Counter", i + 1);
                store.SetInt("Mirror", i + 1);
                store.Flush();
            }
        }
        // Waits 2, 5, 8 and so on up to 29 ms, so that the kills land at different points of the
        // write cycle.
        std::this_thread::sleep_for(std::chrono::milliseconds(2 + round * 3));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        if (!std::filesystem::exists(File())) continue;  // killed before the first save
        // The raw text is checked before a store opens it, because opening would move a broken
        // file aside.
        ASSERT_TRUE(nlohmann::json::accept(ReadText(File()))) << "round " << round;
        LogCapture capture;
        const SettingsStore store = Reopen();
        EXPECT_EQ(capture.Count(LogLevel::Error), 0);
        EXPECT_EQ(store.GetInt("Counter"), store.GetInt("Mirror"));
        EXPECT_EQ(store.GetString("Padding"), padding);
    }
    // Rounds without a file are skipped above, so this makes sure that at least one save was
    // really examined.
    EXPECT_GT(Reopen().GetInt("Counter"), 0) << "the children never saved";
}

}  // namespace
}  // namespace engine
