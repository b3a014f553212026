/*
 * Keeps the built modules and relays the events of the one being shown. Showing makes a module
 * current first and then calls its Show, whose state changes come back through
 * OnRVModuleStateChange and go out on stateChange. The Hidden state ends the relay: the module is
 * dropped and moduleChange reports none. The current pointer does not own its module, so it must
 * be cleared before the list is.
 */
#include "game/meta_packages/RVModules/RVModuleViewModel.h"

namespace OstrelPackages::Meta::RVModule {

void RVModuleViewModel::FillModules(std::vector<std::unique_ptr<RVModule>> list) {
    modules = std::move(list);
    m_Filled = true;
    OnInitializationComplete();
}

void RVModuleViewModel::Show(const RVModuleClass* type) {
    if (!m_Filled) return;
    RVModule* module = nullptr;
    if (GetRVModuleFromType(type, module)) Show(*module);
}

void RVModuleViewModel::Show(RVModule& module) {
    // Made current first, so that the relay and the views are connected before Show raises Idle;
    // the other way round they would miss it.
    ChangeModule(&module);
    module.Show();
}

bool RVModuleViewModel::GetRVModuleFromType(const RVModuleClass* type, RVModule*& module) const {
    module = nullptr;
    if (!type) return false;
    // The run-time type is compared, so a subclass does not answer to its base's entry.
    for (const auto& candidate : modules)
        if (std::type_index(typeid(*candidate)) == type->type) {
            module = candidate.get();
            return true;
        }
    return false;
}

void RVModuleViewModel::ChangeModule(RVModule* module) {
    if (module == current) return;
    // Going from module A to B, listeners first get A's Hidden state, unless it was hidden
    // already, then no module, then B.
    if (current) Hide();
    current = module;
    if (!module) return;
    module->stateChanged.Add<&RVModuleViewModel::OnRVModuleStateChange>(this);
    moduleChange.Raise(RVModuleRegistry::Of(*module));
}

void RVModuleViewModel::Drop() {
    if (!current) return;
    current->stateChanged.Remove<&RVModuleViewModel::OnRVModuleStateChange>(this);
    // Cleared before the event, so handlers already find no current module.
    current = nullptr;
    moduleChange.Raise(nullptr);
}

void RVModuleViewModel::Hide() {
    if (!current) return;
    // Normally this raises Hidden, which drops the module through OnRVModuleStateChange, and the
    // Drop below then finds nothing to do.
    current->Hide();
    // Already hidden, the module raised nothing, so it is let go here.
    Drop();
}

void RVModuleViewModel::OnRVModuleStateChange(RVModuleState state) {
    if (!stateChange.Raise(state)) return;
    // Dropped after the raise, so listeners to Hidden can still read the current module.
    if (state == RVModuleState::Hidden) Drop();
}

void RVModuleViewModel::Play(bool completed) {
    if (!current) return;
    if (!completed) {
        current->Closing();
        return;
    }
    // Playing is raised inside this call, so listeners get that state before the reward.
    current->Play();
    // The play may have closed the module.
    if (current) collected.Raise(current->currentCollectible);
}

void RVModuleViewModel::Collect(int multiplier) {
    if (current) current->CollectReward(multiplier);
}
void RVModuleViewModel::Complete() {
    if (current) current->Complete();
}
void RVModuleViewModel::Bonus() {
    if (current) current->Bonus();
}
void RVModuleViewModel::Special() {
    if (current) current->Special();
}
void RVModuleViewModel::Closing() {
    if (current) current->Closing();
}
void RVModuleViewModel::ApplyRVBonuses(bool completed) {
    if (current) current->RVCompleted(completed);
}

void RVModuleViewModel::DisposeManaged() {
    moduleChange.Clear();
    stateChange.Clear();
    collected.Clear();
    // The events are cleared above, so this hide no longer reaches the views; it still detaches
    // the relay from the module.
    if (current) ChangeModule(nullptr);
}

void RVModuleViewModel::DisposeUnmanaged() {
    for (const auto& module : modules) module->Dispose();
    // Destroys the modules, so current must already be null, which DisposeManaged sees to.
    modules.clear();
    m_Filled = false;
}

}  // namespace OstrelPackages::Meta::RVModule
