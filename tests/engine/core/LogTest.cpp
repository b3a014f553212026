/*
 * Checks the logger through its static calls and reads the results back in two ways: from a
 * LogCapture, which records messages in memory, and from a real log file in a temporary folder.
 * The level given to Log::SetLevel outlasts a single test, so the tests that depend on it set it
 * first. A live capture can widen what gets logged beyond that level.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace engine {
namespace {

// Formats a fixed text and counts how often it was asked to: shows whether a message was formatted at all.
struct Counted {
    int* Calls;
};

}  // namespace
}  // namespace engine

// The specialisation has to sit outside namespace engine, which is why that namespace closes above
// and reopens below. engine::Counted still finds the type inside the unnamed namespace.
template <>
struct fmt::formatter<engine::Counted> : fmt::formatter<std::string_view> {
    auto format(const engine::Counted& value, format_context& context) const {
        // value is const here, so the count goes through the pointer to the caller's variable,
        // which must outlive the log call.
        ++*value.Calls;
        return fmt::formatter<std::string_view>::format("counted", context);
    }
};

namespace engine {
namespace {

// Gives an empty string when the file can't be opened, so a missing log fails the checks that
// expect a text but passes those that expect none.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Log, ParseLogLevel) {
    EXPECT_EQ(ParseLogLevel("debug"), LogLevel::Debug);
    EXPECT_EQ(ParseLogLevel("Info"), LogLevel::Info);
    EXPECT_EQ(ParseLogLevel("WARNING"), LogLevel::Warning);
    EXPECT_EQ(ParseLogLevel("warn"), LogLevel::Warning);
    EXPECT_EQ(ParseLogLevel("error"), LogLevel::Error);
    EXPECT_EQ(ParseLogLevel("off"), LogLevel::Off);
    EXPECT_EQ(ParseLogLevel(""), std::nullopt);
    EXPECT_EQ(ParseLogLevel("verbose"), std::nullopt);
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off})
        EXPECT_EQ(ParseLogLevel(LogLevelName(level)), level);
}

TEST(Log, CaptureSeesFormattedMessagesByLevel) {
    LogCapture capture;
    Log::Error("'{}' is corrupt at byte {}", "settings.json", 12);
    Log::Warning("slow frame");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "'settings.json' is corrupt at byte 12"));
    EXPECT_FALSE(capture.Contains(LogLevel::Warning, "corrupt"));
    EXPECT_TRUE(capture.Contains("slow"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    capture.Clear();
    EXPECT_TRUE(capture.Records().empty());
}

TEST(Log, MessagesBelowTheLevelAreNeverFormatted) {
    int calls = 0;
    Log::SetLevel(LogLevel::Warning);
    Log::Info("{}", Counted{&calls});
    Log::Debug("{}", Counted{&calls});
    EXPECT_EQ(calls, 0);
    Log::Warning("{}", Counted{&calls});
    EXPECT_EQ(calls, 1);

    Log::SetLevel(LogLevel::Off);
    Log::Error("{}", Counted{&calls});
    EXPECT_EQ(calls, 1);
}

TEST(Log, CaptureListensBelowTheOutputLevelOnlyWhileItLives) {
    Log::SetLevel(LogLevel::Error);
    {
        LogCapture capture(LogLevel::Debug);
        // The output level is still Error; the live capture alone makes Debug enabled.
        EXPECT_TRUE(Log::IsEnabled(LogLevel::Debug));
        Log::Debug("detail");
        EXPECT_TRUE(capture.Contains(LogLevel::Debug, "detail"));

        LogCapture errorsOnly(LogLevel::Error);
        Log::Warning("ignored by the second");
        EXPECT_EQ(errorsOnly.Count(LogLevel::Warning), 0);
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    }
    EXPECT_FALSE(Log::IsEnabled(LogLevel::Warning));
    EXPECT_TRUE(Log::IsEnabled(LogLevel::Error));
}

TEST(Log, FileGetsMessagesFromWhenItIsSetAndKeepsThePreviousRun) {
    // mkdtemp overwrites the X characters in place, so this must be a writable array, not a
    // pointer to a literal.
    char pattern[] = "/tmp/shavings-log-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path folder(pattern);
    const auto path = folder / "shavings.log";

    Log::SetLevel(LogLevel::Info);
    Log::Info("before the file");
    ASSERT_TRUE(Log::SetFile(path));
    Log::Info("first run {}", 1);
    Log::Debug("below the level");
    // Without the flush the text may still sit in a buffer when the file is read.
    Log::Flush();
    const std::string first = ReadAll(path);
    EXPECT_NE(first.find("[info] first run 1"), std::string::npos) << first;
    EXPECT_EQ(first.find("before the file"), std::string::npos);
    EXPECT_EQ(first.find("below the level"), std::string::npos);

    // The next start of the game.
    ASSERT_TRUE(Log::SetFile(path));
    Log::Error("second run");
    Log::CloseFile();
    Log::Error("after closing");
    EXPECT_NE(ReadAll(path).find("[error] second run"), std::string::npos);
    EXPECT_EQ(ReadAll(path).find("after closing"), std::string::npos);
    EXPECT_NE(ReadAll(folder / "shavings.1.log").find("first run 1"), std::string::npos);

    LogCapture capture;
    // An ordinary file can't hold children, so a path beneath it can't be opened. The failure must
    // show up as one logged error as well as in the return value.
    std::ofstream(folder / "a-file") << "x";
    EXPECT_FALSE(Log::SetFile(folder / "a-file" / "shavings.log"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    std::filesystem::remove_all(folder);
}

TEST(Log, ThreadsCanLogTogether) {
    Log::SetLevel(LogLevel::Off);  // captured, not printed
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) Log::Warning("thread {} message {}", t, i);
        });
    // The writers must finish before the count: 4 threads times 200 messages gives exactly 800, so
    // one lost or doubled record shows.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(capture.Count(LogLevel::Warning), 800);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "thread 3 message 199"));
}

}  // namespace
}  // namespace engine
