#pragma once
// The shop's state: the collectible categories it shows, the collectible in use per main tag, and what the
// player unlocks next of a tag. ShopPatch registers the view model and the service that fills it once the
// collectibles are ready; no ShopConfig record gives a ready shop with no category.
//
// Opening, closing, pages and the visit counters belong to the shop screen built on this.

#include "game/foundation/Data/Data.h"
#include "game/foundation/Structure/FabricPatch.h"
#include "game/foundation/Structure/Service.h"
#include "game/foundation/Structure/ViewModel.h"
#include "game/meta_packages/Collectibles/CollectibleViewModel.h"

#include <vector>

namespace OstrelPackages::Meta::Shop {

using Collectibles::Category;
using Collectibles::ICollectible;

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

    const std::vector<Category*>& FullCategoryList() const { return fullCategoryList; }
    ShopConfig* Config() const { return config; }
    ShopProgress* Progress() const { return progress; }
    int RewardPackId() const { return config ? config->packDataId : 0; }

    // The categories of `categories` named by the configuration, in its order; then the collectible in use of
    // each main tag; then the shop is ready.
    void FillTags(const std::vector<Category*>& categories);
    void InitializeCurrentlyUsedCollectible();

    // The argument when the shop holds it; none otherwise.
    Category* GetCategory(const Category* newCategory) const;
    // None for a negative id or an id the shop does not hold.
    Category* GetCategory(int categoryId) const;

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
