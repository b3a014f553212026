#pragma once
// Base of the packages' view models: state owners that say when they are ready. A view model becomes ready
// only when its own code (or the service filling it) calls OnInitializationComplete.

#include "game/foundation/Structure/IViewModel.h"

namespace OstrelPackages::Tech::Structure {

class ViewModel : public IViewModel {
public:
    bool IsReady() const override { return isReady; }
    // Raises readyStateChanged only on a change.
    void SetIsReady(bool value);

    // Back to not ready (raising the change when it was ready), then the subclass's own initialisation.
    void Initialize() override;
    // DisposeManaged then DisposeUnmanaged, once.
    void Dispose() override;
    void Dispose(bool disposing);

    bool IsDisposed() const { return disposed; }

protected:
    virtual void InitializeViewModel() = 0;
    // Marks the view model ready when it is not yet.
    virtual void OnInitializationComplete();
    virtual void DisposeManaged() = 0;
    virtual void DisposeUnmanaged() = 0;

    bool isReady = false;
    bool disposed = false;
};

}  // namespace OstrelPackages::Tech::Structure
