#pragma once
// Start-up of the publisher's packages. In the game the root object is the "Preload" scene's (switched on by
// the start-up loader) and the app only hooks the typed preferences to the world; a test without scenes calls,
// once the data folder, the settings store and the content folder are open, and after every package has
// registered its record classes and patches:
//
//     OstrelPackages::Tech::CreateFoundationRoot(world);
//
// which hooks the typed preferences to the world's focus changes and creates the root object that lives for
// the whole run: the packages' TimeManager (counting days and sessions) and the FabricTailor (booting the data
// layer and attaching the patches). Closing the game with world.Shutdown() then saves the preferences (focus
// lost), writes the data layer (pause) and disposes the structure (quit); whatever the pause and quit handlers
// set in the preferences is saved once they are done. Once the world itself is gone (its last objects may
// still read records in OnDestroy):
//
//     OstrelPackages::Tech::ReleaseFoundation();

namespace engine {
class Object;
class World;
}  // namespace engine

namespace OstrelPackages::Tech {

inline constexpr const char* c_FoundationRootName = "OstrelPackages";

engine::Object& CreateFoundationRoot(engine::World& world);
// Frees what the data layer kept for the scene's last objects after it was disposed.
void ReleaseFoundation();

}  // namespace OstrelPackages::Tech
