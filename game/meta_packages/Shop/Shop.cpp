#include "game/meta_packages/Shop/Shop.h"

#include "engine/core/Log.h"
#include "game/foundation/Data/Database.h"
#include "game/foundation/Data/RecordTypes.h"
#include "game/foundation/Structure/PatchRegistry.h"

#include <algorithm>

namespace OstrelPackages::Meta::Shop {

using Tech::Database;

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

ICollectible* Shop::GetCurrentlyUsedCollectibleFor(int primaryLabelId) const {
    for (const Category* category : fullCategoryList)
        if (category->MainTag() == primaryLabelId && category->UsedCollectibleId() != 0)
            return category->CurrentlyUsedCollectible();
    return nullptr;
}

ICollectible* Shop::NthUnlock(int primaryLabelId, int n) const {
    for (const Category* category : fullCategoryList) {
        if (category->MainTag() != primaryLabelId) continue;
        for (ICollectible* collectible : category->Collectibles())
            if (!collectible->IsMaxedOut() && n-- == 0) return collectible;
    }
    return nullptr;
}

void Shop::DisposeManaged() {
    // The categories belong to the collectibles: the shop only lets go of them.
    fullCategoryList.clear();
    config = nullptr;
    progress = nullptr;
    AlwaysDisplayIcon = false;
}

void ShopService::OnInitialize(Tech::Structure::FabricRetailer& retailer) {
    shop = retailer.GetViewModel<Shop>();
    Service<Collectibles::CollectibleViewModel>::OnInitialize(retailer);
}

void ShopService::OnInitializationComplete() {
    if (!shop || !viewModel) return;
    std::vector<Category*> categories = viewModel->FindAll<Category>();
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

void RegisterShop() {
    using Tech::RecordTypes;
    RecordTypes::Register<ShopConfig>("OstrelPackages.Meta.Shop.ShopConfig");
    RecordTypes::Register<ShopProgress>("OstrelPackages.Meta.Shop.ShopProgress");
    Tech::Structure::PatchRegistry::Register<ShopPatch>("ShopPatch");
}

}  // namespace OstrelPackages::Meta::Shop
