/*
 * Finds the scene's coin counter, turns its place on screen into a world position a pick-up can
 * fly to, and plays the feedback of a pick-up. The lookup may give no object and the conversion
 * may fail, so a caller has to check both results before using the point. The effects skip a
 * manager that has no instance.
 */
#include "game/course/Collectables/CoinsTarget.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Effects/FxManager.h"
#include "game/core/Effects/SoundManager.h"
#include "game/core/Effects/VibrationsScript.h"

namespace Collectables {

engine::Object* FindCoinsTarget(engine::World& world) { return world.FindObject(c_CoinsTargetName); }

bool CoinsTargetWorldPoint(const engine::Object& target, engine::Vector3& world) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    engine::Vector3 screen = target.GetTransform().Position();
    if (const engine::UiRect* rect = engine::UiRect::Of(target)) {
        engine::Vector2 corners[4];
        // Half the sum of two opposite corners is the centre: (100, 200) and (300, 260) give (200,
        // 230).
        rect->ScreenCorners(corners);
        screen = engine::Vector3((corners[0] + corners[2]) * 0.5f, c_LandingDepth);
    } else if (screen.z <= camera->NearClipPlane) {
        // A depth at or before the near plane would give a point the camera does not draw.
        screen.z = c_LandingDepth;
    }
    world = camera->ScreenToWorldPoint(screen);
    return true;
}

void PlayPickUpEffects(const engine::Vector3& at, const engine::Vector3& burstAt) {
    const ChiselScript* chisel = ChiselScript::CurrentChisel();
    if (!chisel || !chisel->IsDigging()) VibrationsScript::Vibrate(HapticTypes::LightImpact, 0.05f);
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->PlaySound(Sounds::COIN, at, 1.0f, 1.0f + engine::Random::Range(-0.005f, 0.005f));
    if (FxManager* fx = FxManager::Instance()) fx->CoinCollectFx(burstAt);
}

bool IsChisel(const engine::Object& other) { return other.GetComponentInParent<ChiselScript>(true) != nullptr; }

}  // namespace Collectables
