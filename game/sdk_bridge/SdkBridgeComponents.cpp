/*
 * Enters the bridge's components in the engine's component registry, each under a string equal to
 * its class name. The string is separate from the type: renaming a class leaves the registered
 * name unchanged until the literal is edited too.
 */
#include "game/sdk_bridge/SdkBridgeComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "game/sdk_bridge/AnalyticsController.h"
#include "game/sdk_bridge/CohortTweaks.h"
#include "game/sdk_bridge/OstrelVeyraRoot.h"

void RegisterSdkBridgeComponents() {
    engine::ComponentRegistry::Register<OstrelVeyraRoot>("OstrelVeyraRoot");
    engine::ComponentRegistry::Register<AnalyticsController>("AnalyticsController");
    engine::ComponentRegistry::Register<ABTestLoader>("ABTestLoader");
    engine::ComponentRegistry::Register<NewMaterials>("NewMaterials");
    engine::ComponentRegistry::Register<RotateLightAB>("RotateLightAB");
    engine::ComponentRegistry::Register<SimplerLevelAB>("SimplerLevelAB");
}
