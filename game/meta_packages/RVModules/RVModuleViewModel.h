#pragma once
// The rewarded-video modules and the one being shown. Owns the modules the service builds; relays the shown
// module's state changes and the reward drawn for a play to the views. At most one module is current: showing
// another hides the current one first.

#include "game/foundation/Structure/ViewModel.h"
#include "game/meta_packages/RVModules/RVModule.h"

#include <memory>
#include <vector>

namespace OstrelPackages::Meta::RVModule {

class RVModuleViewModel final : public Tech::Structure::ViewModel {
public:
    // The class of the module now shown, or none.
    engine::Event<const RVModuleClass*> moduleChange;
    // The shown module's new state.
    engine::Event<RVModuleState> stateChange;
    // The reward drawn for a play (none when the pool had nothing).
    engine::Event<ICollectible*> collected;

    // Takes the modules, then the view model is ready.
    void FillModules(std::vector<std::unique_ptr<RVModule>> list);
    const std::vector<std::unique_ptr<RVModule>>& Modules() const { return modules; }
    RVModule* Current() const { return current; }

    template <class T>
    void Show() {
        if (m_Filled) Show(RVModuleRegistry::Of<T>());
    }
    // Nothing for a class no module is.
    void Show(const RVModuleClass* type);
    void Show(RVModule& module);
    // The first module whose run-time class is exactly `type`.
    bool GetRVModuleFromType(const RVModuleClass* type, RVModule*& module) const;
    void ChangeModule(RVModule* module);
    void Hide();

    // Watched: the current module plays and the drawn reward is raised. Not watched: it closes.
    void Play(bool completed);
    void Collect(int multiplier);
    void Complete();
    void Bonus();
    void Special();
    void Closing();
    void ApplyRVBonuses(bool completed);

    const RVModuleClass* ModuleType() const { return current ? RVModuleRegistry::Of(*current) : nullptr; }
    RVModuleState ModuleState() const { return current ? current->State() : RVModuleState::Hidden; }
    int ModuleOpenCount() const { return current ? current->ModuleOpenCount() : 0; }
    WeightedRandomCollectible* RandomCollectible() const { return current ? current->RandomCollectible() : nullptr; }
    bool IsRvModuleBonusAvailable() const { return current && current->isRvModuleBonusAvailable; }
    void SetIsRvModuleBonusAvailable(bool value) {
        if (current) current->isRvModuleBonusAvailable = value;
    }

protected:
    // Ready once the service hands over the modules.
    void InitializeViewModel() override {}
    void DisposeManaged() override;
    void DisposeUnmanaged() override;

private:
    void OnRVModuleStateChange(RVModuleState state);
    void Drop();

    std::vector<std::unique_ptr<RVModule>> modules;
    bool m_Filled = false;
    RVModule* current = nullptr;
};

}  // namespace OstrelPackages::Meta::RVModule
