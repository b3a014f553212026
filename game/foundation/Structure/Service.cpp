#include "game/foundation/Structure/Service.h"

#include <algorithm>

namespace OstrelPackages::Tech::Structure {

void Service<>::SetIsRunning(bool value) {
    if (isRunning == value) return;
    isRunning = value;
    Paused(!value);
}

void Service<>::Initialize(FabricRetailer& retailer) {
    disposed = false;
    OnInitialize(retailer);
    if (awaitedViewModelCount == 0) {
        OnInitializationComplete();
        return;
    }
    if (!m_ViewModelAddedLink.IsConnected()) {
        m_ViewModelAddedLink =
            retailer.viewModelAdded.Connect([this](FabricRetailer& r, IViewModel& vm) { OnViewModelAdded(r, vm); });
    }
}

void Service<>::OnViewModelReady(IViewModel& viewModel, bool isReady) {
    if (!isReady) return;
    Unwatch(viewModel);
    if (--awaitedViewModelCount == 0) OnInitializationComplete();
}

void Service<>::Watch(IViewModel& viewModel) {
    engine::Connection link =
        viewModel.readyStateChanged.Connect([this](IViewModel& vm, bool isReady) { OnViewModelReady(vm, isReady); });
    m_Watched.push_back({&viewModel, std::move(link)});
}

void Service<>::Unwatch(IViewModel& viewModel) {
    // Called from inside the view model's raise: the event marks the handler removed and finishes safely.
    const auto it =
        std::find_if(m_Watched.begin(), m_Watched.end(), [&](const Watched& w) { return w.ViewModel == &viewModel; });
    if (it != m_Watched.end()) m_Watched.erase(it);
}

void Service<>::StopListening(FabricRetailer&) { m_ViewModelAddedLink.Reset(); }

void Service<>::Dispose() { Dispose(true); }

void Service<>::Dispose(bool disposing) {
    if (disposed) return;
    if (disposing) DisposeManaged();
    DisposeUnmanaged();
    disposed = true;
    m_Watched.clear();
    m_ViewModelAddedLink.Reset();
}

}  // namespace OstrelPackages::Tech::Structure
