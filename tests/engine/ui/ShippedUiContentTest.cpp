// The icons and phrases the screens use, as shipped in content/.

#include "engine/content/Phrases.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiComponents.h"

#include <gtest/gtest.h>

namespace {

// Opens the content folder and registers the component types before each test, and closes the
// folder afterwards. TearDown runs for a skipped test too.
class ShippedUiContent : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP leaves SetUp at once, so without the folder nothing is registered and the
        // test body does not run.
        if (!engine::Resources::Open(engine::Resources::DefaultRoot())) GTEST_SKIP() << "no content folder";
        engine::RegisterRenderComponents();
        engine::RegisterUiComponents();
    }
    void TearDown() override { engine::Resources::Close(); }
};

TEST_F(ShippedUiContent, EveryIconIsACellOfTheSheet) {
    // Must exist before the loads below, as their warnings and errors are what the last check
    // counts.
    engine::LogCapture log(engine::LogLevel::Warning);
    const std::vector<std::string> icons = engine::Resources::List("Sprites/Icons");
    for (const char* needed : {"Coin", "Energy", "Key", "Heart", "Crown", "Chisel", "Gear", "Close", "SoundOn",
                               "SoundOff", "VibrationOn", "VibrationOff", "Privacy", "Quit", "Shop", "Video",
                               "Restart", "Play", "Round"})
        EXPECT_NE(std::find(icons.begin(), icons.end(), std::string("Sprites/Icons/") + needed), icons.end()) << needed;
    for (const std::string& path : icons) {
        const auto sprite = engine::Resources::Load<engine::Sprite>(path);
        ASSERT_TRUE(sprite && sprite->GetTexture()) << path;
        // The rect is x, y, width and height in texture pixels. Its far edges may equal the
        // texture's size, as they do for a cell in the last column or row.
        const engine::Vector4 rect = sprite->Rect();
        EXPECT_GT(rect.z, 0.0f);
        EXPECT_LE(rect.x + rect.z, static_cast<float>(sprite->GetTexture()->Width())) << path;
        EXPECT_LE(rect.y + rect.w, static_cast<float>(sprite->GetTexture()->Height())) << path;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(ShippedUiContent, EnglishHasThePhrasesOfTheScreens) {
    engine::LogCapture log(engine::LogLevel::Warning);
    engine::PhraseTables english("en");
    // The {X} placeholder has to be in the phrase itself; a check for non-empty text would not
    // notice its loss.
    EXPECT_NE(english.GetTranslation("BEST_SCORE").find("{X}"), std::string_view::npos);
    EXPECT_NE(english.GetTranslation("LEVEL").find("{X}"), std::string_view::npos);
    // The non-empty check catches a key with a blank phrase, and the log count at the end catches
    // a key that is not there.
    for (const char* key : {"HOLD_TO_DIG", "FULL", "REVIVE", "MEGA_REVIVE", "NO_THANKS", "RESTART", "SOUND",
                            "VIBRATION", "PRIVACY", "QUIT", "SHOP", "GAME_OVER", "REFILL_ENERGY", "NO_MORE_ENERGY"})
        EXPECT_FALSE(english.GetTranslation(key).empty()) << key;
    // A phrase the table lacks would have been logged.
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
