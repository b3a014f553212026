/*
 * Checks that a template can name a sound by its content path and have it playing as soon as the
 * object is created. The sound files hold generator settings, not samples, so loading one makes
 * the clip. Audio and Resources are shared static state, so the test stops the first before use
 * and both at the end.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(AudioContent, SourcesNameTheirSoundsByPath) {
    testing_support::TempDir folder;
    const auto write = [&](const std::string& relative, std::string_view text) {
        const auto file = folder.Path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    };
    write("Sounds/Blip.json", R"({"Tone": {"Frequency": 880, "Seconds": 0.05, "Volume": 0.4}})");
    write("Sounds/Both.json", R"({"Tone": {}, "Noise": {}})");
    write("Templates/Player.json", R"({"name": "SoundPlayer",
        "components": [{"type": "AudioSource", "Clip": "Sounds/Blip", "Volume": 7, "Pitch": 1.5, "PlayOnEnable": true}]})");
    engine::RegisterAudioComponents();
    ASSERT_TRUE(engine::Resources::Open(folder.Path()));
    engine::World world;
    engine::Audio::Stop();

    engine::Object* player = engine::Instantiate(engine::Resources::Load<engine::Template>("Templates/Player"));
    ASSERT_TRUE(player);
    auto* source = player->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source && source->Clip());
    // A clip loaded from content takes its path as its name.
    EXPECT_EQ(source->Clip()->Name(), "Sounds/Blip");
    EXPECT_EQ(source->Volume(), 1.0f);  // content asked for 7: clamped
    EXPECT_EQ(source->Pitch(), 1.5f);
    // PlayOnEnable started it during Instantiate; nothing here calls Play.
    EXPECT_TRUE(source->IsPlaying());

    // A sound file may describe a tone or a noise, not both.
    EXPECT_FALSE(engine::Resources::Load<engine::AudioClip>("Sounds/Both"));
    engine::Audio::Stop();
    engine::Resources::Close();
}

}  // namespace
