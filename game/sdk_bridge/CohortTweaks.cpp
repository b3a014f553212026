/*
 * Adjusts single scene objects at creation or on their start. Two of the tweaks compare the
 * player's cohort first; SimplerLevelAB removes its object whatever the cohort.
 */
#include "game/sdk_bridge/CohortTweaks.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponent.h"
#include "game/sdk_bridge/OstrelVeyra.h"

void NewMaterials::Start() {
    // An empty name must not match an empty cohort.
    if (ABTestName.empty() || Mats.empty() || OstrelVeyra::GetPlayerCohort() != ABTestName) return;
    if (auto* renderer = GetComponent<engine::RenderComponent>()) renderer->SetSharedMaterials(Mats);
}

void RotateLightAB::Start() {
    if (OstrelVeyra::GetPlayerCohort() == "RotateLight") GetTransform().SetLocalEulerAngles(NewEulerAngle);
}

void SimplerLevelAB::Awake() { GetWorld().Destroy(&GetObject()); }
