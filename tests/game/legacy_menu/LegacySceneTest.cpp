// "LegacyMenu" is a copy of "Main" with the menu in place of the screens. A change made to "Main" alone would
// leave the legacy scene playing an older game, so the two are compared here.
#include "engine/content/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

namespace {

class LegacySceneTest : public ::testing::Test {
protected:
    LegacySceneTest() {
        const char* content = std::getenv("SHAVINGS_CONTENT_DIR");
        engine::Resources::Open(content ? content : "content");
    }
    ~LegacySceneTest() override { engine::Resources::Close(); }

    static nlohmann::json& Canvas(nlohmann::json& scene) {
        for (nlohmann::json& object : scene["objects"])
            if (object.value("name", "") == "Canvas") return object;
        ADD_FAILURE() << "the scene has no Canvas";
        return scene;
    }
};

TEST_F(LegacySceneTest, IsMainWithTheMenuInPlaceOfTheScreens) {
    std::optional<nlohmann::json> main = engine::Resources::LoadJson("Scenes/Main");
    std::optional<nlohmann::json> legacy = engine::Resources::LoadJson("Scenes/LegacyMenu");
    ASSERT_TRUE(main && legacy);

    nlohmann::json& mainComponents = Canvas(*main)["components"];
    const auto screens = std::find_if(mainComponents.begin(), mainComponents.end(),
                                      [](const nlohmann::json& c) { return c.value("type", "") == "UIManager"; });
    ASSERT_NE(screens, mainComponents.end());
    mainComponents.erase(screens);

    nlohmann::json& legacyChildren = Canvas(*legacy)["children"];
    const auto menu = std::find_if(legacyChildren.begin(), legacyChildren.end(),
                                   [](const nlohmann::json& c) { return c.value("name", "") == "Menu"; });
    ASSERT_NE(menu, legacyChildren.end());
    legacyChildren.erase(menu);

    EXPECT_EQ(*main, *legacy) << "Scenes/LegacyMenu has drifted from Scenes/Main: "
                              << nlohmann::json::diff(*main, *legacy).dump();
}

}  // namespace
