/*
 * Builds the list of categories the shop offers, keeps one of them selected with its pages, and
 * books visits and purchases into the progress record. The view model loads its records first;
 * ShopService then hands the collectible categories to FillTags, which settles the collectible in
 * use per main tag before it reports readiness. After that Show, SetCategory and ChangePage move
 * the selection and raise their events once the state is updated, and Hide clears it. The category
 * pointers are borrowed, so disposal drops them without deleting.
 */
#include "game/meta_packages/Shop/Shop.h"

#include "engine/core/Log.h"
#include "game/foundation/Data/Database.h"
#include "game/foundation/Data/RecordTypes.h"
#include "game/foundation/Structure/FabricFacade.h"
#include "game/foundation/Structure/PatchRegistry.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <algorithm>

namespace OstrelPackages::Meta::Shop {

using Tech::Database;

// Only compares `held` and never follows it, so it may point at a view model that is already gone.
// IsDisposed is asked of the pointer the fabric returned.
Shop* Shop::Live(const Shop* held) {
    Shop* registered = held ? Tech::Structure::FabricFacade::Retailer().GetViewModel<Shop>() : nullptr;
    return registered == held && registered && !registered->IsDisposed() ? registered : nullptr;
}

// With a configuration, readiness waits for FillTags, because the categories come from the
// collectibles' view model. Only the first progress record is used.
void Shop::InitializeViewModel() {
    const std::vector<ShopProgress*> records = Database::FillProgressData<ShopProgress, ShopConfig>();
    progress = records.empty() ? nullptr : records.front();
    config = progress ? progress->GetConfig() : nullptr;
    AlwaysDisplayIcon = config && config->alwaysDisplayIcon;
    if (!config) {
        // Nothing to fill: the skins keep their defaults and the game goes on without a shop to show.
        engine::Log::Error("No ShopConfig record: the shop is empty");
        fullCategoryList.clear();
        OnInitializationComplete();
    }
}

void Shop::FillTags(const std::vector<Category*>& categories) {
    fullCategoryList.clear();
    // Walking the configured ids rather than the argument gives the list the configuration's
    // order, which also decides the category Show opens on.
    if (config)
        for (int id : config->categoryIds) {
            const auto found = std::find_if(categories.begin(), categories.end(),
                                            [id](const Category* c) { return c->Id() == id; });
            if (found != categories.end())
                fullCategoryList.push_back(*found);
            else
                engine::Log::Error("The shop lists category {}, which no category with collectibles has", id);
        }
    InitializeCurrentlyUsedCollectible();
    OnInitializationComplete();
}

// Works per main tag, not per category: `tags` starts with the distinct main tags, then loses
// those that already have a collectible in use. With categories of tags 5, 5 and 7 and one in use
// in the second, only 7 is left to settle.
void Shop::InitializeCurrentlyUsedCollectible() {
    std::vector<int> tags;
    for (const Category* category : fullCategoryList)
        if (std::find(tags.begin(), tags.end(), category->MainTag()) == tags.end()) tags.push_back(category->MainTag());
    for (const Category* category : fullCategoryList)
        if (category->CurrentlyUsedCollectible()) std::erase(tags, category->MainTag());
    for (Category* category : fullCategoryList) {
        if (std::find(tags.begin(), tags.end(), category->MainTag()) == tags.end()) continue;
        for (ICollectible* collectible : category->Collectibles())
            if (collectible->IsMaxedOut()) {
                category->SelectCollectible(*collectible);
                // Dropping the tag makes the later categories that share it skip, so a tag gets
                // one selection at most. A tag with nothing owned in full stays without one.
                std::erase(tags, category->MainTag());
                break;
            }
    }
}

Category* Shop::GetCategory(const Category* newCategory) const {
    if (!newCategory) return nullptr;
    const auto found = std::find(fullCategoryList.begin(), fullCategoryList.end(), newCategory);
    return found == fullCategoryList.end() ? nullptr : *found;
}

Category* Shop::GetCategory(int categoryId) const {
    if (categoryId < 0) return nullptr;
    for (Category* category : fullCategoryList)
        if (category->Id() == categoryId) return category;
    return nullptr;
}

Category* Shop::Page() const {
    if (pageIndex >= 0 && pageIndex < static_cast<int>(pages.size())) return pages[static_cast<size_t>(pageIndex)];
    return category;
}

// Pages keep the order of fullCategoryList. The index is reset before the searches, so 0 remains
// when neither finds a page, and a null category leaves no pages at all.
void Shop::SetPageList(Category* newCategory) {
    pages.clear();
    pageIndex = 0;
    if (!newCategory) return;
    for (Category* candidate : fullCategoryList)
        if (candidate->MainTag() == newCategory->MainTag()) pages.push_back(candidate);
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i]->CurrentlyUsedCollectible()) {
            pageIndex = static_cast<int>(i);
            return;
        }
    for (size_t i = 0; i < pages.size(); ++i) {
        const std::vector<ICollectible*>& items = pages[i]->Collectibles();
        if (std::any_of(items.begin(), items.end(), [](const ICollectible* c) { return c->Amount() > 0.0; })) {
            pageIndex = static_cast<int>(i);
            return;
        }
    }
}

// A category the shop does not hold becomes null here, which deselects. The pages are rebuilt
// before the event, so a handler that calls Page() already gets the new one.
void Shop::SetCategory(Category* newCategory) {
    Category* previous = category;
    category = GetCategory(newCategory);
    SetPageList(category);
    categoryChanged.Raise(previous, category);
}

void Shop::SetCategory(int categoryId) { SetCategory(GetCategory(categoryId)); }

// Picking the current page again still raises pageChanged. While the shop is closed there are no
// pages, so any index is refused.
void Shop::ChangePage(int index) {
    if (index < 0 || index >= static_cast<int>(pages.size())) {
        engine::Log::Error("The shop has no page {} (it has {}): the page stays", index, pages.size());
        return;
    }
    pageIndex = index;
    pageChanged.Raise(Page());
}

void Shop::IncreaseRvWatchedCount() {
    if (progress) ++progress->rewardedVideoWatched;
}

void Shop::CollectStart() {
    if (const Category* page = Page()) collectStart.Raise(page->Id());
}

// The purchase is counted before the event, so handlers read the new number.
void Shop::CollectEnd(ICollectible& collectible) {
    if (progress) ++progress->numberOfPurchaseDone;
    collectFinished.Raise(collectible);
}

bool Shop::Show() {
    if (fullCategoryList.empty()) {
        engine::Log::Error("The shop has no category to show: it stays closed");
        return false;
    }
    if (progress) {
        // The visit's seconds restart at zero before the timer does; otherwise the first ticks
        // would be measured against the previous visit.
        ++progress->moduleOpenCount;
        progress->lastOpeningTotalSecondSpentInShop = 0;
    }
    // Hide leaves the handler subscribed, so it is removed before being added; a second Show would
    // otherwise count each tick twice.
    shopDurationTimer.Ticked.Remove<&Shop::OnShopDurationTimerTicked>(this);
    shopDurationTimer.Ticked.Add<&Shop::OnShopDurationTimerTicked>(this);
    // 2^31 seconds is about 68 years, so in practice Hide ends the count, not the timer.
    shopDurationTimer.Start(2147483648.0f);
    OstrelVeyra::OnRewardedVideoButtonShown("shop_top_up");
    SetCategory(fullCategoryList.front());
    return true;
}

void Shop::OnShopDurationTimerTicked(Timer& timer) {
    if (!progress) return;
    // At most one second a tick: a long step never books the seconds it skipped at once.
    if (timer.Past() >= static_cast<float>(progress->lastOpeningTotalSecondSpentInShop + 1)) {
        // The two counters can drift apart. With 3 seconds booked and a tick at 10.5, the visit's
        // count jumps to 10 while the total grows by 1.
        progress->lastOpeningTotalSecondSpentInShop = static_cast<int>(timer.Past());
        ++progress->totalSecondSpentInShop;
    }
}

// Deselecting empties the pages and raises categoryChanged with a null new category. The seconds
// of the visit stay readable until the next Show.
void Shop::Hide() {
    shopDurationTimer.Stop();
    SetCategory(static_cast<Category*>(nullptr));
}

void Shop::Reset() {
    for (Category* c : fullCategoryList) c->Reset();
}

ICollectible* Shop::GetCurrentlyUsedCollectibleFor(int primaryLabelId) const {
    for (const Category* category : fullCategoryList)
        if (category->MainTag() == primaryLabelId && category->UsedCollectibleId() != 0)
            return category->CurrentlyUsedCollectible();
    return nullptr;
}

// The count runs on across all categories of the tag, in list order. `n` drops only for
// collectibles not owned in full, as the first test short-circuits: with n = 1 the first such
// collectible lowers it to 0 and the second is returned.
ICollectible* Shop::NthUnlock(int primaryLabelId, int n) const {
    for (const Category* category : fullCategoryList) {
        if (category->MainTag() != primaryLabelId) continue;
        for (ICollectible* collectible : category->Collectibles())
            if (!collectible->IsMaxedOut() && n-- == 0) return collectible;
    }
    return nullptr;
}

void Shop::DisposeManaged() {
    // The categories belong to the collectibles, which dispose them: the shop only lets go of them, pages too.
    shopDurationTimer.Dispose();
    // Cleared directly rather than through SetCategory, so no categoryChanged goes out during
    // disposal.
    category = nullptr;
    categoryChanged.Clear();
    pageChanged.Clear();
    collectStart.Clear();
    collectFinished.Clear();
    pages.clear();
    pageIndex = 0;
    fullCategoryList.clear();
    config = nullptr;
    progress = nullptr;
    // The flag is static and would otherwise outlive this view model with its last value.
    AlwaysDisplayIcon = false;
}

void ShopService::OnInitialize(Tech::Structure::FabricRetailer& retailer) {
    // Taken before the base initializes, so it is set by the time OnInitializationComplete reads
    // it.
    shop = retailer.GetViewModel<Shop>();
    Service<Collectibles::CollectibleViewModel>::OnInitialize(retailer);
}

void ShopService::OnInitializationComplete() {
    if (!shop || !viewModel) return;
    std::vector<Category*> categories = viewModel->FindAll<Category>();
    // Categories without collectibles are dropped first, so an id configured for one is logged by
    // FillTags as unknown.
    std::erase_if(categories, [](const Category* c) { return c->Collectibles().empty(); });
    shop->FillTags(categories);
}

void ShopService::DisposeManaged() {
    Service<Collectibles::CollectibleViewModel>::DisposeManaged();
    shop = nullptr;
}

void ShopPatch::FillCollections() {
    viewModels.push_back(std::make_shared<Shop>());
    services.push_back(std::make_shared<ShopService>());
}

// ShopPatch is registered by name only; its view model and service are created when
// FillCollections runs.
void RegisterShop() {
    using Tech::RecordTypes;
    RecordTypes::Register<ShopConfig>("OstrelPackages.Meta.Shop.ShopConfig");
    RecordTypes::Register<ShopProgress>("OstrelPackages.Meta.Shop.ShopProgress");
    Tech::Structure::PatchRegistry::Register<ShopPatch>("ShopPatch");
}

}  // namespace OstrelPackages::Meta::Shop
