/*
 * Turns relative paths into real files and reads, writes or moves them. Persistent paths go
 * through PersistentPath, which has SplitPath check each part before joining it to the data
 * folder's root; resource reads ask the resource index instead. Failures come back as an empty
 * optional or false, so callers must test each result. Reads and writes add the extension
 * themselves, while Move expects it in the file name.
 */
#include "game/foundation/Data/SerializationHelper.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"

#include <cstdio>
#include <system_error>

namespace OstrelPackages::Tech {
namespace {

// Adds no separator: a directory passed as the first argument must already end in "/".
std::string Join(std::string_view a, std::string_view b) {
    std::string joined(a);
    joined += b;
    return joined;
}

bool WriteFile(std::string_view directory, std::string_view file, std::string_view extension, std::string_view bytes) {
    const std::optional<std::filesystem::path> folder = SerializationHelper::PersistentPath(directory);
    // The extension is added before the check, so the name tested is exactly the one written.
    const std::string name = Join(file, extension);
    if (!folder || !engine::IsSafeFileKey(name)) {
        engine::Log::Error("Database: cannot write {:?} in {:?}", name, std::string(directory));
        return false;
    }
    std::error_code error;
    // A folder that already exists is not an error here, so repeated writes to one directory pass.
    std::filesystem::create_directories(*folder, error);
    if (error) {
        engine::Log::Error("Database: folder '{}' could not be created: {}", folder->string(), error.message());
        return false;
    }
    return engine::WriteFileAtomic(*folder / name, bytes);
}

}  // namespace

// Empty parts are dropped, so "Database//Temp/" gives "Database" and "Temp", and a leading "/"
// does not make the path absolute. An empty path gives an empty list, which is a success and
// stands for the root itself; only a refused part gives none.
std::optional<std::vector<std::string>> SerializationHelper::SplitPath(std::string_view relative) {
    std::vector<std::string> parts;
    size_t start = 0;
    // With "<=" a trailing "/" leads to one last pass with start equal to the size, which finds an
    // empty part and leaves through the break.
    while (start <= relative.size()) {
        const size_t slash = relative.find('/', start);
        const std::string_view part =
            relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!part.empty()) {
            if (!engine::IsSafeFileKey(part)) {
                engine::Log::Error("Database: refused path {:?}: {:?} is not a plain file name", std::string(relative),
                                   std::string(part));
                return std::nullopt;
            }
            parts.emplace_back(part);
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

std::optional<std::filesystem::path> SerializationHelper::PersistentPath(std::string_view relative) {
    const engine::DataFolder* folder = engine::DataFolder::Current();
    if (!folder) return std::nullopt;
    const auto parts = SplitPath(relative);
    if (!parts) return std::nullopt;
    // The parts are appended one by one to the root, so the result uses the platform's own
    // separators.
    std::filesystem::path path = folder->Root();
    for (const std::string& part : *parts) path /= part;
    return path;
}

std::optional<std::filesystem::path> SerializationHelper::ResourcePath(std::string_view key,
                                                                       std::string_view extension) {
    // Only the requested extension is passed to the index, so the text and binary readers each ask
    // for their own kind of file.
    const std::string wanted[] = {std::string(extension)};
    const engine::ResourceFile* file = engine::Resources::Index().Find(key, wanted);
    if (!file) return std::nullopt;
    return file->File;
}

bool SerializationHelper::Exist(std::string_view path, bool inResources) {
    if (inResources) {
        if (path.starts_with(Resource)) path.remove_prefix(Resource.size());
        const size_t dot = path.find_last_of('.');
        const size_t slash = path.find_last_of('/');
        // Only a dot after the last slash starts an extension: "Config/shop.json" becomes
        // "Config/shop", while "v1.2/shop" stays whole because its dot, at 2, comes before its
        // slash, at 4.
        if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
            path = path.substr(0, dot);
        return engine::Resources::Exists(path);
    }
    const auto file = PersistentPath(path);
    std::error_code error;
    // The overload taking an error code returns false for a missing or unreadable file instead of
    // throwing.
    return file && std::filesystem::is_regular_file(*file, error);
}

std::optional<std::string> SerializationHelper::ReadResourcesText(std::string_view file) {
    const auto path = ResourcePath(file, jsonExtension);
    return path ? engine::ReadFile(*path, engine::c_ReadContent) : std::nullopt;
}

std::optional<std::string> SerializationHelper::ReadResourcesBytes(std::string_view file) {
    const auto path = ResourcePath(file, binaryExtension);
    return path ? engine::ReadFile(*path, engine::c_ReadContent) : std::nullopt;
}

std::optional<std::string> SerializationHelper::ReadPersistantText(std::string_view file) {
    const auto path = PersistentPath(Join(file, jsonExtension));
    return path ? engine::ReadFile(*path, engine::c_ReadLargeSave) : std::nullopt;
}

std::optional<std::string> SerializationHelper::ReadPersistantBytes(std::string_view file) {
    const auto path = PersistentPath(Join(file, binaryExtension));
    return path ? engine::ReadFile(*path, engine::c_ReadLargeSave) : std::nullopt;
}

bool SerializationHelper::WriteText(std::string_view directory, std::string_view file, std::string_view content) {
    return WriteFile(directory, file, jsonExtension, content);
}

bool SerializationHelper::WriteBin(std::string_view directory, std::string_view file, std::string_view bytes) {
    return WriteFile(directory, file, binaryExtension, bytes);
}

bool SerializationHelper::Move(std::string_view source, std::string_view destination, std::string_view fileName) {
    // The source is glued to the file name, so it must end in "/"; the destination is resolved as
    // a folder of its own and works with or without one.
    const auto from = PersistentPath(Join(source, fileName));
    const auto toFolder = PersistentPath(destination);
    if (!from || !toFolder || !engine::IsSafeFileKey(fileName) || !engine::MayReplace(*toFolder / std::string(fileName)))
        return false;
    std::error_code error;
    // A missing source returns false without a log entry, before any destination folder is
    // created.
    if (!std::filesystem::is_regular_file(*from, error)) return false;
    // The error is not tested at this point: without the folder the rename below fails too, and
    // that failure is logged.
    std::filesystem::create_directories(*toFolder, error);
    // rename replaces the destination in one step: there is never a moment with neither file.
    std::filesystem::rename(*from, *toFolder / std::string(fileName), error);
    if (error) {
        engine::Log::Error("Database: '{}' could not be moved to '{}': {}", from->string(), toFolder->string(),
                           error.message());
        return false;
    }
    return true;
}

}  // namespace OstrelPackages::Tech
