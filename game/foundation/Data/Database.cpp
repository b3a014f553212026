/*
 * Keeps one process-wide store of record registries and moves it between files and memory.
 * Initialize loads the store description, Read builds a registry for each described base class,
 * and ReadList or ReadAtlas fills it through ReadStoreFile; the waiting callbacks run after that.
 * While the store is up, ListFor creates lists on demand and Write saves from the same registries.
 * Separate lists are written to the temporary folder and then moved to the released one, and
 * reading tries the two in that order. Dispose only parks the registries, so FreeDisposed has to
 * follow once nothing holds a record.
 */
#include "game/foundation/Data/Database.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonBinding.h"
#include "engine/storage/Settings.h"
#include "game/foundation/Data/SerializationHelper.h"

#include <algorithm>

namespace OstrelPackages::Tech {
namespace {

// State shared by the static Database methods. `info` and `infoLoaded` outlive Dispose, so a
// second Initialize reads the lists again under the same description and goes on with the same id
// counter; Unload resets both.
struct Store {
    DatabaseInfo info;
    bool infoLoaded = false;
    bool isInit = false;
    std::vector<std::unique_ptr<DataRegistry>> registries;  // description order
    // Lists of classes no registry covers: usable for the run, never written.
    std::unique_ptr<DataRegistry> unsaved;
    // Disposed at quit while scene objects may still hold their records: freed once the world is gone.
    std::vector<std::unique_ptr<DataRegistry>> disposed;
    // Filled by Subscribe while `isInit` is false and swapped out by Initialize before it runs
    // them, so a queued action runs at most once.
    std::vector<Database::Callback> onInitFinishedCallbacks;
};

// The store is built on the first call, so even a Subscribe made from another static initialiser
// finds it constructed.
Store& S() {
    static Store store;
    return store;
}

// Where one file of a registry is, and how to reach it.
struct StoreFile {
    bool Persistent = false;
    std::string Relative;  // below the root, with its extension
    std::string Key;       // the resource key (without extension)
    const char* Extension = ".json";

    // The two roots are addressed differently: the data folder takes the full relative name, the
    // resources take the key and the extension separately. An empty result is treated by
    // ReadStoreFile as a missing file.
    std::optional<std::filesystem::path> Locate() const {
        return Persistent ? SerializationHelper::PersistentPath(Relative)
                          : SerializationHelper::ResourcePath(Key, Extension);
    }
    std::string Describe() const { return (Persistent ? "data folder: " : "resources: ") + Relative; }
};

// `release` chooses between the temporary and released folders of a separate list; with isAtlas
// set, neither it nor `parsingName` affects the path.
StoreFile FileOf(const ParsingInfo& parsing, int flags, const std::string& parsingName, bool release) {
    StoreFile file;
    file.Persistent = (flags & ParsingMasks::isPersistant) != 0;
    file.Extension = ParsingInfo::Extension(flags);
    file.Relative = parsing.GetFullPath(flags, parsingName, release);
    // The extension is cut by length, which works because GetFullPath ends with the same
    // Extension(flags): "Shop/Release/Item.json" loses 5 characters and gives the key
    // "Shop/Release/Item".
    file.Key = file.Relative.substr(0, file.Relative.size() - std::string_view(file.Extension).size());
    return file;
}

// Garbled and Unreadable are kept apart because an unreadable data folder file may still hold good
// records: ReadList then blocks saving over it, while a garbled one has already been set aside.
enum class ReadResult { Missing, Read, Garbled, Unreadable };

// Reads and decodes one file into `parse` (JSON or binary by the flags). A garbled file in the data folder is
// set aside so the next write cannot overwrite it unseen; a garbled shipped file is only reported. A file that
// is there but cannot be read is Unreadable (the reason is logged by the read).
template <class JsonParse, class BinaryParse>
ReadResult ReadStoreFile(const StoreFile& file, int flags, JsonParse parseJson, BinaryParse parseBinary) {
    const std::optional<std::filesystem::path> path = file.Locate();
    if (!path) return ReadResult::Missing;
    std::error_code exists;
    // A false result means either "not there" or "could not tell"; the error code separates them,
    // so a failed check is not mistaken for an absent file that may be created anew.
    if (!std::filesystem::exists(*path, exists)) {
        if (!exists) return ReadResult::Missing;
        engine::Log::Error("Database: cannot tell whether '{}' exists: {}", path->string(), exists.message());
        return ReadResult::Unreadable;
    }
    engine::ReadOptions options = engine::c_ReadLargeSave;
    options.InDataFolder = file.Persistent;
    const engine::FileRead read = engine::ReadRegularFile(*path, options);
    // The file can disappear between the check above and the read, so absence is tested again.
    if (read.Status == engine::ReadStatus::Missing) return ReadResult::Missing;
    std::string error = read.Error;
    // Reported by the read, and never saved over this run.
    if (read.Status == engine::ReadStatus::Unreadable && file.Persistent) return ReadResult::Unreadable;
    bool ok = false;
    // JSON is tested first, so a flag set with both format bits is parsed as JSON, in agreement
    // with Extension, which gives ".json" for it.
    if (read.Status == engine::ReadStatus::Read && (flags & ParsingMasks::Json)) {
        const std::optional<nlohmann::json> json = engine::ParseJson(read.Bytes, error);
        ok = json && parseJson(*json, error);
    } else if (read.Status == engine::ReadStatus::Read) {
        BinaryValue value;
        ok = BinaryEncoding::Decode(read.Bytes, value, error) && parseBinary(value, error);
    }
    if (ok) return ReadResult::Read;
    if (file.Persistent)
        engine::SetAside(*path, error);
    else
        engine::Log::Error("Database: shipped file '{}' cannot be read: {}", path->string(), error);
    return ReadResult::Garbled;
}

// Asks the registry's base type whether a sample object of `type` is an instance of it. A registry
// without a registered base class, or a type without a Probe, accepts nothing.
bool BaseAccepts(const DataRegistry& registry, const RecordType& type) {
    return registry.dataType && type.Probe && registry.dataType->IsInstance(*type.Probe());
}

// The short name becomes the file name and the full name the lookup key. ListFor and
// ReadUndescribedLists both describe a class this way, which is what makes the written file and
// the searched file the same.
DataListInfo DescribeNew(const RecordType& type) {
    DataListInfo described;
    described.parsingName = type.Name;
    described.fullName = type.FullName;
    described.Name = type.Name;
    return described;
}

// Adds at most one list to the registry: the first version that decodes wins and the other is not
// opened.
void ReadList(DataRegistry& registry, const DataListInfo& described, int flags) {
    const RecordType* type = RecordTypes::Find(described.fullName);
    if (!type || !type->MakeList || !BaseAccepts(registry, *type)) {
        engine::Log::Warning("Database: '{}' cannot hold a list of {} records; its list is skipped",
                             registry.info.baseFullname, described.fullName);
        return;
    }
    // The temporary version is the newer one; the released version is the fallback, also when the
    // temporary file turns out garbled.
    for (const bool release : {false, true}) {
        const StoreFile file = FileOf(registry.info.parsingInfo, flags, described.parsingName, release);
        // Each attempt gets a new list, so records from a half-decoded temporary file cannot mix
        // with those of the released one.
        std::unique_ptr<IDataList> list = type->MakeList();
        list->Info = described;
        const ReadResult result = ReadStoreFile(
            file, flags, [&](const nlohmann::json& json, std::string& error) { return list->FromJson(json, error); },
            [&](const BinaryValue& value, std::string& error) { return list->FromBinary(value, error); });
        // Both versions can be unreadable, so the name is looked up first and enters `unwritable`
        // once. The loop still goes on: an older released version may be used for this run,
        // although Write will skip the list.
        if (result == ReadResult::Unreadable && file.Persistent && !registry.IsUnwritable(described.fullName)) {
            // Whatever the list is made of this run, writing it would replace what could not be read.
            engine::Log::Error("Database: {} is not saved this run: {} cannot be read", described.fullName,
                               file.Describe());
            registry.unwritable.push_back(described.fullName);
        }
        // A temporary version written now would win over the unreadable released one at the next launch.
        if (result == ReadResult::Unreadable && release)
            if (const auto temporary = FileOf(registry.info.parsingInfo, flags, described.parsingName, false).Locate())
                engine::KeepUnreplaced(*temporary);
        // Missing, garbled and unreadable files all lead on to the next version. When neither can
        // be used, the registry gets no list here and ListFor creates one on demand.
        if (result != ReadResult::Read) continue;
        engine::Log::Info("Database: read {} ({} records) from {}", described.fullName, list->Count(), file.Describe());
        registry.Add(std::move(list));
        return;
    }
}

// A registry stored whole: every list it names whose class is known and fits the registry.
template <class Entry>
void AddAtlasList(DataRegistry& registry, const std::string& fullName, Entry&& fill) {
    const RecordType* type = RecordTypes::Find(fullName);
    if (!type || !type->MakeList || !BaseAccepts(registry, *type)) {
        engine::Log::Warning("Data type {} is out dated and the deserialization of this is type now impossible",
                             fullName);
        return;
    }
    // The list joins the registry only after `fill` succeeds; on failure it is destroyed here and
    // the other lists of the atlas are still read.
    std::unique_ptr<IDataList> list = type->MakeList();
    const DataListInfo* described = registry.Describe(fullName);
    list->Info = described ? *described : DescribeNew(*type);
    std::string error;
    if (!fill(*list, error)) {
        engine::Log::Warning("Database: list {} of '{}' skipped: {}", fullName, registry.info.baseFullname, error);
        return;
    }
    registry.Add(std::move(list));
}

// Fills the registry from its single file. Both decoders check the outer shape first and fail the
// whole file if it is wrong, which in the data folder gets the file set aside.
void ReadAtlas(DataRegistry& registry, int flags) {
    const StoreFile file = FileOf(registry.info.parsingInfo, flags, {}, false);
    const auto json = [&](const nlohmann::json& whole, std::string& error) {
        const auto lists = whole.is_object() ? whole.find("lists") : whole.end();
        if (lists == whole.end() || !lists->is_array()) {
            error = R"(expected an object with a "lists" array)";
            return false;
        }
        // Damage inside the array costs only the entry concerned: one without a string "fullName"
        // is passed over, and the file still counts as read.
        for (const nlohmann::json& entry : *lists) {
            const auto name = entry.is_object() ? entry.find("fullName") : entry.end();
            if (name == entry.end() || !name->is_string()) continue;
            AddAtlasList(registry, name->get<std::string>(),
                         [&](IDataList& list, std::string& error) { return list.FromJson(entry, error); });
        }
        return true;
    };
    const auto binary = [&](const BinaryValue& whole, std::string& error) {
        const BinaryValue* lists = whole.Is(BinaryValue::Kind::Object) && whole.Text() == DataRegistry::c_BinaryTypeName
                                       ? whole.FindField("lists")
                                       : nullptr;
        if (!lists || !lists->Is(BinaryValue::Kind::List)) {
            error = R"(expected a "DataRegistry" object with a "lists" list)";
            return false;
        }
        for (const BinaryValue& entry : lists->Items()) {
            const BinaryValue* name = entry.FindField("fullName");
            if (!name || !name->Is(BinaryValue::Kind::String)) continue;
            AddAtlasList(registry, name->Text(),
                         [&](IDataList& list, std::string& error) { return list.FromBinary(entry, error); });
        }
        return true;
    };
    if (ReadStoreFile(file, flags, json, binary) == ReadResult::Read)
        engine::Log::Info("Database: read {} ({} lists) from {}", registry.info.baseFullname, registry.lists.size(),
                          file.Describe());
}

// A list the game made for a class the description does not name is written under the class's own name
// (ListFor); every registered class the registry can hold is looked for under that name, so what one launch
// wrote the next reads back.
void ReadUndescribedLists(DataRegistry& registry, int flags) {
    for (const RecordType* type : RecordTypes::All()) {
        // Described classes are left out because Read has already tried them under their described
        // file names; trying them again could add a second list for the same class.
        if (!type->MakeList || !BaseAccepts(registry, *type) || registry.Describe(type->FullName)) continue;
        ReadList(registry, DescribeNew(*type), flags);
    }
}

void LoadInfo(Store& s) {
    // Set even if the resource is missing, so the failure is reported once and a later Initialize
    // does not repeat the load until Unload.
    s.infoLoaded = true;
    s.info = DatabaseInfo{};
    const std::optional<std::string> text = SerializationHelper::ReadResourcesText(Database::c_InfoResource);
    if (!text) {
        engine::Log::Error("Database: the resource '{}' is missing; the store starts empty", Database::c_InfoResource);
    } else {
        engine::ParseRecord(*text, s.info, nullptr, Database::c_InfoResource);
    }
    // The settings value takes precedence over the shipped one, so ids from earlier runs are not
    // handed out again: with 57 saved, the next record gets 57 whatever the resource says. Zero
    // means nothing was saved and leaves the described counter.
    const int savedId = engine::Settings::Instance().GetInt(SerializationHelper::DatabaseId, 0);
    if (savedId != 0) s.info.IdCounter = savedId;
}

// Writes to the temporary folder in every case; Write moves the file on to the released folder
// when the flags call for it.
bool WriteListFile(const DataRegistry& registry, const IDataList& list, int flags) {
    const ParsingInfo& parsing = registry.info.parsingInfo;
    const std::string directory = parsing.GetDirectoryPath(flags, false);
    if (flags & ParsingMasks::Json)
        return SerializationHelper::WriteText(directory, list.ParsingName(),
                                              engine::JsonToText(list.ToJson(), engine::JsonStyle::Pretty));
    return SerializationHelper::WriteBin(directory, list.ParsingName(), BinaryEncoding::Encode(list.ToBinary()));
}

bool WriteAtlasFile(const DataRegistry& registry, int flags) {
    const ParsingInfo& parsing = registry.info.parsingInfo;
    if (flags & ParsingMasks::Json)
        return SerializationHelper::WriteText(parsing.path, parsing.fileName,
                                              engine::JsonToText(registry.ToJson(), engine::JsonStyle::Pretty));
    return SerializationHelper::WriteBin(parsing.path, parsing.fileName, BinaryEncoding::Encode(registry.ToBinary()));
}

}  // namespace

// The callback goes through Subscribe before the early return, so on a store that is already up it
// runs at once, and otherwise it waits behind those queued earlier.
void Database::Initialize(Callback onInitFinished) {
    Store& s = S();
    if (onInitFinished) Subscribe(std::move(onInitFinished));
    if (s.isInit) return;
    if (!s.infoLoaded) LoadInfo(s);
    Read(ParsingMasks::Json | ParsingMasks::Binary);
    // Set before the callbacks run, so one that calls Subscribe has its action run immediately
    // instead of being queued with nobody left to run it.
    s.isInit = true;
    std::vector<Callback> queued;
    // Swapped into a local vector so the loop does not walk a member that a callback could change,
    // for example by calling Unload.
    queued.swap(s.onInitFinishedCallbacks);
    for (Callback& callback : queued) callback();
}

void Database::Subscribe(Callback onInitFinished) {
    if (!onInitFinished) return;
    Store& s = S();
    if (s.isInit)
        onInitFinished();
    else
        s.onInitFinishedCallbacks.push_back(std::move(onInitFinished));
}

bool Database::IsInitialized() { return S().isInit; }

// Returns the value before the increment: a counter of 57 gives 57 and leaves 58. The new value
// reaches the settings store in Write.
int Database::UniqueId() { return S().info.IdCounter++; }
int Database::IdCounter() { return S().info.IdCounter; }

// Builds a new registry for each described base class from files alone; changes held only in
// memory are not carried over.
void Database::Read(int options) {
    Store& s = S();
    for (DataRegistryInfo& described : s.info.registryInfo) {
        for (DataListInfo& list : described.dataLists) {
            if (RecordTypes::Find(list.fullName)) continue;
            // Marked in the store's description before it is copied into the registry, so the copy
            // carries the mark too and the loop below passes over the list.
            list.outDated = true;
            engine::Log::Warning("Data type {} is out dated and the deserialization of this is type now impossible",
                                 list.fullName);
        }
        auto registry = std::make_unique<DataRegistry>();
        registry->info = described;
        registry->dataType = RecordTypes::Find(described.baseFullname);
        // Runtime is always added, since an entry must share an environment bit with the mask to
        // match. With options 3 the mask is 7, which matches an entry of 37 (Json, Runtime,
        // isPersistant). A result of 0 leaves the registry present but empty.
        const int flags = described.parsingInfo.GetReadingParsingParams(options | ParsingMasks::Runtime);
        if (!registry->dataType) {
            engine::Log::Warning("Database: base class '{}' is not registered; its registry stays empty",
                                 described.baseFullname);
        } else if (flags != 0) {
            if (flags & ParsingMasks::isAtlas) {
                ReadAtlas(*registry, flags);
            } else {
                for (const DataListInfo& list : described.dataLists)
                    if (!list.outDated) ReadList(*registry, list, flags);
                ReadUndescribedLists(*registry, flags);
            }
        }
        // A repeated Read replaces the registry in its place, keeping the description order that
        // GetData relies on to pick the first covering one. The old registry is destroyed there,
        // and pointers to its records die with it.
        const auto same = std::find_if(s.registries.begin(), s.registries.end(),
                                       [&](const auto& r) { return r->info.baseFullname == described.baseFullname; });
        if (same != s.registries.end())
            *same = std::move(registry);
        else
            s.registries.push_back(std::move(registry));
    }
}

void Database::Write(int options) {
    Store& s = S();
    const int mask = options | ParsingMasks::Runtime;
    int written = 0;
    // Lists whose file went on to the released folder in some format; a list may appear more than
    // once, which does no harm when the flag is cleared.
    std::vector<IDataList*> released;
    for (const auto& registry : s.registries) {
        const ParsingInfo& parsing = registry->info.parsingInfo;
        for (const int params : parsing.writingParams) {
            if (!ParsingInfo::AreParamsMatchingMask(params, mask)) continue;
            // Adds the option bits of the call to the entry's own: params 37 with mask 135 give
            // 165, so Force (128) applies although the description does not mention it.
            const int flags = ParsingInfo::GetComposedParams(params, mask);
            if (!(flags & ParsingMasks::isPersistant)) {
                // Shipped resources are read only while the game runs.
                engine::Log::Warning("Database: '{}' would be written among the shipped resources; skipped",
                                     registry->info.baseFullname);
                continue;
            }
            // An atlas is written whole for each matching entry, whatever the dirty flags say, and
            // straight to its one path with no temporary and released pair.
            if (flags & ParsingMasks::isAtlas) {
                written += WriteAtlasFile(*registry, flags) ? 1 : 0;
                continue;
            }
            const char* extension = ParsingInfo::Extension(flags);
            for (const auto& list : registry->lists) {
                // Without Force only changed lists are written. The flag is read again for each
                // format, which is why clearing it has to wait until the loops are done.
                if (!(flags & ParsingMasks::Force) && !list->Info.isDirty) continue;
                if (registry->IsUnwritable(list->FullName())) continue;
                // A failed write leaves the released file in place and does not put the list among
                // those to be cleared.
                if (!WriteListFile(*registry, *list, flags)) continue;
                ++written;
                // The list stays dirty after a temporary write, so a later Write without Force
                // still brings it to the released folder.
                if (flags & ParsingMasks::asTempVersion) continue;
                // Moving comes after the complete write. If the run ends between the two steps,
                // the temporary file remains, and ReadList prefers it at the next launch.
                SerializationHelper::Move(parsing.GetDirectoryPath(flags, false), parsing.GetDirectoryPath(flags, true),
                                          list->ParsingName() + extension);
                released.push_back(list.get());
            }
        }
    }
    // Cleared only after every format was written, so a second format is not skipped as clean.
    for (IDataList* list : released) list->Info.isDirty = false;
    // Saved even when no file was written, because ids may have been handed out since the last
    // call.
    engine::Settings::Instance().SetInt(SerializationHelper::DatabaseId, s.info.IdCounter);
    if (written > 0) engine::Log::Info("Database: wrote {} files to the data folder", written);
}

// Writing has to come first, since Write walks `registries`, which is emptied here. The
// description and the counter stay for the next Initialize.
void Database::Dispose(bool write) {
    Store& s = S();
    if (write) Write(c_WriteEverything);
    // At quit the tailor disposes the store before the world destroys the scene, whose components may still
    // read the records they were given (in OnDestroy): the lists leave the store now and are freed later.
    for (auto& registry : s.registries) s.disposed.push_back(std::move(registry));
    if (s.unsaved) s.disposed.push_back(std::move(s.unsaved));
    s.registries.clear();
    s.unsaved.reset();
    s.isInit = false;
}

// Also takes registries left by several Dispose calls, since each call appends to the parked ones.
void Database::FreeDisposed() {
    Store& s = S();
    for (const auto& registry : s.disposed) registry->Dispose();
    s.disposed.clear();
}

// Frees the records at once, so no caller may still hold one. Clearing `infoLoaded` makes the next
// Initialize read the resource and the saved counter again; ids counted since the last Write are
// forgotten, and waiting callbacks are dropped without running.
void Database::Unload() {
    Dispose(false);
    FreeDisposed();
    Store& s = S();
    s.info = DatabaseInfo{};
    s.infoLoaded = false;
    s.onInitFinishedCallbacks.clear();
}

const DatabaseInfo& Database::Info() { return S().info; }

const std::vector<std::unique_ptr<DataRegistry>>& Database::Registries() { return S().registries; }

DataRegistry* Database::FindRegistry(std::string_view baseFullname) {
    for (const auto& registry : S().registries)
        if (registry->info.baseFullname == baseFullname) return registry.get();
    return nullptr;
}

// The list is found by the record it holds, and the removal inside it goes by id. After a true
// result the caller must not use `progress` again.
bool Database::RemoveProgress(const Progress<>& progress) {
    for (const auto& registry : S().registries)
        if (IDataList* list = registry->Holding(progress)) return list->Remove(progress.id);
    return false;
}

// Stops at the first registry that removes a list of this name; false means none did.
bool Database::RemoveCollection(std::string_view fullName) {
    for (const auto& registry : S().registries)
        if (registry->Remove(fullName)) return true;
    return false;
}

// Releases the records immediately, unlike Dispose, so none may be in use. The store's description
// keeps the entry, and the next Read therefore creates the registry again.
bool Database::RemoveRegistry(std::string_view baseFullname) {
    auto& registries = S().registries;
    const auto it = std::find_if(registries.begin(), registries.end(),
                                 [&](const auto& r) { return r->info.baseFullname == baseFullname; });
    if (it == registries.end()) return false;
    (*it)->Dispose();
    registries.erase(it);
    return true;
}

// Kept apart from `registries`, which is why Write and FindRegistry do not come across it.
DataRegistry& Database::Unsaved() {
    Store& s = S();
    if (!s.unsaved) s.unsaved = std::make_unique<DataRegistry>();
    return *s.unsaved;
}

// Lets GetData look for unsaved records without creating an empty registry as a side effect.
DataRegistry* Database::UnsavedOrNull() { return S().unsaved.get(); }

// Returns the existing list or makes one with `make`, and always yields a usable list: a class
// that is unregistered or covered by no registry goes to the unsaved one, with an error logged.
IDataList& Database::ListFor(DataRegistry* registry, const RecordType* type, std::type_index index,
                             std::unique_ptr<IDataList> (*make)()) {
    // An unregistered class has no full name, so the implementation-defined type name stands in;
    // such a list goes to the unsaved registry, and the text never becomes a file name.
    const std::string name = type ? type->FullName : std::string(index.name());
    if (!type) engine::Log::Error("Database: record class {} is not registered; its records are not saved", name);
    if (!registry || !type) {
        if (type && !registry) engine::Log::Error("Database: no registry covers {}; its records are not saved", name);
        registry = &Unsaved();
    }
    // Searched by C++ type after the registry is settled, so repeated calls for an unsaved class
    // also share one list.
    if (IDataList* list = registry->Find(index)) return *list;

    std::unique_ptr<IDataList> list = make();
    // A list made here must carry its description, or it would be written under no name. One the store
    // description does not name is written under its class's name, where the next launch looks for it.
    if (DataListInfo* described = registry->Describe(name)) {
        list->Info = *described;
    } else {
        list->Info = type ? DescribeNew(*type) : DataListInfo{name, name, name};
        // Only the registry's own copy of the description grows. The store's `info` still lacks
        // the class, so for separately stored lists a later Read reaches the file through
        // ReadUndescribedLists.
        if (registry != S().unsaved.get()) registry->info.dataLists.push_back(list->Info);
    }
    // Set after both assignments to Info, which would overwrite it. It makes a Write without Force
    // include the new list.
    list->Info.isDirty = true;
    // Taken before the pointer is moved. The list itself stays where it is on the heap, so the
    // reference remains valid when the vector grows.
    IDataList& kept = *list;
    registry->lists.push_back(std::move(list));
    return kept;
}

}  // namespace OstrelPackages::Tech
