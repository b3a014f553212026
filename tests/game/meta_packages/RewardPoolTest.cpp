/*
 * Checks how a weighted pool draws, gives and remembers its rewards, each test booting a data
 * layer from JSON lists. Next names the pending reward and CollectDelta gives it, after which it
 * is Last and a new one is pending. Around that cycle the tests vary what may be drawn: exclusion
 * of picked elements, override rows, bad weights and a fallback. The random generator is seeded
 * where draws matter, and most checks hold for whichever order comes out.
 */
#include "tests/game/meta_packages/RewardPoolFixture.h"

#include "engine/core/Random.h"

#include <map>
#include <set>

namespace reward_pool_test {
namespace {

TEST_F(RewardPoolTest, WeightsOneOneTwoHandEachOutOnceThenTheFallbackUntilTheExclusionsReset) {
    engine::Random::Seed(7);
    engine::LogCapture capture;
    Boot();
    WeightedRandomCollectible& pool = Pool();
    // The id without a collectible is dropped with its weight of 5.
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "99"));
    ASSERT_EQ(pool.Possibilities().size(), 3u);
    // 1 + 1 + 2. Were the weights not dropped together with their id, the 5 would pass to B and
    // spoil the sum.
    EXPECT_FLOAT_EQ(pool.WeightSum(), 4.0f);
    EXPECT_EQ(pool.Best()->Id(), c_A) << "the lowest weight, the first on ties";

    std::set<int> given;
    for (int i = 0; i < 3; ++i) {
        ICollectible* shown = pool.Next();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(pool.Next(), shown) << "Next stays the same until it is collected";
        pool.CollectDelta(1, true);
        EXPECT_EQ(pool.Last(), shown) << "the reward shown is the one given";
        given.insert(shown->Id());
    }
    // The set would be smaller than three if a collectible had been handed out twice.
    EXPECT_EQ(given, (std::set<int>{c_A, c_B, c_C}));
    EXPECT_EQ(Owned(c_A) + Owned(c_B) + Owned(c_C), 3);
    EXPECT_EQ(pool.PickCount(), 3);
    EXPECT_TRUE(pool.Candidates().empty());
    EXPECT_EQ(pool.Best()->Id(), c_Fallback);

    EXPECT_EQ(pool.Next()->Id(), c_Fallback);
    pool.CollectDelta(1, true);
    EXPECT_EQ(Owned(c_Fallback), 1);
    // The fallback is not used up by being given, unlike the pool's own elements.
    EXPECT_EQ(pool.Next()->Id(), c_Fallback);

    pool.ResetExclusions();
    EXPECT_EQ(pool.Candidates().size(), 3u);
    // The reset also replaces the fallback that was already pending.
    EXPECT_NE(pool.Next()->Id(), c_Fallback) << "the refilled pool draws again";
}

TEST_F(RewardPoolTest, DrawsFollowTheWeights) {
    engine::Random::Seed(11);
    PoolLists lists;
    // Without excludePickedElements the candidates stay the same, so the draws are independent and
    // can be counted.
    lists.Pools = R"({"data": [{"id": 60, "name": "Pool", "collectiblesIds": [11, 12, 13], "weights": [1, 1, 2],
        "fallbackId": 14}]})";
    Boot(lists);
    std::map<int, int> counts;
    constexpr int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        ++counts[Pool().Next()->Id()];
        Pool().CollectDelta(1, true);
    }
    // A's share is 1 of 4, about 1000 draws; the tolerance of 0.03 allows 120 either way. The cast
    // avoids an integer division, which would give 0.
    EXPECT_NEAR(counts[c_A] / double(draws), 0.25, 0.03);
    EXPECT_NEAR(counts[c_B] / double(draws), 0.25, 0.03);
    EXPECT_NEAR(counts[c_C] / double(draws), 0.50, 0.03);
    EXPECT_EQ(counts[c_Fallback], 0);
}

TEST_F(RewardPoolTest, OverrideRowsForceOrExcludeAtTheirCounts) {
    PoolLists lists;
    lists.Pools = R"({"data": [{"id": 60, "name": "Pool", "collectiblesIds": [11, 12, 13], "weights": [1, 1, 2],
        "overrideId": 70, "fallbackId": 14}]})";
    // Row 0: the first pick is B. Row 1: C is out while the pool has been shown 3 times. The longer list's
    // extra entry has no row.
    lists.Overrides = R"({"data": [{"id": 70, "name": "Rows", "dailyShowCount": [-1, 3], "pickCount": [0, -1, 9],
        "collectibleId": [12, 13], "isInclusion": [true, false]}]})";
    engine::LogCapture capture;
    Boot(lists);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "70"));
    WeightedRandomCollectible& pool = Pool();
    ASSERT_NE(pool.OverrideData(), nullptr);
    // On a fresh install the forced row also names the best reward on show.
    ASSERT_NE(pool.Best(), nullptr);
    EXPECT_EQ(pool.Best()->Id(), c_B);
    EXPECT_EQ(pool.Next()->Id(), c_B);
    pool.CollectDelta(1, true);
    EXPECT_EQ(Owned(c_B), 1);
    // The pick count is now 1, so row 0 no longer applies and the lowest weight decides again.
    EXPECT_EQ(pool.Best()->Id(), c_A);

    for (int shows = 1; shows <= 4; ++shows) {
        pool.IncreaseShowCount();
        // The count has to match exactly: at the fourth show C is back among the candidates.
        const bool cOut = shows == 3;
        EXPECT_EQ(pool.IsExcluded(c_C), cOut) << "show " << shows;
        EXPECT_EQ(pool.Candidates().size(), cOut ? 2u : 3u) << "show " << shows;
    }
}

TEST_F(RewardPoolTest, BadWeightsCountZeroAndAnEmptyPoolWithoutFallbackGivesNothing) {
    PoolLists lists;
    // A negative weight and a missing one: neither is ever drawn. The second pool can draw nothing at all.
    lists.Pools = R"({"data": [
        {"id": 60, "name": "Pool", "collectiblesIds": [11, 12, 13], "weights": [-3, 2], "fallbackId": 14},
        {"id": 61, "name": "Dry", "collectiblesIds": [11], "weights": [0], "fallbackId": 404}]})";
    engine::LogCapture capture;
    Boot(lists);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "counts 0"));
    // A's -3 and C's missing weight both count 0, which leaves B with its 2.
    ASSERT_EQ(Pool().Candidates().size(), 1u);
    EXPECT_EQ(Pool().Best()->Id(), c_B);
    for (int i = 0; i < 20; ++i) Pool().CollectDelta(1, true);
    EXPECT_EQ(Owned(c_B), 20);
    EXPECT_EQ(Owned(c_A) + Owned(c_C), 0);

    WeightedRandomCollectible& dry = Pool(61);
    EXPECT_EQ(dry.Best(), nullptr);
    EXPECT_EQ(dry.Next(), nullptr);
    // Collecting from a pool with no candidate and no existing fallback gives nothing and leaves
    // Last null.
    dry.CollectDelta(1, true);
    EXPECT_EQ(dry.Last(), nullptr);
    EXPECT_EQ(Owned(c_A), 0);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "nothing to hand out"));
}

TEST_F(RewardPoolTest, ThePendingRewardAndTheCountsSurviveARelaunch) {
    engine::Random::Seed(3);
    Boot();
    Pool().IncreaseShowCount();
    Pool().CollectDelta(1, true);
    // Ids are kept instead of pointers, because the collectibles are looked up anew after the
    // relaunch.
    const int shown = Pool().Next()->Id();
    const int last = Pool().Last()->Id();
    Quit();

    Start();
    WeightedRandomCollectible& pool = Pool();
    EXPECT_EQ(pool.ShowCount(), 1);
    EXPECT_EQ(pool.PickCount(), 1);
    ASSERT_NE(pool.Last(), nullptr);
    EXPECT_EQ(pool.Last()->Id(), last);
    EXPECT_EQ(pool.Next()->Id(), shown);
    // The pending pick stays out of the draw after it is given, as before the relaunch.
    pool.CollectDelta(1, true);
    EXPECT_EQ(Owned(shown), 1);
    // Two of the three are given by now, so these rounds hand out the remaining one and then the
    // fallback twice.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(pool.Next()->Id(), shown);
        pool.CollectDelta(1, true);
    }
}

}  // namespace
}  // namespace reward_pool_test
