/*
 * Answers questions about the chisel skins and carries out unlocks and selections, working on the
 * shop and collectibles view models rather than keeping skin state of its own. The view models are
 * picked up at initialization or as they arrive; until then the lookups go to the fabric's
 * retailer, so callers may use the helper before it is bound. Unlocking and selecting are separate
 * steps, and selecting demands full ownership.
 */
#include "game/progression/SkinHelper.h"

#include "engine/core/Log.h"
#include "game/foundation/Structure/FabricFacade.h"
#include "game/meta_packages/Shop/Shop.h"

#include <algorithm>

using OstrelPackages::Meta::Collectibles::Category;
using OstrelPackages::Tech::Structure::FabricRetailer;
using OstrelPackages::Tech::Structure::IViewModel;
using OstrelPackages::Tech::Structure::Visibility;

void SkinHelper::OnInitialization(FabricRetailer& retailer) {
    SetVisibilityState(Visibility::Visible);
    collectibleViewModel = WaitViewModel<OstrelPackages::Meta::Collectibles::CollectibleViewModel>(retailer);
    m_ShopService = retailer.GetService<OstrelPackages::Meta::Shop::ShopService>();
    m_Shop = WaitViewModel<Shop>(retailer);
}

void SkinHelper::OnViewModelAdded(FabricRetailer& retailer, IViewModel& viewModel) {
    FillArrived(viewModel, collectibleViewModel);
    FillArrived(viewModel, m_Shop);
    // The service may not exist yet at initialization, so it is asked for again with each arriving
    // view model until it is found.
    if (!m_ShopService) m_ShopService = retailer.GetService<OstrelPackages::Meta::Shop::ShopService>();
}

void SkinHelper::DisposeManaged() {
    // These pointers are borrowed. Once they are cleared, ReadyShop and UnlockSkin look in the
    // retailer instead of touching an old view model.
    collectibleViewModel = nullptr;
    m_ShopService = nullptr;
    m_Shop = nullptr;
}

SkinHelper::Shop* SkinHelper::ReadyShop() const {
    Shop* shop = m_Shop ? m_Shop : OstrelPackages::Tech::Structure::FabricFacade::Retailer().GetViewModel<Shop>();
    // A shop that exists but is not ready is reported as none, so callers need only one null test.
    return shop && shop->IsReady() ? shop : nullptr;
}

std::string SkinHelper::GetCurrentSkin() const {
    const Shop* shop = ReadyShop();
    const ICollectible* used = shop ? shop->GetCurrentlyUsedCollectibleFor(c_SkinLabelId) : nullptr;
    return used ? used->Name() : std::string();
}

std::vector<SkinHelper::ICollectible*> SkinHelper::GetNotOwnedSkins() const {
    std::vector<ICollectible*> skins;
    const Shop* shop = ReadyShop();
    if (!shop) return skins;
    // A missing page is skipped. The test is an amount of zero, not IsMaxedOut, so a skin
    // collected in part is left out although UnlockSkin would still accept it. The search through
    // the results keeps the page order while dropping doubles.
    for (const int page : {c_SkinCategoryId, c_SecondSkinCategoryId})
        if (const Category* category = shop->GetCategory(page))
            for (ICollectible* skin : category->Collectibles())
                if (skin->Amount() <= 0.0 && std::find(skins.begin(), skins.end(), skin) == skins.end())
                    skins.push_back(skin);
    return skins;
}

bool SkinHelper::UnlockSkin(ICollectible& _Collectible, std::string_view location, double cost) {
    // Tested first, so a skin already owned in full returns false without logging an error, even
    // when the collectibles are not ready.
    if (_Collectible.IsMaxedOut()) return false;
    // The catch-up at start can run before this helper has bound: the fabric's collectibles serve then.
    auto* collectibles = collectibleViewModel ? collectibleViewModel
                                              : OstrelPackages::Tech::Structure::FabricFacade::Retailer()
                                                    .GetViewModel<OstrelPackages::Meta::Collectibles::CollectibleViewModel>();
    if (!collectibles || !collectibles->IsReady()) {
        engine::Log::Error("The collectibles are not ready: skin '{}' from '{}' is not unlocked", _Collectible.Name(),
                           location);
        return false;
    }
    return collectibles->Collect(_Collectible.Id(), 1.0, location, cost);
}

bool SkinHelper::SelectSkin(const ICollectible& col) {
    const Shop* shop = ReadyShop();
    Category* category = shop ? shop->GetCategory(c_SkinCategoryId) : nullptr;
    if (!category) return false;
    const auto& skins = category->Collectibles();
    // The search compares addresses, so `col` must be the category's own object; a copy with the
    // same name is refused. Skins that are only on page 1295 can come out of GetNotOwnedSkins and
    // be unlocked, yet they stop here.
    if (std::find(skins.begin(), skins.end(), &col) == skins.end()) {
        engine::Log::Info("Skin '{}' is not on page {}: not selected", col.Name(), c_SkinCategoryId);
        return false;
    }
    // Only a skin owned in full may be worn: the panel can offer one the ladder has not granted yet.
    if (!col.IsMaxedOut()) {
        engine::Log::Warning("Skin '{}' is not owned: not selected", col.Name());
        return false;
    }
    category->SelectCollectible(col);
    return true;
}
