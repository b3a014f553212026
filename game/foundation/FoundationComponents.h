#pragma once
// Registers the foundation's components with the content layer, under their dotted full names (the game has
// a TimeManager of its own), so templates and scenes can hold them:
//   "OstrelPackages.Tech.Structure.FabricTailor", "OstrelPackages.Tech.TimeManager",
//   "OstrelPackages.Tool.PoolManager", "OstrelPackages.Tool.ButtonHub".
// The views are abstract: each package registers its own concrete views. Called once by the app at start-up.

namespace OstrelPackages::Tech {

void RegisterFoundationComponents();

}  // namespace OstrelPackages::Tech
