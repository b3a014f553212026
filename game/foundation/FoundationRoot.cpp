#include "game/foundation/FoundationRoot.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/foundation/Data/Database.h"
#include "game/foundation/Prefs/BinaryPrefs.h"
#include "game/foundation/Structure/FabricTailor.h"
#include "game/foundation/Time/TimeManager.h"

namespace OstrelPackages::Tech {

engine::Object& CreateFoundationRoot(engine::World& world) {
    BinaryPrefs::RunOnStart(world);
    engine::Object& root = world.CreateObject(c_FoundationRootName);
    // The time manager first: services the patches start may run timers at once.
    root.AddComponent<TimeManager>();
    root.AddComponent<Structure::FabricTailor>();
    return root;
}

void ReleaseFoundation() { Database::FreeDisposed(); }

}  // namespace OstrelPackages::Tech
