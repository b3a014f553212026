/*
 * Checks how loading scenes by name or build-list index changes the world's objects. The fixture
 * installs a loader that makes one object named after the scene, so finding "Main-object" shows
 * that Main was loaded. A single load replaces what was there except for objects marked to
 * survive, an additive one adds to it, and a failed one leaves it alone.
 */
#include "engine/core/Scene.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

class SceneTest : public WorldTest {
protected:
    void SetUp() override {
        World.Scenes().SetBuildList({"Loading", "Preload", "Main"});
        // engine::World is written in full because the fixture's own World member hides the type
        // name.
        World.Scenes().SetLoader([this](engine::World& w, Scene& s) {
            w.CreateObject(s.Name + "-object");
            ++Loads;
            return true;
        });
    }
    int Loads = 0;
};

}  // namespace

TEST_F(SceneTest, SingleLoadReplacesAndKeepsSurvivors) {
    World.Scenes().Load("Loading");
    Object& keeper = World.CreateObject("keeper");
    World.DontDestroyOnLoad(keeper);
    Handle<Object> loadingObject(World.FindObject("Loading-object"));
    ASSERT_FALSE(loadingObject.IsNone());

    World.Scenes().Load(2);
    // Checked before any Step: the old scene's object is gone as soon as Load returns.
    EXPECT_TRUE(loadingObject.IsNone());
    EXPECT_EQ(World.FindObject("keeper"), &keeper);
    EXPECT_NE(World.FindObject("Main-object"), nullptr);
    EXPECT_EQ(World.Scenes().Active().Name, "Main");
    EXPECT_EQ(World.Scenes().LoadedCount(), 1u);
    Step();
    EXPECT_EQ(World.FindObject("keeper"), &keeper);
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndAsyncReportsProgress) {
    World.Scenes().Load("Loading");
    auto load = World.Scenes().LoadAsync("Preload", LoadMode::Additive);
    float last = -1.0f;
    int frames = 0;
    // The limit of 20 frames keeps a load that doesn't finish from hanging the test.
    while (!load->IsDone() && frames < 20) {
        EXPECT_GE(load->Progress(), last);
        last = load->Progress();
        Step();
        ++frames;
    }
    ASSERT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_GT(frames, 1);
    EXPECT_EQ(World.Scenes().LoadedCount(), 2u);
    EXPECT_EQ(World.Scenes().Active().Name, "Loading");
    EXPECT_NE(World.FindObject("Preload-object"), nullptr);
    EXPECT_NE(World.FindObject("Loading-object"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndChangesNothing) {
    World.Scenes().Load("Loading");
    EXPECT_EQ(World.Scenes().Load("Nope"), nullptr);
    // The build list has indices 0 to 2, so 7 is out of range.
    EXPECT_EQ(World.Scenes().Load(7), nullptr);
    EXPECT_EQ(World.Scenes().Active().Name, "Loading");
    EXPECT_NE(World.FindObject("Loading-object"), nullptr);
}
