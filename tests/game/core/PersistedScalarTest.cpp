// The game core's persisted whole numbers share one pattern: absent reads as the minimum, a stored value is
// read once and clamped, a write clamps, stores at once and notifies.

#include "tests/game/core/FlowFixture.h"

#include <functional>
#include <string>

namespace {

using game_testing::FlowFixture;

// Describes one scalar to the shared tests: its store key, its lowest value, and how to reach it
// through the singleton that owns it.
struct ScalarCase {
    std::string Key;
    int Minimum;
    // Reads and writes the property on a fresh scene.
    std::function<int(FlowFixture&)> Read;
    std::function<void(FlowFixture&, int)> Write;
};

class PersistedScalarTest : public FlowFixture, public testing::WithParamInterface<int> {
protected:
    GameScript* Game = nullptr;
    std::vector<int> Notified;
    // Declared after Notified and therefore destroyed before it, since its handler writes into
    // that vector.
    engine::Connection Notifications;

    // More than a lookup: it subscribes the recorder to the matching event and, for the keys, also
    // creates the game controller. Call it once per test, after the store has been prepared and
    // before any write that should be recorded.
    ScalarCase Case() {
        switch (GetParam()) {
            case 0:
                Notifications = LevelManagerScript::OnLevelChanged.Connect([this](int v) { Notified.push_back(v); });
                return {"Level", 1, [](FlowFixture& f) { return LevelManagerScript::Instance()->CurrentLevelIndex(); },
                        [](FlowFixture& f, int v) { LevelManagerScript::Instance()->SetCurrentLevelIndex(v); }};
            case 1:
                Notifications = ScoreManager::OnBestScoreChanged.Connect([this](int v) { Notified.push_back(v); });
                return {"BestScore", 0, [](FlowFixture&) { return ScoreManager::Instance()->BestScore(); },
                        [](FlowFixture&, int v) { ScoreManager::Instance()->SetBestScore(v); }};
            default:
                Game = &MakeGame();
                Notifications = GameScript::OnKeyCollected.Connect([this](int v) { Notified.push_back(v); });
                return {"KeyCollected", 0, [](FlowFixture&) { return GameScript::Instance()->KeyCollected(); },
                        [](FlowFixture&, int v) { GameScript::Instance()->SetKeyCollected(v); }};
        }
    }
};

TEST_P(PersistedScalarTest, AbsentKeyReadsAsTheMinimum) {
    const ScalarCase c = Case();
    EXPECT_EQ(c.Read(*this), c.Minimum);
    // Reading must not create the key; the minimum is only an answer, not a stored value.
    EXPECT_FALSE(Store().HasKey(c.Key));
}

TEST_P(PersistedScalarTest, StoredValueIsReadAndClamped) {
    // The key is spelled out here because Case() may create the controller, and the value has to
    // be in the store before that.
    Store().SetInt(GetParam() == 0 ? "Level" : GetParam() == 1 ? "BestScore" : "KeyCollected", 7);
    const ScalarCase c = Case();
    EXPECT_EQ(c.Read(*this), 7);

    Store().SetInt(c.Key, -4);  // read once: the cache keeps 7
    EXPECT_EQ(c.Read(*this), 7);
}

TEST_P(PersistedScalarTest, NegativeStoredValueReadsAsTheMinimum) {
    Store().SetInt(GetParam() == 0 ? "Level" : GetParam() == 1 ? "BestScore" : "KeyCollected", -4);
    const ScalarCase c = Case();
    EXPECT_EQ(c.Read(*this), c.Minimum);
}

TEST_P(PersistedScalarTest, WriteClampsStoresAtOnceAndNotifies) {
    const ScalarCase c = Case();
    c.Write(*this, 5);
    // The default of -100 is neither 5 nor a minimum, so a key that was not written cannot pass by
    // accident.
    EXPECT_EQ(Store().GetInt(c.Key, -100), 5);
    EXPECT_EQ(c.Read(*this), 5);

    // -3 is below each minimum, so the store receives 1 for the level and 0 for the other two.
    c.Write(*this, -3);
    EXPECT_EQ(Store().GetInt(c.Key, -100), c.Minimum);
    EXPECT_EQ(c.Read(*this), c.Minimum);

    if (c.Key == "KeyCollected")
        EXPECT_EQ(Notified, (std::vector<int>{5}));  // keys notify only when they grow
    else
        EXPECT_EQ(Notified, (std::vector<int>{5, c.Minimum}));
}

INSTANTIATE_TEST_SUITE_P(Keys, PersistedScalarTest, testing::Values(0, 1, 2), [](const auto& info) {
    return std::string(info.param == 0 ? "Level" : info.param == 1 ? "BestScore" : "KeyCollected");
});

class KeyCollectedTest : public FlowFixture {};

TEST_F(KeyCollectedTest, NotifiesOnlyWhenTheCountGrows) {
    GameScript& game = MakeGame();
    game.SetKeyCollected(2);
    std::vector<int> notified;
    // Subscribed after the count was set to 2, so that first change is not recorded. Of the next
    // two only the rise to 3 is heard; the fall to 0 is silent and locks the chest room again.
    engine::Connection c = GameScript::OnKeyCollected.Connect([&](int v) { notified.push_back(v); });
    game.SetKeyCollected(3);
    game.SetKeyCollected(0);
    EXPECT_EQ(notified, (std::vector<int>{3}));
    EXPECT_FALSE(game.IsChestRoomUnlocked());
    game.SetKeyCollected(3);
    EXPECT_TRUE(game.IsChestRoomUnlocked());
}

}  // namespace
