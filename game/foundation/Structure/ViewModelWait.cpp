/*
 * Counts down the view models a service or view still needs. Listen passes registrations to
 * m_OnAdded, whose handler comes back through Fill or Arrived, while Watch follows one that is
 * registered but not ready. Both routes end in CountOne, which calls m_OnReady at zero.
 */
#include "game/foundation/Structure/ViewModelWait.h"

#include "engine/core/Instance.h"

#include <algorithm>
#include <utility>

namespace OstrelPackages::Tech::Structure {

ViewModelWait::ViewModelWait(AddedHandler onAdded, std::function<void()> onReady, const engine::Instance* owner)
    : m_OnAdded(std::move(onAdded)), m_OnReady(std::move(onReady)), m_Owner(owner) {}

void ViewModelWait::Arrived(IViewModel& viewModel) {
    if (!Waiting()) return;
    if (viewModel.IsReady())
        CountOne();
    else
        Watch(viewModel);
}

void ViewModelWait::Reset() {
    m_Count = 0;
    m_AddedLink.Reset();
    m_Watched.clear();
}

void ViewModelWait::Watch(IViewModel& viewModel) {
    m_Watched.push_back({&viewModel, viewModel.readyStateChanged.Connect(
                                         [this](IViewModel& vm, bool isReady) { OnReady(vm, isReady); }, m_Owner)});
}

void ViewModelWait::Listen(FabricRetailer& retailer) {
    // One link serves all missing view models; a second would call m_OnAdded twice for each
    // registration.
    if (m_AddedLink.IsConnected()) return;
    m_AddedLink = retailer.viewModelAdded.Connect(
        [this](FabricRetailer& r, IViewModel& vm) {
            if (m_OnAdded) m_OnAdded(r, vm);
        },
        m_Owner);
}

void ViewModelWait::OnReady(IViewModel& viewModel, bool isReady) {
    if (!isReady) return;
    // Dropping the link from inside the view model's raise is safe: the event skips it from then on.
    std::erase_if(m_Watched, [&](const Watched& w) { return w.ViewModel == &viewModel; });
    CountOne();
}

void ViewModelWait::CountOne() {
    if (!Waiting()) return;
    if (--m_Count > 0) return;
    // The links go before the callback, so a new wait begun inside m_OnReady is not wiped
    // afterwards.
    m_AddedLink.Reset();
    m_Watched.clear();
    if (m_OnReady) m_OnReady();
}

}  // namespace OstrelPackages::Tech::Structure
