/*
 * Carries one run of the game from options to exit code. Main parses the command line and hands
 * over to Run, which calls StartUp, then either the frame loop or the bench, and finally ShutDown,
 * even when StartUp gave up halfway. StartUp builds in order of dependence: data folder, host,
 * content, world, then the UI, the renderer and the adapter that joins them; ShutDown releases
 * them in its own fixed order. The m_Running flag ties the two together, so the destructor can
 * call ShutDown again without effect.
 */
#include "app/App.h"

#include "app/HeadlessHost.h"
#include "app/PhysicsDebugView.h"
#include "app/WindowHost.h"
#include "app/sample/SampleComponents.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Settings.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioComponents.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Display.h"
#include "engine/platform/FramePacing.h"
#include "engine/platform/QuitSignal.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiRenderAdapter.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/FoundationComponents.h"
#include "game/foundation/FoundationRoot.h"
#include "game/foundation/Prefs/BinaryPrefs.h"
#include "game/carving/CarvingComponents.h"
#include "game/core/CoreComponents.h"
#include "game/course/AutoplayScript.h"
#include "game/course/CourseComponents.h"
#include "game/course/FrameBench.h"
#include "game/course/PhysicsLayers.h"
#include "game/dev_aids/DebugDrawing.h"
#include "game/legacy_menu/LegacyMenuComponents.h"
#include "game/progression/ProgressionComponents.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "game/sdk_bridge/SdkBridgeComponents.h"

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <thread>

namespace app {
namespace {

constexpr std::string_view c_LogFileName = "shavings.log";

// A variable that is set but empty counts as absent. This looks at the environment only, so
// opening a window can still fail afterwards; CreateHost handles that case too.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// Every module's components, registered once per process.
void RegisterComponents() {
    // The flag belongs to the process, not to an App, so a second Run or a second App skips the
    // registration.
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    engine::RegisterAudioComponents();
    engine::RegisterAnimationComponents();
    OstrelPackages::Tech::RegisterFoundationComponents();
    RegisterGameCoreComponents();
    RegisterSdkBridgeComponents();
    RegisterProgressionComponents();
    RegisterLegacyMenuComponents();
    RegisterCarvingComponents();
    RegisterCourseComponents();
    RegisterSampleComponents();
}

// Losing focus can be the last the game sees before the system ends it, so the settings do not wait for the
// frame end's next write.
void FlushSettingsOnFocusLoss(bool focused) {
    if (!focused) engine::Settings::Instance().Flush();
}

}  // namespace

App::App() = default;

App::~App() { ShutDown(); }

std::vector<std::string> App::BuildList() {
    // The order matters: without --scene, StartUp loads the front entry, "Loading".
    return {"Loading", "Preload", "Main", "Sample", "Obstacles", "Curve", "Traps", "LegacyMenu", "Demos"};
}

int App::Main(int argc, const char* const* argv) {
    AppOptions options;
    // A value here means stop now. Run has not been entered, so there is nothing to shut down.
    if (const std::optional<int> exitCode = ParseAppOptions(argc, argv, options)) return *exitCode;
    return Run(options);
}

int App::Run(const AppOptions& options) {
    m_Options = options;
    m_Frames = 0;
    // SIGTERM and SIGINT only raise a flag; the loop then shuts down in order, so nothing is lost.
    engine::QuitSignal::Reset();
    engine::QuitSignal::Install();
    const bool started = StartUp();
    if (started) {
        // A bench replaces the normal loop, so --frames and --seconds have no effect together with
        // --bench.
        if (m_Options.BenchFrames > 0) {
            RunBench();
        } else {
            RunFrames();
        }
    }
    // A step of start-up that cannot go on (a missing scene, a data layer that never gets ready) quits with 1.
    const int exitCode = m_World ? m_World->ExitCode() : 0;
    ShutDown();
    // The world's code was read before ShutDown destroyed the world. A failed start-up gives 1
    // whatever that code was, which also covers the case where no world was made.
    return started ? exitCode : 1;
}

bool App::StartUp() {
    using namespace engine;
    // Set before the first step that can fail, so ShutDown also cleans up after a start-up that
    // returned false.
    m_Running = true;
    Log::SetLevel(m_Options.Level);

    const std::filesystem::path dataRoot = m_Options.DataDir.empty() ? DataFolder::DefaultRoot() : m_Options.DataDir;
    // Failure here does not stop the run: it goes on without a log file in the data folder and
    // without opening the settings store.
    if (std::optional<DataFolder> data = DataFolder::Open(dataRoot)) {
        Log::SetFile(*data->PathFor(c_LogFileName));
        Log::Info("Data folder: '{}'", data->Root().string());
        RemoveStrayTemporaryFiles(data->Root());
        Settings::Open(*data);
        // The folder is moved away here, so every step that reads `data` has to come before this
        // one.
        DataFolder::SetCurrent(std::move(data));
    } else {
        Log::Error("Data folder '{}' cannot be used: nothing will be saved this run", dataRoot.string());
    }

    // CreateHost also sets the display size, which the autoplay point below is computed from.
    m_Host = CreateHost();
    // Players get a new sequence every run; --seed makes a run repeatable.
    Random::Seed(m_Options.Seed ? *m_Options.Seed
                                : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // Whether a seed was given decides this, not its value: --seed 0 is repeatable as well.
    Random::SetRepeatable(m_Options.Seed.has_value());

    const std::filesystem::path contentRoot =
        m_Options.ContentDir.empty() ? Resources::DefaultRoot() : m_Options.ContentDir;
    if (!Resources::Open(contentRoot)) {
        Log::Error("No content folder at '{}'; pass --content-dir", contentRoot.string());
        return false;
    }
    RegisterComponents();

    m_World = std::make_unique<World>();
    // Written at most once a second of real time, and only when something changed; focus loss, pause and quit
    // write at once.
    m_World->AddHook(FramePhase::EndOfFrame, [] { Settings::Instance().FlushAtFrameEnd(Time::State().RealTime); });
    m_World->OnPauseChanged.Add<&App::FlushSettingsOnPause>();
    m_World->OnFocusChanged.Add<&FlushSettingsOnFocusLoss>();
    m_World->OnQuitting.Add<&App::FlushSettings>();
    PhysicsLayers::Apply(*m_World);
    TweenRunner::Of(*m_World);  // now rather than at the first tween of a run
    Input::Install(*m_World);
    // With a script given, failing to run it ends the start-up; without one this is skipped.
    if (!m_Options.Script.empty() && !Input::RunScript(m_Options.Script)) return false;
    // The point is a fraction of the display: at 540x960 it is (270, 288).
    if (m_Options.Autoplay) AutoplayDriver::Install(*m_World, {Display::Width() * 0.5f, Display::Height() * 0.3f});
    // Dereferenced without a test because the option's check has already parsed the same text. A
    // caller that fills AppOptions itself for Run must supply text that ParseSafeArea accepts.
    if (!m_Options.SafeArea.empty()) Screen::SetSafeArea(*Screen::ParseSafeArea(m_Options.SafeArea));
    Audio::Install(*m_World);
    // Audio is installed on the world in every run but started only with a window. The flag makes
    // ShutDown call Stop only after a matching Start.
    if (!m_Options.NoAudio && !m_Host->IsHeadless()) {
        Audio::Start();
        m_AudioStarted = true;
    }
    // The cast gives null for the headless host, which has no focus or pause events to pass on.
    if (auto* window = dynamic_cast<WindowHost*>(m_Host.get())) window->Attach(*m_World);
    m_Ui = std::make_unique<UiSystem>(*m_World);
    // The backend follows the host that was really created, so a run that fell back to headless
    // gets Null even without --headless.
    m_Renderer = std::make_unique<Renderer>(*m_World, m_Host->IsHeadless() ? RenderBackend::Null : RenderBackend::OpenGL);
    m_UiDrawing = std::make_unique<UiRenderAdapter>(*m_Ui, *m_Renderer);
    if (!m_Options.Screenshot.empty()) m_Renderer->RequestScreenshot(m_Options.Screenshot, m_Options.ScreenshotFrame);
    InstallSceneLoader(*m_World);
    // The publisher's structure root is in "Preload"; its preferences follow the focus from the first scene on.
    OstrelPackages::Tech::BinaryPrefs::RunOnStart(*m_World);
    if (m_Options.PhysicsDebug) {
        DevAids::SetPhysicsDebug(true);
        Object& view = m_World->CreateObject("Physics debug view");
        view.AddComponent<PhysicsDebugView>();
        // The first scene is loaded further down; this keeps the view alive through that load and
        // later ones.
        m_World->DontDestroyOnLoad(view);
    }
    m_World->Scenes().SetBuildList(BuildList());

    if (!m_Options.Cohort.empty()) OstrelVeyra::SetCohortOverride(m_Options.Cohort);
    const std::string first = m_Options.Scene.empty() ? BuildList().front() : m_Options.Scene;
    // The template is tried first, and the scene manager is not asked to load when it is missing.
    // For the default scene the path is "Scenes/Loading".
    if (!Resources::Load<Template>("Scenes/" + first) || !m_World->Scenes().Load(first)) {
        Log::Error("The first scene '{}' cannot be loaded; stopping", first);
        return false;
    }
    return true;
}

std::unique_ptr<IFrameHost> App::CreateHost() {
    // Set ahead of the choice of host, so a headless run has the same screen size as a window
    // would.
    engine::Display::SetSize(m_Options.WindowWidth, m_Options.WindowHeight);
    if (!m_Options.Headless) {
        if (!HasDisplay()) {
            engine::Log::Info("No display found: running headless");
        } else {
            engine::WindowOptions window;
            window.Width = m_Options.WindowWidth;
            window.Height = m_Options.WindowHeight;
            window.Vsync = m_Options.Vsync;
            if (std::unique_ptr<WindowHost> host = WindowHost::Create(window)) return host;
            engine::Log::Info("No window could be opened: running headless");
        }
    }
    return std::make_unique<HeadlessHost>();
}

// Runs frames until a quit or a limit. With a fixed step, each frame advances by FixedDt and
// nothing sleeps; otherwise the step is measured and the loop is paced to the target frame rate.
void App::RunFrames() {
    using Clock = std::chrono::steady_clock;
    const bool fixedStep = m_Options.FixedDt > 0.0f;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    Clock::time_point nextFrame = start;
    double simulated = 0.0;

    for (;;) {
        // The second test keeps the message and the request to a single time when a quit is
        // already pending.
        if (engine::QuitSignal::Requested() && !m_World->QuitRequested()) {
            engine::Log::Info("Quit signal received");
            m_World->RequestQuit();
        }
        m_Host->PollEvents(*m_World);
        // Tested after the events are polled, so closing the window ends the loop without running
        // one more frame.
        if (m_Host->ShouldQuit() || m_World->QuitRequested()) break;

        float dt = m_Options.FixedDt;
        if (!fixedStep) {
            const Clock::time_point now = Clock::now();
            // Measured from the previous reading, so it includes the last frame's work and its
            // sleep. The first step covers only the short time since the loop began.
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        m_World->Frame(dt);
        m_Host->Present();
        ++m_Frames;
        simulated += dt;

        if (m_Options.Frames > 0 && m_Frames >= static_cast<uint64_t>(m_Options.Frames)) break;
        if (m_Options.Seconds > 0.0) {
            // A fixed step counts simulated time: with a step of 0.25 and a limit of 1 second the
            // loop ends after 4 frames, however long they took.
            const double elapsed =
                fixedStep ? simulated : std::chrono::duration<double>(Clock::now() - start).count();
            if (elapsed >= m_Options.Seconds) break;
        }
        if (!fixedStep) {
            // The deadline moves on from the previous deadline, not from now, so small sleep
            // errors do not add up. At 50 frames a second it moves 20 ms: from 100 to 120 ms, so a
            // frame done at 112 sleeps 8 ms, while one done at 130 resets the deadline to 130.
            nextFrame += std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / engine::FramePacing::TargetFrameRate()));
            const Clock::time_point now = Clock::now();
            if (nextFrame > now)
                std::this_thread::sleep_until(nextFrame);
            else
                nextFrame = now;  // running late: do not try to catch up with a burst of frames
        }
    }
}

void App::RunBench() {
    // The bench needs a constant step, so 1/60 s stands in when --fixed-dt is absent.
    const float dt = m_Options.FixedDt > 0.0f ? m_Options.FixedDt : 1.0f / 60.0f;
    const FrameBenchStats stats = RunFrameBench(*m_World, static_cast<uint64_t>(m_Options.BenchFrames), dt,
                                                m_AllocationCounter);
    // Added to the run's count so that FramesRun and the closing log message include the bench
    // frames.
    m_Frames += stats.Frames;
    std::printf("%s\n", FormatFrameBench(stats).c_str());
}

void App::ShutDown() {
    using namespace engine;
    // Reached from both Run and the destructor; only the first call after a start-up does any
    // work.
    if (!m_Running) return;
    m_Running = false;
    if (m_World) {
        // The world shuts down while the UI, renderer and audio still exist, and its time is read
        // before it is destroyed.
        m_World->Shutdown();
        Log::Info("Stopped after {} frames ({:.2f} s of game time)", m_Frames, m_World->GetTime().GameTime);
    }
    // The renderer and the canvas hold on to the world, and GL needs the window's context: world last but one,
    // window last.
    m_UiDrawing.reset();
    m_Renderer.reset();
    m_Ui.reset();
    if (m_AudioStarted) Audio::Stop();
    m_AudioStarted = false;
    m_World.reset();
    // Only now is no scene object left to read the records the data layer gave out.
    OstrelPackages::Tech::ReleaseFoundation();
    m_Host.reset();
    // Closed after the world is gone, so settings changed during the shutdown are still written.
    // The log is flushed last to include a failure here.
    if (!Settings::Close()) Log::Error("The settings could not be saved");
    Resources::Close();
    Log::Flush();
}

void App::FlushSettings() { engine::Settings::Instance().Flush(); }

void App::FlushSettingsOnPause(bool paused) {
    // Resuming writes nothing.
    if (paused) FlushSettings();
}

}  // namespace app
