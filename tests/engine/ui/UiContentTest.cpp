/*
 * Checks that UI components can be described in JSON: Template::Parse reads the description or
 * reports errors, Build makes the objects in the fixture's world, and Step runs a frame so that
 * sizes can be read. One test follows a whole screen through loading and copying, one covers a
 * misspelt field, and one a label whose text comes from the current phrase lookup.
 */
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Phrases.h"
#include "engine/content/Template.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <nlohmann/json.hpp>

namespace {

using engine::UiRect;

// Registers the UI component types in its constructor, ahead of the test body, because templates
// name components by their "type" string.
class UiContentTest : public ui_test::UiTest {
protected:
    UiContentTest() { engine::RegisterUiComponents(); }
};

// A canvas with a button below it and a label inside the button. Enum fields are plain numbers, so
// Type 2 is read back as Filled and Alignment 4 as Center; renumbering those enums would change
// what existing templates mean. TargetGraphic names an object and a component on it.
const char* c_Screen = R"({
  "name": "Hud",
  "components": [{"type": "Canvas", "SortOrder": 3, "MatchWidthOrHeight": 0.5}],
  "children": [{
    "name": "Energy",
    "components": [
      {"type": "UiRect", "AnchorMin": [0, 1], "AnchorMax": [1, 1], "Pivot": [0.5, 1], "SizeDelta": [-40, 120],
       "AnchoredPosition": [0, -20]},
      {"type": "UiImage", "Color": [0.2, 0.8, 0.2, 1], "Type": 2, "FillMethod": 0, "FillAmount": 0.25},
      {"type": "UiGroup", "Alpha": 0.5, "BlocksInput": false},
      {"type": "UiButton", "TargetGraphic": {"ref": "Energy", "component": "UiImage"}}
    ],
    "children": [{
      "name": "Label",
      "components": [
        {"type": "UiRect", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]},
        {"type": "UiText", "Text": "<sprite=0> 12", "FontSize": 48, "Alignment": 4, "BestFit": true,
         "MinSize": 30, "MaxSize": 50}
      ]
    }]
  }]
})";

TEST_F(UiContentTest, ScreensLoadFromTemplatesWithTheirDesignerFields) {
    std::vector<std::string> errors;
    auto screen = engine::Template::Parse(nlohmann::json::parse(c_Screen), "Templates/Hud.json", &errors);
    ASSERT_TRUE(screen) << (errors.empty() ? "" : errors.front());
    engine::Object* hud = screen->Build(World);
    ASSERT_NE(hud, nullptr);
    Step();

    auto* canvas = hud->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortOrder(), 3);
    EXPECT_FLOAT_EQ(canvas->MatchWidthOrHeight(), 0.5f);

    ASSERT_NE(hud->GetTransform().Find("Energy"), nullptr);
    engine::Object* energy = &hud->GetTransform().Find("Energy")->GetObject();
    auto* rect = energy->GetComponent<UiRect>();
    // The anchors span the parent's full width, so SizeDelta is added to it: 1080 - 40 = 1040.
    EXPECT_FLOAT_EQ(rect->Width(), 1040.0f);
    auto* image = energy->GetComponent<engine::UiImage>();
    EXPECT_EQ(image->Type(), engine::ImageType::Filled);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
    EXPECT_FALSE(energy->GetComponent<engine::UiGroup>()->BlocksInput());
    // The reference by name has become a pointer to the image built on the same object.
    EXPECT_EQ(energy->GetComponent<engine::UiButton>()->TargetGraphic(), image);

    auto* label = hud->GetTransform().Find("Energy/Label")->GetObject().GetComponent<engine::UiText>();
    EXPECT_EQ(label->Text(), "<sprite=0> 12");
    EXPECT_EQ(label->Alignment(), engine::UiAlignment::Center);
    EXPECT_TRUE(label->BestFit());

    // A live copy carries the fields over too.
    engine::Object* copy = engine::Instantiate(*energy, &hud->GetTransform());
    Step();
    EXPECT_FLOAT_EQ(copy->GetComponent<engine::UiImage>()->FillAmount(), 0.25f);
    EXPECT_EQ(copy->GetComponent<UiRect>()->AnchoredPosition(), engine::Vector2(0, -20));
}

TEST_F(UiContentTest, UnknownFieldsAreErrorsNamingTheField) {
    std::vector<std::string> errors;
    const auto json = nlohmann::json::parse(
        R"({"name": "Bad", "components": [{"type": "UiText", "Txt": "typo"}]})");
    // One unknown field rejects the whole template, so there is no partly filled result to build
    // from.
    EXPECT_EQ(engine::Template::Parse(json, "Templates/Bad.json", &errors), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("Txt"), std::string::npos);
}

}  // namespace

namespace {

// A label naming a phrase shows it from the current lookup, and again whenever it is switched back on.
TEST_F(UiContentTest, PhraseTextShowsThePhraseOfItsKey) {
    // Translates a single key and returns other keys unchanged. The result is a view into Text, so
    // it holds only until Text is assigned again.
    struct Lookup final : engine::IPhraseLookup {
        std::string Text = "NON MERCI";
        std::string_view GetTranslation(std::string_view key) override { return key == "NO_THANKS" ? Text : key; }
        std::string_view Language() override { return "fr"; }
    } lookup;
    engine::Phrases::SetLookup(&lookup);
    auto label = engine::Template::Parse(nlohmann::json::parse(R"({"name": "Label", "components": [
        {"type": "UiRect"}, {"type": "UiText", "Text": "?"}, {"type": "PhraseText", "Key": "NO_THANKS"}]})"),
                                         "Templates/Label.json");
    ASSERT_TRUE(label);
    engine::Object* object = label->Build(World);
    auto* text = object->GetComponent<engine::UiText>();
    // No Step is needed: the "?" from the template has been replaced by the time Build returns.
    EXPECT_EQ(text->Text(), "NON MERCI");
    object->SetActive(false);
    // The label is off while the phrase changes. Switching it on makes it ask the lookup again,
    // once more without a frame in between.
    lookup.Text = "NON";
    object->SetActive(true);
    EXPECT_EQ(text->Text(), "NON");
    // The lookup is a local of this test, so Phrases must let go of the pointer before it goes out
    // of scope.
    engine::Phrases::SetLookup(nullptr);
}

}  // namespace
