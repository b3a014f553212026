/*
 * Runs a service's life cycle: Initialize lets the subclass ask for its view models, m_Wait
 * reports completion later if some are outstanding, and Dispose tears down once.
 */
#include "game/foundation/Structure/Service.h"

namespace OstrelPackages::Tech::Structure {

Service<>::Service()
    : m_Wait([this](FabricRetailer& retailer, IViewModel& viewModel) { OnViewModelAdded(retailer, viewModel); },
             [this] { OnInitializationComplete(); }) {}

void Service<>::SetIsRunning(bool value) {
    if (isRunning == value) return;
    isRunning = value;
    Paused(!value);
}

void Service<>::Initialize(FabricRetailer& retailer) {
    disposed = false;
    OnInitialize(retailer);
    // With nothing awaited m_Wait never calls back, so completion is reported here.
    if (!m_Wait.Waiting()) OnInitializationComplete();
}

void Service<>::Dispose() { Dispose(true); }

void Service<>::Dispose(bool disposing) {
    if (disposed) return;
    if (disposing) DisposeManaged();
    DisposeUnmanaged();
    disposed = true;
    m_Wait.Reset();
}

}  // namespace OstrelPackages::Tech::Structure
