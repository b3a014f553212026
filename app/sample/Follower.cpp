/*
 * Looks the target up again in each late update, so once the handle yields nothing the object
 * stays where it was last put.
 */
#include "app/sample/Follower.h"

#include "engine/core/Log.h"

namespace app {

void Follower::Start() {
    if (Target.IsNone()) engine::Log::Warning("Follower on '{}' has no target", GetObject().Name());
}

void Follower::LateUpdate() {
    if (engine::Object* target = Target.Get()) GetTransform().SetPosition(target->GetTransform().Position() + Offset);
}

}  // namespace app
