/*
 * Ties four component classes to the names by which content refers to them.
 */
#include "game/foundation/FoundationComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/foundation/Pool/PoolManager.h"
#include "game/foundation/Structure/FabricTailor.h"
#include "game/foundation/Time/TimeManager.h"
#include "game/foundation/Utility/ButtonHub.h"

namespace OstrelPackages::Tech {

void RegisterFoundationComponents() {
    // The strings are independent of the C++ names: a class can be renamed freely, but changing
    // its string breaks templates and scenes that use it.
    engine::ComponentRegistry::Register<Structure::FabricTailor>("OstrelPackages.Tech.Structure.FabricTailor");
    engine::ComponentRegistry::Register<TimeManager>("OstrelPackages.Tech.TimeManager");
    engine::ComponentRegistry::Register<Tool::PoolManager>("OstrelPackages.Tool.PoolManager");
    engine::ComponentRegistry::Register<Tool::ButtonHub>("OstrelPackages.Tool.ButtonHub");
}

}  // namespace OstrelPackages::Tech
