/*
 * Checks how the currency helper turns the stored coin amount into whole money, books gains and
 * spends, and lends a reward's origin to the collect effects. The store holds the balance as a
 * double; the helper reads and changes it through the coin collectible it is bound to by id.
 * Binding takes a frame, so a test boots the store, adds the helper and steps the world before
 * using it. One test turns this order round to see that money given before the store exists is
 * kept.
 */
#include "tests/game/progression/EconomyFixture.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/storage/Settings.h"
#include "game/core/Flow/GameScript.h"
#include "game/progression/CurrencyHelper.h"

#include <limits>

namespace economy_test {
namespace {

class CurrencyTest : public EconomyTest {
protected:
    // The helper on its own object, bound once the store is ready (its first frame).
    CurrencyHelper& MakeHelper() {
        CurrencyHelper& helper = World.CreateObject("Game").AddComponent<CurrencyHelper>();
        // The id has to be set before the frame runs, as binding uses it to find the coins.
        helper.id = c_Coins;
        Step(1, 1.0f / 30.0f);
        return helper;
    }
};

// Takes every effect but never finishes one by itself: the test completes the tickets when it
// wants the flight to end. The source is looked up inside Play, while the reward's origin is still
// attached.
class HeldFx final : public ICollectFx {
public:
    std::vector<FxTicket> tickets;
    engine::Transform* from = nullptr;
    engine::Transform* Root() const override { return nullptr; }
    int TagObserved() const override { return -1; }
    int CollectibleObserved() const override { return -1; }
    bool IsCandidateForCollectible(const ICollectible&) const override { return true; }
    void Play(CollectibleFxService& service, ICollectible& c, double, FxTicket done) override {
        const IFxComponent* source = service.GetSourceFor(c);
        from = source ? source->Root() : nullptr;
        tickets.push_back(done);
    }
};

TEST_F(CurrencyTest, CurrentMoneyRoundsHalfToEvenAndSaturates) {
    Boot();
    CurrencyHelper& helper = MakeHelper();
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0. 1e300 does not fit
    // an int, and a plain cast of it would be undefined, so the largest int is expected.
    const std::pair<double, int> cases[] = {
        {2.5, 2}, {3.5, 4}, {2.4999, 2}, {7.51, 8}, {0.5, 0}, {1e300, std::numeric_limits<int>::max()},
    };
    for (const auto& [amount, money] : cases) {
        Item(c_Coins).SetAmount(amount);
        EXPECT_EQ(helper.CurrentMoney(), money) << amount;
    }
}

TEST_F(CurrencyTest, UpdateMoneyRaisesTheGainFirstAndRefusesOverspending) {
    Boot();
    CurrencyHelper& helper = MakeHelper();
    Item(c_Coins).SetAmount(10);
    // The handler reads the balance during the event. The pair (5, 10) shows that a gain is
    // announced before it is booked, and that zero, refused and spending changes announce nothing.
    std::vector<std::pair<int, int>> seen;  // (gain, balance the listener read)
    engine::Connection c =
        GameScript::OnCreditsAdded.Connect([&](int gain) { seen.emplace_back(gain, helper.CurrentMoney()); });

    helper.UpdateMoney(0);
    // One more than the 10 held: the spend is refused whole, not cut down to what is there.
    helper.UpdateMoney(-11);
    EXPECT_EQ(helper.CurrentMoney(), 10);
    helper.UpdateMoney(5);
    EXPECT_EQ(helper.CurrentMoney(), 15);
    helper.UpdateMoney(-15);
    EXPECT_EQ(helper.CurrentMoney(), 0);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{5, 10}}));
}

TEST_F(CurrencyTest, TwoRewardsFlyFromTheLatestOriginAndOneNoticeUndoesBoth) {
    Boot();
    CurrencyHelper& helper = MakeHelper();
    HeldFx fx;
    Fx().AttachCollectFx(fx);
    engine::Transform& chest = World.CreateObject("Chest").GetTransform();
    engine::Transform& poster = World.CreateObject("Poster").GetTransform();

    helper.AddReward(20, &chest);
    EXPECT_EQ(fx.from, &chest);
    helper.AddReward(30, &poster);
    EXPECT_EQ(fx.from, &poster);
    EXPECT_EQ(helper.Root(), &poster);
    // Each reward adds its own handler. The event fires only when the last ticket completes, and
    // both handlers and the shared source must be gone after it.
    EXPECT_EQ(Fx().allCollectFXCompleted.HandlerCount(), 2u);

    fx.tickets[0].Complete();
    fx.tickets[1].Complete();
    EXPECT_EQ(helper.CurrentMoney(), 50);
    EXPECT_EQ(Fx().GetSourceFor(Item(c_Coins)), nullptr);
    EXPECT_EQ(Fx().allCollectFXCompleted.HandlerCount(), 0u);
}

TEST_F(CurrencyTest, TheEarlierBalanceSeedsANewCoinRecordOnly) {
    engine::Settings::Instance().SetInt(GameScript::c_CreditsKey, 120);
    Boot();
    CurrencyHelper& helper = MakeHelper();
    EXPECT_EQ(helper.CurrentMoney(), 120);
    helper.UpdateMoney(5);
    // The helper goes, and a frame passes, before Quit takes away the store it is bound to.
    World.Destroy(&helper.GetObject());
    Step();
    Quit();

    // Next launch: the record exists, so "Credits" (older now) changes nothing.
    engine::Settings::Instance().SetInt(GameScript::c_CreditsKey, 3);
    Start();
    EXPECT_EQ(MakeHelper().CurrentMoney(), 125);
}

TEST_F(CurrencyTest, WithoutCollectiblesTheCoinsWaitInMemory) {
    // No store yet: the helper keeps what it is given and books it once the coins are there.
    engine::Settings::Instance().SetInt(GameScript::c_CreditsKey, 40);
    CurrencyHelper& helper = World.CreateObject("Game").AddComponent<CurrencyHelper>();
    helper.id = c_Coins;
    Step();
    helper.UpdateMoney(7);
    EXPECT_EQ(helper.CurrentMoney(), 47);
    Boot();
    // The helper books its waiting coins in a frame after the boot. The total must stay 40 + 7 =
    // 47, neither lost nor added twice.
    Step();
    EXPECT_EQ(helper.CurrentMoney(), 47);
    EXPECT_EQ(Item(c_Coins).Amount(), 47);
}

}  // namespace
}  // namespace economy_test
