/*
 * Turns the command line into AppOptions with CLI11. Values already in the struct act as defaults,
 * since an option that is not given leaves its field alone. Numbers pass through ParseNumber both
 * when checked and when stored, so the two steps cannot disagree. The window size and log level
 * are held as text first and converted only after the whole parse has succeeded.
 */
#include "app/AppOptions.h"

#include "engine/ui/Screen.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>

namespace app {
namespace {

// The whole of `text` as a T (one leading '+' allowed), in T's range, finite. NaN, infinity,
// trailing text and numbers beyond the type are refused rather than clamped.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    // std::from_chars does not accept a leading plus, so it is taken off here: "+5" reads as 5,
    // while "+" alone and "++5" are refused below.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The conversion must use up the whole text. For an int, "12abc" stops after 12 and "4.5"
    // stops at the point, so both are refused; a number too large for T sets the error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // For floating-point types std::from_chars accepts "inf" and "nan" as valid input, so they
    // need a test of their own.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// A number option between `min` and `max`; anything else is refused with `expected` (exit code 2).
template <class T, class Store>
CLI::Option* AddNumber(CLI::App& cli, const std::string& name, Store store, T min, T max, std::string expected,
                       const std::string& help) {
    // Registered as a string so that CLI11 does no number conversion itself. The check runs before
    // the store callback, which is why the callback may dereference the result without testing it.
    return cli
        .add_option_function<std::string>(
            name, [store](const std::string& text) { store(*ParseNumber<T>(text)); }, help)
        ->check(CLI::Validator(
            [min, max, expected](std::string& text) {
                const std::optional<T> value = ParseNumber<T>(text);
                // In a CLI11 validator an empty string means accepted; any other text is the error
                // message.
                return value && *value >= min && *value <= max ? std::string() : expected;
            },
            "NUMBER"));
}

template <class T>
CLI::Option* AddNumber(CLI::App& cli, const std::string& name, T& target, T min, T max, std::string expected,
                       const std::string& help) {
    // The target is held by reference until parsing happens, so it must outlive the parser's use
    // of it.
    return AddNumber<T>(cli, name, [&target](T value) { target = value; }, min, max, std::move(expected), help);
}

constexpr int c_IntMax = std::numeric_limits<int>::max();

}  // namespace

std::optional<int> ParseAppOptions(int argc, const char* const* argv, AppOptions& options) {
    CLI::App cli{"Shavings: carve the log, throw the shaving.", "shavings"};
    // Starts as the current level's name, so the conversion at the end has a valid name to read
    // when --log-level is not given.
    std::string level = std::string(engine::LogLevelName(options.Level));

    cli.add_flag("--headless", options.Headless, "Run without a window");
    // Zero is refused because the field uses 0 for no limit.
    AddNumber(cli, "--frames", options.Frames, 1, c_IntMax, "expected a whole number of frames from 1",
              "Stop after N frames");
    // For a double, min() is the smallest positive normal value, not the most negative one, so
    // zero and negative numbers are refused.
    AddNumber(cli, "--seconds", options.Seconds, std::numeric_limits<double>::min(),
              std::numeric_limits<double>::max(), "expected a number of seconds above 0",
              "Stop after S seconds (of game time with --fixed-dt)");
    cli.add_option("--data-dir", options.DataDir, "Folder for settings, saves and the log (created when missing)");
    cli.add_option("--content-dir", options.ContentDir, "The content folder")->check(CLI::ExistingDirectory);
    // Needs a callback because the field is optional: a seed of 0 must stay distinct from no seed.
    AddNumber<uint64_t>(
        cli, "--seed", [&options](uint64_t seed) { options.Seed = seed; }, 0, std::numeric_limits<uint64_t>::max(),
        "expected a whole number from 0 to 18446744073709551615", "Seed of the shared random generator");
    AddNumber(cli, "--fixed-dt", options.FixedDt, 1e-4f, 1.0f, "expected a number of seconds from 0.0001 to 1",
              "Advance every frame by exactly this many seconds, without sleeping");
    cli.add_option("--log-level", level, "debug, info, warning, error or off")
        ->check(CLI::Validator(
            [](std::string& value) {
                return engine::ParseLogLevel(value) ? std::string() : "expected debug, info, warning, error or off";
            },
            "LEVEL"));

    std::string window;
    cli.add_option("--window", window, "Window size in pixels, WxH (default 540x960)")
        ->check(CLI::Validator(
            [](std::string& value) {
                int w = 0, h = 0;
                char x = 0, rest = 0;
                // Exactly three conversions must succeed. "800x600" gives 3, "800x" gives 2, and
                // "800x600p" gives 4 because the last %c catches the extra letter.
                return std::sscanf(value.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && (x == 'x' || x == 'X') &&
                               w >= 64 && h >= 64 && w <= 8192 && h <= 8192
                           ? std::string()
                           : "expected WxH, each from 64 to 8192";
            },
            "WxH"));
    // The leading "!" makes CLI11 store false when the flag is present, so --no-vsync clears
    // Vsync.
    cli.add_flag("!--no-vsync", options.Vsync, "Do not wait for the display's refresh");
    cli.add_option("--screenshot", options.Screenshot, "Write a PNG of the window after --at-frame");
    AddNumber<uint64_t>(cli, "--at-frame", options.ScreenshotFrame, 1, std::numeric_limits<uint64_t>::max(),
                        "expected a whole frame number from 1", "Frame whose picture --screenshot takes");
    cli.add_option("--script", options.Script, "Scripted pointer input (see docs/input-audio-animation.md)")
        ->check(CLI::ExistingFile);
    // Only checked here; the text itself is kept and App::StartUp parses it again.
    cli.add_option("--safe-area", options.SafeArea, "Safe area x,y,w,h in pixels, origin at the bottom-left")
        ->check(CLI::Validator(
            [](std::string& value) {
                return engine::Screen::ParseSafeArea(value) ? std::string() : "expected x,y,w,h in pixels";
            },
            "X,Y,W,H"));
    cli.add_flag("--no-audio", options.NoAudio, "Play no sound");
    cli.add_option("--scene", options.Scene, "Scene to start in (default: the game)");
    cli.add_option("--cohort", options.Cohort, "A/B cohort to play as");
    cli.add_flag("--autoplay", options.Autoplay, "Testing aid: dig on a rhythm without a player, throwing at obstacles and steering round blockers");
    AddNumber(cli, "--bench", options.BenchFrames, 1, c_IntMax, "expected a whole number of frames from 1",
              "Time N frames (median, 99th percentile, allocations) and exit");
    cli.add_flag("--physics-debug", options.PhysicsDebug, "Draw the colliders' outlines over the scene");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Prints the help or the error message. Help yields 0; every other CLI11 code is folded
        // into 2.
        const int code = cli.exit(error);
        return code == 0 ? 0 : 2;
    }
    // Without --window the size in `options` stays as it was. The format has been checked, so the
    // count of conversions is not tested again.
    if (!window.empty()) {
        char x = 0;
        std::sscanf(window.c_str(), "%d%c%d", &options.WindowWidth, &x, &options.WindowHeight);
    }
    options.Level = *engine::ParseLogLevel(level);
    return std::nullopt;
}

}  // namespace app
