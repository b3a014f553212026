#pragma once
// What a test needs to load the scene "Main" as shipped: every module's components registered for content, the
// shipped content opened, and the scene loader with "Main" as the only scene of the build.

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/carving/CarvingComponents.h"
#include "game/core/CoreComponents.h"
#include "game/course/CourseComponents.h"
#include "game/progression/ProgressionComponents.h"
#include "game/sdk_bridge/SdkBridgeComponents.h"

namespace game_testing {

inline void PrepareMainScene(engine::World& world) {
    engine::Resources::Open(engine::Resources::DefaultRoot());
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    RegisterGameCoreComponents();
    RegisterSdkBridgeComponents();
    RegisterProgressionComponents();
    engine::RegisterPhysicsComponents();
    RegisterCarvingComponents();
    RegisterCourseComponents();
    engine::InstallSceneLoader(world);
    world.Scenes().SetBuildList({"Main"});
}

}  // namespace game_testing
