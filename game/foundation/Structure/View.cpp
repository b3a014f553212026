/*
 * Binds a scene component to the fabric and drives its fades. Start asks for the binding once the
 * database is ready, and Initialize then creates the timer, runs the subclass setup and applies
 * the starting visibility. From there SetVisibility starts the timer, whose ticks move the opacity
 * and whose stop settles the final state.
 */
#include "game/foundation/Structure/View.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/foundation/Data/Database.h"
#include "game/foundation/Structure/FabricFacade.h"

namespace OstrelPackages::Tech::Structure {

View::View()
    : m_Wait([this](FabricRetailer& retailer, IViewModel& viewModel) { OnViewModelAdded(retailer, viewModel); },
             [this] { OnViewModelsReady(); }, this) {}
View::~View() = default;

void View::Start() {
    // The callback can outlive the view, so it holds a handle and looks the view up again when it
    // runs.
    const engine::Handle<View> self(this);
    Database::Subscribe([self] {
        if (View* view = self.Get(); view && !view->m_Bound && !view->disposed) FabricFacade::BindView(*view);
    });
}

void View::Initialize(FabricRetailer& retailer) {
    timer = std::make_unique<Timer>();
    timer->Ticked.Add<&View::OnTicked>(this);
    timer->Stopped.Add<&View::OnStopped>(this);
    m_Bound = true;
    OnInitialization(retailer);
    ApplyInitialVisibility();
    if (!m_Wait.Waiting()) OnViewModelsReady();
    // Replayed after the starting state is applied, because SetVisibility compares the request
    // with the object's active state: a hidden view asked to show is switched off first, then
    // fades from 0 to 1.
    if (m_PendingShow) {
        const bool show = *m_PendingShow;
        m_PendingShow.reset();
        SetVisibility(show);
    }
}

void View::ApplyInitialVisibility() {
    if (m_Visibility == Visibility::FadingIn || m_Visibility == Visibility::Visible) {
        SetAlpha(1.0f);
    } else {
        SetAlpha(0.0f);
        GetObject().SetActive(false);
    }
}

void View::SetVisibility(bool show) {
    if (!m_Bound) {
        // No fade timer yet: the request waits for the binding.
        m_PendingShow = show;
        return;
    }
    if (show == GetObject().ActiveInHierarchy()) return;
    if (timer->IsRunning() && show == fadeInfo.isFadeIn) return;
    visibilityChanged.Raise(*this);
    FadeTo(show, {}, fadingDuration);
}

void View::FadeTo(bool isFadeIn, const std::function<void()>&, float fadeTime) {
    if (IsDestroyed() || GetObject().IsDestroyed() || !timer) return;
    GetObject().SetActive(true);
    // Starting from the current opacity avoids a jump: a fade-in reversed at 0.4 runs from 0.4 to
    // 0, still over the full fadeTime.
    fadeInfo = FadeInfo(Alpha(), isFadeIn);
    timer->Start(fadeTime);
}

void View::OnTicked(Timer& fade) {
    SetAlpha(engine::Math::Lerp(fadeInfo.source, fadeInfo.target, fade.PastNormalized()));
}

void View::OnStopped(Timer&) {
    SetAlpha(fadeInfo.target);
    // FadeTo leaves m_Visibility alone, so during a fade it still holds the earlier state.
    m_Visibility = fadeInfo.isFadeIn ? Visibility::Visible : Visibility::Hidden;
    GetObject().SetActive(m_Visibility == Visibility::Visible);
}

void View::OnDestroy() { Dispose(); }

void View::Dispose(bool disposing) {
    if (disposed) return;
    FabricFacade::UnbindView(*this);
    if (disposing) DisposeManaged();
    DisposeUnmanaged();
    m_Wait.Reset();
    disposed = true;
}

void View::DisposeUnmanaged() {
    // A view disposed before it was bound has no timer.
    if (timer) timer->Dispose();
}

}  // namespace OstrelPackages::Tech::Structure
