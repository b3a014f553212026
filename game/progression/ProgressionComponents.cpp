#include "game/progression/ProgressionComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/progression/CurrencyHelper.h"
#include "game/progression/SkinHelper.h"
#include "game/progression/WOFManager.h"

void RegisterProgressionComponents() {
    engine::ComponentRegistry::Register<CurrencyHelper>("CurrencyHelper");
    engine::ComponentRegistry::Register<SkinHelper>("SkinHelper");
    engine::ComponentRegistry::Register<WOFManager>("WOFManager");
}
