/*
 * Mirrors one module's state onto a list of scene objects.
 */
#include "game/meta_packages/RVModules/RVModuleListener.h"

#include "engine/core/Object.h"

namespace OstrelPackages::Meta::RVModule {

void RVModuleListener::Start() {
    m_Started = true;
    Follow();
}

void RVModuleListener::Bind(RVModule* observed) {
    module = observed;
    // Before Start only the pointer is kept, and Start then follows it. Binding null drops the
    // connection and leaves the roots as they are.
    if (m_Started) Follow();
}

void RVModuleListener::Follow() {
    m_StateChanged.Reset();
    if (!module) return;
    m_StateChanged = module->stateChanged.Connect([this](RVModuleState state) { OnStateChange(state); }, this);
    // The event reports only later changes, so the present state is applied by hand.
    OnStateChange(module->State());
}

void RVModuleListener::OnStateChange(RVModuleState state) {
    for (const DisplayPair& pair : displayPairs)
        if (engine::Object* root = pair.root.Get()) root->SetActive(state == pair.state);
}

}  // namespace OstrelPackages::Meta::RVModule
