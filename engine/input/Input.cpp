#include "engine/input/Input.h"

#include "engine/core/Log.h"

#include <memory>

namespace engine {
namespace {

// The hook holds the only strong reference, so the weak one expires with the world that owned the hook,
// even if a later world is created at the same address.
struct Installation {
    World* Owner = nullptr;
    Connection FocusLost;
};
std::weak_ptr<Installation> s_Installed;

}  // namespace

InputSystem& Input::System() {
    static InputSystem system;
    return system;
}

void Input::Install(World& world) {
    if (auto current = s_Installed.lock(); current && current->Owner == &world) return;
    auto installation = std::make_shared<Installation>();
    installation->Owner = &world;
    installation->FocusLost = world.OnFocusChanged.Connect([](bool focused) {
        if (!focused) System().ReleaseAll();
    });
    s_Installed = installation;
    world.AddHook(
        FramePhase::Input, [installation] { System().BeginFrame(); }, c_HookOrder);
}

bool Input::RunScript(const std::filesystem::path& file) {
    std::optional<InputScript> script = InputScript::Load(file);
    if (!script) return false;
    Log::Info("Input: playing '{}' ({} events up to frame {})", file.string(), script->EventCount(),
              script->LastFrame());
    System().RunScript(std::move(*script));
    return true;
}

}  // namespace engine
