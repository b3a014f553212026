/*
 * Loads scenes from JSON files and checks what the world holds afterwards. The fixture writes the
 * files, opens the index, installs the loader in the world and sets the build list; the tests then
 * load by name or by position in that list. One test follows references between root objects and
 * loads the scene a second time, the other covers a scene with a wrong field and one without a
 * file.
 */
#include "engine/content/SceneLoader.h"
#include "engine/content/ObjectDump.h"
#include "engine/core/Log.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/engine/content/TestComponents.h"

using namespace engine;
using namespace content_test;

namespace {

class SceneLoaderTest : public ContentTest {
protected:
    void SetUp() override {
        RegisterTestComponents();
        Write("Templates/Ball.json", R"({"name": "Ball", "components": [{"type": "Sphere", "Radius": 2}]})");
        // Spawner comes first but refers to Ball and Track/End, which are listed after it, so
        // references can't be settled until all the roots are known. The third root has no name
        // here and takes "Ball" from its template.
        Write("Scenes/Level.json", R"({"objects": [
            {"name": "Spawner", "components": [{"type": "Spin", "Body": {"ref": "Ball"},
                                                "Pin": {"Target": {"ref": "Track/End"}}, "Spawn": "Templates/Ball"}]},
            {"name": "Track", "children": [{"name": "End", "transform": {"position": [0, 0, 30]}}]},
            {"template": "Templates/Ball", "transform": {"position": [0, 1, 0]}}
        ]})");
        Write("Scenes/Broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Spin", "Speed": "x"}]}]})");
        Open();
        InstallSceneLoader(World);
        // The order matters: Load(0) means Level. Absent is listed without having a file, so its
        // load fails at the resource and not at the list.
        World.Scenes().SetBuildList({"Level", "Broken", "Absent"});
    }
};

}  // namespace

TEST_F(SceneLoaderTest, LoadsTheSceneFileWithReferencesAcrossRoots) {
    Scene* scene = World.Scenes().Load("Level");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->Roots.size(), 3u);
    Object* spawner = World.FindObject("Spawner");
    Object* ball = World.FindObject("Ball");
    ASSERT_TRUE(spawner && ball);
    EXPECT_EQ(spawner->GetScene(), scene);
    auto* spin = spawner->GetComponent<Spin>();
    // Handles before and between the given ones stay none; each reference lands on its own field.
    EXPECT_TRUE(spin->Target.IsNone());
    EXPECT_TRUE(spin->Sharp.IsNone());
    EXPECT_EQ(spin->Pin.Target.Get(), &World.FindObject("Track")->GetTransform().Find("End")->GetObject());
    // The file gives just {"ref": "Ball"}; the type of the field selects the Sphere on that
    // object.
    EXPECT_EQ(spin->Body.Get(), ball->GetComponent<Sphere>());
    EXPECT_FLOAT_EQ(ball->GetComponent<Sphere>()->Radius, 2.0f);
    EXPECT_EQ(spin->Awakes, 1);
    EXPECT_EQ(spin->Spawn, Resources::Load<Template>("Templates/Ball"));

    // A scene dump reads back: references in it are scene-relative.
    EXPECT_EQ(DumpScene(*scene)["objects"][0]["components"][0]["Pin"]["Target"]["ref"], "Track/End");

    // Loading it again makes fresh objects from the cached file.
    World.Scenes().Load(0);
    // The old pointer is read straight after the reload, with no frame run in between.
    EXPECT_TRUE(spawner->IsDestroyed());
    EXPECT_NE(World.FindObject("Spawner"), nullptr);
    EXPECT_NE(World.FindObject("Spawner"), spawner);
}

TEST_F(SceneLoaderTest, ABrokenOrMissingSceneIsAnErrorAndBuildsNothing) {
    LogCapture log;
    World.Scenes().Load("Broken");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scenes/Broken.json: A/Spin.Speed: expected number"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'Broken' could not be loaded"));
    EXPECT_EQ(World.FindObject("A"), nullptr);

    World.Scenes().Load("Absent");
    // Two messages are expected: the resource error tells which file is missing, the scene error
    // which load failed because of it.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Resource 'Scenes/Absent' (template) not found"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'Absent' could not be loaded"));
}
