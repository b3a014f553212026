// Frame time of the wheel of fortune's 3D wheel turning: the scene "Main" from the shipped content with the null
// renderer and the screens laid out and drawn, a run opened onto the wheel inside a level, and the wheel spun
// again as soon as it stands (a respin, its video answered at once), so nearly every frame is a turning,
// flashing wheel.
//
//     bench_wheel [FRAMES]    (default 3600: a minute at 60 frames a second, about nine spins)
//
// Prints the median, 99th-percentile and worst frame times and the heap allocations per frame, counted by
// engine_diagnostics (linked in, it replaces this binary's operator new), and the spins made.

#include "bench/BenchDataFolder.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Settings.h"
#include "engine/ui/UiRenderAdapter.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/course/FrameBench.h"
#include "game/course/PhysicsLayers.h"
#include "game/screens/UIManager.h"
#include "game/screens/WOF2DView.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "game/sdk_bridge/FakeOstrelVeyraBackend.h"
#include "game/sdk_bridge/OstrelVeyra.h"
// Registers every module's components and opens the shipped content, as the game does for "Main".
#include "tests/game/core/MainSceneSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr float c_Dt = 1.0f / 60.0f;
// Long enough for the screen to settle and a first spin to warm what a spin uses once.
constexpr uint64_t c_WarmUpFrames = 420;

}  // namespace

int main(int argc, char** argv) {
    using namespace engine;
    const uint64_t frames = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 3600;
    if (frames == 0) {
        std::fprintf(stderr, "usage: bench_wheel [FRAMES]\n");
        return 2;
    }
    Log::SetLevel(LogLevel::Warning);
    Random::Seed(7);

    bench::BenchDataFolder data("shavings-bench-wheel", R"({"Level": 2})");
    if (!data) return 1;
    auto sdk = std::make_shared<FakeOstrelVeyraBackend>();
    sdk->RewardedVideoAvailable = true;
    sdk->AnswerRewardedVideoAtOnce = true;
    OstrelVeyra::SetBackend(sdk);
    // The remote records of a 3D wheel offered inside a level.
    WheelOfFortuneConfig& wheel = ABTestLoader::Wheel();
    wheel.UseWOF = true;
    wheel.Use3DWheel = true;
    wheel.ShowOnGameComplete = false;

    int status = 0;
    {
        World world;
        UiSystem ui(world);
        Renderer renderer(world, RenderBackend::Null);
        UiRenderAdapter uiDrawing(ui, renderer);
        PhysicsLayers::Apply(world);
        Input::Install(world);
        game_testing::PrepareMainScene(world);
        WOF2DView* screen = nullptr;
        int spins = 0;
        // A stopped wheel is spun again at the end of its frame, as a tap on the respin offer would.
        world.AddHook(FramePhase::EndOfFrame, [&] {
            if (!screen || screen->Spinning() || GameStateManager::Current() != GameState::WOF2D) return;
            if (spins++ == 0)
                screen->CALLBACK_SpinWheelClicked();
            else
                screen->CALLBACK_SpinAgainClicked();
        });
        if (!world.Scenes().Load("Main")) {
            status = 1;
        } else {
            for (int i = 0; i < 3; ++i) world.Frame(c_Dt);
            if (GameScript* game = GameScript::Instance()) game->StartGame();
            GameStateManager::Change(GameState::WOF2D);
            UIManager* screens = UIManager::Instance();
            screen = screens ? screens->GetView<WOF2DView>() : nullptr;
            if (!screen || screens->CurrentView() != screen) {
                std::fprintf(stderr, "bench_wheel: the wheel's screen is not showing\n");
                status = 1;
            } else {
                for (uint64_t i = 0; i < c_WarmUpFrames; ++i) world.Frame(c_Dt);
                const int warmSpins = spins;
                const FrameBenchStats stats = RunFrameBench(world, frames, c_Dt, &diagnostics::AllocationCount);
                std::printf("%s\n", FormatFrameBench(stats).c_str());
                std::printf("spins: %d (3D wheel)\n", spins - warmSpins);
                if (spins - warmSpins < 1) status = 1;
            }
        }
        world.Shutdown();
    }
    OstrelVeyra::SetBackend(nullptr);
    Input::Reset();
    Resources::Close();
    return status;
}
