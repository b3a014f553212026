#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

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

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = cli.exit(error);
        return code == 0 ? 0 : 2;
    }
    if (seedOption->count() > 0) options.Seed = seed;
    options.Level = *engine::ParseLogLevel(level);
    return std::nullopt;
}

}  // namespace app
