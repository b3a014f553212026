/*
 * Makes the package's classes known by name to the record types, the module classes, the patches
 * and the scene components. The strings are lookup keys: a module record's type field, for one,
 * has to match a registered module name exactly. Changing a string therefore breaks the data that
 * uses it, even though the code still compiles.
 */
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/ui/UiGroup.h"
#include "game/foundation/Data/RecordTypes.h"
#include "game/foundation/Structure/PatchRegistry.h"
#include "game/meta_packages/ChestRoom/ChestRoom.h"
#include "game/meta_packages/RVModules/RVModuleListener.h"
#include "game/meta_packages/RVModules/RVModuleManager.h"
#include "game/meta_packages/RVModules/RVModuleService.h"
#include "game/meta_packages/RVModules/RVModuleViews.h"

namespace OstrelPackages::Meta::RVModule {

void RegisterRVModules() {
    using engine::ComponentRegistry;
    Tech::RecordTypes::Register<RVModuleConfig>("OstrelPackages.Meta.RVModule.RVModuleConfig");
    Tech::RecordTypes::Register<RVModuleProgress>("OstrelPackages.Meta.RVModule.RVModuleProgress");
    // The base class is concrete and registered as well, so a record may name it and get a module
    // with the default behaviour.
    RVModuleRegistry::Register<RVModule>("OstrelPackages.Meta.RVModule.RVModule");
    ChestRoom::RegisterChestRoom();
    // This patch supplies the view model and the service that builds the modules.
    Tech::Structure::PatchRegistry::Register<RVModulePatch>("RVModulePatch");

    ComponentRegistry::Register<RVModuleCanvasView>("RVModuleCanvasView");
    ComponentRegistry::Register<RVDisplayView>("RVDisplayView");
    ComponentRegistry::Register<LinkToView>("LinkToView");
    ComponentRegistry::Register<Button::RVModuleButtonHubView>("RVModuleButtonHubView");
    ComponentRegistry::Register<RVModuleListener>("RVModuleListener");
    ComponentRegistry::Register<::RVModuleManager>("RVModuleManager");
    // What the hub's buttons call.
    ComponentRegistry::RegisterMethod<&RVModuleCanvasView::Play>("Play");
    // The flag is the video's outcome: true collects the multiplied reward, false takes the
    // module's declined path.
    ComponentRegistry::RegisterMethod<&RVModuleCanvasView::OnRVCompleted>("OnRVCompleted");
    ComponentRegistry::RegisterMethod<&RVModuleCanvasView::Closing>("Closing");
    ComponentRegistry::RegisterMethod<&RVModuleCanvasView::ForceHide>("ForceHide");
    // Unlike ForceHide, which hides the module itself at once, this only makes the canvas
    // invisible after half a second.
    ComponentRegistry::RegisterMethod<&RVModuleCanvasView::Hide>("Hide");
    ComponentRegistry::RegisterMethod<&RVModuleCanvasView::DisplayRV>("DisplayRV");
    // Same name as the canvas method, on another view class; both take a full module class name.
    ComponentRegistry::RegisterMethod<&RVDisplayView::DisplayRV>("DisplayRV");
}

}  // namespace OstrelPackages::Meta::RVModule
