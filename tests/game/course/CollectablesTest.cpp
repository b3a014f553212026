// Coins, keys, the wreck magnet and the end-of-level balance, against a game controller built in code and a
// stand-in chisel. Frames step at 30 a second.

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/WorldText.h"
#include "game/carving/CarvingComponents.h"
#include "game/carving/ChiselScript.h"
#include "game/core/CoreComponents.h"
#include "game/core/Flow/Objective.h"
#include "game/course/BalanceScript.h"
#include "game/course/Collectables/CoinScript.h"
#include "game/course/Collectables/KeyScript.h"
#include "game/course/CourseComponents.h"
#include "game/course/MagnetCollectable.h"
#include "game/progression/WOFManager.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "tests/game/core/FlowFixture.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using engine::Vector3;
using nlohmann::json;

// Step counts in the tests are written as literals against this value, so 30 frames make one
// second. Changing it moves timed checks such as the 56 and 5 frames around a coin's 2 s flight.
constexpr float c_Frame = 1.0f / 30.0f;

// Shared world for the coin, magnet and balance tests. Contacts are not simulated with the chisel:
// tests pass ChiselCollider to OnTriggerEnter by hand, which lets them choose how many contacts
// arrive and in which frame.
class CollectablesTest : public game_testing::FlowFixture {
protected:
    // Component types are registered before any test calls Build, since layouts name their
    // components by type string. The seed fixes the random sequence for each test, and the
    // constructor ends in PLAY, the state in which coins can be collected.
    CollectablesTest() {
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        RegisterGameCoreComponents();
        RegisterCarvingComponents();
        RegisterCourseComponents();
        engine::Random::Seed(3);
        Game = &MakeGame();
        Step(1, c_Frame);
        // A chisel that stands still: its body is where pieces and coins are drawn to.
        engine::Object& chisel = World.CreateObject("Chisel");
        Chisel = &chisel.AddComponent<ChiselScript>();
        chisel.SetActive(false);
        // The collider sits on a child of the chisel, not on the chisel object itself, so
        // collectables have to recognise the chisel from one of its parts.
        ChiselCollider = &World.CreateObject("Body", &chisel.GetTransform()).AddComponent<engine::BoxCollider>();
        Wins = Objective::NotifyWin.Connect([this] { ++WinCount; });
        States->ChangeState(GameState::PLAY);
    }
    // The wheel settings and the input state are reached through static calls and outlive the
    // fixture. Without this reset, a test that turned TraditionalMagnet on would change the tests
    // run after it.
    ~CollectablesTest() override {
        ABTestLoader::Wheel().TraditionalMagnet = false;
        engine::Input::Reset();
    }

    // The layout must hold a string under "name", because that name also forms the path given to
    // Parse. With no parent passed, the object is built at the top level and its position is a
    // world position.
    engine::Object& Build(const json& layout, engine::Transform* parent = nullptr) {
        auto made = engine::Template::Parse(layout, "Templates/Test/" + layout["name"].get<std::string>() + ".json");
        EXPECT_TRUE(made) << layout.dump();
        // Holding the shared pointer keeps the template alive after Build returns, for as long as
        // the fixture's own members live.
        Templates.push_back(made);
        return *made->Build(World, parent);
    }

    // A coin or key standing on an element object, 0.5 up, with a trigger.
    template <class T>
    T& Collectable(const std::string& type, Vector3 at = Vector3(0.0f, 0.5f, 10.0f)) {
        // The element gives the collectable a parent, which the tests use to see whether it was
        // detached, moved to the camera or returned.
        engine::Object& element = World.CreateObject("Element");
        engine::Object& made = Build({{"name", type},
                                      {"transform", {{"position", {at.x, at.y, at.z}}}},
                                      {"components", {{{"type", "SphereCollider"}, {"IsTrigger", true}}, {{"type", type}}}},
                                      {"children", {{{"name", "Mesh"}, {"components", {{{"type", "MeshRenderer"}}}}}}}},
                                     &element.GetTransform());
        // The type string decides which component is built and T decides which one is looked up,
        // so both must name the same class.
        return *made.GetComponent<T>();
    }

    // A main camera at the origin and a "CoinsTarget" read as the screen point (100, 200) at depth 5.
    engine::Camera& CameraAndTarget() {
        engine::Object& camera = World.CreateObject("Camera");
        camera.SetTag(engine::Camera::c_MainCameraTag);
        engine::Camera& cam = camera.AddComponent<engine::Camera>();
        // The target is recognised by its object name. A test that leaves this helper out gets the
        // collection in place, without a flight.
        World.CreateObject("CoinsTarget").GetTransform().SetPosition(Vector3(100.0f, 200.0f, 5.0f));
        return cam;
    }

    GameScript* Game = nullptr;
    ChiselScript* Chisel = nullptr;
    engine::Collider* ChiselCollider = nullptr;
    int WinCount = 0;
    // The callback captures this and changes WinCount. Being declared after WinCount, the
    // connection is destroyed before it.
    engine::Connection Wins;
    std::vector<std::shared_ptr<engine::Template>> Templates;
};

// ---- Coins and keys ----

TEST_F(CollectablesTest, CoinsPayOnceInPlayAndKeysAlsoInFinish) {
    struct Case {
        GameState State;
        int Coins;
        int Keys;
    };
    // The state is the one thing that differs between cases. In FINISH a coin is refused while a
    // key still counts; in WIN both are refused.
    for (const Case& c : {Case{GameState::PLAY, 1, 1}, Case{GameState::FINISH, 0, 1}, Case{GameState::WIN, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.State));
        States->ChangeState(c.State);
        // Both totals run on from case to case, so each case compares with its own starting values
        // rather than with zero.
        const int money = Game->Credits();
        const int keys = Game->KeyCollected();
        CoinScript& coin = Collectable<CoinScript>("CoinScript");
        KeyScript& key = Collectable<KeyScript>("KeyScript");
        // The new scripts get a frame in the world before the first contact reaches them.
        Step(1, c_Frame);
        // Body and front, and again next step: several contacts, one credit.
        for (int contact = 0; contact < 3; ++contact) {
            coin.OnTriggerEnter(*ChiselCollider);
            key.OnTriggerEnter(*ChiselCollider);
        }
        EXPECT_EQ(Game->Credits() - money, c.Coins);
        EXPECT_EQ(Game->KeyCollected() - keys, c.Keys);
        EXPECT_EQ(coin.Collected(), c.Coins == 1);
        // A collected coin loses its collider at once but its object may live on for the flight,
        // whereas a collected key has its whole object switched off.
        EXPECT_EQ(coin.GetComponent<engine::Collider>()->Enabled(), c.Coins == 0);
        EXPECT_EQ(key.GetObject().ActiveSelf(), c.Keys == 0);
    }
    // Something that is not the chisel collects nothing.
    CoinScript& coin = Collectable<CoinScript>("CoinScript");
    // The loop ended in WIN, where even the chisel collects nothing. Going back to PLAY makes the
    // refusal below depend on who touched the coin.
    States->ChangeState(GameState::PLAY);
    Step(1, c_Frame);
    coin.OnTriggerEnter(World.CreateObject("Shaving").AddComponent<engine::BoxCollider>());
    EXPECT_FALSE(coin.Collected());
}

TEST_F(CollectablesTest, ACoinFliesToTheCounterAndComesBackAsBuiltWhenReused) {
    engine::Camera& camera = CameraAndTarget();
    CoinScript& coin = Collectable<CoinScript>("CoinScript");
    // The element has to be remembered before the contact, because collecting moves the coin under
    // the camera and its parent no longer leads there.
    engine::Object& element = coin.GetTransform().Parent()->GetObject();
    Step(1, c_Frame);
    coin.OnTriggerEnter(*ChiselCollider);
    EXPECT_EQ(coin.GetTransform().Parent(), &camera.GetTransform());
    // 56 frames are 1.87 s, just inside the flight, so the coin should be close to its target but
    // still active.
    Step(56, c_Frame);  // nearly 2 s: arrived, half its size
    const Vector3 target = camera.ScreenToWorldPoint(Vector3(100.0f, 200.0f, 5.0f));
    EXPECT_LT(glm::length(coin.GetTransform().Position() - target), 0.1f);
    EXPECT_NEAR(coin.GetTransform().LocalScale().x, 0.5f, 0.05f);
    EXPECT_TRUE(coin.GetObject().ActiveSelf());
    // 61 frames in all are 2.03 s, just past the end of the flight.
    Step(5, c_Frame);  // past 2 s: off, back on its element
    EXPECT_FALSE(coin.GetObject().ActiveSelf());
    EXPECT_EQ(coin.GetTransform().Parent(), &element.GetTransform());

    // The flight changed the coin's place, scale, collider and collected flag. Each is checked
    // against the built values, because one left over would show up in the next use of a pooled
    // coin.
    coin.ResetForReuse();
    EXPECT_TRUE(coin.GetObject().ActiveSelf());
    EXPECT_FALSE(coin.Collected());
    EXPECT_EQ(coin.GetTransform().LocalPosition(), Vector3(0.0f, 0.5f, 10.0f));
    EXPECT_EQ(coin.GetTransform().LocalScale(), Vector3(1.0f));
    EXPECT_TRUE(coin.GetComponent<engine::Collider>()->Enabled());
    const int money = Game->Credits();
    // A second payment shows that the reset really reopened the coin, and not just its looks.
    coin.OnTriggerEnter(*ChiselCollider);
    EXPECT_EQ(Game->Credits(), money + 1);
}

TEST_F(CollectablesTest, WithoutACoinsTargetACoinIsCollectedInPlace) {
    CoinScript& coin = Collectable<CoinScript>("CoinScript");
    Step(1, c_Frame);
    const int money = Game->Credits();
    // The credit and the switch-off are both checked without a step in between: with no flight to
    // wait for, the contact itself must finish the collection.
    coin.OnTriggerEnter(*ChiselCollider);
    EXPECT_EQ(Game->Credits(), money + 1);
    EXPECT_FALSE(coin.GetObject().ActiveSelf());
}

// The wheel's magnet with TraditionalMagnet draws coins within squared distance 50 of the chisel, in PLAY.
TEST_F(CollectablesTest, TheCoinMagnetReachesBelowSquaredDistanceFifty) {
    WOFManager& wheel = Make<WOFManager>("WOFManager");
    struct Case {
        float Distance;
        bool Power;
        bool Traditional;
        bool Pulled;
    };
    // Without the power-up first: the wheel keeps a power-up for the run.
    for (const Case& c : {Case{7.0f, false, true, false}, Case{7.0f, true, true, true}, Case{7.1f, true, true, false},
                          Case{7.0f, true, false, false}}) {
        SCOPED_TRACE(std::to_string(c.Distance) + (c.Power ? " power" : "") + (c.Traditional ? " traditional" : ""));
        // The reward is given once, at the first case that needs it, and stays for the later ones.
        // This is why the case without power has to come first.
        if (c.Power && !wheel.HoopMagneticActive()) wheel.GetReward(WOFRewardTypes::Magnet, 1);
        ABTestLoader::Wheel().TraditionalMagnet = c.Traditional;
        // The height is 0 instead of the usual 0.5 so that z alone makes the distance: 7.0 squared
        // is 49, under 50, and 7.1 squared is 50.41, over it.
        CoinScript& coin = Collectable<CoinScript>("CoinScript", Vector3(0.0f, 0.0f, c.Distance));
        Step(1, c_Frame);
        // The position is read after a first frame, so the check measures the movement of the
        // second frame alone. It must be more than 0.1 towards the chisel at the origin.
        const float before = coin.GetTransform().Position().z;
        Step(1, c_Frame);
        EXPECT_EQ(coin.GetTransform().Position().z < before - 0.1f, c.Pulled);
        // A pulled coin leaves its element and has no parent; one that is not pulled stays
        // attached.
        EXPECT_EQ(coin.GetTransform().Parent() == nullptr, c.Pulled);
        // The coin is removed so that a pulled one is not still flying during the next case.
        World.Destroy(&coin.GetObject());
    }
}

// ---- The wreck magnet ----

class WreckMagnetTest : public CollectablesTest {
protected:
    // The piece has no parent, so the given position is a world position. It gets a body and a
    // collider because the magnet script switches gravity and collision on them.
    MagnetCollectable& Piece(Vector3 at) {
        engine::Object& piece = Build({{"name", "Brick"},
                                       {"transform", {{"position", {at.x, at.y, at.z}}}},
                                       {"components",
                                        {{{"type", "RigidBody"}},
                                         {{"type", "BoxCollider"}},
                                         {{"type", "MagnetCollectable"}}}}});
        return *piece.GetComponent<MagnetCollectable>();
    }
};

TEST_F(WreckMagnetTest, APieceIsCaughtOnlyOnceAttracted) {
    // The cohort is set before the piece is built, since a piece takes its cohort at that moment.
    OstrelVeyra::SetCohortOverride("MagnetWrecks");
    // Within reach of the aim point from the start: (0, 2, 2) above and ahead of the chisel, less the 2 forward.
    MagnetCollectable& piece = Piece(Vector3(0.0f, 2.0f, -2.0f));
    auto* body = piece.GetComponent<engine::RigidBody>();
    piece.StartMagnet(1.0f, nullptr);
    // 27 frames are 0.9 s, still inside the 1 s delay, so the piece must behave as ordinary
    // falling debris even though it is within reach.
    Step(27, c_Frame);
    EXPECT_EQ(piece.State(), MagnetState::Waiting);
    EXPECT_TRUE(body->UseGravity);
    // 31 frames in all are 1.03 s. From here gravity and the collider are off, so the script moves
    // the piece and nothing blocks it.
    Step(4, c_Frame);  // past 1 s: the pull starts
    ASSERT_EQ(piece.State(), MagnetState::Levitate);
    EXPECT_FALSE(body->UseGravity);
    EXPECT_FALSE(piece.GetComponent<engine::Collider>()->Enabled());
    piece.GetTransform().SetPosition(Vector3(0.0f, 2.0f, 2.0f));  // within reach, while levitating
    // Three frames are 0.1 s. A piece right at the aim point must survive them, because it cannot
    // be caught while it levitates.
    Step(3, c_Frame);
    EXPECT_TRUE(piece.GetObject().ActiveSelf());
    for (int i = 0; i < 10 && piece.GetObject().ActiveSelf(); ++i) {
        // The script moves the piece every frame, so it is put back at the aim point before each
        // step. The loop stops at the catch, or after 10 frames if none comes.
        piece.GetTransform().SetPosition(Vector3(0.0f, 2.0f, 2.0f));
        Step(1, c_Frame);
    }
    // The catch has to fall after the levitation time, which shows that the time and not the
    // distance held it back.
    EXPECT_GT(piece.TimeSinceStart(), MagnetCollectable::c_LevitateSeconds);
    EXPECT_FALSE(piece.GetObject().ActiveSelf());
    EXPECT_EQ(piece.State(), MagnetState::Waiting);

    // Back from its pool: falling and solid again.
    piece.GetObject().SetActive(true);
    // Attraction had turned these off. Switching the object on again must restore them and the
    // starting speed, or a reused piece would hang in the air and let things pass through.
    EXPECT_TRUE(body->UseGravity);
    EXPECT_TRUE(piece.GetComponent<engine::Collider>()->Enabled());
    EXPECT_FLOAT_EQ(piece.Speed(), MagnetCollectable::c_StartSpeed);
    // A speed above the limit is accepted but cut down to c_MaxSpeed.
    piece.SetSpeed(100.0f);
    EXPECT_FLOAT_EQ(piece.Speed(), MagnetCollectable::c_MaxSpeed);
}

TEST_F(WreckMagnetTest, FarPiecesFlyToTheChiselAndOutsideTheCohortStayDebris) {
    OstrelVeyra::SetCohortOverride("MagnetWrecks");
    MagnetCollectable& pulled = Piece(Vector3(3.0f, 0.0f, 20.0f));
    // The override is cleared before the second piece is built and before either magnet is
    // started. The first piece is still pulled, so the cohort counts as it was at building.
    OstrelVeyra::SetCohortOverride({});
    MagnetCollectable& debris = Piece(Vector3(-3.0f, 0.0f, 20.0f));
    pulled.StartMagnet(0.0f, nullptr);
    debris.StartMagnet(0.0f, nullptr);
    // With no delay, two seconds cover the levitation and the 20 units of flight.
    Step(60, c_Frame);
    EXPECT_FALSE(pulled.GetObject().ActiveSelf());
    EXPECT_TRUE(debris.GetObject().ActiveSelf());
    EXPECT_EQ(debris.State(), MagnetState::Waiting);
    // The debris remembers that a pull was asked for, yet stays in Waiting: the request is
    // recorded apart from the decision to act on it.
    EXPECT_TRUE(debris.MagnetRequested());
}

// ---- The balance ----

TEST(BalanceRampTest, TheScoreRampGivesMinMaxAndRoundsBetween) {
    struct Case {
        int Score;
        int Expected;
    };
    // Scores 10 to 110 for 5 to 30 coins.
    for (const Case& c : {Case{0, 5}, Case{10, 5}, Case{110, 30}, Case{500, 30}, Case{60, 18}, Case{58, 17}}) {
        SCOPED_TRACE(c.Score);
        // The arguments are the score, its lower and upper bounds, then the fewest and most coins.
        // Score 60 is halfway, 5 + 0.5 * 25 = 17.5, rounded to 18; score 58 gives 5 + 0.48 * 25 =
        // 17.
        EXPECT_EQ(BalanceScript::CoinsForScore(c.Score, 10, 110, 5, 30), c.Expected);
    }
    // Equal bounds divide by nothing: below them the minimum, from them the maximum.
    EXPECT_EQ(BalanceScript::CoinsForScore(49, 50, 50, 5, 30), 5);
    EXPECT_EQ(BalanceScript::CoinsForScore(50, 50, 50, 5, 30), 30);
}

// Adds content on disk and pointer input to the shared world, because a balance loads its coin by
// path and pours while a finger is down.
class BalanceTest : public CollectablesTest {
protected:
    BalanceTest() {
        engine::RegisterUiComponents();
        engine::Input::Install(World);
        // The coin file is written before the folder is opened as content. The stream is a
        // temporary, so the file is closed and complete by the end of its statement.
        std::filesystem::create_directories(m_Content.Path() / "Templates/Test");
        std::ofstream(m_Content.Path() / "Templates/Test/BalanceCoin.json")
            << R"({"name": "BalanceCoin", "components": [{"type": "RigidBody", "IsKinematic": true}, {"type": "BoxCollider"}]})";
        engine::Resources::Open(m_Content.Path());
    }
    // This body runs before m_Content is destroyed, so the content is closed while its folder is
    // still there.
    ~BalanceTest() override { engine::Resources::Close(); }

    // A balance with `shavings` pieces of mass 2 on its plate, `coins` coins allowed whatever the score.
    BalanceScript& MakeBalance(int shavings, int coins, int full, json extra = json::object()) {
        // Equal MinCoins and MaxCoins flatten the score ramp, so the coin count does not depend on
        // the score. The shavings are kinematic, so they stay where they were built.
        json pieces = json::array();
        for (int i = 0; i < shavings; ++i)
            pieces.push_back({{"name", "Piece" + std::to_string(i)},
                              {"components", {{{"type", "RigidBody"}, {"Mass", 2}, {"IsKinematic", true}}}}});
        json fields{{"type", "BalanceScript"},
                    {"CoinRef", "Templates/Test/BalanceCoin"},
                    {"PlateGold", {{"ref", "Gold"}}},
                    {"SpiralsParent", {{"ref", "Shavings"}}},
                    {"CounterText", {{"ref", "Counter/Text"}}},
                    {"MinCoins", coins},
                    {"MaxCoins", coins},
                    {"CoinsForSpiralPlateFull", full},
                    {"CoinsRate", 20},
                    {"RecoveryTime", 1.5}};
        // Fields in `extra` replace the defaults of the same name, which is how a test puts in
        // unusual values.
        fields.update(extra);
        engine::Object& balance = Build(
            {{"name", "Balance"},
             {"components", {fields}},
             {"children",
              {{{"name", "Gold"}},
               {{"name", "Shavings"}, {"children", pieces}},
               {{"name", "Counter"}, {"children", {{{"name", "Text"}, {"components", {{{"type", "WorldText"}}}}}}}}}}});
        return *balance.GetComponent<BalanceScript>();
    }

    static int Shown(const BalanceScript& balance) {
        const std::string& text = balance.CounterText->Text();
        // The sprite tag is 10 characters long, so "<sprite=0>30" is read as 30 from position 10.
        EXPECT_EQ(text.rfind("<sprite=0>", 0), 0u) << text;
        return std::stoi(text.substr(10));
    }

private:
    testing_support::TempDir m_Content;
};

TEST_F(BalanceTest, TheCoinsAllowedDecideHowManyShavingsStay) {
    struct Case {
        int Coins;
        size_t Left;
    };
    // A full plate is worth 40 coins and starts with 10 shavings. 20 coins leave 20 / 40 * 10 = 5
    // of them, 40 leave all 10, and 50 are capped at the 10 there are.
    for (const Case& c : {Case{20, 5}, Case{40, 10}, Case{50, 10}}) {
        SCOPED_TRACE(c.Coins);
        BalanceScript& balance = MakeBalance(10, c.Coins, 40);
        Step(1, c_Frame);
        EXPECT_EQ(balance.CoinsToCreate, c.Coins);
        EXPECT_EQ(balance.Spirals.size(), c.Left);
        EXPECT_FLOAT_EQ(balance.SpiralsMass, 2.0f * static_cast<float>(c.Left));
        // The old balance is destroyed and a frame passes before the next one is built, so that
        // two balances do not compete in the same world.
        World.Destroy(&balance.GetObject());
        Step(1, c_Frame);
    }
}

// 30 coins poured at 20 a second with a break, counted a second after each lands; claimed, they go home at one
// every 0.05 s (one a frame at most), one credit each, and the last one wins once.
TEST_F(BalanceTest, PourClaimAndWinOnce) {
    BalanceScript& balance = MakeBalance(10, 30, 30);
    Step(1, c_Frame);
    EXPECT_TRUE(Game->CurrentBalance.Refers(&balance));
    // The balance is armed before the first press; the pointer events then drive the pour.
    balance.Arm();
    engine::Input::Sink().OnPointer(engine::PointerAction::Down, 10.0f, 10.0f, 0);
    // Half a second at 20 coins a second gives about 10. The bounds are loose because the exact
    // count depends on how the frames fall.
    Step(15, c_Frame);
    engine::Input::Sink().OnPointer(engine::PointerAction::Up, 10.0f, 10.0f, 0);
    // One frame lets the release take effect before the count is noted.
    Step(1, c_Frame);
    const int paused = balance.Poured();
    EXPECT_GT(paused, 5);
    EXPECT_LT(paused, 30);
    Step(15, c_Frame);
    EXPECT_EQ(balance.Poured(), paused);  // the finger is up: nothing pours
    engine::Input::Sink().OnPointer(engine::PointerAction::Down, 10.0f, 10.0f, 0);
    // Two seconds have room for 40 coins, more than are left, so the pour must stop at its limit
    // of 30 and not for lack of time.
    Step(60, c_Frame);
    EXPECT_EQ(balance.Poured(), 30);
    EXPECT_TRUE(balance.StopCreate);
    engine::Input::Sink().OnPointer(engine::PointerAction::Up, 10.0f, 10.0f, 0);
    Step(1, c_Frame);
    engine::Input::Sink().OnPointer(engine::PointerAction::Down, 10.0f, 10.0f, 0);
    // This second of waiting also lets the last coins land and be counted, which the counter
    // checks below depend on.
    Step(30, c_Frame);
    EXPECT_EQ(balance.Poured(), 30);  // once over, presses pour nothing
    EXPECT_EQ(balance.CoinCounter, 30);
    EXPECT_EQ(Shown(balance), 30);
    for (const auto& coin : balance.Coins) {
        const float mass = coin->GetComponent<engine::RigidBody>()->Mass;
        EXPECT_FLOAT_EQ(mass, 20.0f / 30.0f);  // the shavings' total shared out
    }

    const int money = Game->Credits();
    Game->ClaimCoins();
    int frames = 1;
    // The claim itself sends the first coin home before any step, so one coin is already gone
    // here.
    int most = 30 - static_cast<int>(balance.Coins.size());
    // The limit of 200 frames ends the loop if coins stop leaving; the time check below would then
    // fail.
    while (!balance.Coins.empty() && frames < 200) {
        const size_t before = balance.Coins.size();
        Step(1, c_Frame);
        EXPECT_LE(before - balance.Coins.size(), 1u);
        ++frames;
    }
    EXPECT_EQ(most, 1);
    // 1.45 s at 0.05 s a coin; at 30 frames a second the coins come on the frames that reach each mark.
    EXPECT_NEAR(frames * c_Frame, 1.5f, 2.5f * c_Frame);
    EXPECT_EQ(Game->Credits(), money + 30);
    EXPECT_EQ(balance.CoinCounter, 0);
    EXPECT_EQ(WinCount, 1);
    // Claiming and recovering again with no coins left must neither pay nor win a second time.
    Game->ClaimCoins();
    balance.RecoverCoins();
    Step(30, c_Frame);
    EXPECT_EQ(WinCount, 1);
    EXPECT_EQ(Shown(balance), 0);
    // A negative count is shown as 0.
    balance.SetCounter(-4);
    EXPECT_EQ(Shown(balance), 0);

    // Taken again from the pool: unpoured, every shaving back, every coin off.
    balance.ResetForReuse();
    Step(1, c_Frame);
    EXPECT_FALSE(balance.StopCreate);
    EXPECT_EQ(balance.Poured(), 0);
    EXPECT_EQ(balance.Spirals.size(), 10u);
    // Used coins stay as children of the balance, so the reset has to leave them switched off or
    // they would appear on the fresh plate.
    for (engine::Transform* child : balance.GetTransform().Children())
        if (child->GetObject().Name() == "BalanceCoin") {
            EXPECT_FALSE(child->GetObject().ActiveSelf());
        }
}

TEST_F(BalanceTest, ValuesThatWouldDivideByZeroAreCorrected) {
    engine::LogCapture log;
    // Zero coins, a zero full plate, a zero rate, a negative recovery time and equal score bounds
    // are given together, so each has to be corrected without help from the others.
    BalanceScript& balance =
        MakeBalance(0, 0, 0, {{"CoinsRate", 0}, {"RecoveryTime", -1}, {"ScoreForMinCoins", 5}, {"ScoreForMaxCoins", 5}});
    Step(1, c_Frame);
    EXPECT_GT(balance.CoinsRate, 0.0f);
    EXPECT_GT(balance.RecoveryTime, 0.0f);
    // One coin is the least allowed: the win comes with the last coin going home, so a balance
    // with none could not reach it.
    EXPECT_EQ(balance.CoinsToCreate, 1);
    EXPECT_GT(balance.CoinsForSpiralPlateFull, 0);
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 5);
    balance.Arm();
    // The pour is started directly, without a press, and its single coin must exist before a frame
    // has passed.
    balance.StartCreateCoins();
    ASSERT_EQ(balance.Coins.size(), 1u);
    const float mass = balance.Coins.front()->GetComponent<engine::RigidBody>()->Mass;
    // With no shavings the shared mass is 0 / 1 = 0, so the lower limit c_MinCoinMass has to take
    // over.
    EXPECT_GE(mass, BalanceScript::c_MinCoinMass);
    EXPECT_TRUE(std::isfinite(mass));
    EXPECT_TRUE(balance.StopCreate);
    Game->ClaimCoins();
    Step(60, c_Frame);
    EXPECT_EQ(WinCount, 1);
}

}  // namespace
