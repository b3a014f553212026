// Frame time of the game as played: the scene "Main" from the shipped content with the null renderer and the
// physics on, played from level 1 by the autoplay rhythm, going on to the next level after every win.
//
//     bench_game [FRAMES]          (default 3600: a minute of play at 60 frames a second)
//
// Prints the median, 99th-percentile and worst frame times and the heap allocations per frame, counted by
// engine_diagnostics (linked in, it replaces this binary's operator new): over all frames, and over the frames
// in which a shaving keeps growing.

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiRenderAdapter.h"
#include "engine/ui/UiSystem.h"
#include "game/carving/CarvingComponents.h"
#include "game/core/CoreComponents.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/course/AutoplayScript.h"
#include "game/course/CourseComponents.h"
#include "game/course/FrameBench.h"
#include "game/course/PhysicsLayers.h"
#include "game/progression/ProgressionComponents.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "game/sdk_bridge/OstrelVeyraRoot.h"
#include "game/sdk_bridge/SdkBridgeComponents.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr float c_Dt = 1.0f / 60.0f;
constexpr uint64_t c_WarmUpFrames = 120;

}  // namespace

int main(int argc, char** argv) {
    using namespace engine;
    const uint64_t frames = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 3600;
    if (frames == 0) {
        std::fprintf(stderr, "usage: bench_game [FRAMES]\n");
        return 2;
    }
    Log::SetLevel(LogLevel::Warning);
    Random::Seed(7);

    const std::filesystem::path data = std::filesystem::temp_directory_path() / "shavings-bench-game";
    std::filesystem::remove_all(data);
    std::optional<DataFolder> folder = DataFolder::Open(data);
    if (!folder) return 1;
    Settings::Open(*folder);
    DataFolder::SetCurrent(folder);
    folder->Write("sdk-local.json", R"({"RewardedVideo": {"Available": false}})");
    if (!Resources::Open(Resources::DefaultRoot())) return 1;
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterPhysicsComponents();
    RegisterGameCoreComponents();
    RegisterSdkBridgeComponents();
    RegisterProgressionComponents();
    RegisterCarvingComponents();
    RegisterCourseComponents();

    int status = 0;
    {
        World world;
        // The screens are laid out and drawn as in the game.
        UiSystem ui(world);
        Renderer renderer(world, RenderBackend::Null);
        UiRenderAdapter uiDrawing(ui, renderer);
        PhysicsLayers::Apply(world);
        Input::Install(world);
        InstallSceneLoader(world);
        world.Scenes().SetBuildList({"Main"});
        // "Main" on its own, with the SDK's root start-up would have left.
        world.CreateObject(std::string(OstrelVeyra::c_RootName)).AddComponent<OstrelVeyraRoot>();
        // There is no victory screen yet: a won level goes straight on to the next one.
        world.AddHook(FramePhase::EndOfFrame, [] {
            if (GameStateManager::Current() == GameState::WIN)
                if (GameScript* game = GameScript::Instance()) game->MainMenu();
        });
        if (!world.Scenes().Load("Main")) {
            status = 1;
        } else {
            const Vector2 pointer(Screen::Width() * 0.5f, Screen::Height() * 0.3f);
            Input::RunScript(MakeAutoplayScript(c_WarmUpFrames + frames, pointer));
            for (uint64_t i = 0; i < c_WarmUpFrames; ++i) world.Frame(c_Dt);
            const FrameBenchStats stats = RunFrameBench(world, frames, c_Dt, &diagnostics::AllocationCount);
            std::printf("%s\n", FormatFrameBench(stats).c_str());
            std::printf("level reached: %d\n", LevelManagerScript::CurrentIndex());
        }
        world.Shutdown();
    }
    Input::Reset();
    Resources::Close();
    Settings::Close();
    DataFolder::SetCurrent(std::nullopt);
    std::filesystem::remove_all(data);
    return status;
}
