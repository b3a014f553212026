/*
 * Gives tests two separate temporary folders, one for what the game writes and one for what it
 * ships with. SetUp opens the data folder with its settings and registers the record classes,
 * while the content folder stays closed until a test calls ShipTestContent, or writes its own
 * files and then calls OpenContent. The services opened here are reached through static calls and
 * outlive a single test, so TearDown closes them again to keep one test's state out of the next.
 */
#pragma once
// Shared set-up of the foundation's tests: a world, a temporary data folder opened as the app's (settings
// included), a temporary content folder, and record classes for the data layer.

#include "engine/content/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Settings.h"
#include "game/foundation/Data/Data.h"
#include "game/foundation/Data/Database.h"
#include "game/foundation/Data/RecordTypes.h"
#include "game/foundation/Prefs/BinaryPrefs.h"
#include "game/foundation/Structure/FabricFacade.h"
#include "game/foundation/Structure/PatchRegistry.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace foundation_test {

struct ItemConfig : OstrelPackages::Tech::Config {
    int price = 0;
    template <class V>
    void Visit(V& v) {
        // The base class visits its own fields first; without this call they would be missing from
        // what is read and written.
        Config::Visit(v);
        v.Field("price", price);
    }
};

struct ItemProgress : OstrelPackages::Tech::Progress<ItemConfig> {
    int amount = 0;
    // Clears the field declared here only; what the base classes hold is left as it was.
    void Reset() override { amount = 0; }
    template <class V>
    void Visit(V& v) {
        Progress<ItemConfig>::Visit(v);
        v.Field("amount", amount);
    }
};

// A progress class the store description does not list.
struct BadgeProgress : OstrelPackages::Tech::Progress<ItemConfig> {
    bool earned = false;
    void Reset() override { earned = false; }
    template <class V>
    void Visit(V& v) {
        Progress<ItemConfig>::Visit(v);
        v.Field("earned", earned);
    }
};

inline void RegisterTestRecords() {
    // These names have to match "fullName" in c_TestDatabaseInfo, which is how a list there is
    // tied to its class.
    OstrelPackages::Tech::RecordTypes::Register<ItemConfig>("Tests.ItemConfig");
    OstrelPackages::Tech::RecordTypes::Register<ItemProgress>("Tests.ItemProgress");
    OstrelPackages::Tech::RecordTypes::Register<BadgeProgress>("Tests.BadgeProgress");
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    // An output stream does not create missing folders; without this the open would fail silently
    // and nothing would be written.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // An existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, just as an empty file does.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A config registry shipped among the resources and a progress registry in the data folder, written as JSON
// and as bytes.
inline constexpr const char* c_TestDatabaseInfo = R"({
  "IdCounter": 100,
  "registryInfo": [
    {"baseFullname": "OstrelPackages.Tech.Config",
     "parsingInfo": {"path": "Database/Config/", "fileName": "Config", "readingParams": [5], "writingParams": []},
     "dataLists": [{"parsingName": "ItemConfig", "fullName": "Tests.ItemConfig", "Name": "ItemConfig"}]},
    {"baseFullname": "OstrelPackages.Tech.Progress",
     "parsingInfo": {"path": "Database/Progress/", "fileName": "Progress", "readingParams": [37, 38],
                     "writingParams": [37, 38]},
     "dataLists": [{"parsingName": "ItemProgress", "fullName": "Tests.ItemProgress", "Name": "ItemProgress"}]}
  ]
})";

inline constexpr const char* c_TestItemConfigs =
    R"({"data": [{"id": 1, "name": "Coin", "price": 5}, {"id": 2, "name": "Gem", "price": 50}]})";

class FoundationTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        OpenDataFolder();
        RegisterTestRecords();
    }

    void TearDown() override {
        // The order matters: the fabric is disposed while the store, preferences and data folder
        // are still open, and the folder is withdrawn only after the settings opened on it are
        // closed.
        OstrelPackages::Tech::Structure::FabricFacade::Dispose();
        OstrelPackages::Tech::Database::Unload();
        OstrelPackages::Tech::BinaryPrefs::DropTable();
        engine::Settings::Close();
        engine::DataFolder::SetCurrent(std::nullopt);
        engine::Resources::Close();
        engine::Clock::Set(nullptr);
    }

    void OpenDataFolder() {
        // The settings are opened on the current folder, so it has to be set first.
        engine::DataFolder::SetCurrent(engine::DataFolder::Open(m_Data.Path()));
        engine::Settings::Open(*engine::DataFolder::Current());
    }

    // Writes the test store description and shipped lists, then opens the content folder.
    void ShipTestContent(const std::string& info = c_TestDatabaseInfo) {
        WriteContent("Database/DatabaseInfo.json", info);
        // The path mirrors the description: "Database/Config/", then "Release/", then the list
        // name ItemConfig with its extension.
        WriteContent("Database/Config/Release/ItemConfig.json", c_TestItemConfigs);
        OpenContent();
    }
    void WriteContent(const std::string& relative, const std::string& text) {
        WriteText(m_Content.Path() / relative, text);
    }
    void OpenContent() { engine::Resources::Open(m_Content.Path()); }

    std::filesystem::path DataPath(const std::string& relative) const { return m_Data.Path() / relative; }

    testing_support::TempDir m_Data;
    testing_support::TempDir m_Content;
};

}  // namespace foundation_test
