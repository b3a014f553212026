/*
 * Ties text names to the legacy menu's component types and to methods of MyMenu, so that scene
 * data can refer to them by name. One public function runs two local helpers, first the widgets
 * and then the menu with its operations. It keeps no state of its own.
 */
#include "game/legacy_menu/LegacyMenuComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"
#include "game/legacy_menu/ButtonScript.h"
#include "game/legacy_menu/MyMenu.h"
#include "game/legacy_menu/MyMenuGameLink.h"
#include "game/legacy_menu/ProgressBarScript.h"
#include "game/legacy_menu/ProgressionGraphManagerScript.h"

namespace {

// ButtonPressed is registered as well as ButtonScript, although a button adds a missing detector
// itself: an object that already carries one needs the type to be known by name.
void RegisterWidgets() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<ButtonScript>("ButtonScript");
    ComponentRegistry::Register<ButtonPressed>("ButtonPressed");
    ComponentRegistry::Register<ProgressBarScript>("ProgressBarScript");
    ComponentRegistry::Register<ProgressionGraphManagerScript>("ProgressionGraphManagerScript");
}

// The names are plain strings that the compiler does not check against the methods. Renaming a
// method in C++ therefore leaves its string as it was, and changing a string breaks the scenes
// that use it.
void RegisterMyMenu() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<MyMenu>("MyMenu");
    ComponentRegistry::Register<MyMenuGameLink>("MyMenuGameLink");
    // These four all end in SetState, which ignores a request for the state the menu is already
    // in.
    ComponentRegistry::RegisterMethod<&MyMenu::SetMainMenu>("SetMainMenu");
    ComponentRegistry::RegisterMethod<&MyMenu::SetGameMenu>("SetGameMenu");
    ComponentRegistry::RegisterMethod<&MyMenu::SetGameOverMenu>("SetGameOverMenu");
    ComponentRegistry::RegisterMethod<&MyMenu::SetGameWonMenu>("SetGameWonMenu");
    ComponentRegistry::RegisterMethod<&MyMenu::SetLevel>("SetLevel");
    ComponentRegistry::RegisterMethod<&MyMenu::LevelUp>("LevelUp");
    ComponentRegistry::RegisterMethod<&MyMenu::LevelDown>("LevelDown");
    ComponentRegistry::RegisterMethod<&MyMenu::AddToScore>("AddToScore");
    ComponentRegistry::RegisterMethod<&MyMenu::SetScore>("SetScore");
    ComponentRegistry::RegisterMethod<&MyMenu::ResetScore>("ResetScore");
    ComponentRegistry::RegisterMethod<&MyMenu::SetProgression>("SetProgression");
    ComponentRegistry::RegisterMethod<&MyMenu::SetCredits>("SetCredits");
    ComponentRegistry::RegisterMethod<&MyMenu::AddToCredits>("AddToCredits");
    ComponentRegistry::RegisterMethod<&MyMenu::AddInScoreHistory>("AddInScoreHistory");
    ComponentRegistry::RegisterMethod<&MyMenu::SetVibrationsStatus>("SetVibrationsStatus");
    ComponentRegistry::RegisterMethod<&MyMenu::SetSoundsStatus>("SetSoundsStatus");
    ComponentRegistry::RegisterMethod<&MyMenu::SetHighPerformancesStatus>("SetHighPerformancesStatus");
    ComponentRegistry::RegisterMethod<&MyMenu::ChangeVibrationsStatus>("ChangeVibrationsStatus");
    ComponentRegistry::RegisterMethod<&MyMenu::ChangeSoundsStatus>("ChangeSoundsStatus");
    ComponentRegistry::RegisterMethod<&MyMenu::ChangeHighPerformancesStatus>("ChangeHighPerformancesStatus");
    ComponentRegistry::RegisterMethod<&MyMenu::OptionButtonClickedActions>("OptionButtonClickedActions");
    // The background button calls this one on a click and the next one as soon as the pointer goes
    // down.
    ComponentRegistry::RegisterMethod<&MyMenu::BackgroundButtonClickedActions>("BackgroundButtonClickedActions");
    ComponentRegistry::RegisterMethod<&MyMenu::BackgroundButtonPointerDownActions>(
        "BackgroundButtonPointerDownActions");
    ComponentRegistry::RegisterMethod<&MyMenu::CALLBACK_GDPRButtonClicked>("CALLBACK_GDPRButtonClicked");
    // RestartGame is separate from RestartButtonFS and NextLevelFS. The menu's own buttons call
    // the FS method first and RestartGame after it if their record says so; a scene that wires one
    // name gets that one call.
    ComponentRegistry::RegisterMethod<&MyMenu::RestartGame>("RestartGame");
    ComponentRegistry::RegisterMethod<&MyMenu::RestartButtonFS>("RestartButtonFS");
    ComponentRegistry::RegisterMethod<&MyMenu::NextLevelFS>("NextLevelFS");
    ComponentRegistry::RegisterMethod<&MyMenu::ReloadScene>("ReloadScene");
    ComponentRegistry::RegisterMethod<&MyMenu::ExitGame>("ExitGame");
}

}  // namespace

// The menu's type is registered before its methods.
void RegisterLegacyMenuComponents() {
    RegisterWidgets();
    RegisterMyMenu();
}
