#pragma once
// Files of the typed preferences: one per key, "<key>.ostrelsave" in the data folder, each holding one
// encoded value (see BinaryValue.h). A key is a plain file name: anything that could reach outside the
// folder is refused.

#include "engine/storage/DataFolder.h"
#include "game/foundation/Prefs/BinaryValue.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace OstrelPackages::Tech {

class BinaryUtility {
public:
    static constexpr std::string_view c_Extension = ".ostrelsave";

    // The app's data folder; null before one is opened (the preferences then live in memory only).
    static const engine::DataFolder* Folder() { return engine::DataFolder::Current(); }
    // Whether the key can name a file.
    static bool IsValidKey(std::string_view key);
    static std::string FileNameFromKey(std::string_view key) { return std::string(key) + std::string(c_Extension); }
    // None for an unsafe key or without a data folder.
    static std::optional<std::filesystem::path> GetFilePathFromKey(std::string_view key);
    // "Unlock_Index.ostrelsave" (or a path ending so) gives "Unlock_Index".
    static std::string GetKeyFromPath(std::string_view path);

    // The value in the key's file. None when it is missing (an error), cannot be decoded or holds a kind a
    // preference cannot be (logged; the file is then set aside as "<file>.corrupt").
    static std::optional<BinaryValue> BinaryProcessGet(std::string_view key);
    // Creates or replaces the key's file atomically. False (with the reason in `error`) when it could not.
    static bool BinaryProcessSet(std::string_view key, const BinaryValue& value, std::string* error = nullptr);
};

}  // namespace OstrelPackages::Tech
