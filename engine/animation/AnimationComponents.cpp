/*
 * Makes animators and their controllers known to the content layer, with a loader that parses a
 * controller's JSON and passes the file's name along.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"

namespace engine {
namespace {

std::shared_ptr<AnimatorController> LoadController(const ResourceFile& file) {
    // A file that yields no JSON gives a null controller.
    std::optional<nlohmann::json> json = Resources::LoadJson(file.Path);
    if (!json) return nullptr;
    return AnimatorController::FromJson(*json, file.FileName());
}

}  // namespace

void RegisterAnimationComponents() {
    ComponentRegistry::Register<Animator>("Animator");
    Resources::RegisterType<AnimatorController>("animator", LoadController, {".json"});
}

}  // namespace engine
