// Coins of a reward fly from their source into the coin counter, which counts up as they land.

#include "engine/core/Object.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSpritePool.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/progression/CurrencyHelper.h"
#include "game/screens/CoinBurstFx.h"
#include "game/screens/ValueWidgets.h"
#include "tests/game/progression/EconomyFixture.h"

#include <glm/geometric.hpp>

namespace {

using namespace economy_test;

// A canvas with a reward source, a coin counter and a burst player on a pool of 16 images, wired
// to the real store and effect service. Rewards go through the helper, and the tests compare the
// stored balance, which changes at once, with the number shown, which waits for the coins.
class CoinBurstTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        engine::Display::SetSize(540, 960);
        engine::Screen::ClearSafeArea();
        // The store must be up before the components below are added, since they attach to its
        // services and collectibles.
        Boot();
        Item(c_Coins).SetAmount(100);
        engine::Object& canvas = World.CreateObject("Canvas");
        canvas.AddComponent<engine::UiRect>();
        canvas.AddComponent<engine::Canvas>();
        Source = &Element("Multiplier", canvas, {0.2f, 0.3f}, {0.8f, 0.37f});
        engine::UiRect& counter = Element("Credits", canvas, {0.3f, 0.9f}, {0.7f, 0.97f});
        // The counter writes its number into this child text.
        Element("Label", counter.GetObject(), {0, 0}, {1, 1}).GetObject().AddComponent<engine::UiText>();
        Counter = &counter.GetObject().AddComponent<ViewCurrency>();
        engine::UiRect& fx = Element("Coin Burst", canvas, {0, 0}, {1, 1});
        Pool = &fx.GetObject().AddComponent<engine::UiSpritePool>();
        // Room for one full burst of 12 coins but not for two, so that tests can run the pool dry.
        Pool->Capacity = 16;
        Burst = &fx.GetObject().AddComponent<CoinBurstFx>();
        Helper = &World.CreateObject("Game").AddComponent<CurrencyHelper>();
        Helper->id = c_Coins;
        Step(1, 1.0f / 30.0f);
        // The coins were set to 100 before the counter existed, so it is told the opening balance
        // here.
        Counter->CreditsChanged(Helper->CurrentMoney());
    }
    void TearDown() override {
        // The components go first, while the services they are attached to still exist.
        World.Shutdown();
        EconomyTest::TearDown();
    }

    // Anchors are fractions of the parent, and a size delta of zero makes the rect fill exactly
    // the area between them.
    engine::UiRect& Element(const char* name, engine::Object& parent, engine::Vector2 min, engine::Vector2 max) {
        engine::Object& object = World.CreateObject(name, &parent.GetTransform());
        engine::UiRect& rect = object.AddComponent<engine::UiRect>();
        rect.SetAnchors(min, max);
        rect.SetSizeDelta({0, 0});
        return rect;
    }
    static engine::Vector2 ScreenCentre(const engine::Transform& t) {
        engine::Vector2 corners[4];
        engine::UiRect::Of(t.GetObject())->ScreenCorners(corners);
        // Corners 0 and 2 lie opposite each other, so their mean is the centre even if the rect is
        // scaled or turned.
        return (corners[0] + corners[2]) * 0.5f;
    }
    // Frames at 30 a second until no coin flies (at most three seconds).
    int FlyAll() {
        int frames = 0;
        // The frame limit lets a coin that never lands fail a check instead of hanging the run.
        while (Burst->CoinsInFlight() > 0 && frames < 90) {
            Step(1, 1.0f / 30.0f);
            ++frames;
        }
        return frames;
    }

    // Built after the fixture's World, which it refers to, and destroyed before it.
    engine::UiSystem Ui{World};
    engine::UiRect* Source = nullptr;
    ViewCurrency* Counter = nullptr;
    engine::UiSpritePool* Pool = nullptr;
    CoinBurstFx* Burst = nullptr;
    CurrencyHelper* Helper = nullptr;
};

TEST_F(CoinBurstTest, ARewardsCoinsSpreadFromTheSourceAndCountUpIntoTheCounter) {
    int completed = 0;
    engine::Connection all = Fx().allCollectFXCompleted.Connect([&] { ++completed; });
    Helper->AddReward(30, &Source->GetTransform());
    // The reward is booked at once, and only the display lags behind. A burst has at most 12
    // coins, so the 30 are shared at 2.5 a coin, under one ticket for the whole reward.
    EXPECT_EQ(Helper->CurrentMoney(), 130);
    EXPECT_EQ(Counter->Shown(), 100);
    EXPECT_EQ(Burst->CoinsInFlight(), 12);
    EXPECT_EQ(Fx().FxCount(), 1);

    // After the spread every coin lies within the disc around the source.
    Step(10, 1.0f / 30.0f);
    const engine::Vector2 from = ScreenCentre(Source->GetTransform());
    std::vector<engine::UiImage*> coins;
    World.FindObject("Coin Burst")->GetComponentsInChildren(coins);
    ASSERT_EQ(coins.size(), 12u);
    for (const engine::UiImage* coin : coins) {
        // One pixel of slack for rounding.
        EXPECT_LE(glm::distance(ScreenCentre(coin->GetTransform()), from), Burst->SpreadRadius + 1.0f);
    }
    EXPECT_EQ(Counter->Shown(), 100);

    int last = Counter->Shown();
    bool rising = true;
    for (int frame = 0; frame < 60 && Burst->CoinsInFlight() > 0; ++frame) {
        Step(1, 1.0f / 30.0f);
        rising = rising && Counter->Shown() >= last;
        last = Counter->Shown();
        // With some coins landed and others still flying, the counter must show a part of the
        // reward: more than 100, less than 130.
        if (Burst->CoinsInFlight() > 0 && Burst->CoinsInFlight() < 12) {
            EXPECT_GT(Counter->Shown(), 100);
            EXPECT_LT(Counter->Shown(), 130);
        }
    }
    EXPECT_TRUE(rising);
    EXPECT_EQ(Burst->CoinsInFlight(), 0);
    EXPECT_EQ(Counter->Shown(), 130);
    EXPECT_EQ(Counter->Text()->Text(), "<sprite=0>130");
    EXPECT_EQ(Fx().FxCount(), 0);
    EXPECT_EQ(completed, 1);
    // The end of the last effect also detaches the reward's source, and all images are back in the
    // pool.
    EXPECT_EQ(Fx().GetSourceFor(Item(c_Coins)), nullptr);
    EXPECT_EQ(Pool->Available(), 16);
}

TEST_F(CoinBurstTest, WithoutASourceOrForASpendTheCounterChangesAtOnce) {
    Helper->UpdateMoney(7);
    EXPECT_EQ(Burst->CoinsInFlight(), 0);
    EXPECT_EQ(Counter->Shown(), 107);
    Helper->UpdateMoney(-50);
    EXPECT_EQ(Counter->Shown(), 57);

    // A spend while a source is attached flies nothing either; a hidden counter takes nothing.
    Fx().AttachSource(*Helper);
    Helper->UpdateMoney(-7);
    EXPECT_EQ(Burst->CoinsInFlight(), 0);
    EXPECT_EQ(Counter->Shown(), 50);
    EXPECT_EQ(Fx().FxCount(), 0);
    // A group that is not interactable makes the counter refuse the change: it stays at 50 while
    // the balance goes to 53.
    Counter->GetObject().AddComponent<engine::UiGroup>().SetInteractable(false);
    Helper->UpdateMoney(3);
    EXPECT_EQ(Counter->Shown(), 50);
    EXPECT_EQ(Helper->CurrentMoney(), 53);
}

TEST_F(CoinBurstTest, TwoRewardsShareThePoolAndEachCompletesOnce) {
    std::vector<int> done;
    engine::Connection each = Fx().collectFXCompleted.Connect([&](int id) { done.push_back(id); });
    int all = 0;
    engine::Connection over = Fx().allCollectFXCompleted.Connect([&] { ++all; });
    Helper->AddReward(20, &Source->GetTransform());
    Helper->AddReward(3, &Source->GetTransform());
    // A reward of 3 flies 3 coins, so 12 + 3 leave one image of the 16. That single coin carries
    // the whole 50, and the counter still ends at 100 + 20 + 3 + 50 = 173.
    Helper->AddReward(50, &Source->GetTransform());
    // 12 + 3 coins, and the third reward finds one image left.
    EXPECT_EQ(Burst->CoinsInFlight(), 16);
    EXPECT_EQ(Burst->ActiveBursts(), 3);
    EXPECT_EQ(Fx().FxCount(), 3);
    FlyAll();
    EXPECT_EQ(Counter->Shown(), 173);
    EXPECT_EQ(done, (std::vector<int>{c_Coins, c_Coins, c_Coins}));
    // The rewards overlap, so the closing event comes once, after the last of them.
    EXPECT_EQ(all, 1);

    // With the pool dry the change lands at once and still completes.
    Helper->AddReward(12, &Source->GetTransform());
    Helper->AddReward(12, &Source->GetTransform());
    // The two rewards ask for 12 images each; taking whatever is left makes sure that the next
    // reward finds none.
    std::vector<engine::UiImage*> more;
    while (engine::UiImage* image = Pool->Take()) more.push_back(image);
    Helper->AddReward(5, &Source->GetTransform());
    // Only the two flying rewards are open: the third was completed on the spot.
    EXPECT_EQ(Fx().FxCount(), 2);
    for (engine::UiImage* image : more) Pool->Give(image);

    // Switching the player off lands what flies, completing every ticket.
    Burst->GetObject().SetActive(false);
    EXPECT_EQ(Fx().FxCount(), 0);
    EXPECT_EQ(Counter->Shown(), 202);
    EXPECT_EQ(Pool->Available(), 16);
}

TEST_F(CoinBurstTest, CollectingCoinsAndFlyingARewardAllocateNothing) {
    Helper->AddReward(30, &Source->GetTransform());
    // Work done only once, such as first use of an image or a glyph, may allocate and has to
    // happen before counting starts.
    FlyAll();  // warm: the UI system has met the coins
    Helper->UpdateMoney(1);
    Counter->CreditsChanged(1234567890);  // and the font every digit
    Step(2, 1.0f / 30.0f);
    // Puts the true balance of 131 back after the made-up number.
    Counter->CreditsChanged(Helper->CurrentMoney());

    engine::diagnostics::AllocationScope scope;
    for (int coin = 0; coin < 30; ++coin) {
        Helper->UpdateMoney(1);
        Step(1, 1.0f / 30.0f);
    }
    // 131 plus 30 single coins plus this reward gives the 191 checked at the end.
    Helper->AddReward(30, &Source->GetTransform());
    const int frames = FlyAll();
    EXPECT_EQ(scope.Count(), 0u);
    // Shows that the coins really flew while allocations were counted; a reward landing at once
    // would prove little.
    EXPECT_GT(frames, 20);
    EXPECT_EQ(Counter->Shown(), 191);
}

}  // namespace
