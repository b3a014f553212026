#pragma once
// A data layer holding a reward pool of three collectibles weighted 1, 1, 2 (and an id without a collectible),
// its fallback, override records, and module records for the rewarded-video modules.

#include "game/meta_packages/Collectibles/WeightedRandomCollectible.h"
#include "game/meta_packages/RVModules/RVModuleService.h"
#include "tests/game/progression/EconomyFixture.h"

#include <string>
#include <vector>

namespace reward_pool_test {

using namespace economy_test;
using namespace OstrelPackages::Meta::Collectibles;

constexpr int c_A = 11;
constexpr int c_B = 12;
constexpr int c_C = 13;
constexpr int c_Fallback = 14;
constexpr int c_Pool = 60;

inline constexpr const char* c_PoolCollectibles = R"({"data": [
    {"id": 1, "name": "Coins"},
    {"id": 11, "name": "A"}, {"id": 12, "name": "B"}, {"id": 13, "name": "C"}, {"id": 14, "name": "Fallback"}
]})";

struct PoolLists {
    std::string Pools = R"({"data": [{"id": 60, "name": "Pool", "collectiblesIds": [11, 99, 12, 13],
        "weights": [1, 5, 1, 2], "excludePickedElements": true, "fallbackId": 14}]})";
    std::string Overrides = R"({"data": []})";
    std::string Modules = R"({"data": []})";
};

// An effect player that holds every effect it is given until the test lands it (the pool itself is never played).
class HeldFx : public engine::Component, public ICollectFx {
public:
    engine::Transform* Root() const override { return nullptr; }
    int TagObserved() const override { return -1; }
    int CollectibleObserved() const override { return -1; }
    bool IsCandidateForCollectible(const ICollectible& collectible) const override { return collectible.Id() != c_Pool; }
    void Play(CollectibleFxService&, ICollectible&, double, FxTicket done) override { tickets.push_back(done); }
    void LandAll() {
        std::vector<FxTicket> landing;
        landing.swap(tickets);
        for (const FxTicket& ticket : landing) ticket.Complete();
    }
    std::vector<FxTicket> tickets;
};

class RewardPoolTest : public EconomyTest {
protected:
    void Boot(const PoolLists& lists = {}) {
        WriteContent("Database/DatabaseInfo.json", ShippedInfo());
        WriteContent("Database/Config/Release/CollectibleConfig.json", c_PoolCollectibles);
        WriteContent("Database/Config/Release/WeightedRandomCollectibleConfig.json", lists.Pools);
        WriteContent("Database/Config/Release/RandomCollectibleOverridesConfig.json", lists.Overrides);
        WriteContent("Database/Config/Release/RVModuleConfig.json", lists.Modules);
        OpenContent();
        Start();
    }

    WeightedRandomCollectible& Pool(int id = c_Pool) {
        return *dynamic_cast<WeightedRandomCollectible*>(Model().FindWithConfigId(id));
    }
    double Owned(int id) { return Item(id).Amount(); }
};

}  // namespace reward_pool_test
