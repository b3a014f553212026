// The background zones: which zone a level plays in, the "Zoning" events, the row of tiles and its drifting
// props, their recycling, and bad zone lists.

#include "engine/content/Resources.h"
#include "engine/core/Curve.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/course/BackgroundLoop.h"
#include "game/course/CourseComponents.h"
#include "game/foundation/Pool/PoolManager.h"
#include "game/foundation/Prefs/BinaryPrefs.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "tests/game/core/GameTestSupport.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace {

using engine::Vector3;
using OstrelPackages::Tool::PoolManager;
using OstrelPackages::Tech::BinaryPrefs;

// The zones run on real templates, written as JSON to a temporary folder and loaded through
// Resources, so tiles, props and pools are built as from content.
class BackgroundLoopTest : public game_testing::GameTest {
protected:
    BackgroundLoopTest() {
        const std::filesystem::path root = m_Content.Path() / "Templates/Test";
        std::filesystem::create_directories(root);
        std::ofstream(root / "Rock.json") << R"({"name": "Rock", "components": [{"type": "Props"}]})";
        std::ofstream(root / "Trunk.json") << R"({"name": "Trunk"})";
        // A 20-long tile with a spawn area from -16 to -12 and four level decorations.
        std::ofstream(root / "Tile.json") << R"({"name": "Tile",
            "components": [{"type": "LoopTile", "m_TileSize": [30, 1, 20], "m_PropsTemplate": ["Templates/Test/Rock"],
                            "m_BasicTrunkTemplate": "Templates/Test/Trunk",
                            "m_LevelProgress": [{"ref": "L0"}, {"ref": "L1"}, {"ref": "L2"}, {"ref": "L3"}],
                            "m_ZoningProgress": [{"ref": "Z0"}, {"ref": "Z1"}, {"ref": "Z2"}, {"ref": "Z3"},
                                                 {"ref": "Z4"}]}],
            "children": [{"name": "Area", "transform": {"position": [-14, 0, 0], "scale": [4, 1, 1]},
                          "components": [{"type": "PropsSpawnArea"}]},
                         {"name": "L0"}, {"name": "L1"}, {"name": "L2"}, {"name": "L3"},
                         {"name": "Z0"}, {"name": "Z1"}, {"name": "Z2"}, {"name": "Z3"}, {"name": "Z4"}]})";
        // Has no LoopTile, so it serves both as a tile that is refused and as a plain trunk
        // template.
        std::ofstream(root / "Bare.json") << R"({"name": "Bare"})";
        // The templates are looked up in this folder, so it is opened before the first Load below.
        engine::Resources::Open(m_Content.Path());
        RegisterCourseComponents();
        // Speeds, sizes and places of the props are random. The fixed seed makes them the same on
        // every run, though the tests check ranges only.
        engine::Random::Seed(7);

        States = &Make<GameStateManager>("GameStateManager");
        Levels = &Make<LevelManagerScript>("LevelManager");
        Pools = &Make<PoolManager>("Pools");
        Camera = &World.CreateObject("Camera");
        Background = &Make<BackgroundLoop>("Background");
        Background->m_Camera = Camera;
        Tile = engine::Resources::Load<engine::Template>("Templates/Test/Tile");
    }
    // The unlock switch and the preferences are static and would leak into the next test. The
    // world is shut down before the resources close, so no object outlives the content it was made
    // from.
    ~BackgroundLoopTest() override {
        ABTestLoader::Currency().UseGradualUnlocks = false;
        BinaryPrefs::DeleteAll();
        World.Shutdown();
        engine::Resources::Close();
    }

    // Init checks the list and may drop entries, so tests must read ZoningDatas() afterwards and
    // not rely on what they passed in.
    void SetZones(std::vector<ZoningData> zones) {
        Background->m_ZoningDatas = std::move(zones);
        Background->Init();
    }
    // All four share one tile template, so they differ by name alone, and their pools are told
    // apart by that name.
    void FourZones() { SetZones({{"Forest", Tile}, {"Cave Ride", Tile}, {"Desert", Tile}, {"Snow", Tile}}); }

    // The level goes first, because entering IDLE lays the row for the level that is current at
    // that moment.
    void EnterIdleAt(int level) {
        Levels->SetCurrentLevelIndex(level);
        States->ChangeState(GameState::IDLE);
    }

    std::vector<FakeOstrelVeyraBackend::RecordedEvent> Zoning() const { return Sdk->EventsNamed("Zoning"); }

    GameStateManager* States = nullptr;
    LevelManagerScript* Levels = nullptr;
    PoolManager* Pools = nullptr;
    engine::Object* Camera = nullptr;
    BackgroundLoop* Background = nullptr;
    std::shared_ptr<engine::Template> Tile;

private:
    testing_support::TempDir m_Content;
};

// Levels count from 1 and a zone lasts five of them: the zone is (level - 1) / 5 modulo 4 and the
// progress is (level - 1) % 5. Level 16 gives 15 / 5 = 3 with progress 0, and level 21 gives 4,
// which wraps to 0.
TEST_F(BackgroundLoopTest, TheZoneFollowsTheLevelFiveAtATimeAndWrapsRound) {
    FourZones();
    struct Case {
        int Level, Zone, Progress;
    };
    for (const Case c : {Case{1, 0, 0}, Case{5, 0, 4}, Case{6, 1, 0}, Case{16, 3, 0}, Case{21, 0, 0}}) {
        SCOPED_TRACE(c.Level);
        Levels->SetCurrentLevelIndex(c.Level);
        const ZoningData* zone = Background->DefineZoningLevel();
        ASSERT_NE(zone, nullptr);
        // Addresses are compared, so the zone returned must be the entry in the background's own
        // list and not a copy.
        EXPECT_EQ(zone, &Background->ZoningDatas()[static_cast<size_t>(c.Zone)]);
        EXPECT_EQ(Background->CurrentZoningIndex(), c.Zone);
        EXPECT_EQ(Background->ZoningProgress(), c.Progress);
        EXPECT_EQ(Background->ZoneOfLevel(c.Level), zone);
        EXPECT_EQ(Background->NextZone(), &Background->ZoningDatas()[static_cast<size_t>(c.Zone + 1) % 4]);
    }
}

TEST_F(BackgroundLoopTest, UnderTheLadderTheUnlockIndexPicksTheZoneWhateverTheLevel) {
    FourZones();
    ABTestLoader::Currency().UseGradualUnlocks = true;
    BinaryPrefs::SetInt("Unlock_Index", 5);
    engine::LogCapture log;
    // By level alone these would be zones 0, 1 and 2, so levels 1 and 6 show that the unlock index
    // wins. ZoneOfLevel follows it too, whatever level it is asked about.
    for (int level : {1, 6, 13}) {
        Levels->SetCurrentLevelIndex(level);
        EXPECT_EQ(Background->DefineZoningLevel()->m_ZoneName, "Desert");
        EXPECT_EQ(Background->ZoneOfLevel(level + 1)->m_ZoneName, "Desert");
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Zone is using 2"));
    // A negative index read back is the first step, not a negative zone.
    BinaryPrefs::SetInt("Unlock_Index", -3);
    EXPECT_EQ(Background->DefineZoningLevel()->m_ZoneName, "Forest");
}

TEST_F(BackgroundLoopTest, ZoningIsSentBareFirstThenAsFirstTimeThenAsManyTime) {
    FourZones();
    int changes = 0;
    const engine::Connection changed = Background->OnZoningChanged.Connect([&](const ZoningData&) { ++changes; });
    // Zones begin at levels 1, 6, 11, 16 and 21, which makes five events. The last one is Forest
    // again after the wrap.
    for (int level = 1; level <= 21; ++level) {
        Levels->SetCurrentLevelIndex(level);
        Background->DefineZoningLevel();
        Background->DefineZoningLevel();  // asked again by the level manager: no second event
    }
    const auto events = Zoning();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_TRUE(events[0].Properties.empty());
    EXPECT_EQ(events[1].Properties,
              (EventProperties{{"Zoning | id reached total", "Cave Ride"}, {"Zoning | id reached first time", "Cave Ride"}}));
    EXPECT_EQ(events[3].Properties["Zoning | id reached first time"], "Snow");
    // Forest counts as already reached although its first event carried no properties, so its
    // return is sent as a repeat.
    EXPECT_EQ(events[4].Properties, (EventProperties{{"Zoning | id reached many time", "Forest"}}));
    // Fewer than the five events: OnZoningChanged is not raised for each one sent, so a listener
    // cannot count on it for every "Zoning".
    EXPECT_EQ(changes, 3);
}

TEST_F(BackgroundLoopTest, IdleLaysSixTilesEndToEndEachAfterTheFirstWithADriftingProp) {
    FourZones();
    // The fog is already set once the zones are initialised, before any IDLE has laid a row.
    EXPECT_TRUE(engine::RenderSettings::Current().Fog);
    EXPECT_EQ(engine::RenderSettings::Current().FogStartDistance, 100.0f);
    EXPECT_EQ(engine::RenderSettings::Current().FogEndDistance, 150.0f);
    EnterIdleAt(1);
    const auto& tiles = Background->LoopTiles();
    ASSERT_EQ(tiles.size(), 6u);
    // Tiles are 20 long and start at z -10, so the sixth stands at -10 + 5 * 20 = 90.
    for (size_t i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(tiles[i]->GetTransform().Position(), Vector3(-10.0f, -0.75f, -10.0f + 20.0f * static_cast<float>(i)));
    // One prop for each tile but the first: 6 - 1 = 5.
    ASSERT_EQ(Background->LoopProps().size(), 5u);
    for (const auto& prop : Background->LoopProps()) {
        const engine::Transform& at = prop->GetTransform();
        EXPECT_GE(at.Position().x, -26.0f);  // the area, 4 wide, 14 left of the tile's x of -10
        EXPECT_LE(at.Position().x, -22.0f);
        EXPECT_EQ(at.Position().y, -0.75f);
        EXPECT_GE(at.LocalScale().x, 0.1f);
        EXPECT_LE(at.LocalScale().x, 0.5f);
        EXPECT_GE(prop->Speed, 2.0f);
        EXPECT_LE(prop->Speed, 3.5f);
    }
    const float z = Background->LoopProps().front()->GetTransform().Position().z;
    const float speed = Background->LoopProps().front()->Speed;
    // Thirty frames make one second, so the prop moves forward along z by exactly its speed.
    Step(30, 1.0f / 30.0f);
    EXPECT_NEAR(Background->LoopProps().front()->GetTransform().Position().z, z + speed, 1e-3f);
}

TEST_F(BackgroundLoopTest, TheCheckRecyclesAtMostOneTileAndOnePropASecondOnlyWhileItShould) {
    FourZones();
    EnterIdleAt(1);
    Step(31, 1.0f / 30.0f);  // the first check has run with the camera at 0: the first tile reaches 0 exactly
    ASSERT_EQ(Background->LoopTiles().size(), 6u);
    // Kept as a handle so the same tile can be recognised after it has been to the pool and back.
    const engine::Handle<LoopTile> first = Background->LoopTiles().front();
    // Puts the whole row far behind the camera, so every tile is due at once and only the limit
    // per check holds them back.
    Camera->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 1000.0f));
    States->ChangeState(GameState::LOSE);
    // Two seconds cover at least one check, yet in LOSE nothing may be recycled.
    Step(60, 1.0f / 30.0f);
    EXPECT_EQ(Background->LoopTiles().front(), first);
    EXPECT_EQ(Background->LoopProps().size(), 5u);

    States->ChangeState(GameState::PLAY);
    Step(15, 1.0f / 30.0f);  // half-way between two checks
    {
        // The recycled tile and prop must come from what the pools already hold, so a check in
        // play allocates nothing.
        engine::diagnostics::AllocationScope scope;
        Step(30, 1.0f / 30.0f);  // one check: one tile back to its pool and laid again at the end, one prop back
        EXPECT_EQ(scope.Count(), 0u);
    }
    ASSERT_EQ(Background->LoopTiles().size(), 6u);
    EXPECT_NE(Background->LoopTiles().front(), first);
    EXPECT_EQ(Background->LoopTiles().back(), first);
    // The last tile stood at 90, so the recycled one is laid 20 further, at 110.
    EXPECT_EQ(first->GetTransform().Position().z, -10.0f + 20.0f * 6.0f);
    EXPECT_EQ(Background->LoopProps().size(), 5u);  // one back, one spawned on the new tile
}

TEST_F(BackgroundLoopTest, AZoneChangeClearsTheOldRowIntoItsPoolAndReleasesItAtTheNextIdle) {
    FourZones();
    // Level 5 is the last of Forest and level 6 the first of Cave Ride, the smallest step that
    // changes the zone.
    EnterIdleAt(5);
    ASSERT_TRUE(Pools->PoolExists("Forest"));
    // Copied before the change, because the background's own list will then hold the new zone's
    // props.
    std::vector<engine::Handle<Props>> oldProps(Background->LoopProps().begin(), Background->LoopProps().end());
    States->ChangeState(GameState::PLAY);
    Levels->SetCurrentLevelIndex(6);
    Background->DefineZoningLevel();  // the level manager finds the change at WIN
    // Finding the new zone does not release the old tiles yet: their pool has to last until the
    // next IDLE clears the row into it.
    EXPECT_TRUE(Pools->PoolExists("Forest"));
    EnterIdleAt(6);
    EXPECT_FALSE(Pools->PoolExists("Forest"));
    // Only the tile pool is released. The old zone's prop pool is still there under its own name.
    EXPECT_TRUE(Pools->PoolExists("Forest_Props"));
    EXPECT_TRUE(Pools->PoolExists("Cave Ride"));
    ASSERT_EQ(Background->LoopTiles().size(), 6u);
    // The props cleared away are gone and never handed out again.
    for (const auto& prop : oldProps) EXPECT_FALSE(prop.Get());
    // A set drops repeats, so a size of 5 proves that no prop was handed out twice.
    std::set<const Props*> live;
    for (const auto& prop : Background->LoopProps()) {
        ASSERT_TRUE(prop.Get());
        live.insert(prop.Get());
    }
    EXPECT_EQ(live.size(), 5u);
    // A second IDLE in the same zone reuses its tiles and props.
    EnterIdleAt(6);
    for (const auto& prop : Background->LoopProps()) EXPECT_TRUE(prop.Get());
    EXPECT_EQ(Background->LoopTiles().size(), 6u);
}

TEST_F(BackgroundLoopTest, DecorationsShowTheShareOfTheTargetAndOfTheZone) {
    FourZones();
    OstrelVeyra::SetCohortOverride("BackgroundProgress");
    // The curve is flat, so the target is the same at every level. It is set before IDLE, which
    // builds the level from it.
    Levels->LenghtToDig = std::make_shared<engine::Curve>(
        std::vector<engine::Curve::Keyframe>{{0.0f, 100.0f}, {100.0f, 100.0f}});  // a target of 65
    EnterIdleAt(3);
    ASSERT_TRUE(Background->IsProgressActive());
    LoopTile& tile = *Background->LoopTiles().front();
    // Counts each decoration's own active flag and ignores its parents.
    auto shown = [](const std::vector<engine::Handle<engine::Object>>& list) {
        int count = 0;
        for (const auto& o : list) count += o->ActiveSelf() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(shown(tile.m_LevelProgress), 0);  // the build zeroes the dug length
    EXPECT_EQ(shown(tile.m_ZoningProgress), 2);  // level 3: two levels done in the zone
    Levels->SetLenghtRecovered(32.5f);            // half the target, not 32.5 %
    // The dug length is read when the tile is initialised, so the new value shows only after this
    // call. 32.5 of 65 is half, which lights 2 of the 4 decorations, where 32.5 % would light 1.
    tile.Init();
    EXPECT_EQ(shown(tile.m_LevelProgress), 2);
    tile.SetLevelBackgroundProgressTo(0.0f);
    EXPECT_EQ(shown(tile.m_LevelProgress), 0);
    // A value past 100 shows the full four and must not run beyond the list.
    tile.SetLevelBackgroundProgressTo(300.0f);
    EXPECT_EQ(shown(tile.m_LevelProgress), 4);
}

TEST_F(BackgroundLoopTest, TheLevelManagerTakesTheZonesTrunkAndKeepsItsOwnWithoutOne) {
    const auto own = engine::Resources::Load<engine::Template>("Templates/Test/Bare");
    Levels->TrunkSectionRef = own;
    SetZones({{"Forest", engine::Resources::Load<engine::Template>("Templates/Test/Bare")}, {"Cave Ride", Tile}});
    Levels->SetCurrentLevelIndex(1);
    // The Forest tile here has no LoopTile and so no trunk to offer, which leaves the level
    // manager's own in place.
    Levels->ResetTrunkSection();
    EXPECT_EQ(Levels->TrunkSectionRef, own);
    Levels->SetCurrentLevelIndex(6);
    Levels->ResetTrunkSection();
    // This compares pointers, so it relies on Load giving the same template for the same path each
    // time.
    EXPECT_EQ(Levels->TrunkSectionRef, engine::Resources::Load<engine::Template>("Templates/Test/Trunk"));
    // The tile names no finish line, so the level manager's own stays in use.
    EXPECT_EQ(Levels->GetFinishLine(), Levels->FinishLine);
}

TEST_F(BackgroundLoopTest, BadZoneListsAreLoggedAndPlayOnWithoutABackground) {
    {
        engine::LogCapture log;
        // With an empty list there is no zone to work out from the level, so the current and next
        // zones are null and no event is sent.
        SetZones({});
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no background zones"));
        EnterIdleAt(6);
        EXPECT_EQ(Background->CurrentZone(), nullptr);
        EXPECT_EQ(Background->NextZone(), nullptr);
        EXPECT_TRUE(Background->LoopTiles().empty());
        EXPECT_TRUE(Zoning().empty());
    }
    {
        engine::LogCapture log;
        SetZones({{"Forest", Tile}, {"Forest", Tile}, {"Snow", nullptr},
                  {"Bare", engine::Resources::Load<engine::Template>("Templates/Test/Bare")}});
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Two background zones are named 'Forest'"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Snow' has no tile"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Bare' has a tile without a LoopTile"));
    }
    // The second Forest is dropped, while Snow and Bare stay even though they have nothing to
    // show. Level 6 therefore falls on index 1, which is Snow.
    ASSERT_EQ(Background->ZoningDatas().size(), 3u);
    EnterIdleAt(6);  // the tile-less zone is current: its name counts, it shows nothing
    EXPECT_EQ(Background->CurrentZone()->m_ZoneName, "Snow");
    EXPECT_TRUE(Background->LoopTiles().empty());
    EXPECT_FALSE(Pools->PoolExists("Snow"));
    States->ChangeState(GameState::PLAY);
    // Two seconds of play let the recycling check run over an empty row.
    Step(60, 1.0f / 30.0f);
    // Leaving the zone without a tile for a good one lays a full row again, so a bad entry affects
    // only its own levels.
    EnterIdleAt(1);
    EXPECT_EQ(Background->LoopTiles().size(), 6u);
}

}  // namespace
