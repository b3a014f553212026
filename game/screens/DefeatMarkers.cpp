/*
 * Looks up the backdrop's image at wake-up, after the base class has woken, and registers three
 * widget types under the names content uses.
 */
#include "game/screens/DefeatMarkers.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Object.h"

void ViewBackground::Awake() {
    ViewComponent::Awake();
    m_Image = GetComponentInChildren<engine::UiImage>();
}

void RegisterDefeatMarkers() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<ViewBackground>("ViewBackground");
    ComponentRegistry::Register<ViewReviveButton>("ViewReviveButton");
    ComponentRegistry::Register<ViewMegaRevive>("ViewMegaRevive");
}
