#pragma once
// A data layer with the shipped store description and a small set of collectibles (coins, a gem, a skin, a
// pack and a category), the collectibles' and trades' patches attached, and the SDK facade on a fake backend.

#include "engine/core/Log.h"
#include "game/foundation/Data/Database.h"
#include "game/foundation/Structure/FabricFacade.h"
#include "game/meta_packages/Collectibles/CollectibleFxService.h"
#include "game/meta_packages/Collectibles/CollectiblePatch.h"
#include "game/meta_packages/Collectibles/CollectibleViewModel.h"
#include "game/meta_packages/Trades/TradeCenter.h"
#include "game/sdk_bridge/FakeOstrelVeyraBackend.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "tests/game/foundation/FoundationFixture.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace economy_test {

using namespace OstrelPackages::Meta::Collectibles;
using OstrelPackages::Meta::Trades::TradeCenter;
using OstrelPackages::Tech::Database;
using OstrelPackages::Tech::Structure::FabricFacade;

constexpr int c_Coins = 1;
constexpr int c_Gem = 5;
constexpr int c_Skin = 21;
constexpr int c_OtherSkin = 22;
constexpr int c_Pack = 30;
constexpr int c_Category = 40;

inline constexpr const char* c_Collectibles = R"({"data": [
    {"id": 1, "name": "Coins", "baseAmount": 0},
    {"id": 5, "name": "Gem", "baseAmount": 0, "maxAmount": 1000},
    {"id": 21, "name": "Red chisel", "maxAmount": 1, "labels": [7]},
    {"id": 22, "name": "Blue chisel", "maxAmount": 1, "labels": [8, 7]},
    {"id": 23, "name": "Off", "enable": false, "labels": [7]}
]})";
// The pack pairs 10 coins and 20 of a collectible that does not exist; the gem has no amount.
inline constexpr const char* c_Packs =
    R"({"data": [{"id": 30, "name": "Bag", "collectiblesIds": [99, 1, 5], "amounts": [20, 10]}]})";
inline constexpr const char* c_Categories =
    R"({"data": [{"id": 40, "name": "Chisels", "labels": [7], "currencyId": 1}]})";
inline constexpr const char* c_Trades = R"({"data": [
    {"id": 50, "convertibleSourceId": 1, "convertibleRef": [21, 5], "conversionRate": [500, 10]},
    {"id": 51, "convertibleSourceId": 5, "convertibleRef": [22, 1], "conversionRate": [50, 0.1]}
]})";

class EconomyTest : public foundation_test::FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        RegisterCollectibles();
        OstrelPackages::Meta::Trades::RegisterTrades();
        Sdk = std::make_shared<FakeOstrelVeyraBackend>();
        OstrelVeyra::SetBackend(Sdk);
    }
    void TearDown() override {
        OstrelVeyra::SetBackend(nullptr);
        FoundationTest::TearDown();
    }

    // Ships the store description and the lists (`trades` replaces the trade list), then boots the store and
    // attaches the patches.
    void Boot(const std::string& trades = c_Trades) {
        WriteContent("Database/DatabaseInfo.json", ShippedInfo());
        WriteContent("Database/Config/Release/CollectibleConfig.json", c_Collectibles);
        WriteContent("Database/Config/Release/PackConfig.json", c_Packs);
        WriteContent("Database/Config/Release/CategoryConfig.json", c_Categories);
        WriteContent("Database/Config/Release/TradeInfo.json", trades);
        OpenContent();
        Start();
    }
    // Boots the store from what is shipped and saved, as a launch does.
    void Start() {
        Database::Initialize();
        FabricFacade::AttachPatch(OstrelPackages::Tech::Structure::FabricPatch::Create<CollectiblePatch>());
        FabricFacade::AttachPatch(
            OstrelPackages::Tech::Structure::FabricPatch::Create<OstrelPackages::Meta::Trades::TradePatch>());
    }
    // Writes everything and ends the process's store, as quitting does.
    void Quit() {
        FabricFacade::Dispose();
        Database::Dispose(true);
        Database::FreeDisposed();
        Database::Unload();
    }

    static std::string ShippedInfo() {
        const char* content = std::getenv("SHAVINGS_CONTENT_DIR");
        return foundation_test::ReadText(std::filesystem::path(content ? content : "content") /
                                         "Database/DatabaseInfo.json");
    }

    CollectibleViewModel& Model() { return *FabricFacade::Retailer().GetViewModel<CollectibleViewModel>(); }
    CollectibleFxService& Fx() { return *FabricFacade::Retailer().GetService<CollectibleFxService>(); }
    TradeCenter& Trades() { return *FabricFacade::Retailer().GetService<TradeCenter>(); }
    ICollectible& Item(int id) { return *Model().FindWithConfigId(id); }

    std::shared_ptr<FakeOstrelVeyraBackend> Sdk;
};

}  // namespace economy_test
