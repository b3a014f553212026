#include "tests/game/progression/EconomyFixture.h"

#include "game/sdk_bridge/AnalyticsController.h"

#include <cmath>
#include <limits>
#include <optional>

namespace economy_test {
namespace {

constexpr double c_NaN = std::numeric_limits<double>::quiet_NaN();

struct CollectCase {
    const char* Name;
    int Id;
    double Start;
    double Delta;
    bool Soft;
    double After;
    std::optional<double> Raised;  // the delta of the change event, none when nothing is raised
};

TEST_F(EconomyTest, CollectTable) {
    Boot();
    const CollectCase cases[] = {
        {"skin first collect", c_Skin, 0, 1, true, 1, 1.0},
        {"skin owned: a soft collect still raises", c_Skin, 1, 1, true, 1, 1.0},
        {"skin owned: a hard collect does nothing", c_Skin, 1, 1, false, 1, std::nullopt},
        {"hard spend beyond the amount", c_Coins, 3, -5, false, 3, std::nullopt},
        {"soft spend beyond the amount stops at 0", c_Coins, 3, -5, true, 0, -5.0},
        {"hard gain within the maximum", c_Gem, 990, 10, false, 1000, 10.0},
        {"hard gain past the maximum", c_Gem, 990, 11, false, 990, std::nullopt},
        {"soft gain past the maximum is clamped", c_Gem, 990, 50, true, 1000, 50.0},
        {"NaN changes nothing", c_Coins, 4, c_NaN, true, 4, std::nullopt},
    };
    for (const CollectCase& c : cases) {
        ICollectible& item = Item(c.Id);
        item.SetAmount(c.Start);
        std::optional<double> raised;
        int relayed = 0;
        engine::Connection own = item.amountChanged.Connect([&](ICollectible&, double d) { raised = d; });
        engine::Connection all = Model().collectibleAmountChanged.Connect([&](ICollectible&, double) { ++relayed; });
        item.CollectDelta(c.Delta, c.Soft);
        EXPECT_EQ(item.Amount(), c.After) << c.Name;
        EXPECT_EQ(raised, c.Raised) << c.Name;
        EXPECT_EQ(relayed, c.Raised ? 1 : 0) << c.Name;
    }
}

TEST_F(EconomyTest, ModelCollectReportsSkinsAndRefusesUnknownIds) {
    Boot();
    World.CreateObject("Analytics").AddComponent<AnalyticsController>();
    EXPECT_TRUE(Model().Collect(c_Skin, 1, "Shop", 500));
    EXPECT_TRUE(Model().Collect(c_Coins, 30, "Shop", 0));
    const auto reports = Sdk->EventsNamed("skin_unlocked");
    ASSERT_EQ(reports.size(), 1u);  // coins have no maximum of 1
    EXPECT_EQ(Item(c_Skin).Amount(), 1);

    engine::LogCapture capture;
    EXPECT_FALSE(Model().Collect(777, 5, "Currency_Helper", 0));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "777"));
    EXPECT_EQ(Model().FindWithConfigId(777), nullptr);

    Item(c_Coins).SetAmount(9);
    EXPECT_FALSE(Model().CanAfford(c_Coins, -10));
    Item(c_Coins).SetAmount(10);
    EXPECT_TRUE(Model().CanAfford(c_Coins, -10));
    EXPECT_FALSE(Model().CanAfford(777, -1));
}

TEST_F(EconomyTest, BuildsEnabledCollectiblesPacksAndCategories) {
    Boot();
    EXPECT_EQ(Model().FindWithConfigId(23), nullptr);  // disabled
    EXPECT_EQ(Model().FindAll<Pack>().size(), 1u);

    auto* category = dynamic_cast<Category*>(&Item(c_Category));
    ASSERT_NE(category, nullptr);
    ASSERT_EQ(category->Collectibles().size(), 2u);  // the non-category collectibles tagged 7, in build order
    EXPECT_EQ(category->Collectibles()[0]->Id(), c_Skin);
    EXPECT_EQ(category->Collectibles()[1]->Id(), c_OtherSkin);
    EXPECT_TRUE(category->IsPurchasable());

    // Buying in the category hands out one chisel not owned yet, then the other; with both owned it is maxed.
    category->CollectDelta(1, true);
    category->CollectDelta(1, true);
    EXPECT_EQ(Item(c_Skin).Amount() + Item(c_OtherSkin).Amount(), 2);
    EXPECT_TRUE(category->IsMaxedOut());
    EXPECT_EQ(category->NumberOfPurchaseDone(), 2);
}

TEST_F(EconomyTest, PackHandsOutTheAmountsPairedWithTheirIds) {
    engine::LogCapture capture;
    Boot();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "99"));
    Item(c_Pack).CollectDelta(1, false);
    // The 20 belong to the missing collectible 99, not to the coins; the gem has no amount of its own.
    EXPECT_EQ(Item(c_Coins).Amount(), 10);
    EXPECT_EQ(Item(c_Gem).Amount(), 0);
    EXPECT_EQ(Item(c_Pack).Amount(), 1);
}

TEST_F(EconomyTest, SavedAmountsAreBoundToTheirRecords) {
    // A NaN saved as null, a negative amount, and an amount above a maximum lowered since.
    foundation_test::WriteText(DataPath("Database/Progress/Release/CollectibleProgress.json"), R"({"data": [
        {"id": 200, "configId": 1, "amount": null},
        {"id": 201, "configId": 5, "amount": 1e300},
        {"id": 202, "configId": 21, "amount": -4}]})");
    engine::LogCapture capture;
    Boot();
    EXPECT_EQ(Item(c_Coins).Amount(), 0);
    EXPECT_EQ(Item(c_Gem).Amount(), 1000);
    EXPECT_EQ(Item(c_Skin).Amount(), 0);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "1e+300"));
    EXPECT_EQ(Item(c_OtherSkin).Amount(), 0);  // no record yet: its base amount
}

TEST_F(EconomyTest, AmountsSurviveARelaunchAndACorruptWorkingCopy) {
    Boot();
    Model().Collect(c_Coins, 120, "Currency_Helper", 0);
    Quit();
    Start();
    EXPECT_EQ(Item(c_Coins).Amount(), 120);
    Model().Collect(c_Coins, 5, "Currency_Helper", 0);
    Quit();
    // A second run adds to what the first saved.
    Start();
    EXPECT_EQ(Item(c_Coins).Amount(), 125);
    Quit();

    // A working copy left garbled (by a crash mid-save elsewhere) reads the released one.
    const auto release = DataPath("Database/Progress/Release/CollectibleProgress.json");
    ASSERT_TRUE(std::filesystem::exists(release));
    foundation_test::WriteText(DataPath("Database/Progress/Temp/CollectibleProgress.json"), "{\"data\": [");
    Start();
    EXPECT_EQ(Item(c_Coins).Amount(), 125);
}

// ---- Trades ----

struct TradeCase {
    const char* Name;
    double Coins;
    int To;
    double Amount;
    double Price;  // NaN: no price
    bool Converted;
    double CoinsAfter;
};

TEST_F(EconomyTest, TradeTable) {
    Boot();
    const TradeCase cases[] = {
        {"500 buys the skin", 500, c_Skin, 1, 500, true, 0},
        {"499 does not", 499, c_Skin, 1, 500, false, 499},
        {"a NaN amount has no price", 1000, c_Skin, c_NaN, c_NaN, false, 1000},
        {"no trade leads there", 1000, 777, 1, c_NaN, false, 1000},
        // Coins buy gems at 10, gems buy the blue chisel at 50: 500 coins.
        {"two hops multiply the rates", 600, c_OtherSkin, 1, 500, true, 100},
    };
    for (const TradeCase& c : cases) {
        Item(c_Coins).SetAmount(c.Coins);
        Item(c_Skin).SetAmount(0);
        Item(c_OtherSkin).SetAmount(0);
        const double price = Trades().ConversionFor(c_Coins, c.To, c.Amount);
        if (std::isnan(c.Price)) {
            EXPECT_TRUE(std::isnan(price)) << c.Name;
        } else {
            EXPECT_DOUBLE_EQ(price, c.Price) << c.Name;
        }
        EXPECT_EQ(Trades().CanAfford(c_Coins, c.To, c.Amount), c.Converted) << c.Name;
        EXPECT_EQ(Trades().Convert(c_Coins, c.To, c.Amount), c.Converted) << c.Name;
        EXPECT_DOUBLE_EQ(Item(c_Coins).Amount(), c.CoinsAfter) << c.Name;
        if (c.Converted) {
            EXPECT_EQ(Item(c.To).Amount(), 1) << c.Name;
        }
    }
    // A caller's rule applies to the found price.
    EXPECT_DOUBLE_EQ(Trades().ConversionFor(c_Coins, c_Skin, 1, [](double p) { return p * 0.5; }), 250);
}

TEST_F(EconomyTest, TradeRefusesWhatTheTargetCannotTake) {
    Boot();
    Item(c_Coins).SetAmount(800);
    Item(c_Skin).SetAmount(1);  // owned already: the coins would be lost
    EXPECT_FALSE(Trades().Convert(c_Coins, c_Skin, 1));
    EXPECT_EQ(Item(c_Coins).Amount(), 800);
}

TEST_F(EconomyTest, TradeCyclesEndWithoutAPrice) {
    // Coins buy gems, gems buy coins: a search for something neither sells must end.
    Boot(R"({"data": [
        {"id": 50, "convertibleSourceId": 1, "convertibleRef": [5], "conversionRate": [10]},
        {"id": 51, "convertibleSourceId": 5, "convertibleRef": [1], "conversionRate": [0.1]}]})");
    EXPECT_TRUE(std::isnan(Trades().ConversionFor(c_Coins, c_Skin, 1)));
    EXPECT_DOUBLE_EQ(Trades().ConversionFor(c_Coins, c_Gem, 3), 30);
}

// ---- Collect effects ----

class HeldFx final : public ICollectFx {
public:
    std::vector<FxTicket> tickets;
    engine::Transform* Root() const override { return nullptr; }
    int TagObserved() const override { return -1; }
    int CollectibleObserved() const override { return c_Coins; }
    bool IsCandidateForCollectible(const ICollectible& c) const override { return c.Id() == c_Coins; }
    void Play(CollectibleFxService&, ICollectible&, double, FxTicket done) override { tickets.push_back(done); }
};

class Counter final : public IFxTarget {
public:
    double shown = 0;
    engine::Transform* Root() const override { return nullptr; }
    int TagObserved() const override { return -1; }
    int CollectibleObserved() const override { return -1; }
    bool IsCandidateForCollectible(const ICollectible&) const override { return true; }
    void RefreshAmount(double delta) override { shown += delta; }
};

TEST_F(EconomyTest, AReusedEffectPlayerCountsEachEffectOnce) {
    Boot();
    HeldFx fx;
    Counter counter;
    Fx().AttachCollectFx(fx);
    Fx().AttachCollectFx(fx);  // attached once
    Fx().AttachTarget(counter);
    std::vector<int> completed;
    int allDone = 0;
    engine::Connection a = Fx().collectFXCompleted.Connect([&](int id) { completed.push_back(id); });
    engine::Connection b = Fx().allCollectFXCompleted.Connect([&] { ++allDone; });

    for (int round = 0; round < 2; ++round) {
        Model().Collect(c_Coins, 5, "Currency_Helper", 0);
        Model().Collect(c_Coins, 5, "Currency_Helper", 0);
        EXPECT_EQ(Fx().FxCount(), 2);
        fx.tickets[0].Complete();
        fx.tickets[0].Complete();  // a second completion of one effect is no completion
        EXPECT_EQ(allDone, round);
        fx.tickets[1].Complete();
        EXPECT_EQ(Fx().FxCount(), 0);
        EXPECT_EQ(allDone, round + 1);
        fx.tickets.clear();
    }
    EXPECT_EQ(completed, (std::vector<int>{c_Coins, c_Coins, c_Coins, c_Coins}));
    EXPECT_EQ(counter.shown, 0);  // the effects carried the coins

    // What no player takes reaches the counter at once.
    Model().Collect(c_Gem, 3, "Shop", 0);
    EXPECT_EQ(counter.shown, 3);
    EXPECT_EQ(Fx().FxCount(), 0);

    // A ticket completed after the service is gone does nothing.
    Model().Collect(c_Coins, 1, "Currency_Helper", 0);
    const FxTicket late = fx.tickets.back();
    FabricFacade::Dispose();
    late.Complete();
    EXPECT_EQ(allDone, 2);
}

}  // namespace
}  // namespace economy_test
