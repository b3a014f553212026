#pragma once
// Typed preferences: strings, integers, booleans, floats, doubles and records, one file per key
// ("<key>.ostrelsave" in the data folder).
//
// Values live in a table in memory. Setting a value changes only the table; the whole table is written to
// its files when the application loses focus (the world sends focus-lost first when it closes, and what the
// pause and quit handlers set after that is saved at the end of the world's shutdown), after which the table
// is dropped and read back from the files on next use. SetObject alone writes at once. A read that finds a
// value of another type logs an error and returns the caller's default.
//
//     BinaryPrefs::SetInt("Current_Energy", 4);
//     int energy = BinaryPrefs::GetInt("Current_Energy", 5);
//
// Records are any struct with a Visit method (see engine/storage/JsonBinding.h); they are told apart by their
// C++ type name. Keys must be plain file names; others are refused with an error. Main thread only.

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/content/TypeName.h"
#include "engine/storage/JsonBinding.h"
#include "game/foundation/Prefs/BinaryValue.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {
class World;
}

namespace OstrelPackages::Tech {

class BinaryPrefs {
public:
    using Table = std::map<std::string, BinaryValue, std::less<>>;

    static void SetString(std::string_view key, std::string value) {
        AddKey(key, BinaryValue::String(std::move(value)));
    }
    static void SetInt(std::string_view key, int value) { AddKey(key, BinaryValue::Int32(value)); }
    static void SetBool(std::string_view key, bool value) { AddKey(key, BinaryValue::Bool(value)); }
    static void SetFloat(std::string_view key, float value) { AddKey(key, BinaryValue::Float(value)); }
    static void SetDouble(std::string_view key, double value) { AddKey(key, BinaryValue::Double(value)); }
    template <class T>
    static void SetClass(std::string_view key, const T& value);

    static std::string GetString(std::string_view key, std::string defaultValue = {});
    static int GetInt(std::string_view key, int defaultValue = 0);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static double GetDouble(std::string_view key, double defaultValue = 0.0);
    template <class T>
    static T GetClass(std::string_view key, T defaultValue = T{});

    // Inserts or replaces the table's entry.
    static void AddKey(std::string_view key, BinaryValue value);
    // With `hardCheck`, whether the key's file exists; otherwise whether the table holds it.
    static bool HasKey(std::string_view key, bool hardCheck = false);
    // The key's file and its table entry, where they exist.
    static void DeleteKey(std::string_view key);
    // Every preferences file and the whole table.
    static void DeleteAll();

    // A new table read from every preferences file.
    static Table GetAll();
    // Writes every entry of the table to its file, then drops the table. When a file cannot be written the
    // table is kept, so nothing set is lost and the next save tries again. True when everything was written.
    static bool ForceSave();
    // Saves write this key before the keys not named here (named keys in the order named), one file at a
    // time: a total written first is never left below a count derived from it by a kill during the save.
    static void SaveFirst(std::string_view key);

    // The table's value when it is loaded and holds the key, else the value read from the key's file.
    static std::optional<BinaryValue> GetObject(std::string_view key);
    // Writes the value to the key's file now, leaving the table alone.
    static bool SetObject(std::string_view key, const BinaryValue& value);

    // Losing focus with a non-empty table saves it; gaining focus does nothing.
    static void OnFocusChanged(bool isFocusOn);
    // Hooks OnFocusChanged to the world's focus notification, and a last save to the end of its shutdown.
    // Once per world, before the first scene loads.
    static void RunOnStart(engine::World& world);

    // The table, loaded from the files on first use after start or after a save.
    static Table& DataToSave();
    // Forgets the table without saving, as the end of a process would.
    static void DropTable() { s_DataToSave.reset(); }

    // The name records are stored under.
    template <class T>
    static std::string RecordTypeName() {
        return engine::TypeName(typeid(T));
    }

private:
    static const BinaryValue* Lookup(std::string_view key, BinaryValue::Kind kind, std::string_view typeName = {});

    static inline std::optional<Table> s_DataToSave;
    static inline std::vector<std::string> s_SaveFirst;
};

template <class T>
void BinaryPrefs::SetClass(std::string_view key, const T& value) {
    if constexpr (engine::JsonRecord<T>) {
        AddKey(key, BinaryEncoding::FromJson(engine::ToJson(value), RecordTypeName<T>()));
    } else {
        engine::Log::Error("You're class must be serializable to be saved");
    }
}

template <class T>
T BinaryPrefs::GetClass(std::string_view key, T defaultValue) {
    if constexpr (engine::JsonRecord<T>) {
        const BinaryValue* value = Lookup(key, BinaryValue::Kind::Object, RecordTypeName<T>());
        if (!value) return defaultValue;
        T record{};
        engine::FromJson(BinaryEncoding::ToJson(*value), record, nullptr, key);
        return record;
    } else {
        engine::Log::Error("You're class must be serializable to be saved");
        return defaultValue;
    }
}

}  // namespace OstrelPackages::Tech
