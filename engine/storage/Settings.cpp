/*
 * Keeps the current settings store in one function-local static slot and swaps it on open and
 * close. Both destroy the old store, so a reference from Instance() must not be held across them.
 */
#include "engine/storage/Settings.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

#include <memory>

namespace engine {
namespace {

struct SettingsSlot {
    std::unique_ptr<SettingsStore> Store;
    // Lives outside the store, so it survives Open and Close and the warning is logged once per
    // run.
    bool WarnedAboutMemoryOnly = false;
};

SettingsSlot& Slot() {
    static SettingsSlot slot;
    return slot;
}

}  // namespace

SettingsStore& Settings::Instance() {
    SettingsSlot& slot = Slot();
    if (!slot.Store) {
        if (!slot.WarnedAboutMemoryOnly)
            Log::Warning("Settings used before a data folder was opened; they are kept in memory only");
        slot.WarnedAboutMemoryOnly = true;
        slot.Store = std::make_unique<SettingsStore>();
    }
    return *slot.Store;
}

void Settings::Open(const DataFolder& folder) {
    SettingsSlot& slot = Slot();
    if (slot.Store) slot.Store->Flush();
    // The file name is a constant, so the checked join cannot fail.
    slot.Store = std::make_unique<SettingsStore>(*folder.PathFor(SettingsStore::c_FileName));
}

bool Settings::Close() {
    SettingsSlot& slot = Slot();
    // No store means nothing to save, which counts as success.
    const bool saved = !slot.Store || slot.Store->Flush();
    slot.Store.reset();
    return saved;
}

}  // namespace engine
