/*
 * Subscribes to a button found on its object or among its children, holds that subscription until
 * it is destroyed, and in Start switches its whole object on or off by the kind of build.
 */
#include "game/dev_aids/ABTestButton.h"

#include "engine/core/Object.h"
#include "engine/ui/UiButton.h"
#include "game/dev_aids/DeveloperBuild.h"
#include "game/sdk_bridge/OstrelVeyra.h"

void ABTestButton::Awake() {
    m_Button = GetComponentInChildren<engine::UiButton>(true);
    if (engine::UiButton* button = m_Button.Get()) button->OnClick.Add<&ABTestButton::OnClick>(this);
}

void ABTestButton::Start() { GetObject().SetActive(DevAids::c_DeveloperBuild); }

void ABTestButton::OnDestroy() {
    // The handle is read again because the button may already be gone by now.
    if (engine::UiButton* button = m_Button.Get()) button->OnClick.Remove<&ABTestButton::OnClick>(this);
}

void ABTestButton::OnClick() {
    // Reachable only through the button, which a shipped build never shows.
    if constexpr (DevAids::c_DeveloperBuild) OstrelVeyra::ShowCohortDebugMenu();
}
