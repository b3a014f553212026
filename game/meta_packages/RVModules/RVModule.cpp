/*
 * Drives one reward game through its states and hands out rewards from a weighted pool that it
 * borrows and does not own. State changes go through SetState, whose event is how views learn of
 * them. The registry beside it ties a class name and a run-time type to a factory, so that data
 * can choose which module is built. Classes must be registered before the lookups that need them.
 */
#include "game/meta_packages/RVModules/RVModule.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace OstrelPackages::Meta::RVModule {

const char* ToString(RVModuleState state) {
    switch (state) {
        case RVModuleState::Idle: return "Idle";
        case RVModuleState::Playing: return "Playing";
        case RVModuleState::Complete: return "Complete";
        case RVModuleState::Bonus: return "Bonus";
        case RVModuleState::Special: return "Special";
        case RVModuleState::Closing: return "Closing";
        case RVModuleState::Hidden: return "Hidden";
    }
    return "Unknown";
}

RVModule::RVModule(RVModuleConfig& moduleConfig, RVModuleProgress& moduleProgress, WeightedRandomCollectible& pool)
    : config(&moduleConfig), progress(&moduleProgress), m_RandomCollectible(&pool) {}

// Clamped here, so a record with 0 or -2 still gives one reward.
int RVModule::RvMultiplier() const { return config ? std::max(1, config->rvMultiplier) : 1; }

void RVModule::SetState(RVModuleState newState) {
    if (newState == state) return;
    // Stored before the event, so a handler that reads State() sees the new value.
    state = newState;
    stateChanged.Raise(newState);
}

void RVModule::Show() {
    // Both counts rise before Idle is raised, so its listeners read the updated numbers. They rise
    // even when the module is already Idle and no event follows.
    if (m_RandomCollectible) m_RandomCollectible->IncreaseShowCount();
    if (progress) ++progress->moduleOpenCount;
    SetState(RVModuleState::Idle);
}

void RVModule::Play() {
    // Drawn before Playing is raised, so listeners can already read the reward. With no pool or
    // nothing drawn it is null, and the module still enters Playing.
    currentCollectible = m_RandomCollectible ? m_RandomCollectible->Next() : nullptr;
    SetState(RVModuleState::Playing);
}

void RVModule::CollectReward(int multiplier) {
    if (!m_RandomCollectible) return;
    // Starts at 1 because the pool's own collect below gives the last one: a multiplier of 3 makes
    // two passes here plus that collect. For 1 or less the loop is skipped and one collect
    // remains.
    for (int i = 1; i < multiplier; ++i) {
        ICollectible* next = m_RandomCollectible->Next();
        if (!next) break;
        next->CollectDelta(1.0, true);
    }
    // With nothing to hand out and no fallback the pool logs it and gives nothing.
    if (m_RandomCollectible->Next()) ++m_RewardsCollected;
    // The counter has risen by at most one for the whole call, whatever the multiplier, so it
    // tells whether something was collected, not how much.
    m_RandomCollectible->CollectDelta(1.0, true);
}

void RVModule::RVCompleted(bool completed) {
    if (completed) {
        // The state is left alone here: the caller moves the module to Complete once the collect
        // effects have ended.
        CollectReward(RvMultiplier());
        return;
    }
    CollectReward(1);
    Closing();
}

void RVModule::Dispose() {
    m_RandomCollectible = nullptr;
    config = nullptr;
    progress = nullptr;
    currentCollectible = nullptr;
    stateChanged.Clear();
}

// ---- RVModuleRegistry ----

namespace {

// Entries are held by pointer, so the addresses that Find and Of return stay valid when a later
// registration makes the vector grow.
std::vector<std::unique_ptr<RVModuleClass>>& Classes() {
    static std::vector<std::unique_ptr<RVModuleClass>> classes;
    return classes;
}

}  // namespace

void RVModuleRegistry::Add(const std::string& fullName, std::type_index type, decltype(RVModuleClass::create) create) {
    for (const auto& known : Classes()) {
        if (known->fullName != fullName) continue;
        if (known->type != type)
            engine::Log::Error("The module class name '{}' is taken by another class: the registration is refused",
                               fullName);
        return;
    }
    const size_t dot = fullName.rfind('.');
    // A name without a dot serves whole as the short name.
    const std::string shortName = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    Classes().push_back(std::make_unique<RVModuleClass>(RVModuleClass{fullName, shortName, type, std::move(create)}));
}

const RVModuleClass* RVModuleRegistry::Find(std::string_view fullName) {
    for (const auto& known : Classes())
        if (known->fullName == fullName) return known.get();
    return nullptr;
}

const RVModuleClass* RVModuleRegistry::Of(std::type_index type) {
    for (const auto& known : Classes())
        if (known->type == type) return known.get();
    return nullptr;
}

}  // namespace OstrelPackages::Meta::RVModule
