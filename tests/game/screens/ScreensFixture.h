#pragma once
// A world with a UI system on a 1000 x 2000 screen, content in a temporary folder, the screen components
// registered, and recording screens that note each show, hide and animation they define.

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/screens/DefeatView.h"
#include "game/screens/GameView.h"
#include "game/screens/MainMenuView.h"
#include "game/screens/ScreensComponents.h"
#include "game/screens/TweenHelper.h"
#include "game/screens/UIManager.h"
#include "tests/game/core/GameTestSupport.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace screens_testing {

inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// A screen of type Base that notes what happens to it, as "<name>.<what>".
template <class Base>
class Recording : public Base {
public:
    void Show(View* _PreviousView) override {
        Note("Show");
        Base::Show(_PreviousView);
    }
    void Hide(View* _NextView) override {
        Note("Hide");
        Base::Hide(_NextView);
    }

protected:
    void DefineShowAnim() override {
        Note("ShowAnim");
        Base::DefineShowAnim();
    }
    void DefineHideAnim() override {
        Note("HideAnim");
        Base::DefineHideAnim();
    }

private:
    void Note(const char* what) { Calls().push_back(UIManager::ScreenName(*this) + "." + what); }
};
using RecordingMenu = Recording<MainMenuView>;
using RecordingGame = Recording<GameView>;
using RecordingDefeat = Recording<DefeatView>;

// The score of the screens below: a widget that travels from one screen to the next.
class Score : public ViewComponent {};

// A game screen that takes the score over from the screen before it, as the real screens do: from the old
// score's place when there is one, otherwise up from below the screen.
class HandOverGame : public GameView {
protected:
    void DefineShowAnim() override {
        using namespace Ostrel::Helper;
        m_Anim = engine::Sequence::Create();
        Score* score = nullptr;
        if (!TryGetViewComponent(score) || !score->Rect()) return;
        Score* previous = nullptr;
        View* before = PreviousView();
        const Anchors from = before && before->TryGetViewComponent(previous)
                                 ? previous->InitAnchors()
                                 : score->InitAnchors().GetOffScreenAnchors(Edge::DOWN);
        TweenHelper::TranslateAnchors(m_Anim, *score->Rect(), 1.0f, score->InitAnchors(), from, 0.0f,
                                      engine::Ease::Linear);
    }
};

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A full-screen screen template whose root carries `type` (and a Variant listing `cohorts` when given), with a
// "Score" widget anchored at `scoreMin`-`scoreMax`.
inline std::string ScreenJson(const std::string& name, const std::string& type, const std::string& cohorts = "",
                              const std::string& scoreMin = "[0.2, 0.8]", const std::string& scoreMax = "[0.8, 0.9]") {
    std::string variant = cohorts.empty() ? "" : R"(, {"type": "Variant", "CurrentCohorts": )" + cohorts + "}";
    return R"({"name": ")" + name + R"(", "components": [
                {"type": "UiRect", "AnchorMin": [0, 0], "AnchorMax": [1, 1]}, {"type": "UiGroup"},
                {"type": ")" + type + "\"}" + variant + R"(],
              "children": [{"name": "Score", "components": [
                {"type": "UiRect", "AnchorMin": )" + scoreMin + R"(, "AnchorMax": )" + scoreMax + R"(},
                {"type": "UiGroup"}, {"type": "Score"}]}]})";
}

class ScreensTest : public game_testing::GameTest {
protected:
    ScreensTest() {
        engine::Display::SetSize(1000, 2000);
        engine::Screen::ClearSafeArea();
        engine::RegisterUiComponents();
        RegisterScreensComponents();
        using engine::ComponentRegistry;
        ComponentRegistry::Register<RecordingMenu>("RecordingMenu");
        ComponentRegistry::Register<RecordingGame>("RecordingGame");
        ComponentRegistry::Register<RecordingDefeat>("RecordingDefeat");
        ComponentRegistry::Register<HandOverGame>("HandOverGame");
        ComponentRegistry::Register<Score>("Score");
        ComponentRegistry::Register<GameStateManager>("GameStateManager");
        Calls().clear();
    }
    ~ScreensTest() override {
        World.Shutdown();
        engine::Resources::Close();
        engine::Screen::ClearSafeArea();
    }

    void WriteContent(const std::string& relative, const std::string& text) {
        WriteFile(m_Content.Path() / relative, text);
    }
    void OpenContent() { engine::Resources::Open(m_Content.Path()); }
    // A screen-less widget tree under a canvas, from a template written here.
    engine::Object& Build(const std::string& json) {
        WriteContent("W/Widget.json", json);
        OpenContent();
        engine::Object& canvas = World.CreateObject("Canvas");
        canvas.AddComponent<engine::UiRect>();
        canvas.AddComponent<engine::Canvas>();
        return *engine::Instantiate(engine::Resources::Load<engine::Template>("W/Widget"), &canvas.GetTransform());
    }

    // The canvas with its screen manager, initialised with these templates, and the scene's state manager.
    UIManager& MakeManager(std::vector<std::string> templates) {
        engine::Object& canvas = World.CreateObject("Canvas");
        canvas.AddComponent<engine::UiRect>();
        canvas.AddComponent<engine::Canvas>();
        UIManager& manager = canvas.AddComponent<UIManager>();
        manager.ViewTemplates = std::move(templates);
        manager.Init();
        if (!GameStateManager::Instance()) Make<GameStateManager>("GameStateManager");
        return manager;
    }
    void Change(GameState state) { GameStateManager::Change(state); }

    engine::UiSystem Ui{World};

private:
    testing_support::TempDir m_Content;
};

}  // namespace screens_testing

#include "engine/content/Phrases.h"
#include "engine/render/RenderComponents.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Score/ScoreManager.h"
#include "game/progression/EnergyConfig.h"
#include "game/sdk_bridge/ABTestLoader.h"

#include <cstdlib>

namespace screens_testing {

// The shipped menu and game screen templates, with the level manager and the score manager they read; a world
// on a 1000 x 2000 screen.
class ShippedScreensTest : public ScreensTest {
protected:
    ShippedScreensTest() {
        engine::RegisterRenderComponents();  // the sprites
        const char* content = std::getenv("SHAVINGS_CONTENT_DIR");
        engine::Resources::Open(content ? content : "content");
        engine::Phrases::Reset();
        ABTestLoader::Energy() = EnergyConfig{};
        Levels = &Make<LevelManagerScript>("LevelManager");
        Scores = &Make<ScoreManager>("ScoreManager");
    }
    ~ShippedScreensTest() override {
        ABTestLoader::Energy() = EnergyConfig{};
        engine::Phrases::Reset();
    }

    UIManager& MakeShipped(int level) {
        Levels->SetCurrentLevelIndex(level);
        return MakeManager({"UI/Screens/MainMenuView", "UI/Screens/GameView"});
    }
    template <class T>
    T* Find(const char* name) {
        engine::Object* object = World.FindObject(name);
        return object ? object->GetComponent<T>() : nullptr;
    }
    static float AlphaOf(const engine::Component& c) { return engine::UiGroup::EffectAt(c.GetObject()).Alpha; }

    LevelManagerScript* Levels = nullptr;
    ScoreManager* Scores = nullptr;
};

}  // namespace screens_testing
