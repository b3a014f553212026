#pragma once
// The views of the rewarded-video modules: the modules' canvas (shown while any module is), each module's own
// screen (shown while its class is), the screens shown only while no module is (RVDisplayView, LinkToView,
// through which the game reaches the modules) and the button hub that shows "Idle<Class>" and "Bonus<Class>".
//
// Every view holds the view model's events through connections, so nothing of a view model the fabric disposed
// first is touched when the view goes.

#include "engine/core/Handle.h"
#include "game/foundation/Structure/CanvasView.h"
#include "game/foundation/Structure/View.h"
#include "game/foundation/Time/Timer.h"
#include "game/foundation/Utility/ButtonHub.h"
#include "game/meta_packages/Collectibles/CollectibleFxService.h"
#include "game/meta_packages/RVModules/RVModuleViewModel.h"

#include <functional>
#include <memory>
#include <string>

namespace OstrelPackages::Meta::RVModule {

// A class named only through the registry; an unknown name is logged.
const RVModuleClass* ResolveModuleClass(const std::string& fullName);

// Takes the modules' view model and follows moduleChange from readiness on, starting with the current class.
template <class Base>
class RVModuleViewBinding : public Base {
public:
    RVModuleViewModel* ViewModel() const { return viewModel; }

protected:
    void OnInitialization(Tech::Structure::FabricRetailer& retailer) override {
        viewModel = this->template WaitViewModel<RVModuleViewModel>(retailer);
    }
    void OnViewModelAdded(Tech::Structure::FabricRetailer&, Tech::Structure::IViewModel& added) override {
        this->FillArrived(added, viewModel);
    }
    void OnViewModelsReady() override {
        if (!viewModel) return;
        m_ModuleChange = viewModel->moduleChange.Connect([this](const RVModuleClass* type) { OnRVModuleChange(type); },
                                                         this);
        OnRVModuleChange(viewModel->ModuleType());
    }
    void DisposeManaged() override {
        m_ModuleChange.Reset();
        viewModel = nullptr;
    }
    virtual void OnRVModuleChange(const RVModuleClass* type) = 0;

    RVModuleViewModel* viewModel = nullptr;

private:
    engine::Connection m_ModuleChange;
};

class RVModuleService;

// A wait for the end of every collect effect in flight, through the service the link holds; held as a
// connection, so it never reaches a service the fabric has disposed.
class EffectsOverWait {
public:
    // Replaces any wait under way; nothing without an effect service.
    void Begin(Collectibles::FxServiceLink& link, std::function<void()> done, const engine::Instance* owner);
    void Cancel() { m_Connection.Reset(); }
    bool Waiting() const { return m_Connection.IsConnected(); }

private:
    engine::Connection m_Connection;
};

// Shown while any module is. Its operations are what the hub's buttons call.
class RVModuleCanvasView : public RVModuleViewBinding<Tech::Structure::CanvasView> {
public:
    RVModuleCanvasView();
    ~RVModuleCanvasView() override;

    void DisplayRV(const std::string& fullName);
    void Play(bool completed);
    // The video's outcome for the current module. A watched video that hands out rewards completes the module
    // once their effects are over (at once without effects); one that hands out nothing leaves no wait behind.
    void OnRVCompleted(bool completed);
    void Closing();
    void ForceHide();
    // Hides the canvas after half a second.
    void Hide();

    bool WaitsForEffects() const { return m_Wait.Waiting(); }

    template <class V>
    void Visit(V& v) {
        CanvasView::Visit(v);
    }

protected:
    void OnInitialization(Tech::Structure::FabricRetailer& retailer) override;
    void OnRVModuleChange(const RVModuleClass* type) override;
    void DisposeManaged() override;

private:
    void OnAllCollectFxComplete();
    void OnHideTimerStopped(Tech::Timer& hideTimer);

    RVModuleService* service = nullptr;
    Collectibles::FxServiceLink fxService;
    EffectsOverWait m_Wait;
    std::unique_ptr<Tech::Timer> m_HideTimer;
};

// The screen of one module class; the chest room's derives from it. It is the source of the collect effects of
// the rewards its module hands out.
class RVModuleView : public RVModuleViewBinding<Tech::Structure::CanvasView>, public Collectibles::IFxComponent {
public:
    int TagObserved() const override { return -1; }
    int CollectibleObserved() const override { return -1; }
    bool IsCandidateForCollectible(const ICollectible&) const override { return true; }
    // The module class the view shows.
    virtual const RVModuleClass* RVType() const = 0;
    virtual void OnRVModuleStateChange(RVModuleState state) = 0;
    virtual void OnRVModuleCollected(ICollectible* collectible) { PlayCollect(collectible); }
    virtual void PlayCollect(ICollectible* collectible) = 0;
    // Hands out the module's reward; the module enters Complete once the effects are over, at once without any.
    virtual void CollectReward(int multiplier);

    bool IsShown() const { return m_Shown; }

protected:
    void OnInitialization(Tech::Structure::FabricRetailer& retailer) override;
    void OnRVModuleChange(const RVModuleClass* type) override;
    void DisposeManaged() override;

    Collectibles::FxServiceLink collectibleFxService;

private:
    void OnAllCollectFxComplete();

    engine::Connection m_StateChange;
    engine::Connection m_Collected;
    bool m_Shown = false;
    EffectsOverWait m_Wait;
};

// A screen shown only while no module is.
class RVDisplayView : public RVModuleViewBinding<Tech::Structure::View> {
public:
    void DisplayRV(const std::string& fullName);

protected:
    void OnInitialization(Tech::Structure::FabricRetailer& retailer) override;
    void OnRVModuleChange(const RVModuleClass* type) override { SetVisibility(type == nullptr); }
};

// The game's way to the modules (RVModuleManager sits on the same object); shown only while no module is.
class LinkToView : public RVModuleViewBinding<Tech::Structure::View> {
public:
    // Shows the module of that class and returns it; none for an unknown name or a class without a module.
    RVModule* DisplayRV(const std::string& fullName);
    RVModule* GetRVModule(const std::string& fullName) const;

protected:
    void OnInitialization(Tech::Structure::FabricRetailer& retailer) override;
    void OnRVModuleChange(const RVModuleClass* type) override { SetVisibility(type == nullptr); }
};

}  // namespace OstrelPackages::Meta::RVModule

namespace OstrelPackages::Meta::Button {

using RVModule::RVModuleClass;
using RVModule::RVModuleState;

// Always shown; shows the hub's state "Idle" or "Bonus" followed by the shown module's short class name.
class RVModuleButtonHubView : public RVModule::RVModuleViewBinding<Tech::Structure::View> {
public:
    engine::Handle<Tool::ButtonHub> buttons;

    void OnRVModuleStateChange(RVModuleState state);

    template <class V>
    void Visit(V& v) {
        View::Visit(v);
        v.Field("buttons", buttons);
    }

protected:
    void OnInitialization(Tech::Structure::FabricRetailer& retailer) override;
    void OnViewModelsReady() override;
    void OnRVModuleChange(const RVModuleClass* type) override;
    void DisposeManaged() override;

private:
    engine::Connection m_StateChange;
};

}  // namespace OstrelPackages::Meta::Button
