/*
 * Builds one object for each enabled record that has a configuration, keeps it alive and passes
 * its amount changes on in one event. m_Owned holds the objects, while m_Collectibles and
 * m_Composites are plain pointers to them in build order. Initialisation runs in stages: build
 * everything, let the composites find their members, connect the events, then announce completion.
 * Collecting and searching work on the finished list, which disposal empties.
 */
#include "game/meta_packages/Collectibles/CollectibleViewModel.h"

#include "engine/core/Log.h"
#include "game/meta_packages/Collectibles/WeightedRandomCollectible.h"
#include "game/foundation/Data/Database.h"
#include "game/sdk_bridge/AnalyticsController.h"

namespace OstrelPackages::Meta::Collectibles {

using Tech::Database;

// The raw pointers are taken before the move, which leaves `collectible` null. They stay valid as
// m_Owned grows, since only the unique_ptrs move and not the objects.
void CollectibleViewModel::Add(std::unique_ptr<ICollectible> collectible) {
    m_Collectibles.push_back(collectible.get());
    if (auto* composite = dynamic_cast<ICompositeCollectible*>(collectible.get())) m_Composites.push_back(composite);
    m_Owned.push_back(std::move(collectible));
}

void CollectibleViewModel::InitializeViewModel() {
    // Clears an earlier build, so a second call neither doubles the collectibles nor keeps old
    // subscriptions.
    DisposeManaged();
    for (auto* record : Database::FillProgressData<CollectibleProgress<CollectibleConfig>, CollectibleConfig>())
        if (record->config && record->config->enable) Add(std::make_unique<Collectible>(*record));
    for (auto* record : Database::FillProgressData<CollectibleProgress<PackConfig>, PackConfig>())
        if (record->config && record->config->enable) Add(std::make_unique<Pack>(*record));
    for (auto* record : Database::FillProgressData<CategoryProgress, CategoryConfig>())
        if (record->config && record->config->enable) Add(std::make_unique<Category>(*record));
    for (auto* record : Database::FillProgressData<WeightedRandomProgress, WeightedRandomCollectibleConfig>())
        if (record->config && record->config->enable) Add(std::make_unique<WeightedRandomCollectible>(*record));
    // Only now does every collectible exist, so a composite can also find members of a kind built
    // after it.
    for (ICompositeCollectible* composite : m_Composites) composite->FillComposites(m_Collectibles);
    // Connected after the filling, so a change made while the composites fill is not relayed.
    for (ICollectible* collectible : m_Collectibles)
        collectible->amountChanged.Add<&CollectibleViewModel::OnAmountChanged>(this);
    OnInitializationComplete();
}

bool CollectibleViewModel::Collect(int id, double amount, std::string_view location, double cost) {
    ICollectible* collectible = FindWithConfigId(id);
    if (!collectible) {
        engine::Log::Error("No collectible has the id {}: {} of it from '{}' are not collected", id, amount, location);
        return false;
    }
    if (collectible->MaxAmount() == 1.0)
        if (AnalyticsController* analytics = AnalyticsController::Instance())
            analytics->SkinUnlocked(collectible->Name(), cost, location);
    collectible->CollectDelta(amount, true);
    // True means that the id was found; CollectDelta returns nothing that would tell how far the
    // amount moved.
    return true;
}

bool CollectibleViewModel::CanAfford(int id, double amount) const {
    const ICollectible* collectible = FindWithConfigId(id);
    return collectible && collectible->CanCollect(amount);
}

// If two collectibles share an id, the first one built wins, so a plain collectible hides a pack.
ICollectible* CollectibleViewModel::FindWithConfigId(int id) const {
    for (ICollectible* collectible : m_Collectibles)
        if (collectible->Id() == id) return collectible;
    return nullptr;
}

std::vector<ICollectible*> CollectibleViewModel::FindAll(
    const std::function<bool(const ICollectible&)>& condition) const {
    std::vector<ICollectible*> found;
    for (ICollectible* collectible : m_Collectibles)
        if (condition(*collectible)) found.push_back(collectible);
    return found;
}

ICollectible* CollectibleViewModel::Find(const std::function<bool(const ICollectible&)>& condition) const {
    for (ICollectible* collectible : m_Collectibles)
        if (condition(*collectible)) return collectible;
    return nullptr;
}

// Walks the live list, so the action must not rebuild or dispose the view model.
void CollectibleViewModel::DoOnAll(const std::function<void(ICollectible&)>& action) const {
    for (ICollectible* collectible : m_Collectibles) action(*collectible);
}

void CollectibleViewModel::DisposeManaged() {
    // Each one is disconnected and disposed while all the objects still exist. m_Owned is cleared
    // last, so the lists never point to deleted objects.
    for (ICollectible* collectible : m_Collectibles) {
        collectible->amountChanged.Remove<&CollectibleViewModel::OnAmountChanged>(this);
        collectible->Dispose();
    }
    m_Composites.clear();
    m_Collectibles.clear();
    m_Owned.clear();
}

}  // namespace OstrelPackages::Meta::Collectibles
