/*
 * Installs a callback that turns a scene's name into a resource key, loads that template through
 * the cache and builds its objects into the world.
 */
#include "engine/content/SceneLoader.h"

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void InstallSceneLoader(World& world, std::string folder) {
    world.Scenes().SetLoader([folder = std::move(folder)](World& target, Scene& scene) {
        // A resource key, checked against the index; never a file path.
        const std::string path = folder + "/" + scene.Name;
        std::shared_ptr<Template> file = Resources::Load<Template>(path);
        if (!file) return false;
        std::vector<Object*> roots;
        // The null parent, position and rotation leave the roots unparented, with the poses the
        // file gives.
        file->Build(target, nullptr, nullptr, nullptr, &roots);
        Log::Info("Scene '{}' loaded: {} root objects, {} in all", scene.Name, roots.size(), file->Nodes().size());
        return true;
    });
}

}  // namespace engine
