/*
 * Connects scene objects and buttons to the module view model. Button calls go to the view model
 * or to its current module, and the results come back as moduleChange and stateChange events, by
 * which the views show, hide and subscribe. Where rewards fly as effects, a view starts a wait,
 * collects, and completes the module when the effects end, or at once if none run. The hub view
 * picks its button set from the module's state and short class name.
 */
#include "game/meta_packages/RVModules/RVModuleViews.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/meta_packages/RVModules/RVModuleService.h"
#include "game/meta_packages/Vibrations/Vibrations.h"

namespace OstrelPackages::Meta::RVModule {

using Collectibles::CollectibleFxService;

// The shared lookup logs an unknown name itself, so callers only need to test for null.
const RVModuleClass* ResolveModuleClass(const std::string& fullName) {
    const RVModuleClass* type = RVModuleRegistry::Find(fullName);
    if (!type) engine::Log::Error("'{}' is no module class: nothing is shown", fullName);
    return type;
}

void EffectsOverWait::Begin(Collectibles::FxServiceLink& link, std::function<void()> done,
                            const engine::Instance* owner) {
    // An earlier wait is dropped first, so its action cannot run as well. With no effects service
    // nothing is connected, and the caller has to complete the module itself.
    m_Connection.Reset();
    if (CollectibleFxService* fx = link.Find()) m_Connection = fx->allCollectFXCompleted.Connect(std::move(done), owner);
}

// ---- RVModuleCanvasView ----

RVModuleCanvasView::RVModuleCanvasView() = default;
RVModuleCanvasView::~RVModuleCanvasView() = default;

void RVModuleCanvasView::OnInitialization(Tech::Structure::FabricRetailer& retailer) {
    RVModuleViewBinding::OnInitialization(retailer);
    service = retailer.GetService<RVModuleService>();
    fxService.Find();
}

void RVModuleCanvasView::OnRVModuleChange(const RVModuleClass* type) {
    // Runs on each change, including the one that reports no module.
    Tool::Vibrations::Vibrations::ClearAllVibration();
    if (type) {
        SetVisibility(true);
        return;
    }
    // No module is left to complete, so no wait for effects may outlive it.
    m_Wait.Cancel();
    SetVisibility(false);
}

void RVModuleCanvasView::DisplayRV(const std::string& fullName) {
    if (const RVModuleClass* type = ResolveModuleClass(fullName); type && viewModel) viewModel->Show(type);
}

void RVModuleCanvasView::Play(bool completed) {
    if (viewModel) viewModel->Play(completed);
}

void RVModuleCanvasView::OnRVCompleted(bool completed) {
    RVModule* module = viewModel ? viewModel->Current() : nullptr;
    if (!module) return;
    // Compared after the video is applied, to learn whether the module handed out a reward at all.
    const int collectedBefore = module->RewardsCollected();
    // Started before the reward is collected, since the effects could end within that call and the
    // signal would be missed.
    if (completed) m_Wait.Begin(fxService, [this] { OnAllCollectFxComplete(); }, this);
    module->RVCompleted(completed);
    // A declined video needs no wait: the base module gives one reward and closes itself.
    if (!completed) return;
    if (module->RewardsCollected() == collectedBefore) {
        // The module's video handed out nothing (the chest room refills keys instead): nothing to wait for.
        m_Wait.Cancel();
        return;
    }
    CollectibleFxService* fx = fxService.Find();
    // No effect is left to end the wait, so the module completes now. If the effects already ended
    // during the call, this is a second Complete, which SetState ignores because the state is
    // unchanged.
    if (!fx || fx->FxCount() <= 0) OnAllCollectFxComplete();
}

void RVModuleCanvasView::OnAllCollectFxComplete() {
    m_Wait.Cancel();
    // Looked up anew, as the module may have been hidden or replaced while the effects ran.
    if (RVModule* module = viewModel ? viewModel->Current() : nullptr) module->Complete();
}

void RVModuleCanvasView::Closing() {
    if (viewModel) viewModel->Closing();
}

void RVModuleCanvasView::ForceHide() {
    if (viewModel) viewModel->Hide();
}

// Delays hiding the canvas by half a second and leaves the module's state untouched. The timer is
// made on the first call and reused; a further call disposes the running one and starts over, so
// the delay counts from the last call.
void RVModuleCanvasView::Hide() {
    if (!m_HideTimer) {
        m_HideTimer = std::make_unique<Tech::Timer>(0.5f, false);
    } else {
        m_HideTimer->Dispose();
    }
    m_HideTimer->Stopped.Add<&RVModuleCanvasView::OnHideTimerStopped>(this);
    m_HideTimer->Start(0.5f);
}

void RVModuleCanvasView::OnHideTimerStopped(Tech::Timer& hideTimer) {
    hideTimer.Dispose();
    SetVisibility(false);
}

void RVModuleCanvasView::DisposeManaged() {
    // The wait and the timer both call back into this view, so they are stopped before the base
    // releases its part.
    m_Wait.Cancel();
    if (m_HideTimer) m_HideTimer->Dispose();
    RVModuleViewBinding::DisposeManaged();
    service = nullptr;
}

// ---- RVModuleView ----

void RVModuleView::OnInitialization(Tech::Structure::FabricRetailer& retailer) {
    RVModuleViewBinding::OnInitialization(retailer);
    collectibleFxService.Find();
}

void RVModuleView::OnRVModuleChange(const RVModuleClass* type) {
    // Entries are compared by address, which works because each registered class keeps one fixed
    // entry. The null test matters when RVType() gives null: without it the view would show itself
    // when there is no module.
    const bool show = type && type == RVType();
    SetVisibility(show);
    CollectibleFxService* fx = collectibleFxService.Find();
    if (!show) {
        // Leaving undoes what showing did: the view stops being a source of effects and no longer
        // hears states or rewards.
        if (fx) fx->DettachSource(*this);
        m_StateChange.Reset();
        m_Collected.Reset();
        m_Shown = false;
        return;
    }
    if (fx) fx->AttachSource(*this);
    m_Shown = true;
    m_StateChange = viewModel->stateChange.Connect([this](RVModuleState state) { OnRVModuleStateChange(state); }, this);
    m_Collected =
        viewModel->collected.Connect([this](ICollectible* collectible) { OnRVModuleCollected(collectible); }, this);
    // The connection brings only later changes, so the present state is passed on by hand. On a
    // usual first showing that is Hidden, because the module's Show runs after this event, and
    // Idle follows through the connection.
    OnRVModuleStateChange(viewModel->ModuleState());
}

void RVModuleView::CollectReward(int multiplier) {
    RVModule* module = viewModel ? viewModel->Current() : nullptr;
    if (!module) return;
    // The wait comes before the collect, so effects that end at once are not missed.
    m_Wait.Begin(collectibleFxService, [this] { OnAllCollectFxComplete(); }, this);
    module->CollectReward(multiplier);
    CollectibleFxService* fx = collectibleFxService.Get();
    // With 3 effects still running the handler completes the module later. With 0, or when the
    // handler has already run and cancelled the wait, the code goes on and completes it here,
    // where a repeated Complete changes nothing in the base module.
    if (m_Wait.Waiting() && fx && fx->FxCount() > 0) return;
    m_Wait.Cancel();
    // Read again, because collecting may have led to the module being hidden or replaced.
    if (RVModule* still = viewModel ? viewModel->Current() : nullptr) still->Complete();
}

void RVModuleView::OnAllCollectFxComplete() {
    m_Wait.Cancel();
    if (RVModule* module = viewModel ? viewModel->Current() : nullptr) module->Complete();
}

void RVModuleView::DisposeManaged() {
    // The wait goes first, so no effect signal can complete a module through a view being
    // disposed.
    m_Wait.Cancel();
    if (CollectibleFxService* fx = collectibleFxService.Get()) fx->DettachSource(*this);
    m_StateChange.Reset();
    m_Collected.Reset();
    m_Shown = false;
    RVModuleViewBinding::DisposeManaged();
}

// ---- RVDisplayView, LinkToView ----

void RVDisplayView::OnInitialization(Tech::Structure::FabricRetailer& retailer) {
    SetVisibilityState(Tech::Structure::Visibility::Visible);
    RVModuleViewBinding::OnInitialization(retailer);
}

void RVDisplayView::DisplayRV(const std::string& fullName) {
    if (const RVModuleClass* type = ResolveModuleClass(fullName); type && viewModel) viewModel->Show(type);
}

void LinkToView::OnInitialization(Tech::Structure::FabricRetailer& retailer) {
    SetVisibilityState(Tech::Structure::Visibility::Visible);
    RVModuleViewBinding::OnInitialization(retailer);
}

RVModule* LinkToView::DisplayRV(const std::string& fullName) {
    RVModule* module = GetRVModule(fullName);
    // The view model needs no check: a module was found only through it. The module is returned
    // even if showing it has already closed it.
    if (module) viewModel->Show(*module);
    return module;
}

// Shows nothing and changes no state, so a caller can subscribe to the module before displaying
// it. Null means an unknown class name, no view model yet, or no module of that class.
RVModule* LinkToView::GetRVModule(const std::string& fullName) const {
    const RVModuleClass* type = ResolveModuleClass(fullName);
    RVModule* module = nullptr;
    if (type && viewModel) viewModel->GetRVModuleFromType(type, module);
    return module;
}

}  // namespace OstrelPackages::Meta::RVModule

namespace OstrelPackages::Meta::Button {

void RVModuleButtonHubView::OnInitialization(Tech::Structure::FabricRetailer& retailer) {
    SetVisibilityState(Tech::Structure::Visibility::Visible);
    RVModuleViewBinding::OnInitialization(retailer);
}

void RVModuleButtonHubView::OnViewModelsReady() {
    RVModuleViewBinding::OnViewModelsReady();
    // No module has raised a state yet, so the hub is put into its hidden form by hand.
    OnRVModuleStateChange(RVModuleState::Hidden);
}

void RVModuleButtonHubView::OnRVModuleChange(const RVModuleClass* type) {
    if (!type) {
        // When a shown module hides, Hidden is raised before this report, so the hub has been put
        // away before the connection goes.
        m_StateChange.Reset();
        return;
    }
    // Made before the module's Show runs, so its Idle arrives here and the current state need not
    // be applied.
    m_StateChange = viewModel->stateChange.Connect([this](RVModuleState state) { OnRVModuleStateChange(state); }, this);
}

void RVModuleButtonHubView::OnRVModuleStateChange(RVModuleState state) {
    Tool::ButtonHub* hub = buttons.Get();
    const RVModuleClass* type = viewModel ? viewModel->ModuleType() : nullptr;
    switch (state) {
        case RVModuleState::Idle:
            // For the short name ChestRoom this asks for "IdleChestRoom", and the Bonus case for
            // "BonusChestRoom"; the hub's states must be named to match.
            if (hub && type) hub->Show("Idle" + type->shortName);
            return;
        case RVModuleState::Bonus:
            if (!hub || !type) return;
            hub->Show("Bonus" + type->shortName);
            // Switched off (the gradual unlocks hide every hub), the offer and its decline cannot be seen: the
            // module would wait for ever, so it goes on as after a declined video.
            if (!hub->GetObject().ActiveSelf()) {
                engine::Log::Warning("The video offer of '{}' cannot be shown: it counts as declined", type->fullName);
                // This runs inside the raise of Bonus. With the base behaviour it gives one reward
                // and raises Closing before that raise has returned.
                viewModel->ApplyRVBonuses(false);
            }
            return;
        case RVModuleState::Hidden:
            if (hub) hub->Hide();
            return;
        // Playing, Complete, Special and Closing keep whatever buttons were shown last.
        default: return;
    }
}

void RVModuleButtonHubView::DisposeManaged() {
    m_StateChange.Reset();
    buttons = nullptr;
    RVModuleViewBinding::DisposeManaged();
}

}  // namespace OstrelPackages::Meta::Button
