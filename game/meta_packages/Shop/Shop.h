#pragma once
// The shop's state: the collectible categories it shows, the collectible in use per main tag, and what the
// player unlocks next of a tag. ShopPatch registers the view model and the service that fills it once the
// collectibles are ready; no ShopConfig record gives a ready shop with no category.
//
// While open (Show to Hide) a category is selected, its pages are those sharing its main tag, and a timer
// counts the whole seconds of the visit into the progress record. The screens (ShopViews.h) drive it.

#include "game/foundation/Data/Data.h"
#include "game/foundation/Structure/FabricPatch.h"
#include "game/foundation/Structure/Service.h"
#include "game/foundation/Structure/ViewModel.h"
#include "game/foundation/Time/Timer.h"
#include "game/meta_packages/Collectibles/CollectibleViewModel.h"

#include <memory>
#include <vector>

namespace OstrelPackages::Meta::Shop {

using Collectibles::Category;
using Collectibles::ICollectible;
using Tech::Timer;

class ShopConfig : public Tech::Config {
public:
    int packDataId = 0;
    std::vector<int> categoryIds;
    bool alwaysDisplayIcon = false;

    template <class V>
    void Visit(V& v) {
        Config::Visit(v);
        v.Field("packDataId", packDataId);
        v.Field("categoryIds", categoryIds);
        v.Field("alwaysDisplayIcon", alwaysDisplayIcon);
    }
};

class ShopProgress : public Tech::Progress<ShopConfig> {
public:
    int numberOfPurchaseDone = 0;
    int moduleOpenCount = 0;
    int rewardedVideoWatched = 0;
    int totalSecondSpentInShop = 0;
    int lastOpeningTotalSecondSpentInShop = 0;

    void Reset() override {
        numberOfPurchaseDone = moduleOpenCount = rewardedVideoWatched = 0;
        totalSecondSpentInShop = lastOpeningTotalSecondSpentInShop = 0;
    }

    template <class V>
    void Visit(V& v) {
        Tech::Progress<ShopConfig>::Visit(v);
        v.Field("numberOfPurchaseDone", numberOfPurchaseDone);
        v.Field("moduleOpenCount", moduleOpenCount);
        v.Field("rewardedVideoWatched", rewardedVideoWatched);
        v.Field("totalSecondSpentInShop", totalSecondSpentInShop);
        v.Field("lastOpeningTotalSecondSpentInShop", lastOpeningTotalSecondSpentInShop);
    }
};

class Shop final : public Tech::Structure::ViewModel {
public:
    static inline bool AlwaysDisplayIcon = false;

    // `held` while the fabric still holds it undisposed; none otherwise. Views that outlive the fabric at quit
    // ask this before they unsubscribe.
    static Shop* Live(const Shop* held);

    // (previous, new): on every SetCategory, also when nothing changed.
    engine::Event<Category*, Category*> categoryChanged;
    engine::Event<Category*> pageChanged;
    // The id of the page collected from.
    engine::Event<int> collectStart;
    engine::Event<ICollectible&> collectFinished;

    const std::vector<Category*>& FullCategoryList() const { return fullCategoryList; }
    ShopConfig* Config() const { return config; }
    ShopProgress* Progress() const { return progress; }
    int RewardPackId() const { return config ? config->packDataId : 0; }

    // The selected tab's category; none while the shop is closed.
    Category* SelectedCategory() const { return category; }
    const std::vector<Category*>& Pages() const { return pages; }
    int PageIndex() const { return pageIndex; }
    // The current page, else the selected category.
    Category* Page() const;
    bool IsOpen() const { return shopDurationTimer.IsRunning(); }
    const Timer& DurationTimer() const { return shopDurationTimer; }

    int NumberOfPurchaseDone() const { return progress ? progress->numberOfPurchaseDone : 0; }
    int ModuleOpenCount() const { return progress ? progress->moduleOpenCount : 0; }
    int RewardedVideoWatched() const { return progress ? progress->rewardedVideoWatched : 0; }
    int TotalSecondSpentInShop() const { return progress ? progress->totalSecondSpentInShop : 0; }
    int LastOpeningTotalSecondSpentInShop() const { return progress ? progress->lastOpeningTotalSecondSpentInShop : 0; }

    // The categories of `categories` named by the configuration, in its order; then the collectible in use of
    // each main tag; then the shop is ready.
    void FillTags(const std::vector<Category*>& categories);
    void InitializeCurrentlyUsedCollectible();

    // The argument when the shop holds it; none otherwise.
    Category* GetCategory(const Category* newCategory) const;
    // None for a negative id or an id the shop does not hold.
    Category* GetCategory(int categoryId) const;

    // The categories of the shop sharing the main tag of `newCategory` become the pages; the page shown first
    // is the first with a collectible in use, else the first holding a collectible with an amount, else 0.
    void SetPageList(Category* newCategory);
    void SetCategory(Category* newCategory);
    void SetCategory(int categoryId);
    // An index outside the pages is refused (logged): the page stays.
    void ChangePage(int index);

    void IncreaseRvWatchedCount();
    void CollectStart();
    void CollectEnd(ICollectible& collectible);

    // Counts the visit and selects the first category; refused (logged) when the shop has none, so a shop
    // without categories never opens.
    bool Show();
    void OnShopDurationTimerTicked(Timer& timer);
    void Hide();
    void Reset();

    ICollectible* GetCurrentlyUsedCollectibleFor(int primaryLabelId) const;
    // The first (second) collectible of the tag's categories not owned in full; none past the last.
    ICollectible* GetCurrentUnlock(int primaryLabelId) const { return NthUnlock(primaryLabelId, 0); }
    ICollectible* GetNextUnlock(int primaryLabelId) const { return NthUnlock(primaryLabelId, 1); }

protected:
    void InitializeViewModel() override;
    void DisposeManaged() override;
    void DisposeUnmanaged() override {}

private:
    ICollectible* NthUnlock(int primaryLabelId, int n) const;

    std::vector<Category*> fullCategoryList;
    Category* category = nullptr;
    std::vector<Category*> pages;
    int pageIndex = 0;
    Timer shopDurationTimer;
    ShopConfig* config = nullptr;
    ShopProgress* progress = nullptr;
};

class ShopService final : public Tech::Structure::Service<Collectibles::CollectibleViewModel> {
public:
    Shop* GetShop() const { return shop; }

protected:
    void OnInitialize(Tech::Structure::FabricRetailer& retailer) override;
    void OnInitializationComplete() override;
    void DisposeManaged() override;
    void DisposeUnmanaged() override {}

private:
    Shop* shop = nullptr;
};

class ShopPatch final : public Tech::Structure::FabricPatch {
protected:
    void FillCollections() override;
};

// ShopConfig, ShopProgress and "ShopPatch". Once per process, before the data layer boots.
void RegisterShop();

}  // namespace OstrelPackages::Meta::Shop
