#pragma once
// The game process: start-up, the frame loop and an orderly shutdown.
//
//     app::App game;
//     return game.Main(argc, argv);
//
// Start-up: options, data folder (created), log file in it, settings store, content index, component
// registration, build list, first scene. The loop runs until --frames / --seconds are used up, the host asks
// to quit, the game requests it, or SIGTERM / SIGINT arrives; then the world hears focus lost, pause and quit,
// the settings store is written and the process exits 0.

#include "app/AppOptions.h"
#include "app/FrameHost.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
class Renderer;
class UiSystem;
class UiRenderAdapter;
}  // namespace engine

namespace app {

class App {
public:
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Parses the command line and runs; the process exit code.
    int Main(int argc, const char* const* argv);
    // Runs with options already chosen (tests, tools).
    int Run(const AppOptions& options);

    // Scenes in build order; the first is loaded at start-up.
    static std::vector<std::string> BuildList();

    const AppOptions& Options() const { return m_Options; }
    uint64_t FramesRun() const { return m_Frames; }
    // For --bench: a running count of heap allocations, when the executable keeps one.
    void SetAllocationCounter(uint64_t (*counter)()) { m_AllocationCounter = counter; }
    engine::World* GetWorld() { return m_World.get(); }

private:
    bool StartUp();
    std::unique_ptr<IFrameHost> CreateHost();
    void RunFrames();
    void RunBench();
    void ShutDown();
    static void FlushSettings();
    static void FlushSettingsOnPause(bool paused);

    AppOptions m_Options;
    std::unique_ptr<engine::World> m_World;
    std::unique_ptr<IFrameHost> m_Host;
    std::unique_ptr<engine::UiSystem> m_Ui;
    std::unique_ptr<engine::Renderer> m_Renderer;
    std::unique_ptr<engine::UiRenderAdapter> m_UiDrawing;
    bool m_AudioStarted = false;
    uint64_t (*m_AllocationCounter)() = nullptr;
    uint64_t m_Frames = 0;
    bool m_Running = false;  // started up and not yet shut down
};

}  // namespace app
