#pragma once
// The game's one settings store, reachable from anywhere:
//
//     Settings::Instance().SetInt("BestScore", score);
//
// The app opens it on the data folder at start-up and closes it at quit; tests open it on a temp folder.
// Before Open (or after Close) Instance() is a store kept in memory only, so code that runs without a data
// folder still works; the first such use logs a warning, and Open does not carry its values over.
// Main thread only.

#include "engine/storage/SettingsStore.h"

namespace engine {

class DataFolder;

class Settings {
public:
    static SettingsStore& Instance();
    // Flushes the current store, then loads "settings.json" of `folder` and makes it current.
    static void Open(const DataFolder& folder);
    // Flushes the current store and returns to a memory-only one. False when the final write failed.
    static bool Close();
};

}  // namespace engine
