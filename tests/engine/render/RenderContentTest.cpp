/*
 * Writes small JSON files and a PNG into a temporary content folder and checks the materials,
 * textures, sprites and objects the engine builds from them. SetUp registers the component types
 * and makes the one image that the tests refer to. A test then writes its own JSON, calls Open to
 * make the folder the content root, and loads by path without an extension. Resources is reached
 * through static calls, so TearDown closes it before the next test opens another folder.
 */
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace engine;

class RenderContentTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        RegisterRenderComponents();
        // Four RGBA pixels, four bytes each: red, green, blue, white. The first two make one row
        // of the 2x2 image.
        const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        std::filesystem::create_directories(Root() / "Textures");
        ASSERT_TRUE(ImageFile::WritePng(Root() / "Textures/Wood.png", 2, 2, pixels));
    }
    void TearDown() override { Resources::Close(); }

    std::filesystem::path Root() const { return m_Folder.Path() / "content"; }
    void Write(const std::string& relative, std::string_view text) {
        std::filesystem::create_directories((Root() / relative).parent_path());
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Open or a load reads it. Binary mode keeps the bytes as given.
        std::ofstream(Root() / relative, std::ios::binary) << text;
    }
    void Open() { ASSERT_TRUE(Resources::Open(Root())); }

    testing_support::TempDir m_Folder;
};

TEST_F(RenderContentTest, MaterialFileSetsShaderColoursTextureAndTiling) {
    // "Color" sets the colour that GetColor() reads without a name, while "Colors" sets further
    // ones by their shader property name.
    Write("Materials/Wood.json", R"({
        "Shader": "Unlit/Transparent", "Color": [1, 0.5, 0.25, 1], "Texture": "Textures/Wood",
        "Tiling": [1, 4], "Offset": [0, 0.5], "Colors": {"_TintColor": [1, 1, 1, 0.5]}, "RenderQueue": 3100})");
    Open();
    auto material = Resources::Load<Material>("Materials/Wood");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetShader().Name(), "Unlit/Transparent");
    EXPECT_EQ(material->GetColor(), Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(material->GetColor("_TintColor"), Color(1, 1, 1, 0.5f));
    EXPECT_EQ(material->MainTextureScale(), Vector2(1, 4));
    EXPECT_EQ(material->MainTextureOffset(), Vector2(0, 0.5f));
    EXPECT_EQ(material->RenderQueue(), 3100);
    ASSERT_NE(material->MainTexture(), nullptr);
    // Equal pointers: the material and a direct load share one texture object, not two copies of
    // the image.
    EXPECT_EQ(material->MainTexture(), Resources::Load<Texture>("Textures/Wood"));
    EXPECT_EQ(material->MainTexture()->Width(), 2);
    // A material's texture repeats, which a tiling of 4 needs. The same PNG loaded as a sprite
    // clamps instead, as the sprite test below checks.
    EXPECT_EQ(material->MainTexture()->Wrap(), TextureWrap::Repeat);
}

TEST_F(RenderContentTest, BadMaterialIsReportedAndFallsBackToDefaults) {
    // Three separate faults: an unknown shader, a texture that does not exist and a key the loader
    // does not know. Each must be named in the log, and none may stop the load.
    Write("Materials/Bad.json", R"({"Shader": "Shiny", "Texture": "Textures/Missing", "Colour": [1, 0, 0]})");
    Open();
    LogCapture log;
    auto material = Resources::Load<Material>("Materials/Bad");
    ASSERT_NE(material, nullptr);
    // Compares addresses, so the fallback must be the one built-in Lit shader and not a copy of
    // it.
    EXPECT_EQ(&material->GetShader(), &Shader::Lit());
    EXPECT_EQ(material->MainTexture(), nullptr);
    EXPECT_TRUE(log.Contains("Materials/Bad.json"));
    EXPECT_TRUE(log.Contains("Shiny"));
    EXPECT_TRUE(log.Contains("Textures/Missing"));
    EXPECT_TRUE(log.Contains("Colour"));
}

TEST_F(RenderContentTest, TexturePixelsCountFromTheBottomLeft) {
    Open();
    // Keep the CPU copy by loading through the file directly.
    auto texture = Texture::LoadPng(Root() / "Textures/Wood.png", true);
    ASSERT_NE(texture, nullptr);
    // Written bottom row first: red, green; then blue, white on top.
    EXPECT_EQ(texture->GetPixel(0, 0), Color(1, 0, 0, 1));
    // Pixel (1, 1) is the last of the four, bytes 12 to 15.
    EXPECT_EQ(texture->GetPixel(1, 1), Color(1, 1, 1, 1));
}

TEST_F(RenderContentTest, SpritesFromAnImageOrADescription) {
    // The rect is x, y, width, height in pixels. On the 2x2 image, x runs from 1/2 to (1 + 1)/2,
    // so the UV rect's corners are (0.5, 0) and (1, 1). At 2 pixels per unit, 1x2 pixels become
    // 0.5x1 units.
    Write("Ui/Coin.json", R"({"Texture": "Textures/Wood", "Rect": [1, 0, 1, 2], "Pivot": [0, 0],
                              "PixelsPerUnit": 2, "Border": [0, 1, 0, 0]})");
    Open();
    auto whole = Resources::Load<Sprite>("Textures/Wood");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Rect(), Vector4(0, 0, 2, 2));
    EXPECT_EQ(whole->GetTexture()->Wrap(), TextureWrap::Clamp);
    auto coin = Resources::Load<Sprite>("Ui/Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->UVRect(), Vector4(0.5f, 0, 1, 1));
    EXPECT_EQ(coin->WorldSize(), Vector2(0.5f, 1));
    EXPECT_EQ(coin->Border(), Vector4(0, 1, 0, 0));
}

TEST_F(RenderContentTest, TemplatesFillRendererAndParticleFields) {
    Write("Materials/Wood.json", R"({"Texture": "Textures/Wood"})");
    Write("Templates/Fx.json", R"({"name": "Fx", "components": [
        {"type": "MeshFilter"},
        {"type": "MeshRenderer", "Materials": ["Materials/Wood", null]},
        {"type": "ParticleSystem", "StartLifetime": 2, "StartSpeed": {"Min": 1, "Max": 3},
         "StartColor": [1, 0, 0, 1], "Bursts": [{"Count": 5}], "RateOverTime": 0, "StopAction": 2},
        {"type": "SpriteRenderer", "Sprite": "Textures/Wood", "Color": [1, 1, 1, 0.5]}]})");
    Open();
    auto fx = Resources::Load<Template>("Templates/Fx");
    ASSERT_NE(fx, nullptr);
    Object* object = Instantiate(fx);
    ASSERT_NE(object, nullptr);

    auto* renderer = object->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The null entry still takes up a slot, so later materials would keep their sub-mesh index.
    ASSERT_EQ(renderer->GetSharedMaterials().size(), 2u);
    EXPECT_EQ(renderer->GetSharedMaterial(), Resources::Load<Material>("Materials/Wood"));

    auto* particles = object->GetComponent<ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    // A plain number in the template fills both ends of the range, while an object with "Min" and
    // "Max" sets them apart.
    EXPECT_EQ(particles->StartLifetime.Min, 2.0f);
    EXPECT_EQ(particles->StartLifetime.Max, 2.0f);
    EXPECT_EQ(particles->StartSpeed.Max, 3.0f);
    EXPECT_EQ(particles->StartColor.Min, Color(1, 0, 0, 1));
    ASSERT_EQ(particles->Bursts.size(), 1u);
    EXPECT_EQ(particles->Bursts[0].Count, 5);
    EXPECT_EQ(particles->StopAction, ParticleStopAction::Destroy);
    // The rate is 0, so the five particles can only come from the burst, and their lifetime of 2
    // seconds keeps them alive after one frame.
    Step(1);
    EXPECT_EQ(particles->ParticleCount(), 5);  // plays on awake

    auto* sprite = object->GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetSprite(), Resources::Load<Sprite>("Textures/Wood"));
    EXPECT_EQ(sprite->GetColor().a, 0.5f);

    // A live clone shares the shared material but not a renderer's own copy.
    const auto own = renderer->GetMaterial();
    Object* clone = Instantiate(*object);
    auto* cloned = clone->GetComponent<MeshRenderer>();
    // GetMaterial above put the renderer's own copy in its slot, and the clone starts out with
    // that same pointer. This check must come before the clone's GetMaterial call, which replaces
    // the slot with a fresh copy.
    EXPECT_EQ(cloned->GetSharedMaterial(), own);
    EXPECT_NE(cloned->GetMaterial(), own);
    EXPECT_EQ(renderer->GetMaterial(), own);
}

}  // namespace
