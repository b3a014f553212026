/*
 * Maps a preference key to its file and moves one encoded value between the two. Reading checks
 * the key, loads the bytes, decodes them and checks the kind; a file that fails the last two steps
 * is set aside. Writing checks the key, encodes the value and replaces the file atomically.
 * BinaryPrefs uses these calls for its loads and saves.
 */
#include "game/foundation/Prefs/BinaryUtility.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace OstrelPackages::Tech {
namespace {

// Null, Int64, UInt64 and List can occur inside a record, but a file holding one of them as its
// outermost value is rejected.
bool IsPreferenceKind(BinaryValue::Kind kind) {
    using Kind = BinaryValue::Kind;
    return kind == Kind::String || kind == Kind::Int32 || kind == Kind::Bool || kind == Kind::Float ||
           kind == Kind::Double || kind == Kind::Object;
}

}  // namespace

// The key is tested alone and again with the extension, because the longer name is the one used on
// disk.
bool BinaryUtility::IsValidKey(std::string_view key) {
    return engine::IsSafeFileKey(key) && engine::IsSafeFileKey(FileNameFromKey(key));
}

std::optional<std::filesystem::path> BinaryUtility::GetFilePathFromKey(std::string_view key) {
    const engine::DataFolder* folder = Folder();
    if (!folder) return std::nullopt;
    return folder->PathFor(FileNameFromKey(key));
}

// Cuts up to the last '/' and then the extension; a name without either comes back unchanged.
std::string BinaryUtility::GetKeyFromPath(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    if (path.ends_with(c_Extension)) path.remove_suffix(c_Extension.size());
    return std::string(path);
}

std::optional<BinaryValue> BinaryUtility::BinaryProcessGet(std::string_view key) {
    const engine::DataFolder* folder = Folder();
    if (!folder || !IsValidKey(key) || !folder->Exists(FileNameFromKey(key))) {
        engine::Log::Error("You're trying to load data from a not exiting file");
        return std::nullopt;
    }
    // The dereference relies on the IsValidKey test above having passed.
    const std::filesystem::path path = *folder->PathFor(FileNameFromKey(key));
    const engine::FileRead read = engine::ReadRegularFile(path, engine::c_ReadSmallSave);
    // An unreadable file is reported by the read and kept from being saved over; the key reads as absent.
    if (read.Status == engine::ReadStatus::Missing || read.Status == engine::ReadStatus::Unreadable)
        return std::nullopt;
    BinaryValue value;
    // An error from the read itself counts as the reason and skips decoding; otherwise Decode
    // fills it in when it fails.
    std::string reason = read.Error;
    if (reason.empty() && BinaryEncoding::Decode(read.Bytes, value, reason) && !IsPreferenceKind(value.GetKind()))
        reason = "the file holds no preference value";
    if (!reason.empty()) {
        engine::Log::Info("Failed to deserialize. Reason : {}", reason);
        // Kept for a human to look at; the key reads as absent and the next save writes a fresh file.
        engine::SetAside(path, reason);
        return std::nullopt;
    }
    return value;
}

bool BinaryUtility::BinaryProcessSet(std::string_view key, const BinaryValue& value, std::string* error) {
    const engine::DataFolder* folder = Folder();
    if (!folder) {
        if (error) *error = "no data folder is open";
        return false;
    }
    // Must come before the path is dereferenced below.
    if (!IsValidKey(key)) {
        if (error) *error = fmt::format("'{}' cannot name a file", key);
        return false;
    }
    return engine::WriteFileAtomic(*folder->PathFor(FileNameFromKey(key)), BinaryEncoding::Encode(value), error);
}

}  // namespace OstrelPackages::Tech
