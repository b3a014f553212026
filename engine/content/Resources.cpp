/*
 * Holds the index of the content folder and a cache of typed resources, and turns keys into text,
 * bytes, JSON or shared objects. Open fills the index; the whole-file loaders look a key up there
 * and read the file on each call. Typed loads go through LoadErased, which finds the kind by C++
 * type, then tries that kind's cache, then the index, and finally runs the kind's loader. Loaders
 * may ask for further resources, so LoadErased can be re-entered and tracks what is in progress.
 */
#include "engine/content/Resources.h"

#include "engine/content/Phrases.h"
#include "engine/content/Template.h"
#include "engine/content/TypeName.h"
#include "engine/core/Curve.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonBinding.h"

#include <cstdlib>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>

namespace engine {

struct Resources::Kind {
    std::string Name;
    std::vector<std::string> Extensions;
    ErasedLoader Loader;
    std::map<std::string, std::shared_ptr<void>, std::less<>> Cache;  // failures are cached as null
};

// Paths is keyed by the bare address of a cached resource, so an entry may live only as long as
// the cache holds that resource. Loading lists the loads now on the call stack, which is how a
// cycle is noticed.
struct Resources::StateData {
    ResourceIndex Index;
    std::unordered_map<std::type_index, std::unique_ptr<Kind>> Kinds;
    std::unordered_map<const void*, std::string> Paths;
    std::set<std::pair<std::type_index, std::string>> Loading;

    // Registering a type again drops its old cache, so those addresses leave Paths first. A stale
    // entry would make PathOf answer for an unrelated object later placed at the same address, and
    // emplace would not replace it.
    void AddKind(std::type_index type, std::string name, std::vector<std::string> extensions, ErasedLoader loader) {
        auto& slot = Kinds[type];
        if (slot)
            for (auto& [path, resource] : slot->Cache)
                if (resource) Paths.erase(resource.get());
        slot = std::make_unique<Kind>();
        slot->Name = std::move(name);
        slot->Extensions = std::move(extensions);
        slot->Loader = std::move(loader);
    }

    // Calls AddKind directly: going through RegisterErased would enter State() again while its
    // static is still being constructed, which C++ leaves undefined.
    StateData() {
        AddKind(typeid(Template), "template", {".json"},
                [](const ResourceFile& file) -> std::shared_ptr<void> { return Template::Load(file); });
        AddKind(typeid(Curve), "curve", {".json"},
                [](const ResourceFile& file) -> std::shared_ptr<void> { return LoadRecordResource<Curve>(file); });
    }
};

// Built on first use, so it goes before the instance table at exit (templates hold components).
Resources::StateData& Resources::State() {
    static StateData state;
    return state;
}

// A variable set to an empty string counts as unset. When the link cannot be read, the error code
// leads to the relative "content", which depends on the working directory.
std::filesystem::path Resources::DefaultRoot() {
    if (const char* env = std::getenv("SHAVINGS_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path() / "content";
    return "content";
}

// Replaces the index, so ResourceFile pointers taken from the previous one must not be kept across
// this call. Registered kinds stay.
bool Resources::Open(const std::filesystem::path& root) {
    StateData& state = State();
    ClearCache();
    state.Index = ResourceIndex(root);
    std::error_code ec;
    if (!std::filesystem::is_directory(state.Index.Root(), ec)) return false;
    Log::Info("Content: {} files in '{}'", state.Index.Size(), state.Index.Root().string());
    return true;
}

void Resources::Close() {
    ClearCache();
    State().Index = ResourceIndex();
}

const ResourceIndex& Resources::Index() { return State().Index; }

std::string_view Resources::NameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

namespace {

const std::string c_JsonExtension[] = {".json"};

// The preferred extension is a first choice, not a demand: with "Notes.txt" as the one file for
// the key "Notes", LoadJson gets that file and parsing decides.
const ResourceFile* FindOrReport(const ResourceIndex& index, std::string_view path,
                                 std::span<const std::string> preferred = {}) {
    const ResourceFile* file = preferred.empty() ? nullptr : index.Find(path, preferred);
    if (!file) file = index.Find(path);
    if (!file) Log::Error("Resource '{}' not found", path);
    return file;
}

std::optional<std::string> ReadResource(const ResourceFile& file) {
    std::optional<std::string> bytes = ReadFile(file.File, c_ReadContent);
    if (!bytes) Log::Error("Resource '{}' ('{}') could not be read", file.Path, file.FileName());
    return bytes;
}

void StripByteOrderMark(std::string& text) {
    // Editors on some systems start UTF-8 files with a byte order mark; it is not part of the text.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
}

}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const ResourceFile* file = FindOrReport(Index(), path);
    if (!file) return std::nullopt;
    std::optional<std::string> text = ReadResource(*file);
    if (text) StripByteOrderMark(*text);
    return text;
}

std::optional<std::string> Resources::LoadBytes(std::string_view path) {
    const ResourceFile* file = FindOrReport(Index(), path);
    return file ? ReadResource(*file) : std::nullopt;
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) {
    const ResourceFile* file = FindOrReport(Index(), path, c_JsonExtension);
    return file ? LoadJson(*file) : std::nullopt;
}

std::optional<nlohmann::json> Resources::LoadJson(const ResourceFile& file) {
    std::optional<std::string> text = ReadResource(file);
    if (!text) return std::nullopt;
    StripByteOrderMark(*text);
    std::string error;
    std::optional<nlohmann::json> json = ParseJson(*text, error, {.IgnoreComments = true});
    if (!json) Log::Error("{}: not valid JSON: {}", file.FileName(), error);
    return json;
}

const ResourceFile* Resources::FindJsonFile(std::string_view path) {
    return FindOrReport(Index(), path, c_JsonExtension);
}

void Resources::RegisterErased(std::type_index type, std::string kind, std::vector<std::string> extensions,
                               ErasedLoader loader) {
    State().AddKind(type, std::move(kind), std::move(extensions), std::move(loader));
}

const Resources::Kind* Resources::FindKind(std::type_index type) {
    StateData& state = State();
    const auto it = state.Kinds.find(type);
    return it == state.Kinds.end() ? nullptr : it->second.get();
}

std::string_view Resources::KindNameOf(std::type_index type) {
    const Kind* kind = FindKind(type);
    return kind ? std::string_view(kind->Name) : std::string_view();
}

std::shared_ptr<void> Resources::LoadErased(const std::type_info& type, std::string_view path, bool reportMissing) {
    StateData& state = State();
    const auto kindIt = state.Kinds.find(type);
    if (kindIt == state.Kinds.end()) {
        Log::Error("Resource '{}': no kind of resource is registered for {}", path, TypeName(type));
        return nullptr;
    }
    Kind& kind = *kindIt->second;
    // A cached null is returned as it is, so a path that failed to load is neither retried nor
    // logged again until the cache is cleared or the type registered anew.
    if (const auto cached = kind.Cache.find(path); cached != kind.Cache.end()) return cached->second;

    const ResourceFile* file = state.Index.Find(path, kind.Extensions);
    if (!file) {
        // Not cached: the question "is it there?" is cheap to ask again, and quiet callers ask it on purpose.
        if (reportMissing) Log::Error("Resource '{}' ({}) not found", path, kind.Name);
        return nullptr;
    }
    auto key = std::make_pair(std::type_index(type), std::string(path));
    // Suppose template A nests B and B nests A. Loading A starts loading B, which asks for A
    // again; that inner request ends here with null, so B is refused, then A. Without the check
    // the loaders would recurse until the stack ran out.
    if (state.Loading.contains(key)) {
        Log::Error("{}: refers to itself through the resources it uses", file->FileName());
        return nullptr;
    }
    state.Loading.insert(key);
    std::shared_ptr<void> resource = kind.Loader(*file);
    state.Loading.erase(key);
    if (!resource) Log::Error("Resource '{}' ({}) could not be loaded", path, kind.Name);
    // The loader may have registered kinds; look the kind up again before caching.
    Kind& current = *state.Kinds.at(type);
    current.Cache.emplace(std::string(path), resource);
    if (resource) state.Paths.emplace(resource.get(), std::string(path));
    return resource;
}

std::vector<std::string> Resources::FilesOfKind(std::type_index type, std::string_view folder) {
    std::vector<std::string> keys = Index().List(folder);
    const Kind* kind = FindKind(type);
    if (!kind) return {};
    std::erase_if(keys, [&](const std::string& key) { return !Index().Find(key, kind->Extensions); });
    return keys;
}

// The reference points into Paths and ends with its entry, at ClearCache or when the type is
// registered again; copy the string to keep it.
const std::string& Resources::PathOf(const void* resource) {
    static const std::string none;
    StateData& state = State();
    const auto it = state.Paths.find(resource);
    return it == state.Paths.end() ? none : it->second;
}

// Kinds stay registered. A resource still held elsewhere survives, but PathOf no longer knows it,
// and the next load makes a second object beside it.
void Resources::ClearCache() {
    StateData& state = State();
    for (auto& [type, kind] : state.Kinds) kind->Cache.clear();
    state.Paths.clear();
    // Phrase tables are read from the content folder too.
    Phrases::ContentChanged();
}

}  // namespace engine
