#pragma once
// Every file under the content folder, keyed by its path without extension ("Database/DatabaseInfo"), built
// once at start-up. Names that come from data are looked up here and never joined into file paths, so nothing
// outside the content folder can be reached: a key is only ever matched against what the scan found.
//
// The scan skips hidden files and folders (".git", ".DS_Store"), does not descend into folder links, and
// leaves out file links that lead outside the folder. Two files that differ only in their extension share a
// key; a look-up can name the extensions it accepts (".png" for a texture, ".json" for a material).

#include <filesystem>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ResourceFile {
    std::string Path;            // the key: "Textures/Wood"
    std::string Extension;       // ".png"; empty for a file without one
    std::filesystem::path File;  // where it is on disk, inside the content folder

    // The file relative to the content folder, for messages: "Textures/Wood.png".
    std::string FileName() const { return Path + Extension; }
};

class ResourceIndex {
public:
    ResourceIndex() = default;
    // Scans `root`. An index of a missing folder is empty (and says so in the log).
    explicit ResourceIndex(std::filesystem::path root);

    const std::filesystem::path& Root() const { return m_Root; }
    size_t Size() const { return m_Count; }

    // The file for `path`; null when there is none, or none with one of `extensions` (lower case, with the
    // dot; empty accepts any, the first in alphabetical order of extension).
    const ResourceFile* Find(std::string_view path, std::span<const std::string> extensions = {}) const;
    bool Contains(std::string_view path) const { return Find(path) != nullptr; }

    // Keys of the files directly inside `folder` ("" for the top), sorted; each key once.
    std::vector<std::string> List(std::string_view folder) const;

private:
    void Add(const std::filesystem::path& file, const std::filesystem::path& relative);

    std::filesystem::path m_Root;
    std::map<std::string, std::vector<ResourceFile>, std::less<>> m_Files;
    size_t m_Count = 0;
};

}  // namespace engine
