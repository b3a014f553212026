/*
 * Runs the static Database against real folders: shipped configuration records and a description
 * go in, progress records are created, written as JSON or bytes, and read back after a simulated
 * restart. The usual path is ShipTestContent, Initialize, InstantiateProgress or FillProgressData,
 * Write, Relaunch and then GetData, which hands out pointers to records the store holds. Because
 * Database and Settings are process-wide, a test must unload the store before it can load again.
 * Many cases deal with damaged, unreadable or misplaced files and check what is kept on disk; the
 * last ones check the flag arithmetic that selects formats and paths.
 */
#include "game/foundation/Data/Database.h"
#include "game/foundation/Data/SerializationHelper.h"
#include "tests/game/foundation/FoundationFixture.h"
#include "tests/support/BadFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace OstrelPackages::Tech;
using foundation_test::BadgeProgress;
using foundation_test::ItemConfig;
using foundation_test::ItemProgress;

class DatabaseTest : public foundation_test::FoundationTest {
protected:
    // A new process over the same folders.
    void Relaunch() {
        // The store is unloaded without a write, so only what a test has saved itself comes back.
        // Settings are closed and opened again because the id counter must be read from disk, and
        // they must be open before Initialize looks for it.
        Database::Unload();
        engine::Settings::Close();
        engine::Settings::Open(*engine::DataFolder::Current());
        Database::Initialize();
    }
    // ProgressFile("Release", ".bytes") leads to Database/Progress/Release/ItemProgress.bytes in
    // the data folder; the version is a folder name, not a part of the file name.
    std::filesystem::path ProgressFile(const char* version, const char* extension = ".json") const {
        return DataPath(std::string("Database/Progress/") + version + "/ItemProgress" + extension);
    }
};

TEST_F(DatabaseTest, SubscribeQueuesUntilInitialisedAndRunsAtOnceAfter) {
    ShipTestContent();
    int runs = 0;
    Database::Subscribe([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    // Initialize runs the callback queued above as well as its own, which takes the count from 0
    // to 2.
    Database::Initialize([&] { ++runs; });
    EXPECT_EQ(runs, 2);
    Database::Subscribe([&] { ++runs; });
    EXPECT_EQ(runs, 3);
}

TEST_F(DatabaseTest, ReadsShippedConfigurationRecords) {
    ShipTestContent();
    Database::Initialize();
    const std::vector<ItemConfig*> items = Database::GetData<ItemConfig>();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->name, "Gem");
    EXPECT_EQ(items[1]->price, 50);
    EXPECT_EQ(items[0]->ToString(), "1 - Coin");
    EXPECT_EQ(Database::GetData<Config>().size(), 0u) << "only records of exactly the class asked for";
    EXPECT_EQ(Database::GetData<Config>(true).size(), 2u) << "or of its subclasses too";
    EXPECT_EQ(Database::GetDataAs<ItemConfig>([](const ItemConfig& c) { return c.price > 10; }).size(), 1u);
    // Covers depends on the description and not on records: the progress type is covered although
    // its list is still empty.
    EXPECT_TRUE(Database::Covers<ItemProgress>());
    EXPECT_TRUE(Database::GetData<ItemProgress>().empty());
}

TEST_F(DatabaseTest, FirstLaunchProgressIsWrittenAndReadBack) {
    ShipTestContent();
    Database::Initialize();
    // One progress record is made for each of the two configuration records, so the ids 100 and
    // 101 are used up and the next free one is 102.
    std::vector<ItemProgress*> progress = Database::FillProgressData<ItemProgress, ItemConfig>();
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_EQ(progress[0]->id, 100) << "ids come from the counter of the description";
    EXPECT_EQ(progress[1]->GetConfig()->name, "Gem");
    progress[1]->amount = 7;
    Database::Write(Database::c_WriteEverything);

    EXPECT_TRUE(std::filesystem::exists(ProgressFile("Release")));
    EXPECT_TRUE(std::filesystem::exists(ProgressFile("Release", ".bytes")));
    EXPECT_FALSE(std::filesystem::exists(ProgressFile("Temp"))) << "moved over the released version";
    EXPECT_NE(foundation_test::ReadText(ProgressFile("Release")).find("\"configId\": 2"), std::string::npos);

    Relaunch();
    // Both configuration records already have their progress from disk, so this call adds none; a
    // third record or a new id here would mean that the match by configId had failed.
    progress = Database::FillProgressData<ItemProgress, ItemConfig>();
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_EQ(progress[1]->amount, 7);
    EXPECT_EQ(progress[1]->id, 101);
    EXPECT_EQ(progress[1]->GetConfig()->price, 50) << "bound again by configId";
    EXPECT_EQ(Database::UniqueId(), 102) << "the counter came back from the settings";
}

TEST_F(DatabaseTest, BinaryFormatRoundTrip) {
    // The progress registry read as bytes only.
    std::string info = foundation_test::c_TestDatabaseInfo;
    // The replacement is padded to the same nine characters, which keeps the layout of the JSON.
    // If the description no longer held this text, find would return npos and replace would throw
    // std::out_of_range.
    info.replace(info.find("[37, 38],"), 9, "[38],    ");
    ShipTestContent(info);
    Database::Initialize();
    Database::InstantiateProgress<ItemProgress>()->amount = 3;
    Database::Write(Database::c_WriteEverything);
    Relaunch();
    const std::vector<ItemProgress*> progress = Database::GetData<ItemProgress>();
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0]->amount, 3);
}

TEST_F(DatabaseTest, TemporaryVersionIsPreferredAndAGarbledOneIsSetAside) {
    ShipTestContent();
    foundation_test::WriteText(ProgressFile("Release"), R"({"data": [{"id": 5, "configId": 1, "amount": 1}]})");
    // Both versions hold the same record id and differ only in amount, so the amount tells which
    // file was read: 2 for Temp, 1 for Release.
    foundation_test::WriteText(ProgressFile("Temp"), R"({"data": [{"id": 5, "configId": 1, "amount": 2}]})");
    Database::Initialize();
    ASSERT_EQ(Database::GetData<ItemProgress>().size(), 1u);
    EXPECT_EQ(Database::GetData<ItemProgress>()[0]->amount, 2);

    foundation_test::WriteText(ProgressFile("Temp"), "{\"data\": [tru");
    // The capture has to exist before Relaunch, since the error is logged while the lists are
    // being loaded.
    engine::LogCapture capture;
    Relaunch();
    ASSERT_EQ(Database::GetData<ItemProgress>().size(), 1u);
    EXPECT_EQ(Database::GetData<ItemProgress>()[0]->amount, 1) << "the released version stands in";
    EXPECT_TRUE(std::filesystem::exists(ProgressFile("Temp").string() + ".corrupt"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "ItemProgress.json"));
}

TEST_F(DatabaseTest, GarbledListFileGivesDefaultsAndIsKept) {
    ShipTestContent();
    foundation_test::WriteText(ProgressFile("Release", ".json"), "not json at all");
    Database::Initialize();
    EXPECT_TRUE(Database::GetData<ItemProgress>().empty());
    EXPECT_TRUE(std::filesystem::exists(ProgressFile("Release").string() + ".corrupt"));
    // A new record gives the following write something to put at the released path, which is free
    // again after the refused file was renamed.
    Database::InstantiateProgress<ItemProgress>();
    Database::Write(Database::c_WriteEverything);
    EXPECT_TRUE(std::filesystem::exists(ProgressFile("Release").string() + ".corrupt")) << "never overwritten";
}

// The worst a disk holds in place of a progress list, at two launches: a file that was read and refused is
// set aside and the progress written after it comes back; one that cannot be read is never saved over, not
// even through a temporary version that would win over it at the next launch.
TEST_F(DatabaseTest, BadListFilesAreSetAsideOrLeftAlone) {
    ShipTestContent();
    // The sample text carries amount 9 while the test saves 4, so a record that slipped in from
    // the bad file could not pass for one written here.
    for (const testing_support::BadFile& bad : testing_support::BadFiles(
             engine::c_ReadLargeSave.MaxBytes, R"({"data": [{"id": 5, "configId": 1, "amount": 9}]})")) {
        SCOPED_TRACE(bad.Name);
        // A data folder of its own: an unreadable file stays unsaved for the rest of the process.
        testing_support::TempDir data;
        // The folder must be current before the first Relaunch, which opens the settings and loads
        // the lists from it.
        engine::DataFolder::SetCurrent(engine::DataFolder::Open(data.Path()));
        const std::filesystem::path released = data.Path() / "Database/Progress/Release/ItemProgress.json";
        std::filesystem::create_directories(released.parent_path());
        bad.Make(released);
        for (int launch = 0; launch < 2; ++launch) {
            engine::LogCapture capture;
            Relaunch();
            const std::vector<ItemProgress*> read = Database::GetData<ItemProgress>();
            // On the first launch no kind of bad file yields a record. On the second, a refused
            // file has made way for the list saved by the first launch, while an unreadable one
            // still blocks the path and leaves the list empty.
            if (launch == 0 || bad.Unreadable) {
                EXPECT_TRUE(read.empty());
            } else {
                ASSERT_EQ(read.size(), 1u);
                EXPECT_EQ(read[0]->amount, 4);
            }
            // With an unreadable file this creates a record at both launches, so each Write has
            // something it must hold back.
            if (read.empty()) Database::InstantiateProgress<ItemProgress>()->amount = 4;
            Database::Write(Database::c_WriteEverything);
            if (launch == 0) {
                EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "ItemProgress.json"));
            }
        }
        // The store and the settings are shut before the temporary folder goes out of scope, and
        // before the disk is inspected, so nothing later in the round can change the files.
        Database::Unload();
        engine::Settings::Close();
        if (bad.Unreadable) {
            EXPECT_TRUE(testing_support::LeftInPlace(bad, released));
            EXPECT_FALSE(std::filesystem::exists(data.Path() / "Database/Progress/Temp/ItemProgress.json"))
                << "it would win at the next launch";
        } else {
            EXPECT_TRUE(testing_support::SetAside(released));
        }
    }
}

TEST_F(DatabaseTest, WriteOptionsDirtyFlagAndTemporaryVersion) {
    ShipTestContent();
    Database::Initialize();
    Database::InstantiateProgress<ItemProgress>();
    DataRegistry* registry = Database::FindRegistry(RecordTypes::c_Progress);
    ASSERT_NE(registry, nullptr);
    // The registry finds a list by its full type name, "Tests.ItemProgress", whereas its file
    // carries only the last part, "ItemProgress".
    IDataList* list = registry->Find("Tests.ItemProgress");
    ASSERT_NE(list, nullptr);

    // A temporary write saves the data but leaves the dirty flag set; otherwise the plain write
    // below would skip the list and no released file would appear.
    Database::Write(ParsingMasks::Json | ParsingMasks::asTempVersion);
    EXPECT_TRUE(std::filesystem::exists(ProgressFile("Temp")));
    EXPECT_FALSE(std::filesystem::exists(ProgressFile("Release"))) << "the released file is left alone";
    EXPECT_TRUE(list->Info.isDirty) << "still waiting to be released";

    Database::Write(ParsingMasks::Json | ParsingMasks::Binary);
    EXPECT_TRUE(std::filesystem::exists(ProgressFile("Release")));
    EXPECT_TRUE(std::filesystem::exists(ProgressFile("Release", ".bytes"))) << "both formats of a dirty list";
    EXPECT_FALSE(list->Info.isDirty);

    // Deleting the file makes a skipped write visible: had it stayed, a clean list that was left
    // out would look the same as one written again.
    std::filesystem::remove(ProgressFile("Release"));
    Database::Write(ParsingMasks::Json);
    EXPECT_FALSE(std::filesystem::exists(ProgressFile("Release"))) << "a clean list is written only with Force";
    Database::Write(ParsingMasks::Json | ParsingMasks::Force);
    EXPECT_TRUE(std::filesystem::exists(ProgressFile("Release")));
}

TEST_F(DatabaseTest, ListWithoutADescriptionIsWrittenUnderItsNameAndReadBack) {
    ShipTestContent();
    Database::Initialize();
    engine::LogCapture capture(engine::LogLevel::Warning);
    BadgeProgress* badge = Database::InstantiateProgress<BadgeProgress>();
    badge->earned = true;
    // The id is copied before Dispose, so the record pointer need not be used once the store has
    // let go of its contents.
    const int id = badge->id;
    // With true, Dispose saves the lists itself: no Write call comes before the check for the
    // file.
    Database::Dispose(true);
    EXPECT_TRUE(std::filesystem::exists(DataPath("Database/Progress/Release/BadgeProgress.json")));
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0);

    Relaunch();
    std::vector<BadgeProgress*> badges = Database::GetData<BadgeProgress>();
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(badges[0]->id, id);
    EXPECT_TRUE(badges[0]->earned);
    Database::InstantiateProgress<BadgeProgress>();
    EXPECT_EQ(Database::GetData<BadgeProgress>().size(), 2u) << "new records join the list that was read";
}

TEST_F(DatabaseTest, ListWhoseFileCannotBeReadIsNeverOverwritten) {
    ShipTestContent();
    // There, but not readable as a file.
    std::filesystem::create_directories(ProgressFile("Release"));
    engine::LogCapture capture;
    Database::Initialize();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Tests.ItemProgress is not saved this run"));
    Database::InstantiateProgress<ItemProgress>()->amount = 1;
    // A second list without this trouble shows that the ban on saving applies to one list and not
    // to the whole Write.
    Database::InstantiateProgress<BadgeProgress>();
    Database::Write(Database::c_WriteEverything);
    EXPECT_FALSE(std::filesystem::exists(ProgressFile("Temp"))) << "nothing written over what could not be read";
    EXPECT_TRUE(std::filesystem::is_directory(ProgressFile("Release")));
    EXPECT_TRUE(std::filesystem::exists(DataPath("Database/Progress/Release/BadgeProgress.json")))
        << "the other lists are saved as usual";
}

TEST_F(DatabaseTest, IdCounterAndSavedId) {
    ShipTestContent();
    // Initialize picks up the saved id, so it has to be set beforehand. A value of 0 counts as
    // nothing saved and the description's 100 stays in force.
    engine::Settings::Instance().SetInt("databaseId", 0);
    Database::Initialize();
    EXPECT_EQ(Database::IdCounter(), 100) << "a saved 0 keeps the counter of the description";
    Database::Dispose(false);
    Database::Unload();
    // The settings stay open here, unlike in Relaunch, and the new value is set only after the
    // store is unloaded. The next Initialize then takes 5 over the description's 100, hands it out
    // and moves on to 6.
    engine::Settings::Instance().SetInt("databaseId", 5);
    Database::Initialize();
    EXPECT_EQ(Database::UniqueId(), 5);
    EXPECT_EQ(Database::IdCounter(), 6);
}

TEST_F(DatabaseTest, OutdatedClassesAndUnsafePathsAreNotRead) {
    std::string info = foundation_test::c_TestDatabaseInfo;
    info.replace(info.find("\"path\": \"Database/Progress/\""), 28, "\"path\": \"../../outside/\"   ");
    // Renaming the type in the description to one with no class behind it makes the list outdated:
    // it is flagged and reported with a warning, and loading carries on.
    info.replace(info.find("\"Tests.ItemConfig\""), 18, "\"Tests.GoneConfig\"");
    ShipTestContent(info);
    engine::LogCapture capture;
    Database::Initialize();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                                 "Data type Tests.GoneConfig is out dated and the deserialization of this is type now "
                                 "impossible"));
    EXPECT_TRUE(Database::Info().registryInfo[0].dataLists[0].outDated);
    Database::InstantiateProgress<ItemProgress>();
    Database::Write(Database::c_WriteEverything);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "refused path"));
    EXPECT_FALSE(std::filesystem::exists(m_Data.Path().parent_path() / "outside"));
}

TEST_F(DatabaseTest, MissingDescriptionStartsAnEmptyStoreAndStillRunsCallbacks) {
    OpenContent();  // nothing in it
    engine::LogCapture capture;
    bool ran = false;
    // The callback runs even when loading fails, so code waiting on Initialize is not left hanging
    // by a missing description.
    Database::Initialize([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Database/DatabaseInfo"));
    EXPECT_TRUE(Database::GetData<ItemConfig>().empty());
    ItemProgress* loose = Database::InstantiateProgress<ItemProgress>();
    ASSERT_NE(loose, nullptr) << "usable for the run even though nothing covers it";
    EXPECT_EQ(Database::GetData<ItemProgress>(), std::vector<ItemProgress*>{loose}) << "and found again";
}

TEST_F(DatabaseTest, RemovingRecordsListsAndRegistries) {
    ShipTestContent();
    Database::Initialize();
    ItemProgress* progress = Database::InstantiateProgress<ItemProgress>();
    // The record is passed by reference and must not be touched through the pointer after it has
    // been removed.
    EXPECT_TRUE(Database::RemoveProgress(*progress));
    EXPECT_TRUE(Database::GetData<ItemProgress>().empty());
    EXPECT_TRUE(Database::RemoveCollection<ItemConfig>());
    EXPECT_TRUE(Database::GetData<ItemConfig>().empty());
    // Removing the registry ends the coverage too, unlike an empty list, which is still covered.
    EXPECT_TRUE(Database::RemoveRegistry(RecordTypes::c_Progress));
    EXPECT_FALSE(Database::Covers<ItemProgress>());
}

TEST(ParsingInfo, FlagMatchingAndPaths) {
    // The mask 3 | 4 is 7. 37 is 32 + 4 + 1 and shares 4 and one of the low two bits with it; 9 is
    // 8 + 1 and lacks the 4; 36 is 32 + 4 and has neither low bit. A match needs both parts.
    EXPECT_TRUE(ParsingInfo::AreParamsMatchingMask(37, 3 | 4));
    EXPECT_FALSE(ParsingInfo::AreParamsMatchingMask(9, 3 | 4)) << "an editor-only entry";
    EXPECT_FALSE(ParsingInfo::AreParamsMatchingMask(36, 3 | 4)) << "no format";
    // The mask 131 | 4 is 128 + 4 + 3. A matching entry keeps its own bits and gains the 128,
    // giving 165; 8 shares no bit with the mask and yields 0.
    EXPECT_EQ(ParsingInfo::GetComposedParams(37, 131 | 4), 37 | 128);
    EXPECT_EQ(ParsingInfo::GetComposedParams(8, 131 | 4), 0);
    ParsingInfo parsing;
    parsing.path = "Database/Progress/";
    parsing.fileName = "All";
    parsing.readingParams = {9, 38, 37};
    // Both 38 and 37 match, and 38 is returned because it stands earlier in the list; 9 is passed
    // over for want of the 4.
    EXPECT_EQ(parsing.GetReadingParsingParams(3 | 4), 38) << "the first match in order of preference";
    EXPECT_EQ(parsing.GetFullPath(37, "Shop"), "Database/Progress/Temp/Shop.json");
    EXPECT_EQ(parsing.GetFullPath(38, "Shop", true), "Database/Progress/Release/Shop.bytes");
    // With the 16 added, the entry's own fileName replaces the list name and the version folder
    // drops out of the path.
    EXPECT_EQ(parsing.GetFullPath(37 | 16, "Shop"), "Database/Progress/All.json");
}

TEST_F(DatabaseTest, UniqueIdReturnsTheCounterThenIncrements) {
    std::string info = foundation_test::c_TestDatabaseInfo;
    // Only the first "100" in the description is changed, padded to three characters. No saved id
    // is set in this test, so the counter starts from the description.
    info.replace(info.find("100"), 3, "5  ");
    ShipTestContent(info);
    Database::Initialize();
    EXPECT_EQ(Database::UniqueId(), 5);
    EXPECT_EQ(Database::IdCounter(), 6);
}

}  // namespace
