/*
 * Listens to the view model's amount changes and starts each attached player that accepts the
 * collectible or, when none does, tells the first matching counter directly. Each start puts a
 * numbered ticket in m_InFlight; completing it takes the number out and raises the events.
 * Disposal sets the shared alive flag to false, so tickets and links made before it no longer
 * reach the service.
 */
#include "game/meta_packages/Collectibles/CollectibleFxService.h"

#include "game/foundation/Structure/FabricFacade.h"

namespace OstrelPackages::Meta::Collectibles {

void FxTicket::Complete() const {
    const std::shared_ptr<bool> alive = m_Alive.lock();
    if (alive && *alive && m_Service) m_Service->OnCollectFxComplete(m_Number, m_Id);
}

CollectibleFxService* FxServiceLink::Find() {
    if (CollectibleFxService* held = Get()) return held;
    m_Service = Tech::Structure::FabricFacade::Retailer().GetService<CollectibleFxService>();
    // A null service gives an empty token, so Get stays null and the next Find looks again.
    m_Alive = m_Service ? m_Service->AliveToken() : std::weak_ptr<bool>();
    return m_Service;
}

void CollectibleFxService::OnInitializationComplete() {
    if (!viewModel) return;
    m_Relay = viewModel->collectibleAmountChanged.Connect(
        [this](ICollectible& collectible, double delta) { OnCollectibleDeltaChanged(collectible, delta); });
}

void CollectibleFxService::OnCollectibleDeltaChanged(ICollectible& collectible, double delta) {
    bool played = false;
    // By index: a player may attach or detach others while it starts.
    for (size_t i = 0; i < collectibleFXs.size(); ++i) {
        ICollectFx* fx = collectibleFXs[i];
        if (!fx->IsCandidateForCollectible(collectible)) continue;
        played = true;
        const uint64_t number = m_NextTicket++;
        // Recorded before Play, so a player that completes inside Play still finds its ticket.
        m_InFlight.push_back(number);
        fx->Play(*this, collectible, delta, FxTicket(m_Alive, this, number, collectible.Id()));
    }
    if (played) return;
    if (IFxTarget* target = GetTargetFor(collectible)) target->RefreshAmount(delta);
}

void CollectibleFxService::OnCollectFxComplete(uint64_t ticket, int id) {
    const auto it = std::find(m_InFlight.begin(), m_InFlight.end(), ticket);
    if (it == m_InFlight.end()) return;
    // Erased before the events, so handlers see the lower FxCount, and an effect started by a
    // collectFXCompleted handler holds back allCollectFXCompleted.
    m_InFlight.erase(it);
    collectFXCompleted.Raise(id);
    if (m_InFlight.empty()) allCollectFXCompleted.Raise();
}

void CollectibleFxService::DisposeManaged() {
    m_Relay.Reset();
    *m_Alive = false;
    // A fresh flag lets this object be initialised again without reviving old tickets.
    m_Alive = std::make_shared<bool>(true);
    m_InFlight.clear();
    collectibleFXs.clear();
    fxSources.clear();
    fxTargets.clear();
    Service<CollectibleViewModel>::DisposeManaged();
}

}  // namespace OstrelPackages::Meta::Collectibles
