/*
 * Declares a component that keeps a game's score, level, credits and option statuses and shows
 * them through menu elements built from templates. Scene data enters through Visit, which hands
 * each settings record to a visitor under a fixed key; the running values and the current state
 * stay outside that path. Elements are addressed by MenuElement, whose value indexes both the
 * template and the live object arrays. Templates and sprites are shared resources held by
 * shared_ptr, while scene objects are held by handles that can become empty, so code reaching a
 * label or button must expect null. The getters read stored members, and the setters are the way
 * to change them.
 */
#pragma once
// The legacy menu: one component on an interface rectangle that builds its whole interface at run time from
// the templates under "MyMenu/Templates/" and the sprites under "MyMenu/Sprites/", in four exclusive states
// (main menu, in game, game over, game won). Nothing in the game's code calls it: a scene's designer events
// call its operations (docs/ui.md, "Legacy menu").
//
//     {"type": "MyMenu", "Score": {"FontSize": 120, "PositionMa": 0.45, "ScaleMa": 1, ...}, ...}
//
// Settings keys (integers): "Level", "FirstLaunch", "VibrationsStatus", "SoundsStatus", "HighPerformanceStatus",
// "Credits", "BestScore", and the list "ScoreHistory".

#include "engine/content/DesignerEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/tween/Sequence.h"
#include "game/legacy_menu/MyMenuTable.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
// Forward declarations are enough here because shared_ptr members and handles can be declared on
// incomplete types. Code that uses the members of these classes must include their own headers.
class Font;
class Object;
class Sprite;
class Template;
class UiText;
}  // namespace engine

class ButtonScript;
class ProgressBarScript;

class MyMenu : public engine::Component {
public:
    // These strings name values already stored on players' devices. Changing the spelling of one
    // makes the old value unreachable, so the player's level, credits or statuses would look
    // unset.
    static constexpr std::string_view c_LevelKey = "Level";
    static constexpr std::string_view c_FirstLaunchKey = "FirstLaunch";
    static constexpr std::string_view c_VibrationsKey = "VibrationsStatus";
    static constexpr std::string_view c_SoundsKey = "SoundsStatus";
    static constexpr std::string_view c_HighPerformanceKey = "HighPerformanceStatus";
    static constexpr std::string_view c_CreditsKey = "Credits";
    static constexpr std::string_view c_BestScoreKey = "BestScore";
    static constexpr std::string_view c_ScoreHistoryKey = "ScoreHistory";
    // Both folder names end in a slash, so a resource name can be appended directly without adding
    // a separator.
    static constexpr std::string_view c_TemplateFolder = "MyMenu/Templates/";
    static constexpr std::string_view c_SpriteFolder = "MyMenu/Sprites/";
    // The wording rules out equality as well as a reversed range: the initial limits 1 and 10 of
    // ProgressGraphHolder satisfy it, while 10 and 10 do not.
    static constexpr std::string_view c_PointsError =
        "ProgressGraph Points Min Value can't be superior or equal to Max Value";
    // Smoothing time of every state change's element operations.
    static constexpr float c_StateSmoothTime = 0.2f;

    // Timing and event for each of the four states. BuildState receives just one show delay and
    // one hide delay, so the pair that belongs to the state has to be picked before it is called.
    struct MenusTransitionsHolder {
        float ShowDelayMa = 0, HideDelayMa = 0;
        engine::DesignerEvent MainMenuEvent;
        float ShowDelayGa = 0, HideDelayGa = 0;
        engine::DesignerEvent GameMenuEvent;
        float ShowDelayGO = 0, HideDelayGO = 0;
        engine::DesignerEvent GameOverMenuEvent;
        float ShowDelayGW = 0, HideDelayGW = 0;
        engine::DesignerEvent GameWonMenuEvent;
        // Visit is a template so that one list of fields serves whatever visitor is passed in, and
        // its body has to stay in the header for that. It is not const and passes the members
        // themselves, which lets a visitor write to them. The quoted names are the keys in scene
        // data: renaming a member is harmless, but renaming its string cuts it off from existing
        // scenes.
        template <class V>
        void Visit(V& v) {
            v.Field("ShowDelayMa", ShowDelayMa), v.Field("HideDelayMa", HideDelayMa);
            v.Field("MainMenuEvent", MainMenuEvent);
            v.Field("ShowDelayGa", ShowDelayGa), v.Field("HideDelayGa", HideDelayGa);
            v.Field("GameMenuEvent", GameMenuEvent);
            v.Field("ShowDelayGO", ShowDelayGO), v.Field("HideDelayGO", HideDelayGO);
            v.Field("GameOverMenuEvent", GameOverMenuEvent);
            v.Field("ShowDelayGW", ShowDelayGW), v.Field("HideDelayGW", HideDelayGW);
            v.Field("GameWonMenuEvent", GameWonMenuEvent);
        }
    };
    // The label settings many records share; a font size of 0 or less and no font keep the template's.
    struct TitleHolder {
        // Disable starts as false here and in the other records, so an element is enabled unless
        // the scene turns it off.
        bool Disable = false;
        std::string GameName;
        std::shared_ptr<engine::Font> FontAsset;
        float FontSize = 0, Position = 0;
        template <class V>
        void Visit(V& v) {
            v.Field("Disable", Disable), v.Field("GameName", GameName), v.Field("FontAsset", FontAsset);
            v.Field("FontSize", FontSize), v.Field("Position", Position);
        }
    };
    struct ButtonBarHolder {
        bool Disable = false;
        std::shared_ptr<engine::Sprite> BackgroundSprite;
        engine::Color IconColor, BackgroundColor, ShadowColor;
        // The flags, and the events below them, follow the order of the bar's children and of
        // m_BarButtons: vibration 0, sound 1, high performance 2, GDPR 3, exit 4. Keep the three
        // in step when a button is added or moved.
        bool Disable_Vibration_Button = false, Disable_Sound_Button = false, Disable_HighPerformance_Button = false,
             Disable_GDPR_Button = false, Disable_Exit_Button = false;
        engine::DesignerEvent Vibration_Button_Clicked_Event, Sound_Button_Clicked_Event,
            HighPerformance_Button_Clicked_Event, GDPR_Button_Clicked_Event, Exit_Button_Clicked_Event;
        template <class V>
        void Visit(V& v) {
            v.Field("Disable", Disable), v.Field("BackgroundSprite", BackgroundSprite);
            v.Field("IconColor", IconColor), v.Field("BackgroundColor", BackgroundColor);
            v.Field("ShadowColor", ShadowColor);
            v.Field("Disable_Vibration_Button", Disable_Vibration_Button);
            v.Field("Disable_Sound_Button", Disable_Sound_Button);
            v.Field("Disable_HighPerformance_Button", Disable_HighPerformance_Button);
            v.Field("Disable_GDPR_Button", Disable_GDPR_Button), v.Field("Disable_Exit_Button", Disable_Exit_Button);
            v.Field("Vibration_Button_Clicked_Event", Vibration_Button_Clicked_Event);
            v.Field("Sound_Button_Clicked_Event", Sound_Button_Clicked_Event);
            v.Field("HighPerformance_Button_Clicked_Event", HighPerformance_Button_Clicked_Event);
            v.Field("GDPR_Button_Clicked_Event", GDPR_Button_Clicked_Event);
            v.Field("Exit_Button_Clicked_Event", Exit_Button_Clicked_Event);
        }
    };
    struct ProgressBarHolder {
        bool Disable = false;
        // Initial value, in force unless the visitor overwrites it. It belongs to the progress bar
        // alone and is separate from c_StateSmoothTime, though both are 0.2.
        float SmoothTime = 0.2f;
        std::shared_ptr<engine::Font> FontAsset;
        float FontSize = 0;
        engine::Color BarColor, BackroundColor;
        template <class V>
        void Visit(V& v) {
            v.Field("Disable", Disable), v.Field("SmoothTime", SmoothTime), v.Field("FontAsset", FontAsset);
            v.Field("FontSize", FontSize), v.Field("BarColor", BarColor), v.Field("BackroundColor", BackroundColor);
        }
    };
    struct CreditsHolder {
        bool Disable = false;
        std::shared_ptr<engine::Font> FontAsset;
        std::shared_ptr<engine::Sprite> CreditsSprite;
        bool Right = false;  // read by nothing: Left alone decides the side
        // Matches the bool that CreditsText takes, so false, the initial value, selects the other
        // side even when Right is also false.
        bool Left = false;
        template <class V>
        void Visit(V& v) {
            v.Field("Disable", Disable), v.Field("FontAsset", FontAsset), v.Field("CreditsSprite", CreditsSprite);
            v.Field("Right", Right), v.Field("Left", Left);
        }
    };
    // Position and scale of an element in each state.
    struct StatePlaces {
        // With nothing set, an element sits at position 0 and scale 1 in all four states. A scale
        // must start at 1 rather than 0, or an element without settings would shrink to nothing.
        float PositionMa = 0, ScaleMa = 1, PositionGa = 0, ScaleGa = 1, PositionGO = 0, ScaleGO = 1, PositionGW = 0,
              ScaleGW = 1;
        // Named differently from Visit because a derived record's own Visit would hide a base
        // method of the same name. The derived Visit calls it directly, so these keys lie flat
        // beside the record's own, as PositionMa does inside "Score", and not in a nested object.
        template <class V>
        void VisitPlaces(V& v) {
            v.Field("PositionMa", PositionMa), v.Field("ScaleMa", ScaleMa);
            v.Field("PositionGa", PositionGa), v.Field("ScaleGa", ScaleGa);
            v.Field("PositionGO", PositionGO), v.Field("ScaleGO", ScaleGO);
            v.Field("PositionGW", PositionGW), v.Field("ScaleGW", ScaleGW);
        }
    };
    // Deriving from StatePlaces lets PlaceScore take this record and BestScoreHolder through the
    // same base reference, with no copying of fields.
    struct ScoreHolder : StatePlaces {
        bool Disable = false;
        std::shared_ptr<engine::Font> FontAsset;
        float FontSize = 0;
        // Shaking is off unless the scene asks for it, so the four amplitude and time values below
        // can keep their initial values in scenes that don't use it.
        bool EnableShaking = false;
        float AmplitudePos = 0, SmoothTimePos = 0.1f, AmplitudeScale = 1, SmoothTimeScale = 0.1f;
        template <class V>
        void Visit(V& v) {
            v.Field("Disable", Disable), v.Field("FontAsset", FontAsset), v.Field("FontSize", FontSize);
            VisitPlaces(v);
            v.Field("EnableShaking", EnableShaking), v.Field("AmplitudePos", AmplitudePos);
            v.Field("SmoothTimePos", SmoothTimePos), v.Field("AmplitudeScale", AmplitudeScale);
            v.Field("SmoothTimeScale", SmoothTimeScale);
        }
    };
    // Label settings only. The number itself comes from GetBestScore, and the menu member called
    // BestScore is this record, not the score.
    struct BestScoreHolder : StatePlaces {
        bool Disable = false;
        std::shared_ptr<engine::Font> FontAsset;
        float FontSize = 0;
        std::string NewRecordText;
        template <class V>
        void Visit(V& v) {
            v.Field("Disable", Disable), v.Field("FontAsset", FontAsset), v.Field("FontSize", FontSize);
            v.Field("NewRecordText", NewRecordText);
            VisitPlaces(v);
        }
    };
    struct GameOverMessageHolder {
        bool Disable = false;
        std::shared_ptr<engine::Font> FontAsset;
        float FontSize = 0, Position = 0;
        // The list starts empty, so code that picks a message must handle zero entries before it
        // computes an index.
        std::vector<std::string> Messages;
        template <class V>
        void Visit(V& v) {
            v.Field("Disable", Disable), v.Field("FontAsset", FontAsset), v.Field("FontSize", FontSize);
            v.Field("Position", Position), v.Field("Messages", Messages);
        }
    };
    struct GameWonMessageHolder {
        bool Disable = false;
        std::shared_ptr<engine::Font> FontAsset;
        float FontSize = 0, Position = 0;
        std::string TextBefore, TextAfter;
        template <class V>
        void Visit(V& v) {
            v.Field("Disable", Disable), v.Field("FontAsset", FontAsset), v.Field("FontSize", FontSize);
            v.Field("Position", Position), v.Field("TextBefore", TextBefore), v.Field("TextAfter", TextAfter);
        }
    };
    // The restart and the next-level buttons.
    struct RestartButtonHolder {
        bool Disable = false;
        std::shared_ptr<engine::Sprite> ButtonSprite;
        // Size is a single number here, unlike the Vector2 of the same name in
        // ProgressGraphHolder. The initial 200 applies to both the restart and the next-level
        // button, since they share this type.
        float Size = 200, Position = 0;
        bool RestartTheScene = false;
        engine::DesignerEvent ButtonClickedEvent;
        template <class V>
        void Visit(V& v) {
            v.Field("Disable", Disable), v.Field("ButtonSprite", ButtonSprite), v.Field("Size", Size);
            v.Field("Position", Position), v.Field("RestartTheScene", RestartTheScene);
            v.Field("ButtonClickedEvent", ButtonClickedEvent);
        }
    };
    using NextLevelButtonHolder = RestartButtonHolder;
    // The graph has places for two states only, each with its own switch, so it does not derive
    // from StatePlaces. Reusing that base would add keys for the main menu and the game that have
    // no switch here.
    struct ProgressGraphHolder {
        bool Disable = false;
        // Both limits are plain integers with no check at this point. c_PointsError describes the
        // rule they must meet: the minimum stays strictly below the maximum, as 1 and 10 do.
        int NombreDePointsMin = 1, NombreDePointsMax = 10;
        bool UseInGO = true;
        float PositionGO = 0, ScaleGO = 1;
        bool UseInGW = true;
        float PositionGW = 0, ScaleGW = 1, SmoothTime = 0.3f, Delay = 0;
        // PointColor and LineColor are different settings from PointsColor and LinesColor below,
        // and their keys differ by a single letter. Mixing them up compiles without complaint.
        engine::Color PointColor, LineColor;
        float Width = 6, PointSize = 20;
        engine::Color PointsColor, LinesColor;
        engine::Vector2 Size{600, 300};
        float OffsetX = 0, OffsetY = 0, ArrowSize = 20, AxisWidth = 4;
        engine::Color AxisColor;
        std::shared_ptr<engine::Sprite> SpriteLine, SpritePoint, SpriteArrow;
        template <class V>
        void Visit(V& v) {
            v.Field("Disable", Disable), v.Field("NombreDePointsMin", NombreDePointsMin);
            v.Field("NombreDePointsMax", NombreDePointsMax), v.Field("UseInGO", UseInGO);
            v.Field("PositionGO", PositionGO), v.Field("ScaleGO", ScaleGO), v.Field("UseInGW", UseInGW);
            v.Field("PositionGW", PositionGW), v.Field("ScaleGW", ScaleGW), v.Field("SmoothTime", SmoothTime);
            v.Field("Delay", Delay), v.Field("PointColor", PointColor), v.Field("LineColor", LineColor);
            v.Field("Width", Width), v.Field("PointSize", PointSize), v.Field("PointsColor", PointsColor);
            v.Field("LinesColor", LinesColor), v.Field("Size", Size), v.Field("OffsetX", OffsetX);
            v.Field("OffsetY", OffsetY), v.Field("ArrowSize", ArrowSize), v.Field("AxisWidth", AxisWidth);
            v.Field("AxisColor", AxisColor), v.Field("SpriteLine", SpriteLine), v.Field("SpritePoint", SpritePoint);
            v.Field("SpriteArrow", SpriteArrow);
        }
    };
    struct BackgroundHolder {
        bool Disable = false;
        // Starts as black with a fourth component of 0.6, so what lies behind the background is
        // dimmed rather than covered completely.
        engine::Color DarkColor{0, 0, 0, 0.6f};
        template <class V>
        void Visit(V& v) {
            v.Field("Disable", Disable), v.Field("DarkColor", DarkColor);
        }
    };
    struct BackgroundButtonHolder {
        bool Disable = false;
        // Press and click are separate events, so a single tap can reach both. Actions bound to
        // the two must tolerate running one after the other.
        engine::DesignerEvent OnClickMainMenuEvent, OnPointerDownMainMenuEvent;
        template <class V>
        void Visit(V& v) {
            v.Field("Disable", Disable), v.Field("OnClickMainMenuEvent", OnClickMainMenuEvent);
            v.Field("OnPointerDownMainMenuEvent", OnPointerDownMainMenuEvent);
        }
    };

    // The menu made last; none once it is destroyed (a scene reload leaves no stale menu behind).
    static MyMenu* Instance() { return s_Instance.Get(); }

    // These two are templates assigned in the scene, unlike m_Templates, which is indexed by
    // MenuElement. The live copies are m_ReviveButton and m_NoThanksButton, so despite its name
    // NoThanksButton is not an object on screen.
    std::shared_ptr<engine::Template> ReviveButtonTemplate;
    std::shared_ptr<engine::Template> NoThanksButton;

    MenusTransitionsHolder MenusTransitions;
    TitleHolder Title;
    ButtonBarHolder ButtonBar;
    ProgressBarHolder ProgressBar;
    CreditsHolder Credits;
    // Score, BestScore and Credits hold appearance settings. The running numbers are in ScoreValue
    // and CreditsValue or come from GetBestScore.
    ScoreHolder Score;
    BestScoreHolder BestScore;
    GameOverMessageHolder GameOverMessage;
    GameWonMessageHolder GameWonMessage;
    RestartButtonHolder RestartButton;
    NextLevelButtonHolder NextLevelButton;
    ProgressGraphHolder ProgressGraph;
    BackgroundHolder Background;
    BackgroundButtonHolder BackgroundButton;

    // The four Get functions for the states read these flags, not m_State. A change of state must
    // update both, with one flag set and the other three cleared, or callers will get conflicting
    // answers.
    bool MainMenu = false, GameMenu = false, GameOverMenu = false, GameWonMenu = false;
    bool VibrationsStatus = true, SoundsStatus = true, HighPerformancesStatus = false;

    // A per-menu value that Visit does not expose, so a new menu starts again at 1 until the
    // stored level is read. ScoreValue below is static and behaves differently.
    int LevelValue = 1;
    float ProgressionValue = 0;
    // Shared by every menu and kept across scene reloads.
    static inline int ScoreValue = 0;
    int CreditsValue = 0;
    bool NewRecord = false;

    // Gives each record its own key, and the record's own Visit then supplies the keys inside it,
    // which yields the nested objects of the scene data. Running values such as LevelValue and
    // NewRecord are left out, so a scene can't set them this way.
    template <class V>
    void Visit(V& v) {
        v.Field("ReviveButtonTemplate", ReviveButtonTemplate), v.Field("NoThanksButton", NoThanksButton);
        v.Field("MenusTransitions", MenusTransitions), v.Field("Title", Title), v.Field("ButtonBar", ButtonBar);
        v.Field("ProgressBar", ProgressBar), v.Field("Credits", Credits), v.Field("Score", Score);
        v.Field("BestScore", BestScore), v.Field("GameOverMessage", GameOverMessage);
        v.Field("GameWonMessage", GameWonMessage), v.Field("RestartButton", RestartButton);
        v.Field("NextLevelButton", NextLevelButton), v.Field("ProgressGraph", ProgressGraph);
        v.Field("Background", Background), v.Field("BackgroundButton", BackgroundButton);
    }

    // ---- States ----
    void SetMainMenu();
    void SetGameMenu();
    void SetGameOverMenu();
    void SetGameWonMenu();
    bool GetMainMenu() const { return MainMenu; }
    bool GetGameMenu() const { return GameMenu; }
    bool GetGameOverMenu() const { return GameOverMenu; }
    bool GetGameWonMenu() const { return GameWonMenu; }
    // The state set last; none before the first.
    const MenuState* CurrentState() const;

    // ---- Elements ----
    void Show(MenuElement element, float SmoothTime, float Delay);
    void Hide(MenuElement element, float SmoothTime, float Delay);
    // The element's object while it is on screen.
    engine::Object* ElementObject(MenuElement element) const { return m_Elements[Index(element)].Get(); }
    bool OnScreen(MenuElement element) const { return ElementObject(element) != nullptr; }
    // The revive offer's buttons, once made.
    engine::Object* ReviveButtonObject() const { return m_ReviveButton.Get(); }
    engine::Object* NoThanksButtonObject() const { return m_NoThanksButton.Get(); }
    // Returns a reference into this menu's array, and the pointer in it may be null. Copy the
    // shared_ptr if the template has to outlive the menu.
    const std::shared_ptr<engine::Template>& ElementTemplate(MenuElement element) const {
        return m_Templates[Index(element)];
    }
    const std::shared_ptr<engine::Sprite>& GetSprite(MenuSprite sprite) const {
        return m_Sprites[static_cast<size_t>(sprite)];
    }
    float GetMenuHeight() const;
    float GetMenuWidth() const;

    // ---- Values (MyMenuValues.cpp) ----
    void SetLevel(int NewLevel);
    // LevelUp and LevelDown go through SetLevel rather than changing LevelValue, so there is one
    // place where a level change takes effect. From level 1, LevelUp calls SetLevel(2) and
    // LevelDown calls SetLevel(0).
    void LevelUp() { SetLevel(LevelValue + 1); }
    void LevelDown() { SetLevel(LevelValue - 1); }
    int GetLevel() const { return LevelValue; }
    void AddToScore(int Value);
    void SetScore(int NewScore);
    void ResetScore() { SetScore(0); }
    int GetScore() const { return ScoreValue; }
    int GetBestScore() const;
    void SetProgression(float NewProgression);
    float GetProgression() const { return ProgressionValue; }
    void SetCredits(int NewCredits);
    // A negative value spends credits: with 50 in hand, AddToCredits(-20) calls SetCredits(30).
    // The sum is not checked here, so spending 60 from 50 passes -10 on.
    void AddToCredits(int Value) { SetCredits(CreditsValue + Value); }
    int GetCredits() const { return CreditsValue; }
    void AddInScoreHistory(int Value);
    // Returns a separate list, so editing the result does not change the stored history. New
    // entries go through AddInScoreHistory.
    std::vector<int> GetScoreHistory() const;
    void AddPointToGraph(const engine::Vector2& Point, const engine::Color& PointColor,
                         const engine::Color& LineColor, float SmoothTime, float Delay);

    void SetVibrationsStatus(bool NewStatus);
    void SetSoundsStatus(bool NewStatus);
    void SetHighPerformancesStatus(bool NewStatus);
    bool GetVibrationsStatus() const { return VibrationsStatus; }
    bool GetSoundsStatus() const { return SoundsStatus; }
    bool GetHighPerformancesStatus() const { return HighPerformancesStatus; }
    // The Change functions take no argument, so the new status has to come from the present one.
    // Use the Set functions when the wanted value is known, since repeating those calls asks for
    // the same result.
    void ChangeVibrationsStatus();
    void ChangeSoundsStatus();
    void ChangeHighPerformancesStatus();

    // ---- Actions ----
    void OptionButtonClickedActions();
    void BackgroundButtonClickedActions();
    void BackgroundButtonPointerDownActions();
    void CALLBACK_GDPRButtonClicked();
    void RestartGame();
    void RestartButtonFS();
    void NextLevelFS();
    void ReloadScene();
    void ExitGame();
    void UpdateMainMenu() {}
    void UpdateGameMenu() {}
    void UpdateGameOverMenu() {}
    void UpdateGameWonMenu() {}

    // The score's label text, "1 234".
    static std::string ScoreText(int score);
    // The credits' label text, the coin sprite on the chosen side.
    static std::string CreditsText(int credits, bool left);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static size_t Index(MenuElement element) { return static_cast<size_t>(element); }
    void SetState(MenuState state);
    void BuildState(MenuState state, float showDelay, float hideDelay);
    // Takes the places apart from the element, so the caller must pair them correctly: a Score
    // element with the BestScore record's places would compile and be put in the wrong spot.
    void PlaceScore(MenuElement element, const StatePlaces& places, MenuState state, float s, float d);
    // Reads the stored values, storing the first launch's defaults (MyMenuValues.cpp).
    void ReadStoredValues();
    void LoadResources();
    // A copy of the element's template under the menu, kept in its field; null (element hidden) without one.
    engine::Object* MakeElement(MenuElement element);
    void ShowElement(MenuElement element, engine::Object& object, float s, float d);
    void ShowRestartOrRevive(float s, float d);
    // The restart or next-level button: placed, grown in, its picture faded in, sized, wired.
    void ShowButton(engine::Object& object, const RestartButtonHolder& record, MenuSprite fallback, float s, float d,
                    void (*onClick)(MyMenu&));
    void HideElement(MenuElement element, engine::Object& object, float s, float d);
    // The revive and no-thanks buttons have their own handles outside m_Elements, so a loop that
    // hides the elements by index does not reach them. They need this separate step.
    void HideReviveOffer();
    // Styles a button of the option button or the bar.
    void StyleButton(ButtonScript& button) const;
    // The child number is also the position in m_BarButtons, so it must stay within 0 to 4.
    void SetupBarButton(engine::Object& bar, size_t child);
    void RefreshScoreLabel();
    void RefreshCreditsLabel();
    void ShakeScore();
    // The argument is a pointer to a member function with no parameters and no result, a type that
    // RaiseRestartEvent and RaiseNextLevelEvent both fit. That lets the follow-up step be chosen
    // by the caller.
    void AskInterstitial(void (MyMenu::*then)());
    void RaiseRestartEvent();
    void RaiseNextLevelEvent();

    // MyMenu is still an incomplete type at this point, so Handle must not need its size or
    // members. Inline lets the definition stay in the header with one shared instance for the
    // program.
    static inline engine::Handle<MyMenu> s_Instance;

    // Indexed by MenuElement, like m_Elements: entry 3 here is the template for the object in
    // entry 3 there. m_Sprites uses MenuSprite instead, and the two kinds of index must not be
    // mixed.
    std::array<std::shared_ptr<engine::Template>, c_MenuElementCount> m_Templates;
    std::array<std::shared_ptr<engine::Sprite>, c_MenuSpriteCount> m_Sprites;
    std::array<engine::Handle<engine::Object>, c_MenuElementCount> m_Elements;
    // The buttons of the bar, children 0 to 4: vibrations, sounds, high performance, consent, exit.
    std::array<engine::Handle<ButtonScript>, 5> m_BarButtons;
    // The handles from here to m_ProgressBarComponent point to components inside built elements,
    // which can go away while the menu lives on. A value can change while its label is absent, so
    // test the handle before updating the text.
    engine::Handle<ButtonScript> m_OptionButton;
    engine::Handle<engine::UiText> m_ScoreText;
    engine::Handle<engine::UiText> m_CreditsText;
    engine::Handle<engine::UiText> m_LevelText;
    engine::Handle<ProgressBarScript> m_ProgressBarComponent;
    engine::Handle<engine::Object> m_ReviveButton;
    engine::Handle<engine::Object> m_NoThanksButton;
    // Kept as a member so the sequence lives beyond the function that starts it.
    engine::Sequence m_NoThanksSeq;
    // Needed because m_State already holds MainMenu before any state is set. While this is false,
    // the value of m_State means nothing.
    bool m_HasState = false;
    MenuState m_State = MenuState::MainMenu;
};
