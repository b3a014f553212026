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

}  // namespace
