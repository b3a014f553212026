#pragma once
// The executable's command line.

#include "engine/core/Log.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct AppOptions {
    bool Headless = false;
    int Frames = 0;                      // stop after this many frames; 0: no limit
    double Seconds = 0.0;                // stop after this long (game time with a fixed step); 0: no limit
    std::filesystem::path DataDir;       // empty: the per-user data folder
    std::filesystem::path ContentDir;    // empty: Resources::DefaultRoot()
    std::optional<uint64_t> Seed;
    float FixedDt = 0.0f;                // every frame advances exactly this much and nothing sleeps; 0: real time
    engine::LogLevel Level = engine::LogLevel::Info;
    int WindowWidth = 540;               // --window WxH; also the screen size of headless runs
    int WindowHeight = 960;
    bool Vsync = true;
    std::filesystem::path Screenshot;    // written after frame ScreenshotFrame (the first frame when 0)
    uint64_t ScreenshotFrame = 0;
    std::filesystem::path Script;        // scripted pointer input
    std::string SafeArea;                // "x,y,w,h" in pixels, origin at the bottom-left; empty: the whole screen
    bool NoAudio = false;
    std::string Scene;                   // scene to start in; empty: the first of the build list
    std::string Cohort;                  // A/B cohort to play as, over the SDK's own answer
    bool Autoplay = false;               // testing aid: dig on a rhythm, throw at obstacles, steer round blockers
    int BenchFrames = 0;                 // time this many frames and print the figures instead of playing
    bool PhysicsDebug = false;           // draw the colliders' outlines over the scene
};

// Fills `options` from the command line. Returns the exit code when the process should stop now: 0 after
// --help, 2 (with the parser's message on stderr) for an unknown flag or a bad value.
std::optional<int> ParseAppOptions(int argc, const char* const* argv, AppOptions& options);

}  // namespace app
