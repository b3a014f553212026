#include "game/foundation/Structure/FabricTailor.h"

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/foundation/Data/Database.h"
#include "game/foundation/Structure/FabricFacade.h"
#include "game/foundation/Structure/PatchRegistry.h"

namespace OstrelPackages::Tech::Structure {

void FabricTailor::Awake() {
    GetWorld().DontDestroyOnLoad(GetObject());
    const engine::Handle<FabricTailor> self(this);
    Database::Initialize([self] {
        if (FabricTailor* tailor = self.Get()) tailor->Initialize();
    });
}

void FabricTailor::Initialize() {
    const std::vector<PatchRegistry::Entry> patches = PatchRegistry::Ordered();
    for (const PatchRegistry::Entry& entry : patches) FabricFacade::AttachPatch(entry.Create());
    disposed = false;
    engine::Log::Info("FabricTailor: {} patches attached", FabricFacade::fabric().patches.size());
}

void FabricTailor::Start() {
    // The application starts with the focus, and the engine reports only changes: this first frame stands
    // for the focus notification that sets the services running.
    if (!m_FocusHeard) FabricFacade::OnApplicationFocus(true);
}

void FabricTailor::LateUpdate() { FabricFacade::Update(); }

void FabricTailor::OnApplicationFocus(bool focus) {
    m_FocusHeard = true;
    FabricFacade::OnApplicationFocus(focus);
}

void FabricTailor::OnApplicationPause(bool pause) {
    if (pause) Database::Write(Database::c_WriteEverything);
}

void FabricTailor::OnApplicationQuit() {
    DisposeAll();
    disposed = true;
}

void FabricTailor::OnDestroy() {
    if (disposed) return;
    DisposeAll();
    disposed = true;
}

void FabricTailor::DisposeAll() {
    // The services and view models go first: what they change while being disposed is then written too, and
    // none of them is left holding records the store has already freed.
    FabricFacade::Dispose();
    Database::Dispose(true);
}

}  // namespace OstrelPackages::Tech::Structure
