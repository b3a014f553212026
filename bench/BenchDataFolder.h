#pragma once
// A bench's data folder: fresh, one a process (runs side by side must not read each other's saved progress),
// made current with its settings open, and gone with everything in it when the bench ends.

#include "engine/storage/DataFolder.h"
#include "engine/storage/Settings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>

namespace bench {

class BenchDataFolder {
public:
    // `settings` is the settings.json the bench starts from; empty for none.
    BenchDataFolder(std::string_view name, std::string_view settings)
        : m_Path(std::filesystem::temp_directory_path() /
                 (std::string(name) + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(m_Path);
        m_Folder = engine::DataFolder::Open(m_Path);
        if (!m_Folder) return;
        if (!settings.empty()) m_Folder->Write("settings.json", settings);
        engine::Settings::Open(*m_Folder);
        engine::DataFolder::SetCurrent(m_Folder);
    }
    ~BenchDataFolder() {
        if (m_Folder) {
            engine::Settings::Close();
            engine::DataFolder::SetCurrent(std::nullopt);
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    BenchDataFolder(const BenchDataFolder&) = delete;
    BenchDataFolder& operator=(const BenchDataFolder&) = delete;

    explicit operator bool() const { return m_Folder.has_value(); }
    engine::DataFolder& Folder() { return *m_Folder; }

private:
    std::filesystem::path m_Path;
    std::optional<engine::DataFolder> m_Folder;
};

}  // namespace bench
