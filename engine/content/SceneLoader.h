#pragma once
// Scenes from content: installs the loader the scene manager calls, which builds the scene file
// "<folder>/<scene name>" (a resource path, looked up in the index) into the scene being loaded.
//
//     InstallSceneLoader(world);            // "Scenes/Main" for the scene "Main"
//     world.Scenes().Load("Main");

#include <string>

namespace engine {

class World;

void InstallSceneLoader(World& world, std::string folder = "Scenes");

}  // namespace engine
