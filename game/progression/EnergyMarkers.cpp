/*
 * Applies the energy settings to scene objects a single time, as each component wakes or starts:
 * price elements remove themselves and icons pick their sprite, so a setting that changes later
 * alters neither.
 */
#include "game/progression/EnergyMarkers.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "game/core/Flow/GameScript.h"
#include "game/sdk_bridge/ABTestLoader.h"

void EnergyCost::Start() {
    const EnergyConfig& energy = ABTestLoader::Energy();
    if (!energy.UseEnergy || (energy.Lives && SwitchOffForLives)) GetWorld().Destroy(&GetObject());
}

void EnergyIconSwitcher::Awake() {
    auto* image = GetObject().GetComponent<engine::UiImage>();
    if (!image) return;
    const GameScript* game = GameScript::Instance();
    if (!game) return;
    image->SetSprite(ABTestLoader::Energy().Lives ? game->LivesIcon : game->EnergyIcon);
}
