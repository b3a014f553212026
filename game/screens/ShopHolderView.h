#pragma once
// The screen of the state SHOP: the selected tab's pages in a pager, each page a grid of its collectibles'
// tiles; a spinning preview of the one chosen with its name; the page's price button, its video button and
// the pack's video button; the collect animation that hops over the page's tiles and lands on the unlock.
//
// The screen reads the shop as it shows (the shop is open by then: ShopButton opened it) and listens to it
// while shown. Choosing an owned tile puts it in use on every page of the tab holding it, so the chisel, which
// wears the first page's one, wears it too.

#include "engine/content/Template.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPager.h"
#include "engine/ui/UiText.h"
#include "game/screens/ShopViews.h"
#include "game/screens/View.h"

#include <memory>
#include <string_view>
#include <vector>

namespace OstrelPackages::Meta::Collectibles {
class Category;
class CollectibleViewModel;
class ICollectible;
}  // namespace OstrelPackages::Meta::Collectibles


class ShopHolderView;
class ViewCurrency;

// One collectible of a page.
class ShopTile : public engine::Component {
public:
    engine::Handle<engine::UiImage> m_Icon;
    engine::Handle<engine::UiImage> m_Back;
    engine::Handle<engine::UiImage> m_Selected;
    engine::Handle<engine::Object> m_Lock;
    engine::Handle<engine::UiButton> m_Button;

    OstrelPackages::Meta::Collectibles::ICollectible* Collectible() const { return m_Collectible; }
    // Owned: the icon in full colour, the lock off. In use: the gold frame on; looked at in the preview: a cream
    // one. Hopped over: the back lit.
    void Refresh(bool inUse, bool viewed, bool hopped);
    void Bind(ShopHolderView& view, OstrelPackages::Meta::Collectibles::ICollectible& collectible, int pageIndex);
    int PageIndex() const { return m_PageIndex; }

    template <class V>
    void Visit(V& v) {
        v.Field("m_Icon", m_Icon);
        v.Field("m_Back", m_Back);
        v.Field("m_Selected", m_Selected);
        v.Field("m_Lock", m_Lock);
        v.Field("m_Button", m_Button);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Clicked();

    engine::Handle<ShopHolderView> m_View;
    OstrelPackages::Meta::Collectibles::ICollectible* m_Collectible = nullptr;
    int m_PageIndex = 0;
};

class ShopHolderView : public View {
public:
    std::shared_ptr<engine::Template> m_PageTemplate;
    std::shared_ptr<engine::Template> m_TileTemplate;
    engine::Handle<engine::UiPager> m_Pager;
    engine::Handle<engine::UiText> m_PageTitle;
    engine::Handle<engine::UiText> m_PreviewTitle;
    engine::Handle<engine::UiText> m_PreviewState;
    engine::Handle<engine::UiImage> m_PreviewIcon;
    engine::Handle<engine::Object> m_PreviewModelRoot;
    int m_PreviewLayer = 21;
    engine::Handle<engine::UiButton> m_PriceButton;
    engine::Handle<engine::UiText> m_PriceText;
    engine::Handle<engine::UiButton> m_VideoButton;
    engine::Handle<engine::UiButton> m_PackButton;
    engine::Handle<engine::UiText> m_PackText;
    engine::Handle<OstrelPackages::Meta::Shop::ShopPurchaseData> m_PurchaseData;

    void Show(View* _PreviousView) override;
    void Hide(View* _NextView) override;

    void OnTileClicked(ShopTile& tile);
    // Pays the page's price and plays the collect animation onto what it unlocked.
    void Purchase();
    // A rewarded video ("shop_unlock"), then the same unlock for free.
    void PurchaseWithVideo();
    // A rewarded video tagged "shop_top_up", then the shop's pack.
    void ClaimPack();

    const std::vector<engine::Handle<ShopTile>>& Tiles() const { return m_Tiles; }
    bool IsCollecting() const { return m_Collecting; }
    OstrelPackages::Meta::Collectibles::ICollectible* Previewed() const { return m_Previewed; }

    template <class V>
    void Visit(V& v) {
        v.Field("m_PageTemplate", m_PageTemplate);
        v.Field("m_TileTemplate", m_TileTemplate);
        v.Field("m_Pager", m_Pager);
        v.Field("m_PageTitle", m_PageTitle);
        v.Field("m_PreviewTitle", m_PreviewTitle);
        v.Field("m_PreviewState", m_PreviewState);
        v.Field("m_PreviewIcon", m_PreviewIcon);
        v.Field("m_PreviewModelRoot", m_PreviewModelRoot);
        v.Field("m_PreviewLayer", m_PreviewLayer);
        v.Field("m_PriceButton", m_PriceButton);
        v.Field("m_PriceText", m_PriceText);
        v.Field("m_VideoButton", m_VideoButton);
        v.Field("m_PackButton", m_PackButton);
        v.Field("m_PackText", m_PackText);
        v.Field("m_PurchaseData", m_PurchaseData);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // No movement of its own: the shop's own parts show as they are.
    void DefineShowAnim() override {}
    void DefineHideAnim() override {}

private:
    using Category = OstrelPackages::Meta::Collectibles::Category;
    using ICollectible = OstrelPackages::Meta::Collectibles::ICollectible;

    void Listen(bool on);
    void OnCategoryChanged(Category* previous, Category* next);
    void OnPageChanged(Category* page);
    void OnPagerChanged(int index);
    void OnCollectFinished(ICollectible& collectible);
    void Build();
    void ClearPages();
    void RefreshTiles();
    void RefreshButtons();
    void SetPreview(ICollectible* collectible);
    void StartCollect(ICollectible* unlocked);
    void EndCollect();
    void SelectEverywhere(const ICollectible& collectible);
    // A rewarded video; watched while the screen lives, counted and then `onWatched`.
    void WatchVideo(std::string_view tag,
                    void (ShopHolderView::*onWatched)(OstrelPackages::Meta::Collectibles::CollectibleViewModel&));
    void UnlockForFree(OstrelPackages::Meta::Collectibles::CollectibleViewModel& collectibles);
    void GrantPack(OstrelPackages::Meta::Collectibles::CollectibleViewModel& collectibles);
    double PagePrice(const Category& page) const;

    OstrelPackages::Meta::Shop::Shop* m_Shop = nullptr;
    std::vector<engine::Handle<ShopTile>> m_Tiles;
    std::vector<engine::Handle<engine::Object>> m_Pages;
    engine::Handle<engine::Object> m_PreviewModel;
    engine::Handle<ViewCurrency> m_Currency;
    ICollectible* m_Previewed = nullptr;
    bool m_Listening = false;
    bool m_VideoPending = false;

    // The collect animation.
    bool m_Collecting = false;
    ICollectible* m_Unlocked = nullptr;
    std::vector<ShopTile*> m_HopTiles;
    size_t m_Hop = 0;
    float m_CollectTime = 0.0f;
    float m_NextHop = 0.0f;
    float m_Pop = 0.0f;
};
