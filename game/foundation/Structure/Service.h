#pragma once
// Services: logic that runs beside the view models, updated once per frame while running.
//
// `Service<>` is the base; `Service<VM>`, `Service<VM, VM2>` and `Service<VM, VM2, VM3>` are services bound to
// one, two or three view-model classes, filled into `viewModel`, `viewModel2` and `viewModel3` as they arrive
// and become ready. A service completes its initialisation (OnInitializationComplete) once every view model
// it waits for is registered and ready: at once inside Initialize when they already are.
//
//     class CurrencyService final : public Service<CollectibleViewModel> {
//         void OnInitializationComplete() override { ... viewModel->... }
//         void DisposeManaged() override { Service<CollectibleViewModel>::DisposeManaged(); ... }
//         void DisposeUnmanaged() override {}
//     };

#include "game/foundation/Structure/FabricRetailer.h"
#include "game/foundation/Structure/IService.h"
#include "game/foundation/Structure/IViewModel.h"
#include "game/foundation/Structure/ViewModelWait.h"

namespace OstrelPackages::Tech::Structure {

template <class... VMs>
class Service;

template <>
class Service<> : public IService {
public:
    Service();
    bool IsRunning() const override { return isRunning; }
    // Only on a change: stores it and calls Paused(!value).
    void SetIsRunning(bool value) override;
    void Initialize(FabricRetailer& retailer) override;
    // Called once per frame while running; empty unless overridden.
    void Update() override {}
    // DisposeManaged then DisposeUnmanaged, once.
    void Dispose() override;
    void Dispose(bool disposing);

    bool IsDisposed() const { return disposed; }
    int AwaitedViewModelCount() const { return m_Wait.Count(); }

protected:
    virtual void OnInitialize(FabricRetailer& retailer) = 0;
    virtual void OnViewModelAdded(FabricRetailer& retailer, IViewModel& viewModel) = 0;
    virtual void OnInitializationComplete() = 0;
    virtual void Paused(bool isPause) {}
    virtual void DisposeManaged() = 0;
    virtual void DisposeUnmanaged() = 0;

    // The registered view model of exactly class VM when ready; otherwise counted as awaited and filled in
    // through OnViewModelAdded when it is registered.
    template <class VM>
    VM* WaitViewModel(FabricRetailer& retailer) {
        return m_Wait.Take<VM>(retailer);
    }

    // A view model was registered: it fills the slot when the slot is empty and of its class, then is waited
    // for until ready or counted done.
    template <class VM>
    void InitViewModel(FabricRetailer&, IViewModel& other, VM*& slot) {
        m_Wait.Fill(other, slot);
    }

    bool disposed = false;
    bool isRunning = false;

private:
    ViewModelWait m_Wait;
};

template <class VM>
class Service<VM> : public Service<> {
protected:
    void OnInitialize(FabricRetailer& retailer) override { viewModel = WaitViewModel<VM>(retailer); }
    void OnViewModelAdded(FabricRetailer& retailer, IViewModel& other) override {
        InitViewModel(retailer, other, viewModel);
    }
    void DisposeManaged() override { viewModel = nullptr; }

    VM* viewModel = nullptr;
};

template <class VM, class VM2>
class Service<VM, VM2> : public Service<VM> {
protected:
    void OnInitialize(FabricRetailer& retailer) override {
        Service<VM>::OnInitialize(retailer);
        viewModel2 = this->template WaitViewModel<VM2>(retailer);
    }
    void OnViewModelAdded(FabricRetailer& retailer, IViewModel& other) override {
        Service<VM>::OnViewModelAdded(retailer, other);
        this->InitViewModel(retailer, other, viewModel2);
    }
    void DisposeManaged() override {
        Service<VM>::DisposeManaged();
        viewModel2 = nullptr;
    }

    VM2* viewModel2 = nullptr;
};

template <class VM, class VM2, class VM3>
class Service<VM, VM2, VM3> : public Service<VM, VM2> {
protected:
    void OnInitialize(FabricRetailer& retailer) override {
        Service<VM, VM2>::OnInitialize(retailer);
        viewModel3 = this->template WaitViewModel<VM3>(retailer);
    }
    void OnViewModelAdded(FabricRetailer& retailer, IViewModel& other) override {
        Service<VM, VM2>::OnViewModelAdded(retailer, other);
        this->InitViewModel(retailer, other, viewModel3);
    }
    void DisposeManaged() override {
        Service<VM, VM2>::DisposeManaged();
        viewModel3 = nullptr;
    }

    VM3* viewModel3 = nullptr;
};

}  // namespace OstrelPackages::Tech::Structure
