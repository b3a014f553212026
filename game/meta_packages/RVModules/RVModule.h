#pragma once
// A rewarded-video module: a small reward game shown between levels around one weighted reward pool (the chest
// room). The module holds its state and raises stateChanged on each change only; its view decides the order of
// the states. Module classes are found by their full name in RVModuleRegistry, never by anything else a record
// says.

#include "engine/core/Event.h"
#include "game/foundation/Data/Data.h"
#include "game/meta_packages/Collectibles/WeightedRandomCollectible.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace OstrelPackages::Meta::RVModule {

using Collectibles::ICollectible;
using Collectibles::WeightedRandomCollectible;

enum class RVModuleState { Idle = 0, Playing = 1, Complete = 2, Bonus = 3, Special = 4, Closing = 5, Hidden = 6 };

const char* ToString(RVModuleState state);

class RVModuleConfig : public Tech::Config {
public:
    std::string type;  // the module class's full name, e.g. "OstrelPackages.Meta.ChestRoom.ChestRoom"
    int rvMultiplier = 1;
    int RandomCollectibleId = 0;

    template <class V>
    void Visit(V& v) {
        Config::Visit(v);
        v.Field("type", type);
        v.Field("rvMultiplier", rvMultiplier);
        v.Field("RandomCollectibleId", RandomCollectibleId);
    }
};

class RVModuleProgress : public Tech::Progress<RVModuleConfig> {
public:
    int moduleOpenCount = 0;

    void Reset() override { moduleOpenCount = 0; }

    template <class V>
    void Visit(V& v) {
        Tech::Progress<RVModuleConfig>::Visit(v);
        v.Field("moduleOpenCount", moduleOpenCount);
    }
};

class RVModule {
public:
    RVModule(RVModuleConfig& moduleConfig, RVModuleProgress& moduleProgress, WeightedRandomCollectible& pool);
    virtual ~RVModule() = default;
    RVModule(const RVModule&) = delete;
    RVModule& operator=(const RVModule&) = delete;

    WeightedRandomCollectible* RandomCollectible() const { return m_RandomCollectible; }
    void SetRandomCollectible(WeightedRandomCollectible* pool) { m_RandomCollectible = pool; }

    bool isRvModuleBonusAvailable = false;
    RVModuleConfig* config;
    RVModuleProgress* progress;
    // The reward drawn for the current play.
    ICollectible* currentCollectible = nullptr;
    engine::Event<RVModuleState> stateChanged;

    ICollectible* CurrentCollectible() const { return currentCollectible; }
    int ModuleOpenCount() const { return progress ? progress->moduleOpenCount : 0; }
    RVModuleState State() const { return state; }
    // The rewards a watched video grants: the record's multiplier, at least 1.
    int RvMultiplier() const;
    // How many collects have handed out a reward, so a caller can tell whether an operation collected anything.
    int RewardsCollected() const { return m_RewardsCollected; }

    virtual void Show();
    virtual void Play();
    virtual void Complete() { SetState(RVModuleState::Complete); }
    virtual void Bonus() { SetState(RVModuleState::Bonus); }
    virtual void Special() { SetState(RVModuleState::Special); }
    virtual void Closing() { SetState(RVModuleState::Closing); }
    virtual void Hide() { SetState(RVModuleState::Hidden); }
    virtual void RVCompleted(bool completed);

    // The pool's pending reward (multiplier - 1) times, then one collect on the pool, which hands it out once
    // more and draws the next.
    void CollectReward(int multiplier);
    void Dispose();

protected:
    // Stores and raises only on a change.
    void SetState(RVModuleState newState);

    RVModuleState state = RVModuleState::Hidden;

private:
    WeightedRandomCollectible* m_RandomCollectible;
    int m_RewardsCollected = 0;
};

// A module class known by name: what a record's `type` and the game's DisplayRV calls resolve to.
struct RVModuleClass {
    std::string fullName;   // "OstrelPackages.Meta.ChestRoom.ChestRoom"
    std::string shortName;  // "ChestRoom": the button hub's states are "Idle" and "Bonus" followed by it
    std::type_index type;
    std::function<std::unique_ptr<RVModule>(RVModuleConfig&, RVModuleProgress&, WeightedRandomCollectible&)> create;
};

// The program's module classes by full name. The name's last dotted part is the short class name.
class RVModuleRegistry {
public:
    template <class T>
    requires std::is_base_of_v<RVModule, T>
    static void Register(const std::string& fullName) {
        Add(fullName, std::type_index(typeid(T)),
            [](RVModuleConfig& c, RVModuleProgress& p, WeightedRandomCollectible& pool) -> std::unique_ptr<RVModule> {
                return std::make_unique<T>(c, p, pool);
            });
    }
    // None for a name no module class has.
    static const RVModuleClass* Find(std::string_view fullName);
    // The class a module is exactly (a subclass is not its base); none when it was never registered.
    static const RVModuleClass* Of(std::type_index type);
    static const RVModuleClass* Of(const RVModule& module) { return Of(std::type_index(typeid(module))); }
    template <class T>
    static const RVModuleClass* Of() {
        return Of(std::type_index(typeid(T)));
    }

private:
    // A name taken by another class is refused with an error; the same registration again is harmless.
    static void Add(const std::string& fullName, std::type_index type, decltype(RVModuleClass::create) create);
};

}  // namespace OstrelPackages::Meta::RVModule
