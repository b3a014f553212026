/*
 * Keeps preferences in one in-memory table and moves them to and from their files. The typed
 * getters read through Lookup and the setters write through AddKey; both reach the table by
 * DataToSave, which loads it with GetAll when it is not there. ForceSave writes the table out and
 * drops it, so the next access reads the files again. GetObject and SetObject can go to a key's
 * file directly. RunOnStart ties saving to the world's focus and shutdown events.
 */
#include "game/foundation/Prefs/BinaryPrefs.h"

#include "engine/core/World.h"
#include "game/foundation/Prefs/BinaryUtility.h"

#include <algorithm>

namespace OstrelPackages::Tech {
namespace {

struct WorldLinks {
    engine::Connection Focus;
    engine::Connection Shutdown;
};

// A function-local static is built on the first call, so it does not depend on the order in which
// other files' statics are set up.
WorldLinks& Links() {
    static WorldLinks links;
    return links;
}

// AddKey and SetObject both ask here, so a bad key is refused when it is set and not later, in the
// middle of a save.
bool CheckKey(std::string_view key) {
    if (BinaryUtility::IsValidKey(key)) return true;
    engine::Log::Error("BinaryPrefs: {:?} cannot be a preference key: it must be a plain file name", std::string(key));
    return false;
}

}  // namespace

// An empty optional means not loaded, while an empty table means loaded with nothing in it; only
// the first triggers a read.
BinaryPrefs::Table& BinaryPrefs::DataToSave() {
    if (!s_DataToSave) s_DataToSave = GetAll();
    return *s_DataToSave;
}

// A missing key gives null silently, a wrong type gives null with an error. For records, Text()
// holds the type name, which must match too. The pointer goes into the table, so it is good only
// until the entry is erased or the table dropped.
const BinaryValue* BinaryPrefs::Lookup(std::string_view key, BinaryValue::Kind kind, std::string_view typeName) {
    const Table& table = DataToSave();
    const auto it = table.find(key);
    if (it == table.end()) return nullptr;
    if (!it->second.Is(kind) || (kind == BinaryValue::Kind::Object && it->second.Text() != typeName)) {
        engine::Log::Error("The type saved on this key doesn't match.");
        return nullptr;
    }
    return &it->second;
}

std::string BinaryPrefs::GetString(std::string_view key, std::string defaultValue) {
    const BinaryValue* v = Lookup(key, BinaryValue::Kind::String);
    return v ? v->Text() : defaultValue;
}

int BinaryPrefs::GetInt(std::string_view key, int defaultValue) {
    const BinaryValue* v = Lookup(key, BinaryValue::Kind::Int32);
    return v ? v->AsInt32() : defaultValue;
}

bool BinaryPrefs::GetBool(std::string_view key, bool defaultValue) {
    const BinaryValue* v = Lookup(key, BinaryValue::Kind::Bool);
    return v ? v->AsBool() : defaultValue;
}

// Kinds are not converted: a key set by SetInt to 4 and read here logs an error and gives the
// default, not 4.0.
float BinaryPrefs::GetFloat(std::string_view key, float defaultValue) {
    const BinaryValue* v = Lookup(key, BinaryValue::Kind::Float);
    return v ? v->AsFloat() : defaultValue;
}

double BinaryPrefs::GetDouble(std::string_view key, double defaultValue) {
    const BinaryValue* v = Lookup(key, BinaryValue::Kind::Double);
    return v ? v->AsDouble() : defaultValue;
}

// Replaces an entry of another kind as well, so a key takes the type of its last set.
void BinaryPrefs::AddKey(std::string_view key, BinaryValue value) {
    if (!CheckKey(key)) return;
    DataToSave().insert_or_assign(std::string(key), std::move(value));
}

// The two checks can differ: a key set since the last save is in the table but may have no file
// yet.
bool BinaryPrefs::HasKey(std::string_view key, bool hardCheck) {
    if (hardCheck) {
        const engine::DataFolder* folder = BinaryUtility::Folder();
        return folder && BinaryUtility::IsValidKey(key) && folder->Exists(BinaryUtility::FileNameFromKey(key));
    }
    return DataToSave().contains(key);
}

// Both places must be cleared. A table entry left behind would recreate the file at the next save,
// and a file left behind would bring the key back at the next load.
void BinaryPrefs::DeleteKey(std::string_view key) {
    const engine::DataFolder* folder = BinaryUtility::Folder();
    if (folder && BinaryUtility::IsValidKey(key)) folder->Delete(BinaryUtility::FileNameFromKey(key));
    if (s_DataToSave) {
        const auto it = s_DataToSave->find(key);
        if (it != s_DataToSave->end()) s_DataToSave->erase(it);
    }
}

void BinaryPrefs::DeleteAll() {
    if (const engine::DataFolder* folder = BinaryUtility::Folder())
        for (const std::string& file : folder->ListFiles(BinaryUtility::c_Extension)) folder->Delete(file);
    // An empty table, not an empty optional, so the next access does not search the folder again.
    s_DataToSave = Table{};
    engine::Log::Info("Binary Prefs deleted");
}

BinaryPrefs::Table BinaryPrefs::GetAll() {
    Table table;
    const engine::DataFolder* folder = BinaryUtility::Folder();
    if (!folder) return table;
    for (const std::string& file : folder->ListFiles(BinaryUtility::c_Extension)) {
        const std::string key = BinaryUtility::GetKeyFromPath(file);
        if (!BinaryUtility::IsValidKey(key)) continue;
        // The table is not there yet, so this reads the file.
        if (std::optional<BinaryValue> value = GetObject(key)) table.emplace(key, std::move(*value));
    }
    return table;
}

// A failed key is logged and the rest are still written. The table then stays whole, so the next
// save rewrites the successful keys too.
bool BinaryPrefs::ForceSave() {
    if (!s_DataToSave) return true;
    bool saved = true;
    const auto save = [&](const std::string& key, const BinaryValue& value) {
        std::string error;
        if (!BinaryUtility::BinaryProcessSet(key, value, &error)) {
            engine::Log::Error("Failed to serialize. Reason : {} ('{}')", error, key);
            saved = false;
        }
    };
    // Named keys absent from the table are skipped. With "Total" named and a table of "Count" and
    // "Total", Total is written first, then Count.
    for (const std::string& key : s_SaveFirst)
        if (const auto it = s_DataToSave->find(key); it != s_DataToSave->end()) save(key, it->second);
    for (const auto& [key, value] : *s_DataToSave)
        if (std::find(s_SaveFirst.begin(), s_SaveFirst.end(), key) == s_SaveFirst.end()) save(key, value);
    if (saved) s_DataToSave.reset();
    return saved;
}

// Naming a key again keeps its first position.
void BinaryPrefs::SaveFirst(std::string_view key) {
    if (std::find(s_SaveFirst.begin(), s_SaveFirst.end(), key) == s_SaveFirst.end()) s_SaveFirst.emplace_back(key);
}

// Does not load the table. A key found in neither place ends in BinaryProcessGet, which logs an
// error.
std::optional<BinaryValue> BinaryPrefs::GetObject(std::string_view key) {
    if (s_DataToSave) {
        const auto it = s_DataToSave->find(key);
        if (it != s_DataToSave->end()) return it->second;
    }
    return BinaryUtility::BinaryProcessGet(key);
}

// If a loaded table also holds this key, GetObject keeps returning the table's value, and the next
// ForceSave writes that value over this file.
bool BinaryPrefs::SetObject(std::string_view key, const BinaryValue& value) {
    if (!CheckKey(key)) return false;
    std::string error;
    if (BinaryUtility::BinaryProcessSet(key, value, &error)) return true;
    engine::Log::Error("Failed to serialize. Reason : {} ('{}')", error, key);
    return false;
}

void BinaryPrefs::OnFocusChanged(bool isFocusOn) {
    if (isFocusOn || !s_DataToSave || s_DataToSave->empty()) return;
    ForceSave();
}

void BinaryPrefs::RunOnStart(engine::World& world) {
    Links().Focus = world.OnFocusChanged.Connect([](bool focused) { OnFocusChanged(focused); });
    // Closing saves on focus loss and drops the table before pause and quit are sent; what their handlers
    // set would otherwise stay in a table nothing saves again.
    Links().Shutdown = world.OnShutdown.Connect([] { OnFocusChanged(false); });
}

}  // namespace OstrelPackages::Tech
