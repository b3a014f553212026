#include "app/AppOptions.h"

#include "engine/ui/Screen.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

namespace app {

std::optional<int> ParseAppOptions(int argc, const char* const* argv, AppOptions& options) {
    CLI::App cli{"Shavings: carve the log, throw the shaving.", "shavings"};
    std::string level = std::string(engine::LogLevelName(options.Level));
    uint64_t seed = 0;

    cli.add_flag("--headless", options.Headless, "Run without a window");
    cli.add_option("--frames", options.Frames, "Stop after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", options.Seconds, "Stop after S seconds (of game time with --fixed-dt)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", options.DataDir, "Folder for settings, saves and the log (created when missing)");
    cli.add_option("--content-dir", options.ContentDir, "The content folder")->check(CLI::ExistingDirectory);
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the shared random generator");
    cli.add_option("--fixed-dt", options.FixedDt, "Advance every frame by exactly this many seconds, without sleeping")
        ->check(CLI::Range(1e-4, 1.0));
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
                return std::sscanf(value.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && (x == 'x' || x == 'X') &&
                               w >= 64 && h >= 64 && w <= 8192 && h <= 8192
                           ? std::string()
                           : "expected WxH, each from 64 to 8192";
            },
            "WxH"));
    cli.add_flag("!--no-vsync", options.Vsync, "Do not wait for the display's refresh");
    cli.add_option("--screenshot", options.Screenshot, "Write a PNG of the window after --at-frame");
    cli.add_option("--at-frame", options.ScreenshotFrame, "Frame whose picture --screenshot takes")
        ->check(CLI::PositiveNumber);
    cli.add_option("--script", options.Script, "Scripted pointer input (see docs/input-audio-animation.md)")
        ->check(CLI::ExistingFile);
    cli.add_option("--safe-area", options.SafeArea, "Safe area x,y,w,h in pixels, origin at the bottom-left")
        ->check(CLI::Validator(
            [](std::string& value) {
                return engine::Screen::ParseSafeArea(value) ? std::string() : "expected x,y,w,h in pixels";
            },
            "X,Y,W,H"));
    cli.add_flag("--no-audio", options.NoAudio, "Play no sound");
    cli.add_option("--scene", options.Scene, "Scene to start in (default: the game)");
    cli.add_option("--cohort", options.Cohort, "A/B cohort to play as");
    cli.add_flag("--autoplay", options.Autoplay, "Testing aid: dig on a steady rhythm without a player");
    cli.add_option("--bench", options.BenchFrames, "Time N frames (median, 99th percentile, allocations) and exit")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--physics-debug", options.PhysicsDebug, "Draw the colliders' outlines over the scene");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = cli.exit(error);
        return code == 0 ? 0 : 2;
    }
    if (seedOption->count() > 0) options.Seed = seed;
    if (!window.empty()) {
        char x = 0;
        std::sscanf(window.c_str(), "%d%c%d", &options.WindowWidth, &x, &options.WindowHeight);
    }
    options.Level = *engine::ParseLogLevel(level);
    return std::nullopt;
}

}  // namespace app
