/*
 * Lets game code show a module by enumeration value and be told when it ends. The value is mapped
 * to a class name, which the LinkToView on the same object resolves to a module. A display
 * connects to the module's state event, queues the caller's action and only then shows the module.
 * The first Closing or Hidden state empties the queue.
 */
#include "game/meta_packages/RVModules/RVModuleManager.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/meta_packages/RVModules/RVModuleViews.h"

using OstrelPackages::Meta::RVModule::LinkToView;
using OstrelPackages::Meta::RVModule::RVModuleState;

RVModuleManager::RVModuleManager() { m_Modules[RVModule::CHEST_ROOM] = "OstrelPackages.Meta.ChestRoom.ChestRoom"; }

RVModuleManager::~RVModuleManager() = default;

void RVModuleManager::AwakeSpecific() { m_LinkToView = GetObject().GetComponent<LinkToView>(); }

const std::string& RVModuleManager::ModuleName(RVModule module) const {
    // The result is a reference, so an unmapped value needs a string that outlives the call.
    static const std::string none;
    const auto found = m_Modules.find(module);
    return found == m_Modules.end() ? none : found->second;
}

RVModuleManager::Module* RVModuleManager::GetRvModule(RVModule module) const {
    LinkToView* link = m_LinkToView.Get();
    return link ? link->GetRVModule(ModuleName(module)) : nullptr;
}

void RVModuleManager::DisplayRvModule(RVModule module, std::function<void()> onDisplayedModuleClosing) {
    // Watched before it is shown, so a module that closes while showing still reports it.
    Module* target = GetRvModule(module);
    if (!target) {
        engine::Log::Error("No module '{}' to show: it closes at once", ModuleName(module));
        if (onDisplayedModuleClosing) onDisplayedModuleClosing();
        return;
    }
    // One connection serves repeated showings of the same module; connecting again each time is
    // not needed while it holds.
    if (target != m_Watched || !m_ClosingWatch.IsConnected()) {
        m_ClosingWatch = target->stateChanged.Connect([this](RVModuleState state) { OnModuleState(state); }, this);
        m_Watched = target;
    }
    if (onDisplayedModuleClosing) m_PendingClosings.push_back(std::move(onDisplayedModuleClosing));
    // The link needs no check: a module was found above only by going through it.
    m_LinkToView.Get()->DisplayRV(ModuleName(module));
}

void RVModuleManager::OnModuleState(RVModuleState state) {
    // Hidden counts too, for a module hidden without closing. After a normal Closing the queue is
    // already empty, so the Hidden that follows runs nothing.
    if (state != RVModuleState::Closing && state != RVModuleState::Hidden) return;
    if (m_PendingClosings.empty()) return;
    // Each action runs once; one may end the run and unload this manager, so nothing of it is touched after.
    std::vector<std::function<void()>> closing;
    // An action may call DisplayRvModule again. Its new entry then lands in the emptied member and
    // waits for the next closing, and the list being walked does not change.
    closing.swap(m_PendingClosings);
    for (const auto& action : closing) action();
}

engine::Object* RVModuleManager::CreateKey(const engine::Vector3& position, engine::Transform* parent) const {
    if (!m_KeyTemplate) {
        engine::Log::Error("RVModuleManager has no key template: no key is made");
        return nullptr;
    }
    return engine::Instantiate(m_KeyTemplate, position, engine::Math::FromEuler(engine::Vector3(0.0f, 40.0f, 0.0f)), parent);
}
