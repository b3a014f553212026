#pragma once
// The view side of the structure: a scene component that binds itself to the fabric on its first frame once
// the data layer is ready, waits for the view models it needs, and fades itself in and out with a timer
// (advanced by the packages' TimeManager, so in scaled fixed steps).
//
// Subclasses take their view models in OnInitialization with WaitViewModel (and their services with
// retailer.GetService), and start showing them in OnViewModelsReady, which runs once every awaited view model
// is registered and ready.
//
// A visibility request made before the view is bound is kept and carried out when it binds.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/foundation/Structure/FabricRetailer.h"
#include "game/foundation/Structure/IView.h"
#include "game/foundation/Structure/ViewModelWait.h"
#include "game/foundation/Structure/Visibility.h"
#include "game/foundation/Time/Timer.h"

#include <functional>
#include <memory>
#include <optional>

namespace OstrelPackages::Tech::Structure {

class View : public engine::Component, public IView {
public:
    View();
    ~View() override;

    // Seconds of each fade; designers set it.
    float fadingDuration = 1.0f;

    engine::Event<View&> visibilityChanged;

    Visibility GetVisibility() const override { return m_Visibility; }
    void Initialize(FabricRetailer& retailer) override;
    // Fades toward shown or hidden. Ignored when the object's active state already says so, or when a fade the
    // same way is running (so a show request during a fade-out is ignored and the fade-out completes).
    void SetVisibility(bool show) override;
    void Dispose() override { Dispose(true); }
    void Dispose(bool disposing);

    virtual float Alpha() const { return m_Alpha; }
    virtual void SetAlpha(float alpha) { m_Alpha = alpha; }

    // Activates the object and fades from the current opacity; the callback is not used.
    void FadeTo(bool isFadeIn, const std::function<void()>& callback, float fadeTime);

    bool IsBound() const { return m_Bound; }
    bool IsDisposed() const { return disposed; }
    int AwaitedViewModelCount() const { return m_Wait.Count(); }
    const Timer* FadeTimer() const { return timer.get(); }

    template <class V>
    void Visit(V& v) {
        v.Field("fadingDuration", fadingDuration);
        v.Field("visibility", m_Visibility);
    }

protected:
    void Start() override;
    void OnDestroy() override;

    virtual void OnInitialization(FabricRetailer& retailer) = 0;
    // A view model this view waits for, not registered yet when it looked, has been registered.
    virtual void OnViewModelAdded(FabricRetailer& retailer, IViewModel& viewModel) {}
    virtual void OnViewModelsReady() = 0;
    virtual void DisposeManaged() = 0;
    virtual void DisposeUnmanaged();

    // The registered view model of exactly class VM when ready. Missing: counted as awaited, and
    // OnViewModelAdded is called as view models are registered (the subclass fills its slot there with
    // FillArrived). Not ready: counted and watched until ready.
    template <class VM>
    VM* WaitViewModel(FabricRetailer& retailer) {
        return m_Wait.Take<VM>(retailer);
    }
    // For OnViewModelAdded overrides: a registered view model fills the empty slot of its class and counts as
    // the awaited one.
    template <class VM>
    void FillArrived(IViewModel& viewModel, VM*& slot) {
        m_Wait.Fill(viewModel, slot);
    }
    // For OnViewModelAdded overrides that keep no slot: treat a registered view model as an awaited one.
    void AwaitArrived(IViewModel& viewModel) { m_Wait.Arrived(viewModel); }

    // How the view starts when it binds; subclasses set it in OnInitialization (Visible keeps the object on
    // and opaque, Hidden switches it off). Afterwards fades change it.
    void SetVisibilityState(Visibility visibility) { m_Visibility = visibility; }

    std::unique_ptr<Timer> timer;
    FadeInfo fadeInfo;
    bool disposed = false;

private:
    void OnTicked(Timer& fade);
    void OnStopped(Timer& fade);
    void ApplyInitialVisibility();

    float m_Alpha = 1.0f;
    Visibility m_Visibility = Visibility::Hidden;
    bool m_Bound = false;
    std::optional<bool> m_PendingShow;
    ViewModelWait m_Wait;
};

}  // namespace OstrelPackages::Tech::Structure
