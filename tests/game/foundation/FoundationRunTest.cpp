// Two runs of the game in one process, over the same data folder: what the first run writes (the time
// manager's counters in the typed preferences, the progress lists of the data layer) the second reads back,
// and what the scene does while the game closes (pause, quit, the last OnDestroy) is safe and kept.

#include "game/foundation/FoundationRoot.h"
#include "game/foundation/Structure/FabricPatch.h"
#include "game/foundation/Structure/PatchRegistry.h"
#include "game/foundation/Structure/ViewModel.h"
#include "game/foundation/Time/TimeManager.h"
#include "tests/game/foundation/FoundationFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace OstrelPackages::Tech;
using foundation_test::BadgeProgress;
using foundation_test::ItemConfig;
using foundation_test::ItemProgress;

// A scene object that keeps a record it was given, and settles the player's preferences as the game closes.
class BadgeHolder : public engine::Component {
public:
    static inline int s_ReadInOnDestroy = -1;

    void Start() override {
        std::vector<BadgeProgress*> badges = Database::GetData<BadgeProgress>();
        m_Badge = badges.empty() ? Database::InstantiateProgress<BadgeProgress>() : badges.front();
        m_Badge->earned = true;
    }
    void OnApplicationPause(bool paused) override {
        if (paused) BinaryPrefs::SetInt("PausedLaunches", BinaryPrefs::GetInt("PausedLaunches", 0) + 1);
    }
    void OnApplicationQuit() override { BinaryPrefs::SetBool("QuitCleanly", true); }
    void OnDestroy() override { s_ReadInOnDestroy = m_Badge ? m_Badge->id : -2; }

private:
    BadgeProgress* m_Badge = nullptr;
};

// A package whose view model counts the launches in a progress record of the first item.
class LaunchViewModel : public Structure::ViewModel {
public:
    int launches = 0;

protected:
    void InitializeViewModel() override {
        std::vector<ItemProgress*> progress = Database::FillProgressData<ItemProgress, ItemConfig>();
        if (!progress.empty()) launches = ++progress.front()->amount;
        OnInitializationComplete();
    }
    void DisposeManaged() override {}
    void DisposeUnmanaged() override {}
};

class LaunchPatch : public Structure::FabricPatch {
protected:
    void FillCollections() override { viewModels.push_back(std::make_shared<LaunchViewModel>()); }
};

class FoundationRun : public ::testing::Test {
protected:
    void SetUp() override {
        foundation_test::WriteText(m_Content.Path() / "Database/DatabaseInfo.json",
                                   foundation_test::c_TestDatabaseInfo);
        foundation_test::WriteText(m_Content.Path() / "Database/Config/Release/ItemConfig.json",
                                   foundation_test::c_TestItemConfigs);
        engine::Clock::Set(m_Clock);
    }
    void TearDown() override {
        engine::Clock::Set(nullptr);
        Structure::PatchRegistry::Clear();
    }

    // One run, as the app does it: open the folders, register, create the root, play some frames, close.
    int Run(bool withBadgeHolder = false) {
        engine::DataFolder::SetCurrent(engine::DataFolder::Open(m_Data.Path()));
        engine::Settings::Open(*engine::DataFolder::Current());
        engine::Resources::Open(m_Content.Path());
        foundation_test::RegisterTestRecords();
        Structure::PatchRegistry::Clear();
        Structure::PatchRegistry::Register<LaunchPatch>("LaunchPatch");
        int launches = 0;
        {
            engine::World world;
            CreateFoundationRoot(world);
            if (withBadgeHolder) world.CreateObject("Badge").AddComponent<BadgeHolder>();
            for (int i = 0; i < 5; ++i) world.Frame(1.0f / 30.0f);
            auto* vm = Structure::FabricFacade::Retailer().GetViewModel<LaunchViewModel>();
            launches = vm ? vm->launches : -1;
            world.Shutdown();
        }
        ReleaseFoundation();
        // The end of the process: nothing survives in memory.
        engine::Settings::Close();
        engine::Resources::Close();
        engine::DataFolder::SetCurrent(std::nullopt);
        BinaryPrefs::DropTable();
        Database::Unload();
        return launches;
    }

    testing_support::TempDir m_Data;
    testing_support::TempDir m_Content;
    std::shared_ptr<engine::FakeClock> m_Clock =
        std::make_shared<engine::FakeClock>(engine::DateTime{2024, 5, 1, 12, 0, 0, 0}.ToUnixMilliseconds());
};

TEST_F(FoundationRun, SecondRunReadsWhatTheFirstWrote) {
    {
        engine::LogCapture capture(engine::LogLevel::Info);
        EXPECT_EQ(Run(), 1);
        EXPECT_TRUE(capture.Contains("TimeManager: day 1, session 1, session 1 of the day (first launch)"));
        EXPECT_TRUE(capture.Contains("Database: wrote"));
    }
    for (const char* key :
         {"TimeManager_LastDay", "TimeManager_DayCount", "TimeManager_SessionCount", "TimeManager_DailySessionCount"})
        EXPECT_TRUE(std::filesystem::exists(m_Data.Path() / (std::string(key) + ".ostrelsave"))) << key;
    EXPECT_TRUE(std::filesystem::exists(m_Data.Path() / "Database/Progress/Release/ItemProgress.json"));
    EXPECT_TRUE(std::filesystem::exists(m_Data.Path() / "Database/Progress/Release/ItemProgress.bytes"));
    EXPECT_TRUE(std::filesystem::exists(m_Data.Path() / "settings.json"));

    m_Clock->Advance(24LL * 3600 * 1000);
    engine::LogCapture capture(engine::LogLevel::Info);
    EXPECT_EQ(Run(), 2) << "the first run's progress was read back";
    EXPECT_TRUE(capture.Contains("TimeManager: day 2, session 2, session 1 of the day"));
    EXPECT_TRUE(capture.Contains(
        "Database: read Tests.ItemProgress (2 records) from data folder: Database/Progress/Release/ItemProgress.json"));
}

TEST_F(FoundationRun, ClosingKeepsRecordsForTheLastObjectsAndSavesWhatPauseAndQuitSet) {
    BadgeHolder::s_ReadInOnDestroy = -1;
    EXPECT_EQ(Run(true), 1);
    // The store was disposed at quit; the scene's object read its record after that, when the world went.
    const int badgeId = BadgeHolder::s_ReadInOnDestroy;
    EXPECT_GE(badgeId, 100) << "a record id from the store's counter";

    engine::LogCapture capture(engine::LogLevel::Info);
    EXPECT_EQ(Run(true), 2);
    EXPECT_EQ(BadgeHolder::s_ReadInOnDestroy, badgeId) << "the same record came back from the first run";
    EXPECT_TRUE(capture.Contains("Database: read Tests.BadgeProgress (1 records)"));

    // The preferences set in the pause and quit handlers of both runs reached the disk.
    engine::DataFolder::SetCurrent(engine::DataFolder::Open(m_Data.Path()));
    EXPECT_EQ(BinaryPrefs::GetInt("PausedLaunches", 0), 2);
    EXPECT_TRUE(BinaryPrefs::GetBool("QuitCleanly", false));
    BinaryPrefs::DropTable();
    engine::DataFolder::SetCurrent(std::nullopt);
}

}  // namespace
