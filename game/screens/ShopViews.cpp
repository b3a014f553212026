/*
 * Links the screens' buttons to the shop's view model and to the game state. Both button views
 * take their Shop pointer in OnInitialization or, when the model comes later, in OnViewModelAdded,
 * so it is tested for null before use. An open button runs ShowShop, which asks the shop to show
 * itself and then enters SHOP; the close button runs HideShop, which picks the way out from the
 * state before SHOP. Tab buttons send their tag to the shop and hear the result through its
 * categoryChanged event, so they need no knowledge of one another.
 */
#include "game/screens/ShopViews.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Effects/VibrationsScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/foundation/Data/Database.h"
#include "game/meta_packages/Collectibles/CollectibleRecords.h"
#include "game/meta_packages/Shop/Shop.h"
#include "game/screens/DefeatButtons.h"
#include "game/sdk_bridge/AdsWrapper.h"
#include "game/sdk_bridge/AnalyticsController.h"

#include <algorithm>

namespace OstrelPackages::Meta::Shop {

using Tech::Structure::FabricRetailer;
using Tech::Structure::IViewModel;
using Tech::Structure::Visibility;

// ---- ShopButton ---------------------------------------------------------------------------------------------

void ShopButton::Awake() {
    m_Button = GetComponentInChildren<engine::UiButton>();
    if (engine::UiButton* b = m_Button.Get())
        b->OnClick.Add<&ShopButton::Clicked>(this);
    else
        engine::Log::Error("Shop button '{}' has no button on or below it", GetObject().Name());
}

void ShopButton::OnDestroy() {
    if (engine::UiButton* b = m_Button.Get()) b->OnClick.Remove<&ShopButton::Clicked>(this);
    View::OnDestroy();
}

void ShopButton::OnInitialization(FabricRetailer& retailer) {
    shop = WaitViewModel<Shop>(retailer);
    SetVisibilityState(Visibility::Visible);
}

void ShopButton::OnViewModelAdded(FabricRetailer&, IViewModel& viewModel) { FillArrived(viewModel, shop); }

void ShopButton::Clicked() {
    if (closes)
        HideShop();
    else
        ShowShop();
}

void ShopButton::ShowShop() {
    const GameState state = GameStateManager::Current();
    if (state != GameState::IDLE && state != GameState::WIN && state != GameState::LOSE) {
        engine::Log::Warning("The shop does not open in {}", GameStateName(state));
        return;
    }
    if (!shop || !shop->IsReady()) {
        engine::Log::Warning("The shop is not ready yet: it stays closed");
        return;
    }
    if (AnalyticsController* analytics = AnalyticsController::Instance()) analytics->ShopOpened(location);
    // The state changes only after Show() has agreed, so a refused visit leaves the game on its
    // present screen.
    if (!shop->Show()) return;
    GameStateManager::Change(GameState::SHOP);
}

void ShopButton::HideShop() {
    GameStateManager* states = GameStateManager::Instance();
    // PreviousState() tells where the shop was opened from only while SHOP is the current state,
    // so a stray close must stop here.
    if (!states || states->CurrentState() != GameState::SHOP) {
        engine::Log::Warning("The shop is not open: nothing to close");
        return;
    }
    if (shop) shop->Hide();
    switch (states->PreviousState()) {
        case GameState::IDLE:
            states->ChangeState(GameState::IDLE);
            break;
        case GameState::WIN:
            if (ChiselScript* chisel = ChiselScript::CurrentChisel()) chisel->HideChisel(0.0f, 0.0f);
            if (GameScript* game = GameScript::Instance()) game->MainMenu();
            VibrationsScript::MediumImpact();
            break;
        case GameState::LOSE:
            if (GameScript* game = GameScript::Instance()) game->RealGameOver();
            // The step back to the menu is handed to the ad call as a callback instead of being
            // called here.
            AdsWrapper::ShowInterstitial(&DefeatPaths::BackToMenu, false, AnalyticsController::AfterResults,
                                         AdsWrapper::s_GlobalCondition);
            break;
        // ShowShop() admits only the three states above, so this branch serves a SHOP state
        // entered by some other route, and loads the "Main" scene.
        default:
            GetWorld().Scenes().LoadAsync("Main");
            break;
    }
}

// ---- TagButton ----------------------------------------------------------------------------------------------

void TagButton::Awake() {
    if (engine::UiButton* b = button.Get()) b->OnClick.Add<&TagButton::SetCategory>(this);
}

void TagButton::OnInitialization(FabricRetailer& retailer) {
    shop = WaitViewModel<Shop>(retailer);
    SetVisibilityState(Visibility::Visible);
}

void TagButton::OnViewModelAdded(FabricRetailer&, IViewModel& viewModel) { FillArrived(viewModel, shop); }

void TagButton::OnViewModelsReady() {
    if (!shop) return;
    // Subscribing comes before the early returns below: a missing category, label or text widget
    // costs the tab its title but not its updates.
    shop->categoryChanged.Add<&TagButton::OnCategoryChanged>(this);
    const Collectibles::Category* category = shop->GetCategory(tagId);
    if (!category) return;
    const std::vector<Collectibles::LabelConfig*> labels = Tech::Database::GetData<Collectibles::LabelConfig>();
    if (labels.empty()) return;
    engine::UiText* text = title.Get();
    if (!text) return;
    // A label counts only if its id is the category's main tag and its name is not empty;
    // otherwise the title falls back to the category's own name.
    const auto label = std::find_if(labels.begin(), labels.end(), [category](const Collectibles::LabelConfig* l) {
        return l->id == category->MainTag() && !l->name.empty();
    });
    text->SetText(label != labels.end() ? (*label)->name : category->Name());
}

void TagButton::OnCategoryChanged(Collectibles::Category*, Collectibles::Category* newTag) {
    if (!newTag) return;
    // The selected tab cannot be pressed again: when category 3 is chosen, the button with tagId 3
    // is disabled and those with other tags are enabled.
    if (engine::UiButton* b = button.Get()) b->SetInteractable(newTag->Id() != tagId);
}

void TagButton::SetCategory() {
    if (shop) shop->SetCategory(tagId);
}

void TagButton::DisposeManaged() {
    // The stored pointer is raw, so the handler is removed through what Shop::Live() returns, and
    // skipped when that is null.
    if (Shop* live = Shop::Live(shop)) live->categoryChanged.Remove<&TagButton::OnCategoryChanged>(this);
    shop = nullptr;
    if (engine::UiButton* b = button.Get()) b->OnClick.Remove<&TagButton::SetCategory>(this);
    button.Reset();
}

// ---- RotateObject and ShopPurchaseData ----------------------------------------------------------------------

void RotateObject::Update() { GetTransform().Rotate(rotateAxis, speed * engine::Time::DeltaTime()); }

float ShopPurchaseData::TickRate(float t) const {
    // The time is clamped before the curve is read, so t = 1.3 gives the value at 1.0. An empty
    // curve gives a steady 0.08 s, or 12.5 hops a second. A curve that drops to 0 still yields
    // 1/60 s, about 0.0167, so the wait between hops never becomes zero or negative.
    const float rate = tickRateCurve.Empty() ? 0.08f : tickRateCurve.Evaluate(std::clamp(t, 0.0f, 1.0f));
    return std::max(rate, 1.0f / 60.0f);
}

void RegisterShopComponents() {
    using engine::ComponentRegistry;
    // The strings are the names the registry knows these types and methods by; changing one breaks
    // whatever looks it up by the old name.
    ComponentRegistry::Register<ShopButton>("ShopButton");
    ComponentRegistry::RegisterMethod<&ShopButton::ShowShop>("ShowShop");
    ComponentRegistry::RegisterMethod<&ShopButton::HideShop>("HideShop");
    ComponentRegistry::Register<TagButton>("TagButton");
    ComponentRegistry::Register<RotateObject>("RotateObject");
    ComponentRegistry::Register<ShopPurchaseData>("ShopPurchaseData");
    ComponentRegistry::Register<ShopPreview>("ShopPreview");
}

}  // namespace OstrelPackages::Meta::Shop
