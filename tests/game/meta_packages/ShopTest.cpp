// The shop's visits and pages over a real data layer: opening and closing, the visit's seconds at a real frame
// rate, the page list of a tab, page changes and the cases the shop refuses, the second page of a tag, and
// letting go of the categories at disposal.

#include "tests/game/progression/EconomyFixture.h"

#include "engine/core/Object.h"
#include "game/foundation/Time/TimeManager.h"
#include "game/meta_packages/Shop/Shop.h"

#include <vector>

namespace economy_test {
namespace {

using OstrelPackages::Meta::Shop::Shop;
using OstrelPackages::Meta::Shop::ShopPatch;

// Tag 7 has three pages: 40 and 41 (narrowed by labels 10 and 9) and 42 (all of the tag); tag 8 has page 43.
constexpr const char* c_ShopItems = R"({"data": [
    {"id": 1, "name": "Coins", "baseAmount": 0},
    {"id": 21, "name": "Red", "maxAmount": 1, "labels": [7, 10]},
    {"id": 22, "name": "Blue", "maxAmount": 1, "labels": [7, 9]},
    {"id": 23, "name": "Green", "maxAmount": 1, "labels": [7, 9]},
    {"id": 24, "name": "Hat", "maxAmount": 1, "labels": [8]}
]})";
constexpr const char* c_ShopPages = R"({"data": [
    {"id": 40, "name": "Red", "labels": [7, 10], "currencyId": 1},
    {"id": 41, "name": "Rare", "labels": [7, 9], "currencyId": 1},
    {"id": 42, "name": "Also", "labels": [7], "currencyId": 1},
    {"id": 43, "name": "Hats", "labels": [8], "currencyId": 1}
]})";

// What the shop raised: (previous, new) category ids of each change, and the pages shown; 0 for none.
struct Heard {
    std::vector<std::pair<int, int>> changes;
    std::vector<int> pages;
    void Changed(Category* previous, Category* next) {
        changes.emplace_back(previous ? previous->Id() : 0, next ? next->Id() : 0);
    }
    void Paged(Category* page) { pages.push_back(page ? page->Id() : 0); }
};

class ShopTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        OstrelPackages::Meta::Shop::RegisterShop();
    }

    Shop& BootShop(const char* shopRecords = R"({"data": [{"id": 900, "categoryIds": [40, 41, 42, 43]}]})") {
        WriteContent("Database/DatabaseInfo.json", ShippedInfo());
        WriteContent("Database/Config/Release/CollectibleConfig.json", c_ShopItems);
        WriteContent("Database/Config/Release/CategoryConfig.json", c_ShopPages);
        WriteContent("Database/Config/Release/ShopConfig.json", shopRecords);
        OpenContent();
        World.CreateObject("Time").AddComponent<OstrelPackages::Tech::TimeManager>();
        Start();
        FabricFacade::AttachPatch(OstrelPackages::Tech::Structure::FabricPatch::Create<ShopPatch>());
        Step(1, 1.0f / 30.0f);
        return *FabricFacade::Retailer().GetViewModel<Shop>();
    }
    Category& Page(int id) { return *dynamic_cast<Category*>(&Item(id)); }
};

TEST_F(ShopTest, AVisitCountsItsWholeSecondsAtARealFrameRate) {
    Shop& shop = BootShop();
    ASSERT_TRUE(shop.IsReady());
    Heard heard;
    shop.categoryChanged.Add<&Heard::Changed>(&heard);
    ASSERT_TRUE(shop.Show());
    EXPECT_EQ(shop.SelectedCategory(), &Page(40));
    ASSERT_EQ(Sdk->CountOf("OnRewardedVideoButtonShown"), 1);
    for (const FakeOstrelVeyraBackend::Call& call : Sdk->Calls())
        if (call.Operation == "OnRewardedVideoButtonShown") {
            EXPECT_EQ(call.Argument, "shop_top_up");
        }
    Step(312, 1.0f / 30.0f);  // 10.4 s
    EXPECT_EQ(shop.TotalSecondSpentInShop(), 10);
    EXPECT_EQ(shop.LastOpeningTotalSecondSpentInShop(), 10);
    shop.Hide();
    Step(60, 1.0f / 30.0f);
    EXPECT_EQ(shop.TotalSecondSpentInShop(), 10);
    EXPECT_EQ(shop.SelectedCategory(), nullptr);
    EXPECT_TRUE(shop.Pages().empty());

    // A second visit starts its own count and adds to the total; the counters are saved with the data layer.
    ASSERT_TRUE(shop.Show());
    Step(45, 1.0f / 30.0f);
    shop.Hide();
    EXPECT_EQ(shop.TotalSecondSpentInShop(), 11);
    EXPECT_EQ(shop.LastOpeningTotalSecondSpentInShop(), 1);
    EXPECT_EQ(shop.ModuleOpenCount(), 2);
    EXPECT_EQ(heard.changes, (std::vector<std::pair<int, int>>{{0, 40}, {40, 0}, {0, 40}, {40, 0}}));
}

TEST_F(ShopTest, PagesFollowTheMainTagAndStartWhereThePlayerHasSomething) {
    Shop& shop = BootShop();
    // A page with a secondary label holds only what carries it too.
    EXPECT_EQ(Page(40).Collectibles(), std::vector<ICollectible*>{&Item(21)});
    EXPECT_EQ(Page(41).Collectibles(), (std::vector<ICollectible*>{&Item(22), &Item(23)}));
    EXPECT_EQ(Page(42).Collectibles().size(), 3u);

    // Nothing in use, the second page holding an owned collectible: the tab opens there.
    Item(22).SetAmount(1);
    shop.SetPageList(&Page(42));
    EXPECT_EQ(shop.Pages(), (std::vector<Category*>{&Page(40), &Page(41), &Page(42)}));
    EXPECT_EQ(shop.PageIndex(), 1);
    Item(22).SetAmount(0);
    shop.SetPageList(&Page(40));
    EXPECT_EQ(shop.PageIndex(), 0);
    // The first page with a collectible in use wins over amounts.
    Page(42).SelectCollectible(Item(21));
    shop.SetPageList(&Page(40));
    EXPECT_EQ(shop.PageIndex(), 2);
    EXPECT_EQ(shop.Page(), &Page(42));

    Heard heard;
    shop.pageChanged.Add<&Heard::Paged>(&heard);
    shop.ChangePage(1);
    shop.ChangePage(3);   // past the last page: refused
    shop.ChangePage(-1);  // refused
    EXPECT_EQ(shop.PageIndex(), 1);
    EXPECT_EQ(heard.pages, std::vector<int>{41});

    shop.SetCategory(43);
    EXPECT_EQ(shop.Pages(), std::vector<Category*>{&Page(43)});
    shop.SetCategory(77);  // no such tab: the shop is left on no category
    EXPECT_EQ(shop.SelectedCategory(), nullptr);
    EXPECT_EQ(shop.Page(), nullptr);
}

TEST_F(ShopTest, AShopWithoutCategoriesNeverOpens) {
    Shop& shop = BootShop(R"({"data": [{"id": 900, "categoryIds": [77]}]})");
    ASSERT_TRUE(shop.IsReady());
    EXPECT_FALSE(shop.Show());
    EXPECT_FALSE(shop.IsOpen());
    EXPECT_EQ(shop.ModuleOpenCount(), 0);
    shop.ChangePage(0);  // no pages: refused, nothing raised
    EXPECT_EQ(shop.PageIndex(), 0);
}

TEST_F(ShopTest, DisposalLetsGoOfTheCategoriesWithoutDisposingThem) {
    Shop& shop = BootShop();
    ASSERT_TRUE(shop.Show());
    shop.Dispose();
    EXPECT_TRUE(shop.Pages().empty());
    EXPECT_TRUE(shop.FullCategoryList().empty());
    EXPECT_FALSE(Shop::AlwaysDisplayIcon);
    // The collectibles still own and show their pages.
    EXPECT_EQ(Page(42).Collectibles().size(), 3u);
    EXPECT_EQ(Page(42).Id(), 42);
}

}  // namespace
}  // namespace economy_test
