// The chisel skins and the gradual unlocks over a real data layer: the shop's queries, SkinHelper, the
// skin controller on a chisel-like object, the skin's indicators and shatter, the ladder and its panel.

#include "tests/game/progression/EconomyFixture.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/carving/CarvingComponents.h"
#include "game/carving/SkinController.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/foundation/Prefs/BinaryPrefs.h"
#include "game/meta_packages/Shop/Shop.h"
#include "game/progression/CurrencyConfig.h"
#include "game/progression/Hand.h"
#include "game/progression/ProgressionComponents.h"
#include "game/progression/ShopCollectibleViewer.h"
#include "game/progression/SkinHelper.h"
#include "game/progression/WOFManager.h"
#include "game/screens/ViewGradualUnlocks.h"
#include "game/sdk_bridge/AnalyticsController.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <limits>

namespace economy_test {
namespace {

using OstrelPackages::Meta::Shop::Shop;
using OstrelPackages::Meta::Shop::ShopPatch;
using OstrelPackages::Tech::BinaryPrefs;

// Page 284 (tag 286): the owned default and four skins; page 1295 has a tag of its own and one skin.
constexpr const char* c_SkinRecords = R"({"data": [
    {"id": 1, "name": "Coins", "baseAmount": 0},
    {"id": 285, "name": "Classic", "template": "Classic", "baseAmount": 1, "maxAmount": 1, "labels": [286]},
    {"id": 287, "name": "Birch", "template": "Birch", "maxAmount": 1, "labels": [286]},
    {"id": 535, "name": "Golden", "template": "Missing", "maxAmount": 1, "labels": [286]},
    {"id": 630, "name": "Flat", "template": "Birch", "maxAmount": 1, "labels": [286]},
    {"id": 631, "name": "Pirate", "template": "Birch", "maxAmount": 1, "labels": [286]},
    {"id": 700, "name": "Other", "template": "Birch", "maxAmount": 1, "labels": [1295]}
]})";
// A category gathers the collectibles that carry its label, so the coins, which have none, belong
// to neither page.
constexpr const char* c_SkinCategories = R"({"data": [
    {"id": 284, "name": "Chisels", "labels": [286], "currencyId": 1},
    {"id": 1295, "name": "More", "labels": [1295], "currencyId": 1}
]})";

class SkinsTest : public EconomyTest {
protected:
    // The types have to be registered before any template naming "Skin" or "Hand" is instantiated.
    // The stored unlock index is deleted so that a ladder starts at step 0 whatever an earlier
    // test saved.
    void SetUp() override {
        EconomyTest::SetUp();
        OstrelPackages::Meta::Shop::RegisterShop();
        RegisterCarvingComponents();
        RegisterProgressionComponents();
        BinaryPrefs::DeleteKey(CurrencyConfig::c_UnlockIndexKey);
    }

    // Writes a small database and its templates, then starts the data layer on them. The files
    // must exist before OpenContent() and Start(), and the shop patch is attached after the start.
    // No file is written for the template "Missing", which gives the tests a skin without a model.
    // Passing false leaves the shop config without a record.
    void BootSkins(bool withShop = true) {
        const auto skin = [](const char* name) {
            return std::string(R"({"name": ")") + name +
                   R"(", "components": [{"type": "Skin", "BrokenChiselTemplate": "Templates/Broken"}],
                   "children": [{"name": "Blade"}]})";
        };
        WriteContent("ChiselSkins/Classic.json", skin("Classic"));
        WriteContent("ChiselSkins/Birch.json", skin("Birch"));
        WriteContent("Templates/Default.json", skin("Default"));
        WriteContent("Templates/Hand.json", R"({"name": "Hand", "components": [{"type": "Hand"}]})");
        WriteContent("Templates/Broken.json", R"({"name": "Broken", "children": [{"name": "A"}, {"name": "B"}]})");
        WriteContent("Database/DatabaseInfo.json", ShippedInfo());
        WriteContent("Database/Config/Release/CollectibleConfig.json", c_SkinRecords);
        WriteContent("Database/Config/Release/CategoryConfig.json", c_SkinCategories);
        WriteContent("Database/Config/Release/LabelConfig.json", R"({"data": [{"id": 286, "name": "Chisels"}]})");
        // Category 77 has no record in the category config, so the shop meets an id it cannot
        // resolve.
        WriteContent("Database/Config/Release/ShopConfig.json",
                     withShop ? R"({"data": [{"id": 900, "categoryIds": [284, 1295, 77]}]})" : R"({"data": []})");
        OpenContent();
        Start();
        FabricFacade::AttachPatch(OstrelPackages::Tech::Structure::FabricPatch::Create<ShopPatch>());
        World.CreateObject("Analytics").AddComponent<AnalyticsController>();
        Helper = &World.CreateObject("Game").AddComponent<SkinHelper>();
        Step(1, 1.0f / 30.0f);
    }

    // Only valid after the shop patch has been attached, since the result is dereferenced
    // unchecked.
    Shop& TheShop() { return *FabricFacade::Retailer().GetViewModel<Shop>(); }
    // Sets the amount directly, going round SkinHelper, so a test can own a skin without unlocking
    // it.
    void Own(int id) { Item(id).SetAmount(1); }

    SkinHelper* Helper = nullptr;
};

TEST_F(SkinsTest, TheShopTracksTheSkinInUseAndTheNextUnlocks) {
    BootSkins();
    Shop& shop = TheShop();
    ASSERT_TRUE(shop.IsReady());
    // Category 77 does not exist: skipped with an error.
    ASSERT_EQ(shop.FullCategoryList().size(), 2u);
    // Nothing was selected, so the skin in use is the one owned from the start.
    EXPECT_EQ(shop.GetCurrentlyUsedCollectibleFor(286), &Item(285));
    // The current unlock is the first skin not yet owned and the next unlock is the second one, in
    // record order.
    EXPECT_EQ(shop.GetCurrentUnlock(286), &Item(287));
    EXPECT_EQ(shop.GetNextUnlock(286), &Item(535));
    Own(287);
    Own(535);
    // With 287 and 535 owned, 630 and 631 remain, so 630 is current and 631 next. Owning 630 as
    // well moves 631 up to current and leaves no next one.
    EXPECT_EQ(shop.GetNextUnlock(286), &Item(631));
    Own(630);
    EXPECT_EQ(shop.GetCurrentUnlock(286), &Item(631));
    EXPECT_EQ(shop.GetNextUnlock(286), nullptr);
    // An unknown id gives null instead of some default page.
    EXPECT_EQ(shop.GetCategory(-1), nullptr);
    EXPECT_EQ(Helper->GetCurrentSkin(), "Classic");
}

TEST_F(SkinsTest, NoShopRecordGivesAReadyEmptyShop) {
    BootSkins(false);
    // An empty shop must still count as ready, and the helper answers with an empty list and an
    // empty name.
    EXPECT_TRUE(TheShop().IsReady());
    EXPECT_TRUE(TheShop().FullCategoryList().empty());
    EXPECT_TRUE(Helper->GetNotOwnedSkins().empty());
    EXPECT_EQ(Helper->GetCurrentSkin(), "");
}

TEST_F(SkinsTest, SkinHelperGrantsAndSelectsOnlyWhatItShould) {
    BootSkins();
    std::vector<ICollectible*> missing = Helper->GetNotOwnedSkins();
    // The missing skins come from both pages, in category order, so 700 is last. The owned 285 is
    // left out.
    EXPECT_EQ(missing, (std::vector<ICollectible*>{&Item(287), &Item(535), &Item(630), &Item(631), &Item(700)}));

    // An owned skin is not collected again.
    EXPECT_FALSE(Helper->UnlockSkin(Item(285), "PopUp", 10));
    // The refused unlock must not raise the amount above its maximum of 1.
    EXPECT_EQ(Item(285).Amount(), 1.0);
    EXPECT_TRUE(Helper->UnlockSkin(Item(287), "Gradual_Unlock", 500));
    EXPECT_EQ(Item(287).Amount(), 1.0);
    // One event for two calls: the refused unlock of 285 sent none.
    ASSERT_EQ(Sdk->EventsNamed("skin_unlocked").size(), 1u);

    // Another page's skin, and a skin not owned, are refused; an owned one of page 284 is worn.
    Own(700);
    // Skin 700 is owned, so its page alone is the reason for the refusal; 630 is on the right page
    // but not owned.
    EXPECT_FALSE(Helper->SelectSkin(Item(700)));
    EXPECT_FALSE(Helper->SelectSkin(Item(630)));
    EXPECT_EQ(Helper->GetCurrentSkin(), "Classic");
    EXPECT_TRUE(Helper->SelectSkin(Item(287)));
    EXPECT_EQ(Helper->GetCurrentSkin(), "Birch");

    // 287 was granted and 700 given above, so these three complete the set.
    for (int id : {535, 630, 631}) Own(id);
    EXPECT_TRUE(Helper->GetNotOwnedSkins().empty());
}

TEST_F(SkinsTest, ShippedSkinsEachHaveAModelABrokenModelAnIconAndAGrip) {
    // The shipped models use physics, render and UI components, which the small templates of the
    // other tests do without.
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    // The environment variable lets the test run from another folder; without it, "content" is
    // taken relative to the working directory.
    const char* content = std::getenv("SHAVINGS_CONTENT_DIR");
    engine::Resources::Open(content ? content : "content");
    Start();
    FabricFacade::AttachPatch(OstrelPackages::Tech::Structure::FabricPatch::Create<ShopPatch>());
    // The map is copied out of the hand, so the checks below do not depend on that object.
    const std::map<int, std::string> grips = World.CreateObject("Hand").AddComponent<Hand>().m_ChiselHandSkinMatch;
    Step(1, 1.0f / 30.0f);
    ASSERT_TRUE(TheShop().IsReady());
    ASSERT_NE(TheShop().GetCategory(1295), nullptr);
    ASSERT_NE(TheShop().GetCategory(284), nullptr);
    const auto& skins = TheShop().GetCategory(284)->Collectibles();
    // A lower bound, so that adding a skin does not break the test.
    EXPECT_GE(skins.size(), 7u);
    int owned = 0;
    for (const ICollectible* skin : skins) {
        EXPECT_EQ(skin->MaxAmount(), 1.0) << skin->Name();
        EXPECT_TRUE(skin->Icon()) << skin->Name();
        // Each skin id needs an entry of its own, because an id without one falls back to the
        // standard grip and the gap would not show.
        EXPECT_TRUE(grips.count(skin->Id())) << skin->Name();
        owned += skin->IsMaxedOut() ? 1 : 0;
        ASSERT_TRUE(skin->Template()) << skin->Name();
        engine::Object* model = engine::Instantiate(skin->Template());
        // Instantiation may give null, so the component is only looked up on a real model and the
        // assert below reports either failure by the skin's name.
        const Skin* look = model ? model->GetComponent<Skin>() : nullptr;
        ASSERT_NE(look, nullptr) << skin->Name();
        EXPECT_TRUE(look->BrokenChiselTemplate) << skin->Name();
        EXPECT_TRUE(look->LeftHandJoint && look->RightHandJoint && look->Shield && look->Magnet) << skin->Name();
    }
    // A new player owns exactly one skin, and the next check makes sure that it is the one in use.
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(TheShop().GetCurrentlyUsedCollectibleFor(286)->Id(), 285);
}

TEST_F(SkinsTest, TheViewerShowsTheModelInUseAndNothingWithoutOne) {
    BootSkins();
    auto& viewer = World.CreateObject("Viewer").AddComponent<ShopCollectibleViewer>();
    Step(1, 1.0f / 30.0f);
    ASSERT_EQ(viewer.GetTransform().Children().size(), 1u);
    EXPECT_EQ(viewer.GetTransform().Children().front()->GetObject().Name(), "Classic");
    // A skin in use without a model in the resources.
    Own(535);
    // Golden can be owned and selected like the others; only its model is absent. A new viewer is
    // used, so an empty child list means that nothing was made.
    TheShop().GetCategory(284)->SelectCollectible(Item(535));
    auto& bare = World.CreateObject("Bare").AddComponent<ShopCollectibleViewer>();
    Step(1, 1.0f / 30.0f);
    EXPECT_TRUE(bare.GetTransform().Children().empty());
}

class ChiselSkinsTest : public SkinsTest {
protected:
    // Builds a chisel with a container for the model and runs one frame so that the skin is on.
    // BootSkins() must come first, because the default templates are loaded from its content.
    SkinController& MakeChisel() {
        engine::Object& chisel = World.CreateObject("Chisel");
        engine::Object& container = World.CreateObject("Visual");
        container.GetTransform().SetParent(&chisel.GetTransform(), false);
        Container = &container;
        // The object is switched off while the controller is added, so that its fields are filled
        // in before it becomes active.
        chisel.SetActive(false);
        auto& skins = chisel.AddComponent<SkinController>();
        skins.m_LabelId = 286;
        skins.m_SkinContainer = &container;
        skins.m_DefaultSkin = engine::Resources::Load<engine::Template>("Templates/Default");
        skins.m_DefaultHandSkin = engine::Resources::Load<engine::Template>("Templates/Hand");
        chisel.SetActive(true);
        Step(1, 1.0f / 30.0f);
        return skins;
    }
    // The model's object carries the name from its template's root, which tells the skins apart
    // even where records share a template.
    std::string Worn(const SkinController& skins) const {
        const Skin* skin = skins.ActiveSkin();
        return skin ? skin->GetObject().Name() : std::string("none");
    }
    size_t SkinEvents() const { return Sdk->EventsNamed("Skin").size(); }

    engine::Object* Container = nullptr;
};

TEST_F(ChiselSkinsTest, EachMenuWearsTheSkinInUseAndReportsItOnce) {
    BootSkins();
    SkinController& skins = MakeChisel();
    EXPECT_EQ(Worn(skins), "Classic");
    ASSERT_EQ(SkinEvents(), 1u);
    const auto event = Sdk->EventsNamed("Skin").front().Properties;
    // The space at the end of this key is part of it.
    EXPECT_EQ(event["Skin used | id "], 285);
    EXPECT_EQ(event["Skin used | name"], "Classic");

    // Bought in the shop and chosen: worn from the next menu, with one event.
    Own(287);
    TheShop().GetCategory(284)->SelectCollectible(Item(287));
    // Selecting alone does not change the chisel here; raising the idle state is what makes the
    // controller look again.
    GameStateManager::OnGameStateChanged.Raise(GameState::IDLE);
    Step(1, 1.0f / 30.0f);
    EXPECT_EQ(Worn(skins), "Birch");
    EXPECT_EQ(SkinEvents(), 2u);
    // A single child shows that the old model was removed and not covered by the new one.
    EXPECT_EQ(Container->GetTransform().Children().size(), 1u);

    // A skin in use whose model is not in the resources keeps the model worn.
    Own(535);
    TheShop().GetCategory(284)->SelectCollectible(Item(535));
    GameStateManager::OnGameStateChanged.Raise(GameState::IDLE);
    Step(1, 1.0f / 30.0f);
    // Golden's template has no file, so the chisel ends up with the model of m_DefaultSkin, and
    // the event count stays at 2.
    EXPECT_EQ(Worn(skins), "Default");
    EXPECT_EQ(SkinEvents(), 2u);
}

TEST_F(ChiselSkinsTest, NoSkinInUseKeepsTheDefaultModel) {
    BootSkins();
    // A save whose page has nothing in use (the shop only picks one when a skin is owned).
    auto* page = TheShop().GetCategory(284);
    // The id is written straight into the saved progress, since selecting a skin can only put one
    // in use. It has to happen before the chisel is made, so that its first refresh already finds
    // none.
    dynamic_cast<OstrelPackages::Meta::Collectibles::CategoryProgress*>(page->Progress())->usedCollectibleId = 0;
    SkinController& skins = MakeChisel();
    EXPECT_EQ(Worn(skins), "Default");
    GameStateManager::OnGameStateChanged.Raise(GameState::IDLE);
    Step(1, 1.0f / 30.0f);
    EXPECT_EQ(Worn(skins), "Default");
    // The refresh at the idle state must not add a second default model.
    EXPECT_EQ(Container->GetTransform().Children().size(), 1u);
    EXPECT_EQ(SkinEvents(), 0u);
    EXPECT_EQ(Helper->GetCurrentSkin(), "");
}

TEST_F(ChiselSkinsTest, TwoBreaksWithinFourSecondsEachDropTheirOwnHand) {
    // The cohort is set before booting, so that it already holds when the chisel is made and asks
    // for its hand.
    Sdk->Cohort = "HandCharacter";
    BootSkins();
    SkinController& skins = MakeChisel();
    Hand* first = skins.GetHand();
    ASSERT_NE(first, nullptr);
    // Made for the skin worn at the first refresh.
    EXPECT_EQ(first->CurrentAnimation(), "Standard");
    skins.RagdollHand();
    // The handle turns false once its object is destroyed, so it can be tested later where the raw
    // pointer could not.
    const engine::Handle<Hand> firstThrown(first);
    Step(60, 1.0f / 30.0f);  // 2 s
    Hand* second = skins.GetHand();
    ASSERT_NE(second, nullptr);
    // The thrown hand still exists after 2 s, yet the controller already gives out a new one.
    ASSERT_NE(second, first);
    skins.RagdollHand();
    const engine::Handle<Hand> secondThrown(second);
    // The first throw is now 121 frames old, about 4.03 s, but the second only 61 frames, about
    // 2.03 s. Each hand must go by its own timer.
    Step(61, 1.0f / 30.0f);  // the first break 4 s ago
    EXPECT_FALSE(firstThrown);
    EXPECT_TRUE(secondThrown);
    Step(60, 1.0f / 30.0f);
    EXPECT_FALSE(secondThrown);
    // The grip follows the skin; an id without one plays the standard grip.
    Hand* third = skins.GetHand();
    third->SetHandAnimation(630);
    EXPECT_EQ(third->CurrentAnimation(), "Flat");
    third->SetHandAnimation(9999);
    EXPECT_EQ(third->CurrentAnimation(), "Standard");
}

TEST_F(ChiselSkinsTest, IndicatorsFollowThePowerUpsAndTheShardsGoAfterSixSeconds) {
    BootSkins();
    SkinController& skins = MakeChisel();
    Skin& skin = *skins.ActiveSkin();
    // The test's skin template has no indicators, so plain objects are made under the skin to
    // stand in their place.
    const auto mark = [&](const char* name) {
        engine::Object& made = World.CreateObject(name);
        made.GetTransform().SetParent(&skin.GetTransform(), false);
        return &made;
    };
    skin.DoubleCoin = mark("Coin");
    skin.Magnet = mark("Magnet");
    skin.DoubleScore = mark("Score");
    skin.DoubleScoreText = mark("x2");
    skin.QuadrupleScoreText = mark("x4");
    const auto shown = [](const engine::Handle<engine::Object>& o) { return o->ActiveSelf(); };
    // A reward, followed by the visibility expected of each indicator once it has been given.
    struct Case {
        WOFRewardTypes type;
        int value;
        bool coin, score, x2, x4, magnet;
    };
    const Case cases[] = {
        {WOFRewardTypes::Coins, 4, true, false, false, false, false},
        {WOFRewardTypes::ScoreMultiplier, 2, false, true, true, false, false},
        {WOFRewardTypes::ScoreMultiplier, 4, false, true, false, true, false},
        {WOFRewardTypes::Magnet, 2, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        // A wheel per case: its power-ups last the run.
        engine::Object& wheel = World.CreateObject("Wheel");
        wheel.AddComponent<WOFManager>().GetReward(c.type, c.value);
        Step(1, 1.0f / 30.0f);
        EXPECT_EQ(shown(skin.DoubleCoin), c.coin) << c.value;
        EXPECT_EQ(shown(skin.DoubleScore), c.score) << c.value;
        // The multiplier texts are only compared while the score indicator is on; in the other
        // cases their columns are not checked.
        if (c.score) {
            EXPECT_EQ(shown(skin.DoubleScoreText), c.x2) << c.value;
            EXPECT_EQ(shown(skin.QuadrupleScoreText), c.x4) << c.value;
        }
        EXPECT_EQ(shown(skin.Magnet), c.magnet) << c.value;
        // Without removing the wheel, its power-up would still be on for the next case.
        World.Destroy(&wheel);
        Step(1, 1.0f / 30.0f);
    }

    skin.BreakChisel(3.0f);
    // The whole skin disappears at once through a scale of zero, and the broken model takes over.
    EXPECT_EQ(skin.GetTransform().LocalScale().x, 0.0f);
    engine::Object* broken = World.FindObject("Broken");
    ASSERT_NE(broken, nullptr);
    const engine::Handle<engine::Object> shards(broken);
    engine::Transform& piece = *broken->GetTransform().Children().front();
    Step(145, 1.0f / 30.0f);  // 4.8 s: still whole
    EXPECT_NEAR(piece.LocalScale().x, 1.0f, 1e-3f);
    // That makes 165 frames or 5.5 s, by which time the pieces are shrinking. Another 16 frames
    // bring it to 181, just past 6 s, when the shards are gone.
    Step(20, 1.0f / 30.0f);
    EXPECT_LT(piece.LocalScale().x, 0.9f);
    Step(16, 1.0f / 30.0f);
    EXPECT_FALSE(shards);
}

class LadderTest : public SkinsTest {
protected:
    // Boots the content here, so the tests of this fixture must not do it again. The ladder needs
    // the helper to grant skins.
    void SetUp() override {
        SkinsTest::SetUp();
        BootSkins();
        Ladder.SetSkinHelper(Helper);
    }
    size_t MapEvents() const { return Sdk->EventsNamed("map_unlocked").size(); }

    CurrencyConfig Ladder;
};

TEST_F(LadderTest, StepsGrantSkinsAndZonesOnlyAboveTheirPrice) {
    Ladder.CheckForUnlock(499);
    EXPECT_EQ(Ladder.UnlockIndex(), 0);
    // A balance equal to the price is not enough; the step is taken only above it.
    Ladder.CheckForUnlock(500);
    EXPECT_EQ(Ladder.UnlockIndex(), 0);

    Ladder.CheckForUnlock(501);
    EXPECT_EQ(Ladder.UnlockIndex(), 1);
    EXPECT_EQ(Item(287).Amount(), 1.0);
    const UnlockData zone = Ladder.CurrentUnlock();
    // Skin and zone steps take turns here: step 0 granted a skin, step 1 opens a zone and step 2
    // offers a skin again.
    EXPECT_FALSE(zone.IsSkin);
    EXPECT_EQ(zone.Price, 1000.0);
    // The skin step after the zone shows the skin it will grant.
    EXPECT_EQ(Ladder.NextUnlock().collectibleConfig, &Item(535));

    Ladder.CheckForUnlock(1000);
    EXPECT_EQ(Ladder.UnlockIndex(), 1);
    EXPECT_EQ(MapEvents(), 0u);
    // Balances are doubles, so half a coin above the price already takes the step.
    Ladder.CheckForUnlock(1000.5);
    EXPECT_EQ(Ladder.UnlockIndex(), 2);
    EXPECT_EQ(MapEvents(), 1u);
    EXPECT_EQ(Sdk->EventsNamed("map_unlocked").front().Properties["location"], "GradualUnlock");
}

TEST_F(LadderTest, WithEverySkinOwnedEachStepIsAZone) {
    BinaryPrefs::SetInt(CurrencyConfig::c_UnlockIndexKey, 2);
    // The skins of label 1295 come after those of 286; with both owned nothing is left to grant.
    for (int id : {287, 535, 630, 631, 700}) Own(id);
    Ladder.CheckForUnlock(1600);
    // One check moves the index from 2 to 4, but only one map event is sent for it.
    EXPECT_EQ(Ladder.UnlockIndex(), 4);
    EXPECT_EQ(MapEvents(), 1u);
}

TEST_F(LadderTest, CatchingUpAppliesEveryPassedStepAndStops) {
    Ladder.InitializeUnlocks(2600);
    // The balance passes 500, 1000, 1500, 2000 and 2500, which makes five steps. Steps 0, 2 and 4
    // grant the skins 287, 535 and 630, and steps 1 and 3 send the two map events.
    EXPECT_EQ(Ladder.UnlockIndex(), 5);
    EXPECT_EQ(Ladder.CurrentunlockPrice(), 3000.0);
    EXPECT_EQ(Ladder.LastUnlockPrice(), 2500.0);
    for (int id : {287, 535, 630}) EXPECT_EQ(Item(id).Amount(), 1.0) << id;
    EXPECT_EQ(Item(631).Amount(), 0.0);
    EXPECT_EQ(MapEvents(), 2u);
    // Read back as a relaunch would.
    BinaryPrefs::ForceSave();
    EXPECT_EQ(BinaryPrefs::GetInt(CurrencyConfig::c_UnlockIndexKey), 5);
}

TEST_F(LadderTest, BadRemotePricesAndIndexesFallBack) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // No prices, a single one, equal ones, falling ones, one that is not a number and an infinite
    // one: each list is replaced as a whole by the defaults.
    const std::vector<std::vector<double>> bad = {{}, {500}, {500, 500}, {1000, 500}, {nan, 1000}, {500, INFINITY}};
    for (const auto& prices : bad) {
        CurrencyConfig config;
        config.Prices = prices;
        config.Validate();
        EXPECT_EQ(config.Prices, CurrencyConfig::c_DefaultPrices) << prices.size();
    }
    CurrencyConfig rising;
    rising.Prices = {100, 300, 400};
    rising.Validate();
    BinaryPrefs::SetInt(CurrencyConfig::c_UnlockIndexKey, 4);
    // Past the end of the list the last gap is repeated: 400 is the price at index 2, so with
    // steps of 100 index 3 costs 500 and index 4 costs 600.
    EXPECT_EQ(rising.CurrentunlockPrice(), 600.0);
    // A huge balance with a broken list set after validation still ends.
    CurrencyConfig flat;
    flat.SetSkinHelper(Helper);
    // Validate() is left out on purpose: with a gap of zero the price never rises above 500, so
    // the balance alone could not stop the catching up.
    flat.Prices = {500, 500};
    flat.InitializeUnlocks(1e7);
    EXPECT_GT(flat.UnlockIndex(), 4);
    BinaryPrefs::SetInt(CurrencyConfig::c_UnlockIndexKey, -3);
    // A negative stored index is read as the first step.
    EXPECT_EQ(Ladder.UnlockIndex(), 0);
}

class PanelTest : public LadderTest {
protected:
    // Builds the panel's parts by hand and connects them. They are looked up by name across the
    // whole world, so no other object may use these four names.
    ViewGradualUnlocks& MakePanel() {
        engine::Object& object = World.CreateObject("Panel");
        auto& panel = object.AddComponent<ViewGradualUnlocks>();
        for (const char* name : {"Fill", "Button", "Burst", "Percent"}) {
            engine::Object& part = World.CreateObject(name);
            part.GetTransform().SetParent(&object.GetTransform(), false);
        }
        panel.progressFills.push_back(&World.FindObject("Fill")->AddComponent<engine::UiImage>());
        panel.percentageText = &World.FindObject("Percent")->AddComponent<engine::UiText>();
        panel.useSkinButton = World.FindObject("Button");
        panel.particleUnlock = World.FindObject("Burst");
        return panel;
    }
    float Fill(const ViewGradualUnlocks& panel) const { return panel.progressFills.front()->FillAmount(); }
};

TEST_F(PanelTest, TheFillGrowsFromTheOldBalanceAndOnlyAPassedSkinCanBeWorn) {
    ViewGradualUnlocks& panel = MakePanel();
    const UnlockData skin{&Item(287), true, nullptr, 1500.0};
    const UnlockData zone{nullptr, false, nullptr, 2000.0};

    // The last three numbers are the new balance, the old balance and the price of the step
    // before. With the skin at 1500 the bar spans 500, so it runs from (1100 - 1000) / 500 = 0.2
    // to (1400 - 1000) / 500 = 0.8.
    panel.FillInUnlocks(skin, zone, 1400, 1100, 1000);
    EXPECT_NEAR(Fill(panel), 0.2f, 1e-5f);
    Step(27, 1.0f / 30.0f);  // 0.9 s of 1.8
    // Half of the time gives the middle of 0.2 and 0.8.
    EXPECT_NEAR(Fill(panel), 0.5f, 1e-3f);
    Step(30, 1.0f / 30.0f);
    EXPECT_NEAR(Fill(panel), 0.8f, 1e-5f);
    EXPECT_EQ(panel.percentageText->Text(), "80%");
    EXPECT_FALSE(panel.useSkinButton->ActiveSelf());

    panel.FillInUnlocks(skin, zone, 1600, 1100, 1000);
    Step(91, 1.0f / 30.0f);  // 3 s
    // 1600 would be 1.2 of the span, so the fill stops at 1.
    EXPECT_EQ(Fill(panel), 1.0f);
    EXPECT_TRUE(panel.useSkinButton->ActiveSelf());
    EXPECT_TRUE(panel.particleUnlock->ActiveSelf());

    // Exactly the price: full, but the ladder has not granted the skin, so nothing offers to wear it.
    panel.FillInUnlocks(skin, zone, 1500, 1100, 1000);
    Step(91, 1.0f / 30.0f);
    EXPECT_EQ(panel.percentageText->Text(), "100%");
    // The button and the burst were on after the previous call, so this also checks that filling
    // again hides them.
    EXPECT_FALSE(panel.useSkinButton->ActiveSelf());
    EXPECT_FALSE(panel.particleUnlock->ActiveSelf());

    // Equal prices have no span: full at once, no division by zero.
    panel.FillInUnlocks(skin, zone, 1600, 1600, 1500);
    // No frame is stepped before this check, so the fill has to be set within the call itself.
    EXPECT_EQ(Fill(panel), 1.0f);
}

}  // namespace
}  // namespace economy_test
