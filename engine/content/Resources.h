#pragma once
// Shipped content, by path without extension under the content folder:
//
//     auto info = Resources::LoadText("Database/DatabaseInfo");
//     Resources::LoadRecord("Tuning/General", config);
//     std::shared_ptr<Template> chisel = Resources::Load<Template>("Templates/Chisel");
//
// Every path is a key of the index built when the folder is opened (see ResourceIndex.h): names read from
// data are looked up, never joined into file paths. A missing resource is an error in the log and an empty
// result, never a crash.
//
// Typed resources. A module teaches the content layer a kind of resource without the content layer knowing
// the type, keyed by the C++ type:
//
//     Resources::RegisterType<Texture>("texture", LoadTexture, {".png", ".jpg"});
//     std::shared_ptr<Texture> wood = Resources::Load<Texture>("Textures/Wood");
//
// Loads are cached per type and path for as long as the folder stays open (failures too, so a missing
// resource is reported once). Fields of type std::shared_ptr<Texture> in templates and records name the
// resource by path. Templates ("template", .json) and curves ("curve", .json) are built in. Main thread only.

#include "engine/content/ResourceIndex.h"
#include "engine/storage/JsonBinding.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

template <class T>
using ResourceLoader = std::function<std::shared_ptr<T>(const ResourceFile& file)>;

class Resources {
public:
    // The folder the app uses when none is given: $SHAVINGS_CONTENT_DIR when set, else "content" next to the
    // executable.
    static std::filesystem::path DefaultRoot();

    // Indexes `root` and empties the cache. False (with an error logged) when the folder does not exist; the
    // index is then empty.
    static bool Open(const std::filesystem::path& root);
    // Forgets the index and every cached resource.
    static void Close();
    static const ResourceIndex& Index();
    static const std::filesystem::path& Root() { return Index().Root(); }

    static bool Exists(std::string_view path) { return Index().Contains(path); }
    // Keys directly inside `folder`, sorted: "ChiselSkinIcons" gives "ChiselSkinIcons/Classic", ...
    static std::vector<std::string> List(std::string_view folder) { return Index().List(folder); }
    // The last segment of a key: "ChiselSkinIcons/Classic" gives "Classic".
    static std::string_view NameOf(std::string_view path);

    // Whole files; none (with an error logged) when there is no such resource or it cannot be read.
    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<std::string> LoadBytes(std::string_view path);
    // Parsed JSON (comments allowed) from the .json file at `path` (or its only file); a parse error is logged
    // with the file and position.
    static std::optional<nlohmann::json> LoadJson(std::string_view path);
    static std::optional<nlohmann::json> LoadJson(const ResourceFile& file);
    // A record bound to JSON (see JsonBinding.h): missing members keep their defaults, unknown members are
    // ignored, a value of the wrong type is logged (naming the file and field) and keeps its default; fields
    // of resource types are loaded by path. True when the file was read without any problem. Defined in
    // ContentReader.h, which this header includes.
    template <class T>
    static bool LoadRecord(std::string_view path, T& record, std::vector<std::string>* errors = nullptr);

    // Teaches a kind of resource. `extensions` (lower case, with the dot) picks among files sharing a key;
    // empty accepts any. Registering a type again replaces its loader and empties its cache.
    template <class T>
    static void RegisterType(std::string kind, ResourceLoader<T> loader, std::vector<std::string> extensions = {}) {
        RegisterErased(typeid(T), std::move(kind), std::move(extensions),
                       [loader = std::move(loader)](const ResourceFile& file) -> std::shared_ptr<void> {
                           return loader(file);
                       });
    }
    // A kind read from a .json file as a record, by the record rules (see LoadRecord); only a file that is not
    // JSON fails to load.
    template <class T>
    static void RegisterRecordType(std::string kind);
    template <class T>
    static bool IsRegistered() {
        return FindKind(typeid(T)) != nullptr;
    }
    // The name a kind was registered with ("texture"); empty when it is not.
    template <class T>
    static std::string_view KindName() {
        return KindNameOf(typeid(T));
    }

    // The resource at `path`, loaded once and shared; null (with an error logged) when there is none, it
    // cannot be loaded, or no kind is registered for T.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path, true));
    }
    // Like Load, but a path that does not exist is not logged.
    template <class T>
    static std::shared_ptr<T> TryLoad(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path, false));
    }
    // Every resource of kind T directly inside `folder` that loads, in key order.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> result;
        for (const std::string& key : FilesOfKind(typeid(T), folder))
            if (auto resource = Load<T>(key)) result.push_back(std::move(resource));
        return result;
    }

    // The path a cached resource was loaded from; empty for anything else.
    static const std::string& PathOf(const void* resource);
    // Drops every cached resource (they live on while something still holds them).
    static void ClearCache();

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const ResourceFile&)>;
    struct Kind;
    struct StateData;
    static StateData& State();

    // The .json file at `path` (or its only file); null, with an error logged, when there is none.
    static const ResourceFile* FindJsonFile(std::string_view path);
    static void RegisterErased(std::type_index type, std::string kind, std::vector<std::string> extensions,
                               ErasedLoader loader);
    static const Kind* FindKind(std::type_index type);
    static std::string_view KindNameOf(std::type_index type);
    static std::shared_ptr<void> LoadErased(const std::type_info& type, std::string_view path, bool reportMissing);
    static std::vector<std::string> FilesOfKind(std::type_index type, std::string_view folder);
};

}  // namespace engine

#include "engine/content/ContentReader.h"
