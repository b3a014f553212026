// The foundation's shipped content reads without a problem.

#include "game/foundation/Toast/ToastManager.h"
#include "tests/game/foundation/FoundationFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace OstrelPackages::Tech;

class ShippedContent : public foundation_test::FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        if (!engine::Resources::Open(engine::Resources::DefaultRoot())) GTEST_SKIP() << "no content folder";
    }
};

TEST_F(ShippedContent, StoreDescriptionAndToastLookLoadCleanly) {
    engine::LogCapture capture(engine::LogLevel::Warning);
    Database::Initialize();
    ASSERT_EQ(Database::Registries().size(), 2u);
    EXPECT_NE(Database::FindRegistry(RecordTypes::c_Config), nullptr);
    EXPECT_NE(Database::FindRegistry(RecordTypes::c_Progress), nullptr);
    EXPECT_GT(Database::IdCounter(), 0);
    OstrelPackages::Tool::ToastManager::Reset();
    EXPECT_NE(OstrelPackages::Tool::ToastManager::GetToastData(), nullptr);
    Database::Dispose(true);
    // Lists of record classes other packages register are out of date here (a warning), never an error.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
    OstrelPackages::Tool::ToastManager::Reset();
}

// The shipped description names no list: progress the game makes is still there at the next launch.
TEST_F(ShippedContent, ProgressRecordsComeBackAfterARelaunch) {
    Database::Initialize();
    foundation_test::ItemProgress* item = Database::InstantiateProgress<foundation_test::ItemProgress>();
    item->configId = 3;
    item->amount = 12;
    const int id = item->id;
    Database::Dispose(true);

    // A new process over the same folders.
    Database::Unload();
    engine::Settings::Close();
    engine::Settings::Open(*engine::DataFolder::Current());
    Database::Initialize();
    const std::vector<foundation_test::ItemProgress*> read = Database::GetData<foundation_test::ItemProgress>();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->id, id);
    EXPECT_EQ(read[0]->configId, 3);
    EXPECT_EQ(read[0]->amount, 12);
    EXPECT_GT(Database::UniqueId(), id) << "the counter went on from the last run";
}

}  // namespace
