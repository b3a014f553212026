/*
 * Checks an animator built from files: a controller and a template are written to a temporary
 * folder, the folder is opened as the content root, and the template is instantiated and stepped.
 * The animator must take its speed and controller from content, move the child the clip names, and
 * survive copying. Resources is shared static state, so the folder is opened in the test and
 * closed in teardown.
 */
#include "engine/animation/AnimationComponents.h"
#include "engine/animation/Animator.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class AnimatorContentTest : public testing_support::WorldTest {
protected:
    void Write(const std::string& relative, std::string_view text) {
        const auto file = m_Folder.Path() / relative;
        // The parent folder has to exist first, since an ofstream does not create directories.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void TearDown() override { engine::Resources::Close(); }

    testing_support::TempDir m_Folder;
};

TEST_F(AnimatorContentTest, TemplateAnimatorPlaysItsControllerFromContent) {
    engine::RegisterAnimationComponents();
    Write("Animators/Door.json", R"({
        // comments are allowed in content
        "DefaultState": "Shut",
        "Parameters": [{"Name": "Open"}],
        "States": [{"Name": "Shut"}, {"Name": "Swing", "Clip": "Swing"}],
        "Transitions": [{"From": "Shut", "To": "Swing", "Conditions": [{"Parameter": "Open"}]}],
        "Clips": [{"Name": "Swing", "Tracks": [{"Path": "Panel", "Property": "LocalScale",
                   "X": {"Keys": [{"Time": 0, "Value": 1}, {"Time": 1, "Value": 1}]},
                   "Y": {"Keys": [{"Time": 0, "Value": 2}, {"Time": 1, "Value": 2}]}}]}]})");
    Write("Templates/Door.json", R"({"name": "Door",
        "components": [{"type": "Animator", "Controller": "Animators/Door", "Speed": 2}],
        "children": [{"name": "Panel"}]})");
    ASSERT_TRUE(engine::Resources::Open(m_Folder.Path()));

    engine::Object* door = engine::Instantiate(engine::Resources::Load<engine::Template>("Templates/Door"));
    ASSERT_TRUE(door);
    auto* animator = door->GetComponent<engine::Animator>();
    ASSERT_TRUE(animator);
    EXPECT_EQ(animator->Speed(), 2.0f);
    EXPECT_EQ(animator->CurrentState(), "Shut");
    animator->SetTrigger("Open");
    Step();
    EXPECT_EQ(animator->CurrentState(), "Swing");
    // Both keys of each curve hold the same value, so the result is the same at any time in the
    // clip. Z has no curve and keeps its 1.
    EXPECT_EQ(door->GetTransform().Find("Panel")->LocalScale(), engine::Vector3(1, 2, 1));

    // A live copy shares the controller and runs on its own.
    engine::Object* copy = engine::Instantiate(*door);
    EXPECT_EQ(copy->GetComponent<engine::Animator>()->Controller(), animator->Controller());
    // The copy begins in the default state although the original is already in Swing.
    EXPECT_EQ(copy->GetComponent<engine::Animator>()->CurrentState(), "Shut");
}

}  // namespace
