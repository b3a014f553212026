/*
 * Sends a run that began outside start-up back through it, and applies the frame-rate setting.
 * LoadLoadingScreen goes to the first scene of the build list and ForcePreload to "Preload". Both
 * look at LoadingScene::loaded, and LoadLoadingScreen also stands aside once Acted() is true, so
 * that one run is not sent two ways.
 */
#include "game/core/StartUp/StartUpGuards.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/FramePacing.h"
#include "game/core/StartUp/LoadingScene.h"
#include "game/core/StartUp/StartUpSteps.h"
#include "game/dev_aids/PrintFPSscript.h"
#include "game/sdk_bridge/OstrelVeyra.h"

namespace {

// Start-up has run (or is running) when the loading scene was met or the SDK's root is alive.
bool StartUpRan(engine::World& world) { return LoadingScene::loaded || world.FindObject(OstrelVeyra::c_RootName); }

}  // namespace

void LoadLoadingScreen::Awake() {
    engine::World& world = GetWorld();
    if (LoadingScene::loaded) {
        world.Destroy(&GetObject());
        return;
    }
    if (ForcePreload::Acted()) return;
    const std::vector<std::string>& list = world.Scenes().BuildList();
    if (list.empty()) return;
    engine::Log::Info("'{}' was started without start-up: loading '{}'", GetObject().Name(), list.front());
    StartUp::LoadScene(world, list.front(), engine::LoadMode::Single, "the loading screen guard");
}

void ForcePreload::Act(engine::World& world, std::string_view scene) {
    if (!isForced) return;
    // Cleared before the checks below, so the first call uses up the process's one chance even
    // when it ends up loading nothing.
    isForced = false;
    if (StartUpRan(world)) return;
    if (!StartUp::InBuildList(world, StartUp::c_PreloadScene)) {
        engine::Log::Info("No scene '{}' in the build list: this scene runs without start-up", StartUp::c_PreloadScene);
        return;
    }
    engine::Log::Info("Start from Main > Force Preload");
    s_Acted = true;
    // The name is copied into a string because the single-mode load replaces the scene that owns
    // it. An empty or unlisted name leaves "Main" in place.
    if (!scene.empty() && StartUp::InBuildList(world, scene)) s_SceneAfterStartUp = scene;
    StartUp::LoadScene(world, StartUp::c_PreloadScene, engine::LoadMode::Single, "Force Preload");
}

void ForcePreload::Awake() {
    const engine::Scene* scene = GetObject().GetScene();
    Act(GetWorld(), scene ? std::string_view(scene->Name) : std::string_view());
}

void FPSscript::Awake() {
    engine::FramePacing::SetVSyncCount(0);
    engine::FramePacing::SetTargetFrameRate(FPS);
    // An object that already carries the display gets no second one.
    if (PrintFPS && !GetObject().GetComponent<PrintFPSscript>()) GetObject().AddComponent<PrintFPSscript>();
}
