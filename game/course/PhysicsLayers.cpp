/*
 * Loads the layer matrix from content and hands it to a world's physics, which stays untouched
 * when reading fails.
 */
#include "game/course/PhysicsLayers.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsWorld.h"

bool PhysicsLayers::Apply(engine::World& world, std::string_view resource) {
    const std::optional<nlohmann::json> json = engine::Resources::LoadJson(resource);
    engine::LayerMatrix matrix;
    // The test for a value comes first, because json is dereferenced right after it.
    if (!json || !engine::LoadLayerMatrix(*json, matrix)) {
        engine::Log::Error("The physics layer matrix '{}' could not be read: every layer collides", resource);
        return false;
    }
    engine::PhysicsWorld::Of(world).SetLayerMatrix(matrix);
    return true;
}
