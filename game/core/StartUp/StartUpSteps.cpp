/*
 * Checks a scene before its asynchronous load starts, and turns a failed check into a logged error
 * and a request to quit.
 */
#include "game/core/StartUp/StartUpSteps.h"

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <string>

namespace StartUp {

void Fail(engine::World& world, std::string_view step, std::string_view reason) {
    engine::Log::Error("Start-up failed at {}: {}", step, reason);
    // This only asks for the quit and then returns, so a caller has to stop its own work
    // afterwards, as LoadScene does by returning null.
    world.RequestQuit(1);
}

bool InBuildList(engine::World& world, std::string_view scene) {
    const std::vector<std::string>& list = world.Scenes().BuildList();
    // The whole name must match, case included.
    return std::find(list.begin(), list.end(), scene) != list.end();
}

std::shared_ptr<engine::SceneLoad> LoadScene(engine::World& world, std::string_view scene, engine::LoadMode mode,
                                             std::string_view step) {
    // Tested first, so "Main" is read as "Scenes/Main" only when the build list holds it, and the
    // log tells the two failures apart.
    if (!InBuildList(world, scene)) {
        Fail(world, step, fmt::format("the scene '{}' is not in the build list", scene));
        return nullptr;
    }
    // Read (and kept) now, so a missing or broken scene file stops start-up before anything is unloaded.
    if (!engine::Resources::Load<engine::Template>(fmt::format("Scenes/{}", scene))) {
        Fail(world, step, fmt::format("the scene '{}' cannot be loaded", scene));
        return nullptr;
    }
    return world.Scenes().LoadAsync(scene, mode);
}

}  // namespace StartUp
