/*
 * Scans a content folder once, at construction, and answers lookups from memory afterwards. Files
 * are grouped under their path relative to the root, without extension, so several files can share
 * one key. Find picks one file of a key by extension, and List returns the keys directly inside a
 * folder.
 */
#include "engine/content/ResourceIndex.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace engine {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Works on the path text alone, so both paths must already be canonical. Against "/c", "/c/a.png"
// becomes "a.png" and is inside, while "/d/a.png" becomes "../d/a.png" and is not.
bool IsInside(const std::filesystem::path& file, const std::filesystem::path& root) {
    const std::filesystem::path relative = file.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

ResourceIndex::ResourceIndex(std::filesystem::path root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Canonical, so that link targets can be compared with it later.
    m_Root = fs::weakly_canonical(root, ec);
    if (ec || !fs::is_directory(m_Root, ec)) {
        Log::Error("Content folder '{}' does not exist; no resources can be loaded", root.string());
        m_Root = root;
        return;
    }
    fs::recursive_directory_iterator it(m_Root, fs::directory_options::skip_permission_denied, ec);
    // Each increment sets ec anew, so a failure on a single entry skips that entry, while a
    // failure to advance ends the walk and is reported below.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.') {
            // Hidden folders are not entered, which leaves out everything beneath them too.
            if (entry.is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (entry.is_symlink(ec)) {
            // A folder link is not followed (the iterator's default); a file link must stay inside.
            const fs::path target = fs::weakly_canonical(entry.path(), ec);
            if (ec || !IsInside(target, m_Root)) {
                Log::Warning("Content: '{}' links outside the content folder and is left out", entry.path().string());
                continue;
            }
        }
        if (!entry.is_regular_file(ec)) continue;
        Add(entry.path(), entry.path().lexically_relative(m_Root));
    }
    if (ec) Log::Error("Content folder '{}' could not be read completely: {}", m_Root.string(), ec.message());
    Log::Debug("Content: {} files indexed under '{}'", m_Count, m_Root.string());
}

void ResourceIndex::Add(const std::filesystem::path& file, const std::filesystem::path& relative) {
    ResourceFile entry;
    entry.Extension = Lower(relative.extension().string());
    entry.File = file;
    // "UI/Icon.PNG" gets the key "UI/Icon" and the extension ".png"; the key keeps its case.
    entry.Path = (relative.parent_path() / relative.stem()).generic_string();
    auto& files = m_Files[entry.Path];
    if (!files.empty())
        Log::Debug("Content: '{}' has {} files (another extension: {})", entry.Path, files.size() + 1, entry.Extension);
    // Keeps each list sorted by extension, so the order the file system reports does not decide
    // which comes first, unless two extensions are equal.
    files.insert(std::upper_bound(files.begin(), files.end(), entry,
                                  [](const ResourceFile& a, const ResourceFile& b) { return a.Extension < b.Extension; }),
                 std::move(entry));
    ++m_Count;
}

const ResourceFile* ResourceIndex::Find(std::string_view path, std::span<const std::string> extensions) const {
    const auto it = m_Files.find(path);
    if (it == m_Files.end()) return nullptr;
    // A key exists only once Add has put a file under it, so the list has a first element.
    if (extensions.empty()) return &it->second.front();
    // The caller's order is the preference: with ".png" before ".jpg", the png wins although
    // ".jpg" sorts first. Extensions must be given in lower case with the dot.
    for (const std::string& extension : extensions)
        for (const ResourceFile& file : it->second)
            if (file.Extension == extension) return &file;
    return nullptr;
}

std::vector<std::string> ResourceIndex::List(std::string_view folder) const {
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    // The slash keeps "UI" from matching "UIOld/Icon". An empty folder name leaves the prefix
    // empty and lists the root.
    if (!prefix.empty()) prefix += '/';
    std::vector<std::string> keys;
    for (auto it = m_Files.lower_bound(prefix); it != m_Files.end(); ++it) {
        const std::string& key = it->first;
        // Keys with the same prefix are adjacent in the sorted map, so the first mismatch ends the
        // search.
        if (key.compare(0, prefix.size(), prefix) != 0) break;
        // A further slash means the file lies in a subfolder: for "UI", "UI/Icon" is listed and
        // "UI/Shop/Icon" is not.
        if (key.find('/', prefix.size()) == std::string::npos) keys.push_back(key);
    }
    return keys;
}

}  // namespace engine
