/*
 * Checks that CreateFoundationRoot builds a persistent object with the time manager and the tailor
 * on it and brings the database up, and that the foundation's components can be found in the
 * registry by full name.
 */
#include "game/foundation/FoundationComponents.h"
#include "game/foundation/FoundationRoot.h"
#include "game/foundation/Structure/FabricTailor.h"
#include "game/foundation/Time/TimeManager.h"
#include "tests/game/foundation/FoundationFixture.h"

#include "engine/content/ComponentRegistry.h"

#include <gtest/gtest.h>

namespace {

using namespace OstrelPackages::Tech;

class FoundationRootTest : public foundation_test::FoundationTest {};

TEST_F(FoundationRootTest, RootHoldsTheTimeManagerAndTheTailorAcrossSceneLoads) {
    // The content has to be in place before the root is made, because creating the root already
    // initialises the database, with no frame in between.
    ShipTestContent();
    engine::Object& root = CreateFoundationRoot(World);
    EXPECT_EQ(root.Name(), "OstrelPackages");
    EXPECT_NE(root.GetComponent<TimeManager>(), nullptr);
    EXPECT_NE(root.GetComponent<Structure::FabricTailor>(), nullptr);
    EXPECT_EQ(TimeManager::Instance(), root.GetComponent<TimeManager>());
    EXPECT_EQ(root.GetScene(), &World.Scenes().Persistent());
    EXPECT_TRUE(Database::IsInitialized());
}

TEST(FoundationComponents, RegisteredUnderTheirFullNames) {
    RegisterFoundationComponents();
    for (const char* name : {"OstrelPackages.Tech.Structure.FabricTailor", "OstrelPackages.Tech.TimeManager",
                             "OstrelPackages.Tool.PoolManager", "OstrelPackages.Tool.ButtonHub"})
        EXPECT_NE(engine::ComponentRegistry::Find(std::string_view(name)), nullptr) << name;
}

}  // namespace
