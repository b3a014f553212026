#pragma once
// The scene loads of start-up, and how start-up gives up. Start-up reaches "Main" or ends the run: a scene that
// cannot be loaded, or a step that never finishes, logs an error naming the step and quits with exit code 1.
//
//     StartUp::LoadScene(world, "Main", engine::LoadMode::Single, "data layer ready");

#include "engine/core/Scene.h"

#include <memory>
#include <string_view>

namespace engine {
class World;
}

namespace StartUp {

inline constexpr std::string_view c_PreloadScene = "Preload";
inline constexpr std::string_view c_MainScene = "Main";
// How long start-up may take in all before it is taken for stuck (real seconds).
inline constexpr float c_StartUpTimeout = 30.0f;

// Logs "Start-up failed at <step>: <reason>" and quits the run with exit code 1.
void Fail(engine::World& world, std::string_view step, std::string_view reason);

// Whether the build list holds the scene.
bool InBuildList(engine::World& world, std::string_view scene);

// Starts loading the scene asynchronously; a scene outside the build list, or whose file is missing or has
// errors, fails start-up at `step` and gives null.
std::shared_ptr<engine::SceneLoad> LoadScene(engine::World& world, std::string_view scene, engine::LoadMode mode,
                                             std::string_view step);

}  // namespace StartUp
