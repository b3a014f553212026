/*
 * Runs command lines through ParseAppOptions and checks both outcomes: 2 with a short message
 * naming the option, or nullopt with the numbers stored in the options.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::optional<int> Parse(std::vector<std::string> args, app::AppOptions& options) {
    args.insert(args.begin(), "shavings");
    std::vector<const char*> argv;
    // These pointers reach into the strings of args, so args must not change from here until the
    // parse returns.
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    return app::ParseAppOptions(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(AppOptions, BadNumbersAreRefusedWithExitCode2) {
    // 18446744073709551616 is 2^64, one past the largest 64-bit seed; "12x" and "1e3" begin with
    // valid digits, so a parser that stopped at the first bad character would take them as 12 and
    // 1.
    const std::vector<std::vector<std::string>> bad = {
        {"--seconds", "nan"},   {"--seconds", "inf"},      {"--seconds", "-1"},
        {"--seconds", "0"},     {"--fixed-dt", "nan"},     {"--fixed-dt", "0"},
        {"--fixed-dt", "2"},    {"--seed", "18446744073709551616"}, {"--seed", "-1"},
        {"--seed", "12x"},      {"--frames", "abc"},       {"--frames", "0"},
        {"--frames", "1e3"},    {"--frames", "99999999999"}, {"--bench", "nan"},
        {"--at-frame", "-3"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        app::AppOptions options;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_EQ(Parse(args, options), 2);
        const std::string said = testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
        EXPECT_NE(said.find(args[0] + ": expected"), std::string::npos) << said;
        EXPECT_LT(said.size(), 200u) << "a short message: " << said;
    }
}

TEST(AppOptions, GoodNumbersAreTakenExactly) {
    app::AppOptions options;
    EXPECT_EQ(Parse({"--frames", "120", "--seconds", "+1.5", "--fixed-dt", "0.02", "--seed",
                     "18446744073709551615", "--at-frame", "7", "--bench", "30"},
                    options),
              std::nullopt);
    EXPECT_EQ(options.Frames, 120);
    EXPECT_EQ(options.Seconds, 1.5);
    EXPECT_EQ(options.FixedDt, 0.02f);
    // 2^64 - 1 shows that the seed isn't read through a double, which would round it.
    EXPECT_EQ(options.Seed, 18446744073709551615ull);
    EXPECT_EQ(options.ScreenshotFrame, 7u);
    EXPECT_EQ(options.BenchFrames, 30);

    app::AppOptions unseeded;
    EXPECT_EQ(Parse({"--seed", "0"}, unseeded), std::nullopt);
    EXPECT_EQ(unseeded.Seed, 0u) << "zero is a seed too";
    // The assignment empties options before the parse, so the seed stored above can't linger; no
    // seed then stays distinct from seed 0.
    EXPECT_EQ(Parse({}, options = {}), std::nullopt);
    EXPECT_FALSE(options.Seed);
}

}  // namespace
