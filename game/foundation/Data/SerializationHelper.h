#pragma once
// File access of the data layer. Paths are relative to one of two roots: the data folder (persistent files)
// or the shipped resources (content/, read only). Every relative path is split at "/" and each part checked
// as a plain file name, so a path from a store description cannot reach outside its root; resources are
// found through the resource index, never by joining paths.

#include "game/foundation/Data/RecordTypes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OstrelPackages::Tech {

class SerializationHelper {
public:
    static constexpr std::string_view DatabaseId = "databaseId";
    static constexpr std::string_view Resource = "Assets/Resources/";
    static constexpr std::string_view Database = "Database/";
    static constexpr std::string_view Config = "Config/";
    static constexpr std::string_view Temp = "Temp/";
    static constexpr std::string_view Release = "Release/";
    static constexpr std::string_view binaryExtension = ".bytes";
    static constexpr std::string_view jsonExtension = ".json";

    // The record classes the program knows, in registration order.
    static std::vector<const RecordType*> GetTypes() { return RecordTypes::All(); }
    static const RecordType* GetType(std::string_view fullName) { return RecordTypes::Find(fullName); }

    // The checked parts of a relative path; none (with an error logged) when one is not a plain name.
    static std::optional<std::vector<std::string>> SplitPath(std::string_view relative);
    // The file or folder at `relative` in the data folder; none without a data folder or for a bad path.
    static std::optional<std::filesystem::path> PersistentPath(std::string_view relative);
    // The shipped file for a resource key and extension (".json", ".bytes"); none when there is none.
    static std::optional<std::filesystem::path> ResourcePath(std::string_view key, std::string_view extension);

    // In the data folder: whether the file exists. Among the resources: whether a resource exists at the
    // path, once the "Assets/Resources/" prefix and the extension are taken off.
    static bool Exist(std::string_view path, bool inResources);
    // The text resource at `file` (a key without extension); none when missing.
    static std::optional<std::string> ReadResourcesText(std::string_view file);
    static std::optional<std::string> ReadResourcesBytes(std::string_view file);
    // `file` + ".json" / ".bytes" in the data folder; none when missing.
    static std::optional<std::string> ReadPersistantText(std::string_view file);
    static std::optional<std::string> ReadPersistantBytes(std::string_view file);
    // Create the folder when missing, then write `directory` + `file` + the extension atomically.
    static bool WriteText(std::string_view directory, std::string_view file, std::string_view content);
    static bool WriteBin(std::string_view directory, std::string_view file, std::string_view bytes);
    // When `source` + `fileName` exists, moves it over `destination` + `fileName` (created when missing) in one
    // atomic rename. False when there was nothing to move or the move failed (logged).
    static bool Move(std::string_view source, std::string_view destination, std::string_view fileName);
};

}  // namespace OstrelPackages::Tech
