/*
 * Keeps the coin balance in one of two places: in memory until the collectibles are ready, then in
 * the coin collectible. Awake loads the balance kept in the settings, UpdateMoney changes
 * whichever store is active, and OnViewModelsReady carries the old balance and the early changes
 * over before it starts the gradual unlocks. AddReward also registers the helper as an effect
 * source, and DetachFxService undoes that when the effects finish. The effect service is reached
 * through FxService, which checks that it is still alive.
 */
#include "game/progression/CurrencyHelper.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/storage/Settings.h"
#include "game/core/Flow/GameScript.h"
#include "game/foundation/Structure/FabricFacade.h"
#include "game/meta_packages/Collectibles/Collectible.h"
#include "game/meta_packages/Shop/Shop.h"
#include "game/sdk_bridge/ABTestLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::string_view c_Location = "Currency_Helper";

// Half to even, saturating; NaN reads 0.
int RoundToInt(double amount) {
    // NaN has to go first: it fails both range tests below and would reach the cast, which is
    // undefined for it. The range tests protect the cast in the same way from values an int cannot
    // hold.
    if (std::isnan(amount)) return 0;
    if (amount >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (amount <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    double whole = std::floor(amount);
    const double fraction = amount - whole;
    // A tie moves up only from an odd floor: 2.5 stays at 2, 3.5 becomes 4, and -2.5 has floor -3
    // and becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return static_cast<int>(whole);
}

}  // namespace

void CurrencyHelper::Awake() {
    // A negative saved balance reads 0. m_Kept stays as loaded for the later handover, while
    // m_Money follows the gains and spends.
    m_Kept = std::max(0, engine::Settings::Instance().GetInt(GameScript::c_CreditsKey, 0));
    m_Money = m_Kept;
}

// Null while the view model is absent or not ready, and also when no collectible has the id.
CurrencyHelper::ICollectible* CurrencyHelper::Coins() const {
    return collectibleViewModel && collectibleViewModel->IsReady() ? collectibleViewModel->FindWithConfigId(id)
                                                                   : nullptr;
}

int CurrencyHelper::CurrentMoney() const {
    if (const ICollectible* coins = Coins()) return RoundToInt(coins->Amount());
    return m_Money;
}

void CurrencyHelper::UpdateMoney(int _Value) {
    if (_Value == 0) return;
    // Compared in long long because negating the lowest int would overflow. With 30 coins a change
    // of -50 is dropped here, before any event or booking.
    if (_Value < 0 && static_cast<long long>(CurrentMoney()) < -static_cast<long long>(_Value)) return;
    if (_Value > 0) GameScript::OnCreditsAdded.Raise(_Value);
    if (collectibleViewModel && collectibleViewModel->IsReady()) {
        collectibleViewModel->Collect(id, _Value, c_Location, 0.0);
        return;
    }
    if (!m_ReportedMissing) {
        m_ReportedMissing = true;
        engine::Log::Warning("The collectibles are not ready: coins are kept in memory until they are");
    }
    const long long after = static_cast<long long>(m_Money) + _Value;
    const int before = m_Money;
    m_Money = static_cast<int>(std::clamp<long long>(after, 0, std::numeric_limits<int>::max()));
    // Books the change that took effect after the clamp, not the one asked for. From 10 coins, +5
    // and then -8 leave 7 in m_Money and -3 here.
    m_Unbooked += m_Money - before;
}

void CurrencyHelper::AddReward(int _Value, engine::Transform* _CoinsOrigin) {
    // The origin and the attachment are set before the coins are added, so the source is in place
    // when the amount changes. Root() reports one origin, that of the latest reward.
    m_CoinsOrigin = _CoinsOrigin;
    if (CollectibleFxService* service = FxService()) {
        service->AttachSource(*this);
        service->allCollectFXCompleted.Add<&CurrencyHelper::DetachFxService>(this);
        ++m_Subscriptions;
    }
    UpdateMoney(_Value);
}

void CurrencyHelper::DetachFxService() {
    CollectibleFxService* service = FxService();
    if (!service) return;
    service->DettachSource(*this);
    // The event skips handlers removed while it is raised, so the one notice undoes every reward given before
    // it here rather than one per subscription.
    for (; m_Subscriptions > 0; --m_Subscriptions)
        service->allCollectFXCompleted.Remove<&CurrencyHelper::DetachFxService>(this);
}

void CurrencyHelper::OnInitialization(OstrelPackages::Tech::Structure::FabricRetailer& retailer) {
    SetVisibilityState(OstrelPackages::Tech::Structure::Visibility::Visible);
    collectibleViewModel = WaitViewModel<CollectibleViewModel>(retailer);
    // The service may not exist yet at this point; OnViewModelAdded and OnViewModelsReady look for
    // it again.
    HoldFxService(retailer.GetService<CollectibleFxService>());
}

void CurrencyHelper::StartGradualUnlocks() {
    if (!ABTestLoader::Currency().UseGradualUnlocks) return;
    // The catch-up needs the balance and the skins: before the shop is ready every step would pass for a zone.
    auto* shop = OstrelPackages::Tech::Structure::FabricFacade::Retailer().GetViewModel<OstrelPackages::Meta::Shop::Shop>();
    if (shop && !shop->IsReady()) {
        // m_WaitedShop is still null the first time only, which keeps a repeated call from
        // subscribing twice.
        if (!m_WaitedShop) shop->readyStateChanged.Add<&CurrencyHelper::OnShopReadyChanged>(this);
        m_WaitedShop = shop;
        return;
    }
    ABTestLoader::Currency().InitializeUnlocks();
}

// Runs once: it unsubscribes and forgets the shop before starting again, so DisposeManaged has
// nothing left to remove.
void CurrencyHelper::OnShopReadyChanged(OstrelPackages::Tech::Structure::IViewModel& shop, bool ready) {
    if (!ready) return;
    shop.readyStateChanged.Remove<&CurrencyHelper::OnShopReadyChanged>(this);
    m_WaitedShop = nullptr;
    StartGradualUnlocks();
}

void CurrencyHelper::OnViewModelAdded(OstrelPackages::Tech::Structure::FabricRetailer& retailer,
                                      OstrelPackages::Tech::Structure::IViewModel& viewModel) {
    FillArrived(viewModel, collectibleViewModel);
    // The service comes with the view model's patch.
    if (!FxService()) HoldFxService(retailer.GetService<CollectibleFxService>());
}

// The order matters: the old balance first, then the changes made in memory, then the unlocks,
// which read the resulting balance. With 120 kept, 5 gained early and a new record at 0, the coins
// are set to 120 and then raised to 125.
void CurrencyHelper::OnViewModelsReady() {
    if (!FxService())
        HoldFxService(OstrelPackages::Tech::Structure::FabricFacade::Retailer().GetService<CollectibleFxService>());
    ICollectible* coins = Coins();
    if (!coins) {
        engine::Log::Error("No collectible has the coins' id {}: coins are kept in memory this run", id);
        return;
    }
    // A coin record made this run takes over the balance the game kept before the collectibles held it.
    auto* collectible = dynamic_cast<OstrelPackages::Meta::Collectibles::Collectible*>(coins);
    auto* record = collectible ? collectible->Progress() : nullptr;
    if (record && record->startedFromBase) {
        // Cleared even when nothing is taken over, so the record is considered for the old balance
        // once.
        record->startedFromBase = false;
        // The takeover can only raise the amount; a record that already starts with more keeps its
        // own.
        if (m_Kept > 0 && static_cast<double>(m_Kept) > coins->Amount()) {
            engine::Log::Info("The coins start from the {} kept under '{}'", m_Kept, GameScript::c_CreditsKey);
            collectible->ForceSet(m_Kept, false);
        }
    }
    // Coins gained or spent before the collectibles were ready join them.
    if (m_Unbooked != 0) collectibleViewModel->Collect(id, m_Unbooked, c_Location, 0.0);
    // Zeroed after booking, so that a second ready notice does not add the same coins again.
    m_Unbooked = 0;
    StartGradualUnlocks();
}

// Pointer and token are always replaced together. A null service leaves an empty token, and
// FxService then returns null.
void CurrencyHelper::HoldFxService(CollectibleFxService* service) {
    m_CollectibleFxService = service;
    m_FxServiceAlive = service ? service->AliveToken() : std::weak_ptr<bool>();
}

CurrencyHelper::CollectibleFxService* CurrencyHelper::FxService() const {
    // The fabric may dispose the service before this view: a disposed one is not reached again.
    const std::shared_ptr<bool> alive = m_FxServiceAlive.lock();
    // The token must still exist and hold true; either one failing means the service is gone.
    return alive && *alive ? m_CollectibleFxService : nullptr;
}

void CurrencyHelper::DisposeManaged() {
    if (m_WaitedShop) m_WaitedShop->readyStateChanged.Remove<&CurrencyHelper::OnShopReadyChanged>(this);
    m_WaitedShop = nullptr;
    // The handlers point at this object, so they are removed while the service can still be
    // reached. HoldFxService(nullptr) comes last because FxService depends on what it clears.
    if (CollectibleFxService* service = FxService())
        for (; m_Subscriptions > 0; --m_Subscriptions)
            service->allCollectFXCompleted.Remove<&CurrencyHelper::DetachFxService>(this);
    collectibleViewModel = nullptr;
    HoldFxService(nullptr);
}

void CurrencyHelper::Update() {
#ifdef SHAVINGS_DEBUG_BUILD
    // Testers' shortcuts, kept out of players' builds: every player on a computer has a keyboard.
    if (engine::Input::KeyHeld(engine::Key::K)) UpdateMoney(-1);
    // Acts on every Update while the key is held, not once per press.
    if (engine::Input::KeyHeld(engine::Key::I)) UpdateMoney(5);
#endif
}
