#include "game/legacy_menu/LegacyMenuComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/legacy_menu/ButtonScript.h"
#include "game/legacy_menu/ProgressBarScript.h"
#include "game/legacy_menu/ProgressionGraphManagerScript.h"

void RegisterLegacyMenuComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<ButtonScript>("ButtonScript");
    ComponentRegistry::Register<ButtonPressed>("ButtonPressed");
    ComponentRegistry::Register<ProgressBarScript>("ProgressBarScript");
    ComponentRegistry::Register<ProgressionGraphManagerScript>("ProgressionGraphManagerScript");
}
