/*
 * Holds the ready flag and the dispose-once guard that view models share; Initialize rearms both.
 */
#include "game/foundation/Structure/ViewModel.h"

namespace OstrelPackages::Tech::Structure {

void ViewModel::SetIsReady(bool value) {
    if (isReady == value) return;
    isReady = value;
    readyStateChanged.Raise(*this, value);
}

void ViewModel::Initialize() {
    // Readiness drops first, so a subclass that completes inside InitializeViewModel still raises
    // a change to ready.
    SetIsReady(false);
    disposed = false;
    InitializeViewModel();
}

void ViewModel::OnInitializationComplete() { SetIsReady(true); }

void ViewModel::Dispose() { Dispose(true); }

void ViewModel::Dispose(bool disposing) {
    if (disposed) return;
    if (disposing) DisposeManaged();
    DisposeUnmanaged();
    disposed = true;
}

}  // namespace OstrelPackages::Tech::Structure
