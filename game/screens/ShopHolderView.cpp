/*
 * Runs the shop screen: it builds a grid of tiles for each page of the shop, keeps the preview and
 * the buttons in step with it, and plays the collect animation. A purchase or a watched unlock
 * video has already gone through when StartCollect begins. Update then hops over the tiles until
 * EndCollect reports to the shop, and OnCollectFinished puts the collectible in use and previews
 * it. Show must fetch the shop before Listen and Build, since both work on m_Shop. While
 * m_Collecting is on, tile clicks and new purchases are ignored.
 */
#include "game/screens/ShopHolderView.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPager.h"
#include "engine/ui/UiText.h"
#include "engine/tween/Ease.h"
#include "game/core/Effects/VibrationsScript.h"
#include "game/foundation/Structure/FabricFacade.h"
#include "game/meta_packages/Collectibles/CollectibleViewModel.h"
#include "game/meta_packages/Shop/Shop.h"
#include "game/meta_packages/Trades/TradeCenter.h"
#include "game/screens/ShopViews.h"
#include "game/screens/ValueWidgets.h"
#include "game/sdk_bridge/AnalyticsController.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <algorithm>
#include <cmath>
#include <string>

using OstrelPackages::Meta::Collectibles::Category;
using OstrelPackages::Meta::Collectibles::CollectibleViewModel;
using OstrelPackages::Meta::Collectibles::ICollectible;
using OstrelPackages::Meta::Shop::Shop;
using OstrelPackages::Tech::Structure::FabricFacade;

namespace {

constexpr float c_PopTime = 0.35f;
constexpr std::string_view c_Location = "shop";
constexpr std::string_view c_UnlockVideo = "shop_unlock";

void SetLayerDeep(engine::Object& object, int layer) {
    // The layer is set object by object, so the recursion carries it down to every descendant.
    object.SetLayer(layer);
    for (engine::Transform* child : object.GetTransform().Children()) SetLayerDeep(child->GetObject(), layer);
}

void SetShown(engine::UiButton* button, bool shown) {
    if (button && button->GetObject().ActiveSelf() != shown) button->GetObject().SetActive(shown);
}

std::string PriceLabel(double price) {
    // Rounds to a whole number, halves away from zero: 99.5 gives "<sprite=0> 100". The price must
    // be finite, which RefreshButtons checks before it asks for the label.
    return "<sprite=0> " + std::to_string(static_cast<long long>(std::llround(price)));
}

}  // namespace

// ---- Tiles --------------------------------------------------------------------------------------------------

void ShopTile::Awake() {
    if (engine::UiButton* button = m_Button.Get()) button->OnClick.Add<&ShopTile::Clicked>(this);
}

void ShopTile::OnDestroy() {
    if (engine::UiButton* button = m_Button.Get()) button->OnClick.Remove<&ShopTile::Clicked>(this);
}

void ShopTile::Bind(ShopHolderView& view, ICollectible& collectible, int pageIndex) {
    // The tile keeps a plain pointer to the collectible and does not own it. It keeps the view by
    // handle, so a click after the view is gone does nothing.
    m_View = &view;
    m_PageIndex = pageIndex;
    m_Collectible = &collectible;
    if (engine::UiImage* icon = m_Icon.Get()) icon->SetSprite(collectible.Icon());
}

// A hop outranks ownership: a locked tile under the hop drops its lock and shows its icon in full
// colour, then turns dark again on the next Refresh without it. When a tile is both in use and
// viewed, the in-use colour of the frame wins.
void ShopTile::Refresh(bool inUse, bool viewed, bool hopped) {
    const bool owned = m_Collectible && m_Collectible->Amount() > 0.0;
    if (engine::UiImage* icon = m_Icon.Get())
        icon->SetColor(owned || hopped ? engine::Color::White() : engine::Color(0.16f, 0.13f, 0.11f, 0.85f));
    if (engine::Object* lock = m_Lock.Get(); lock && lock->ActiveSelf() != (!owned && !hopped))
        lock->SetActive(!owned && !hopped);
    if (engine::UiImage* selected = m_Selected.Get()) {
        if (selected->GetObject().ActiveSelf() != (inUse || viewed)) selected->GetObject().SetActive(inUse || viewed);
        selected->SetColor(inUse ? engine::Color(1.0f, 0.78f, 0.2f, 1.0f) : engine::Color(0.98f, 0.93f, 0.84f, 1.0f));
    }
    if (engine::UiImage* back = m_Back.Get())
        back->SetColor(hopped ? engine::Color(1.0f, 0.82f, 0.3f, 1.0f)
                              : owned ? engine::Color(0.98f, 0.93f, 0.84f, 1.0f)
                                      : engine::Color(0.55f, 0.47f, 0.4f, 1.0f));
}

void ShopTile::Clicked() {
    if (ShopHolderView* view = m_View.Get()) view->OnTileClicked(*this);
}

// ---- Screen -------------------------------------------------------------------------------------------------

void ShopHolderView::Awake() {
    View::Awake();
    m_Currency = FindViewComponent<ViewCurrency>();
    // A component assigned through the fields comes first; the one on this object is only the
    // fallback. With neither, Update uses its own pace.
    if (!m_PurchaseData.Get()) m_PurchaseData = GetComponent<OstrelPackages::Meta::Shop::ShopPurchaseData>();
    if (engine::UiButton* b = m_PriceButton.Get()) b->OnClick.Add<&ShopHolderView::Purchase>(this);
    if (engine::UiButton* b = m_VideoButton.Get()) b->OnClick.Add<&ShopHolderView::PurchaseWithVideo>(this);
    if (engine::UiButton* b = m_PackButton.Get()) b->OnClick.Add<&ShopHolderView::ClaimPack>(this);
    if (engine::UiPager* pager = m_Pager.Get()) pager->OnPageChanged.Add<&ShopHolderView::OnPagerChanged>(this);
    // Only logged here: Build checks the templates again and then leaves the screen without pages.
    if (!m_PageTemplate || !m_TileTemplate) engine::Log::Error("The shop screen has no page or tile template");
}

void ShopHolderView::OnDestroy() {
    // Covers a screen destroyed while still shown, whose handlers would otherwise stay in the
    // shop's events.
    Listen(false);
    if (engine::UiButton* b = m_PriceButton.Get()) b->OnClick.Remove<&ShopHolderView::Purchase>(this);
    if (engine::UiButton* b = m_VideoButton.Get()) b->OnClick.Remove<&ShopHolderView::PurchaseWithVideo>(this);
    if (engine::UiButton* b = m_PackButton.Get()) b->OnClick.Remove<&ShopHolderView::ClaimPack>(this);
    if (engine::UiPager* pager = m_Pager.Get()) pager->OnPageChanged.Remove<&ShopHolderView::OnPagerChanged>(this);
    View::OnDestroy();
}

void ShopHolderView::Show(View* _PreviousView) {
    View::Show(_PreviousView);
    m_Shop = FabricFacade::Retailer().GetViewModel<Shop>();
    // The screen carries on after the error. A null shop gives no pages and switched-off buttons,
    // because the methods below check m_Shop.
    if (!m_Shop || !m_Shop->IsReady()) engine::Log::Error("The shop screen shows without a ready shop");
    Listen(true);
    Build();
}

void ShopHolderView::Hide(View* _NextView) {
    // A hide in mid-animation finishes the collect at once. This comes before Listen(false), so
    // that OnCollectFinished is still bound when the shop is told.
    if (m_Collecting) EndCollect();
    Listen(false);
    View::Hide(_NextView);
}

void ShopHolderView::Listen(bool on) {
    // The stored pointer is passed through Shop::Live before its events are touched. If that gives
    // null, there is nothing to unsubscribe from and only the flag is cleared.
    m_Shop = Shop::Live(m_Shop);
    if (!m_Shop) m_Listening = false;
    // Asking for the state already held does nothing, so a second Show without a Hide does not add
    // the handlers twice.
    if (!m_Shop || on == m_Listening) return;
    m_Listening = on;
    if (on) {
        m_Shop->categoryChanged.Add<&ShopHolderView::OnCategoryChanged>(this);
        m_Shop->pageChanged.Add<&ShopHolderView::OnPageChanged>(this);
        m_Shop->collectFinished.Add<&ShopHolderView::OnCollectFinished>(this);
    } else {
        m_Shop->categoryChanged.Remove<&ShopHolderView::OnCategoryChanged>(this);
        m_Shop->pageChanged.Remove<&ShopHolderView::OnPageChanged>(this);
        m_Shop->collectFinished.Remove<&ShopHolderView::OnCollectFinished>(this);
    }
}

void ShopHolderView::OnCategoryChanged(Category*, Category* next) {
    if (next) Build();
}

void ShopHolderView::OnPageChanged(Category*) {
    // Moves the pager only when it differs from the shop. OnPagerChanged makes the same check the
    // other way, so a change on one side is passed on once and does not bounce back.
    if (engine::UiPager* pager = m_Pager.Get(); pager && m_Shop && pager->CurrentPage() != m_Shop->PageIndex())
        pager->SetPage(m_Shop->PageIndex());
    // A page with nothing in use keeps the preview of the last one.
    Category* page = m_Shop ? m_Shop->Page() : nullptr;
    if (ICollectible* used = page ? page->CurrentlyUsedCollectible() : nullptr) SetPreview(used);
    RefreshTiles();
    RefreshButtons();
}

void ShopHolderView::OnPagerChanged(int index) {
    if (m_Shop && index != m_Shop->PageIndex()) m_Shop->ChangePage(index);
}

void ShopHolderView::ClearPages() {
    for (engine::Handle<engine::Object>& page : m_Pages)
        if (engine::Object* object = page.Get()) {
            // Switched off first, so the old page is out of sight and inactive whenever Destroy
            // takes effect.
            object->SetActive(false);
            GetWorld().Destroy(object);
        }
    m_Pages.clear();
    m_Tiles.clear();
}

void ShopHolderView::Build() {
    ClearPages();
    engine::UiPager* pager = m_Pager.Get();
    // Pages are placed under the pager's first child, so a pager without children counts as
    // unusable here.
    engine::Transform* content =
        pager && pager->GetTransform().ChildCount() > 0 ? pager->GetTransform().Children().front() : nullptr;
    if (!m_Shop || !content || !m_PageTemplate || !m_TileTemplate) {
        // The buttons are still brought up to date, so they do not keep the state of an earlier
        // build.
        RefreshButtons();
        return;
    }
    for (Category* page : m_Shop->Pages()) {
        const int pageIndex = static_cast<int>(m_Pages.size());
        engine::Object* pageObject = engine::Instantiate(m_PageTemplate, content);
        if (!pageObject) continue;
        m_Pages.emplace_back(pageObject);
        for (ICollectible* collectible : page->Collectibles()) {
            engine::Object* tileObject = engine::Instantiate(m_TileTemplate, &pageObject->GetTransform());
            ShopTile* tile = tileObject ? tileObject->GetComponent<ShopTile>() : nullptr;
            if (!tile) {
                engine::Log::Error("The shop's tile template has no ShopTile");
                continue;
            }
            // The tile remembers its page's number, by which StartCollect later picks out the
            // tiles of the current page.
            tile->Bind(*this, *collectible, pageIndex);
            m_Tiles.emplace_back(tile);
        }
    }
    // Set after the loop, when the pages it can point to exist.
    pager->SetPage(m_Shop->PageIndex(), false);
    Category* page = m_Shop->Page();
    SetPreview(page ? page->CurrentlyUsedCollectible() : nullptr);
    RefreshTiles();
    RefreshButtons();
}

void ShopHolderView::RefreshTiles() {
    const Category* page = m_Shop ? m_Shop->Page() : nullptr;
    // Taken from the current page only, yet compared with the tiles of all pages. A tile on
    // another page is marked only if it holds the same collectible.
    const ICollectible* used = page ? page->CurrentlyUsedCollectible() : nullptr;
    // The hop tile is a plain pointer that is compared and not followed; the tiles themselves are
    // reached through handles. During the collect the in-use and viewed marks are off, leaving the
    // hop as the one highlight.
    const ShopTile* hopped = m_Collecting && m_Hop < m_HopTiles.size() ? m_HopTiles[m_Hop] : nullptr;
    for (engine::Handle<ShopTile>& handle : m_Tiles)
        if (ShopTile* tile = handle.Get())
            tile->Refresh(!m_Collecting && tile->Collectible() == used,
                          !m_Collecting && tile->Collectible() == m_Previewed, tile == hopped);
}

// The price of one unit of the page in the page's currency. NaN stands for no trade service, and
// RefreshButtons treats any price that is not finite as not for sale.
double ShopHolderView::PagePrice(const Category& page) const {
    const auto* trades = FabricFacade::Retailer().GetService<OstrelPackages::Meta::Trades::TradeCenter>();
    return trades ? trades->ConversionFor(page.CurrencyId(), page.Id(), 1.0) : std::nan("");
}

// Works out every button from the current state, so it has to be called after anything that
// changes the page, the ownership, m_Collecting or m_VideoPending. On a fully owned page the price
// button stays visible but disabled with "ALL OWNED", and the video button is hidden. On a page
// that is for sale but too dear, the price is shown and the button is disabled.
void ShopHolderView::RefreshButtons() {
    Category* page = m_Shop ? m_Shop->Page() : nullptr;
    const bool open = page && !page->IsMaxedOut();
    const double price = page ? PagePrice(*page) : std::nan("");
    const bool priced = open && page->IsPurchasable() && std::isfinite(price);
    const auto* trades = FabricFacade::Retailer().GetService<OstrelPackages::Meta::Trades::TradeCenter>();
    if (engine::UiButton* button = m_PriceButton.Get()) {
        SetShown(button, page != nullptr);
        button->SetInteractable(priced && !m_Collecting && trades &&
                                trades->CanAfford(page->CurrencyId(), page->Id(), 1.0));
    }
    if (engine::UiText* text = m_PriceText.Get())
        text->SetText(!page ? "" : !open ? "ALL OWNED" : priced ? PriceLabel(price) : "NOT FOR SALE");
    if (engine::UiButton* button = m_VideoButton.Get()) {
        SetShown(button, open);
        button->SetInteractable(!m_Collecting && !m_VideoPending);
    }
    // Id 0 means the shop has no pack. The pack button is then hidden, as it is when the id
    // matches no collectible.
    const int packId = m_Shop ? m_Shop->RewardPackId() : 0;
    const auto* collectibles = FabricFacade::Retailer().GetViewModel<CollectibleViewModel>();
    ICollectible* pack = packId != 0 && collectibles ? collectibles->FindWithConfigId(packId) : nullptr;
    if (engine::UiButton* button = m_PackButton.Get()) {
        SetShown(button, pack != nullptr);
        button->SetInteractable(!m_Collecting && !m_VideoPending);
    }
    if (engine::UiText* text = m_PackText.Get(); text && pack) text->SetText(pack->Name());
    if (engine::UiText* title = m_PageTitle.Get()) {
        // With three pages and the second one current, the name is followed by an empty, a filled
        // and an empty dot. A single page shows its name alone.
        std::string line = page ? page->Name() : std::string();
        // A dot a page, the current one filled.
        if (m_Shop && m_Shop->Pages().size() > 1) {
            line += "   ";
            for (int i = 0; i < static_cast<int>(m_Shop->Pages().size()); ++i)
                line += i == m_Shop->PageIndex() ? "\u25CF" : "\u25CB";
        }
        title->SetText(line);
    }
    // Every path that spends or grants ends in this method, so the shown balance is refreshed here
    // too.
    if (ViewCurrency* currency = m_Currency.Get()) currency->UpdateCredits();
}

void ShopHolderView::SetPreview(ICollectible* collectible) {
    // Skips the work when the same collectible already has its model, or when there is nothing to
    // show before or after. A collectible shown by icon has no model and is always redone. The
    // early return also skips the state text, so callers that need it refreshed pass null first.
    if (collectible == m_Previewed && (m_PreviewModel.Get() || !collectible)) return;
    m_Previewed = collectible;
    if (engine::Object* old = m_PreviewModel.Get()) {
        old->SetActive(false);
        GetWorld().Destroy(old);
    }
    // Emptied explicitly, so that the icon check below sees only a model made by this call.
    m_PreviewModel.Reset();
    const Category* page = m_Shop ? m_Shop->Page() : nullptr;
    const bool inUse = collectible && page && page->CurrentlyUsedCollectible() == collectible;
    if (engine::UiText* title = m_PreviewTitle.Get()) title->SetText(collectible ? collectible->Name() : "");
    if (engine::UiText* state = m_PreviewState.Get())
        state->SetText(!collectible ? "" : inUse ? "IN USE" : collectible->Amount() > 0.0 ? "OWNED" : "LOCKED");
    engine::Object* root = m_PreviewModelRoot.Get();
    const bool model = collectible && root && collectible->Template();
    if (model) {
        if (engine::Object* made = engine::Instantiate(collectible->Template(), &root->GetTransform())) {
            // The new model gets the preview layer with all its children, since the template may
            // carry other layers.
            SetLayerDeep(*made, m_PreviewLayer);
            m_PreviewModel = made;
        }
    }
    // Without a model the icon stands in.
    if (engine::UiImage* icon = m_PreviewIcon.Get()) {
        // Tests the model actually made, not just the template, so the icon also appears when
        // instantiating fails.
        const bool showIcon = collectible && !m_PreviewModel.Get() && collectible->Icon();
        if (showIcon) icon->SetSprite(collectible->Icon());
        if (icon->GetObject().ActiveSelf() != showIcon) icon->GetObject().SetActive(showIcon);
    }
}

// One collectible may be listed on several pages. It is matched by address, and pages that do not
// hold it keep their own choice.
void ShopHolderView::SelectEverywhere(const ICollectible& collectible) {
    if (!m_Shop) return;
    for (Category* page : m_Shop->Pages()) {
        const std::vector<ICollectible*>& items = page->Collectibles();
        if (std::find(items.begin(), items.end(), &collectible) != items.end()) page->SelectCollectible(collectible);
    }
}

void ShopHolderView::OnTileClicked(ShopTile& tile) {
    ICollectible* collectible = tile.Collectible();
    // Clicks during the collect are dropped, so the preview and the selection do not change under
    // the animation.
    if (!collectible || m_Collecting) return;
    if (collectible->Amount() > 0.0) {
        SelectEverywhere(*collectible);
        VibrationsScript::LightImpact();
    }
    // A locked tile is only looked at.
    SetPreview(nullptr);
    // The null call before this one clears m_Previewed, so clicking the tile already previewed
    // still rebuilds the state text, for example from "OWNED" to "IN USE".
    SetPreview(collectible);
    RefreshTiles();
}

void ShopHolderView::Purchase() {
    Category* page = m_Shop ? m_Shop->Page() : nullptr;
    auto* trades = FabricFacade::Retailer().GetService<OstrelPackages::Meta::Trades::TradeCenter>();
    if (!page || !trades || m_Collecting) return;
    // The trade is done here, before any animation. Cutting the animation short therefore loses
    // only the hops, not the purchase. On failure the buttons are worked out again and nothing is
    // collected.
    if (!trades->Convert(page->CurrencyId(), page->Id(), 1.0)) {
        engine::Log::Warning("The page '{}' could not be bought", page->Name());
        RefreshButtons();
        return;
    }
    StartCollect(page->Last());
}

// Shared by the unlock and the pack, which differ only in the tag and in the member called after a
// watched video. m_VideoPending blocks a second request until the answer comes.
void ShopHolderView::WatchVideo(std::string_view tag, void (ShopHolderView::*onWatched)(CollectibleViewModel&)) {
    if (!m_Shop || m_Collecting || m_VideoPending) return;
    m_VideoPending = true;
    RefreshButtons();
    // The answer reaches the screen only while it is alive.
    engine::Handle<ShopHolderView> self(this);
    OstrelVeyra::ShowRewardedVideo(
        [self, onWatched](bool watched) {
            ShopHolderView* view = self.Get();
            if (!view) return;
            // Cleared whether or not the video was watched; otherwise both video buttons would
            // stay disabled after a skipped one.
            view->m_VideoPending = false;
            // The shop is looked up again because it may have gone while the video was playing.
            view->m_Shop = Shop::Live(view->m_Shop);
            auto* collectibles = FabricFacade::Retailer().GetViewModel<CollectibleViewModel>();
            if (watched && view->m_Shop && collectibles) {
                // Counted before the reward is given. `onWatched` runs only in this branch, so
                // UnlockForFree and GrantPack can use m_Shop without a check of their own.
                view->m_Shop->IncreaseRvWatchedCount();
                (view->*onWatched)(*collectibles);
            }
            // After UnlockForFree the collect is already running, so this takes the frames off the
            // tiles and lights the first hop.
            view->RefreshTiles();
            view->RefreshButtons();
        },
        tag);
}

void ShopHolderView::PurchaseWithVideo() { WatchVideo(c_UnlockVideo, &ShopHolderView::UnlockForFree); }

void ShopHolderView::UnlockForFree(CollectibleViewModel& collectibles) {
    Category* page = m_Shop->Page();
    // A refused Collect starts no animation; WatchVideo refreshes the buttons afterwards in any
    // case.
    if (page && collectibles.Collect(page->Id(), 1.0, c_Location, 0.0)) StartCollect(page->Last());
}

void ShopHolderView::ClaimPack() {
    // Asks for no video when there is no pack to give for it.
    if (m_Shop && m_Shop->RewardPackId() != 0) WatchVideo(AnalyticsController::ShopTopUp, &ShopHolderView::GrantPack);
}

// The pack is granted without the hop animation. The balance and the buttons are updated by
// WatchVideo once this returns.
void ShopHolderView::GrantPack(CollectibleViewModel& collectibles) {
    collectibles.Collect(m_Shop->RewardPackId(), 1.0, c_Location, 0.0);
    VibrationsScript::MediumImpact();
}

void ShopHolderView::StartCollect(ICollectible* unlocked) {
    if (!unlocked) {
        engine::Log::Error("The purchase unlocked nothing");
        RefreshButtons();
        return;
    }
    // The hops go over the tiles still locked and the one just unlocked, ending on it.
    m_HopTiles.clear();
    // With nine tiles on the page, four owned before and one just unlocked, the list gets the four
    // locked ones in page order and then the target, five in all.
    ShopTile* target = nullptr;
    const int index = m_Shop->PageIndex();
    for (engine::Handle<ShopTile>& handle : m_Tiles) {
        ShopTile* tile = handle.Get();
        if (!tile || tile->PageIndex() != index || !tile->Collectible()) continue;
        if (tile->Collectible() == unlocked)
            target = tile;
        else if (tile->Collectible()->Amount() <= 0.0)
            m_HopTiles.push_back(tile);
    }
    m_Unlocked = unlocked;
    m_Collecting = true;
    m_CollectTime = 0.0f;
    // Zero lets the first Update hop at once if the animation does not end there.
    m_NextHop = 0.0f;
    m_Hop = 0;
    if (target) m_HopTiles.push_back(target);
    // m_Collecting is on by now, so this disables the price, video and pack buttons until the
    // collect ends.
    RefreshButtons();
}

void ShopHolderView::Update() {
    // Unscaled time keeps the animation running even when the game's time is slowed or stopped.
    const float dt = engine::Time::UnscaledDeltaTime();
    if (m_Pop > 0.0f) {
        // The pop runs apart from the collect, which has already ended when it starts. Stopping at
        // exactly 0 makes the last step set a scale of 1, so the tile is not left enlarged.
        m_Pop = std::max(0.0f, m_Pop - dt);
        const float share = m_Pop / c_PopTime;
        for (engine::Handle<ShopTile>& handle : m_Tiles)
            if (ShopTile* tile = handle.Get(); tile && tile->Collectible() == m_Unlocked) {
                // The square makes the tile shrink fast at first: 1.3 at the full 0.35 s, 1.075
                // with half the time left, 1 at the end.
                const float scale = 1.0f + 0.3f * share * share;
                tile->GetTransform().SetLocalScale({scale, scale, 1.0f});
            }
    }
    if (!m_Collecting) return;
    const OstrelPackages::Meta::Shop::ShopPurchaseData* pace = m_PurchaseData.Get();
    // A negative duration counts as 0, which ends the collect on the first Update. Without
    // purchase data it lasts 1.5 s.
    const float duration = pace ? std::max(pace->duration, 0.0f) : 1.5f;
    m_CollectTime += dt;
    // With one tile or none there is nothing to hop over, so the collect ends at once. This also
    // keeps the divisor of the hop below at 1 or more. With five tiles it steps through 1, 2, 3, 0
    // and so on, and never reaches index 4, the target.
    if (m_CollectTime >= duration || m_HopTiles.size() <= 1) {
        // Land on the unlocked tile (the last of the hops).
        m_Hop = m_HopTiles.empty() ? 0 : m_HopTiles.size() - 1;
        EndCollect();
        return;
    }
    // One hop at most per frame, so a long frame does not make up for missed ones.
    if (m_CollectTime < m_NextHop) return;
    const float t = duration > 0.0f ? m_CollectTime / duration : 1.0f;
    // The ease comes as a plain number from the data, so it is clamped to the valid range before
    // the cast.
    const float eased = pace ? engine::EaseValue(static_cast<engine::Ease>(std::clamp(pace->ease, 0, engine::c_EaseCount - 1)), t) : t;
    // The gap to the next hop follows the progress. Without purchase data it grows from 0.08 s at
    // the start through 0.205 s halfway towards 0.33 s, so the hops slow down before the landing.
    m_NextHop = m_CollectTime + (pace ? pace->TickRate(eased) : 0.08f + 0.25f * eased);
    // The last hop is saved for the landing.
    m_Hop = (m_Hop + 1) % (m_HopTiles.size() - 1);
    VibrationsScript::LightImpact();
    RefreshTiles();
}

void ShopHolderView::EndCollect() {
    // Cleared before the shop is told, so that a refresh made in answer shows the normal marks and
    // enables the buttons again. It is cleared even if the shop is gone.
    m_Collecting = false;
    ICollectible* unlocked = m_Unlocked;
    if (!m_Shop || !unlocked) return;
    // The shop gets its start and end back to back here; while the hops are running it has been
    // told nothing.
    m_Shop->CollectStart();
    m_Shop->CollectEnd(*unlocked);
}

void ShopHolderView::OnCollectFinished(ICollectible& collectible) {
    // Selected before the preview is rebuilt, so that the state text can read "IN USE".
    SelectEverywhere(collectible);
    // Update finds the tile to pop by this pointer, so it has to stay set after the collect is
    // over.
    m_Unlocked = &collectible;
    m_Pop = c_PopTime;
    VibrationsScript::HeavyImpact();
    // Passing null first forces a rebuild: the collectible may have been previewed while locked,
    // and its text would otherwise still say so.
    SetPreview(nullptr);
    SetPreview(&collectible);
    RefreshTiles();
    RefreshButtons();
}
