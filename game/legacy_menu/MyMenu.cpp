/*
 * Puts the menu's elements on screen and takes them off as the menu changes state. Awake loads a
 * template per element; after that SetState records the state, BuildState sends each element to
 * Show or Hide, and the state's designer event follows. Show copies the template through
 * MakeElement, which keeps the object in m_Elements, and ShowElement places, styles and animates
 * it. Hide empties that slot at once and destroys the object later, so an element can be built
 * again while its old copy is still leaving. Clicks come back to the menu through
 * MenuButtonAction.
 */
#include "game/legacy_menu/MyMenu.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Helpers/MyLib.h"
#include "game/core/StartUp/StartUpGuards.h"
#include "game/legacy_menu/ButtonScript.h"
#include "game/legacy_menu/ProgressBarScript.h"
#include "game/screens/GraphScript.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <fmt/format.h>

namespace {

using engine::Vector3;

engine::UiText* LabelOf(engine::Object& object) { return object.GetComponentInChildren<engine::UiText>(true); }

// A null font or a size of zero or less keeps what the template has. The credits label uses this:
// it passes size 0 to change the font alone.
void StyleLabel(engine::UiText* label, const std::shared_ptr<engine::Font>& font, float size) {
    if (!label) return;
    if (font) label->SetFont(font);
    if (size > 0.0f) label->SetFontSize(size);
}

// What a click on an element's button does; it lives on the button's object, so it goes with the element.
class MenuButtonAction : public engine::Component {
public:
    engine::Handle<MyMenu> Menu;
    // A plain function pointer, so the lambdas given to Attach cannot capture anything; what they
    // need they reach through the MyMenu argument.
    void (*Action)(MyMenu&) = nullptr;

    // Each call adds another component and another listener, so attaching twice to one button
    // would run both actions on a click.
    static void Attach(engine::Event<>& click, engine::Object& host, MyMenu& menu, void (*action)(MyMenu&)) {
        auto& self = host.AddComponent<MenuButtonAction>();
        self.Menu = &menu;
        self.Action = action;
        click.Add<&MenuButtonAction::Run>(&self);
    }
    static void Attach(engine::UiButton& button, MyMenu& menu, void (*action)(MyMenu&)) {
        Attach(button.OnClick, button.GetObject(), menu, action);
    }
    static void Attach(ButtonScript& button, MyMenu& menu, void (*action)(MyMenu&)) {
        Attach(button.OnButtonClick, button.GetObject(), menu, action);
    }

private:
    void Run() {
        // The handle is looked up at the moment of the click, so a button that outlives its menu
        // does nothing.
        if (MyMenu* menu = Menu.Get()) Action(*menu);
    }
};

// The pointer-down trigger added to the background button.
class MenuPointerDownTrigger : public engine::Component, public engine::IPointerDownHandler {
public:
    engine::Handle<MyMenu> Menu;
    void OnPointerDown(const engine::PointerEvent&) override {
        if (MyMenu* menu = Menu.Get()) menu->BackgroundButtonPointerDownActions();
    }
};

}  // namespace

// ---- Creation ----

void MyMenu::Awake() {
    // Set before the early return below, so the instance can be found even when nothing is loaded.
    // In that case the templates stay null and MakeElement returns null: state changes still run
    // and raise their events, but no templated element appears.
    s_Instance = this;
    // A scene that start-up is about to replace (a cold start here) neither stores nor loads anything.
    if (ForcePreload::Acted() && !GetWorld().FindObject(OstrelVeyra::c_RootName)) return;
    ReadStoredValues();
    LoadResources();
}

void MyMenu::OnDestroy() {
    // The sequence waits 3 s before it scales the button, so it can still be pending when the menu
    // goes.
    if (m_NoThanksSeq.IsActive()) m_NoThanksSeq.Kill();
}

// Element names serve both as resource paths and, in MakeElement, as object names. They are looked
// up by the number of the MenuElement value, so the order of the names has to match the order of
// the enum.
void MyMenu::LoadResources() {
    // A missing resource is logged once by the loader; its element then stays hidden.
    for (size_t i = 0; i < c_MenuElementCount; ++i)
        m_Templates[i] = engine::Resources::Load<engine::Template>(fmt::format("{}{}", c_TemplateFolder,
                                                                               c_MenuElementNames[i]));
    for (size_t i = 0; i < c_MenuSpriteCount; ++i)
        m_Sprites[i] = engine::Resources::Load<engine::Sprite>(fmt::format("{}{}", c_SpriteFolder, c_MenuSpriteNames[i]));
}

// Without a rect the height is 0, and the positions computed from it fall on the menu's origin.
float MyMenu::GetMenuHeight() const {
    const engine::UiRect* rect = engine::UiRect::Of(GetObject());
    return rect ? rect->Height() : 0.0f;
}

float MyMenu::GetMenuWidth() const {
    const engine::UiRect* rect = engine::UiRect::Of(GetObject());
    return rect ? rect->Width() : 0.0f;
}

// ---- States ----

void MyMenu::SetMainMenu() { SetState(MenuState::MainMenu); }
void MyMenu::SetGameMenu() { SetState(MenuState::GameMenu); }
void MyMenu::SetGameOverMenu() { SetState(MenuState::GameOverMenu); }
void MyMenu::SetGameWonMenu() { SetState(MenuState::GameWonMenu); }

// Null until the first SetState. Otherwise it points at the live member, so a caller that keeps
// the pointer sees later states through it, not the one it asked about.
const MenuState* MyMenu::CurrentState() const { return m_HasState ? &m_State : nullptr; }

void MyMenu::SetState(MenuState state) {
    // A repeated state rebuilds nothing and raises no event. m_HasState is tested too because
    // m_State holds some value even before the first call, and that first request must not be
    // taken for a repeat.
    if (m_HasState && m_State == state) return;
    m_HasState = true;
    // The state is stored before anything is built, because Show and ShowElement read it to choose
    // positions and to decide whether the graph appears.
    m_State = state;
    MainMenu = state == MenuState::MainMenu;
    GameMenu = state == MenuState::GameMenu;
    GameOverMenu = state == MenuState::GameOverMenu;
    GameWonMenu = state == MenuState::GameWonMenu;
    const MenusTransitionsHolder& t = MenusTransitions;
    switch (state) {
        case MenuState::MainMenu:
            // The event comes after the build, so its listeners find the new elements already
            // created, though their animations have only been started.
            BuildState(state, t.ShowDelayMa, t.HideDelayMa);
            t.MainMenuEvent.Invoke();
            break;
        case MenuState::GameMenu:
            BuildState(state, t.ShowDelayGa, t.HideDelayGa);
            t.GameMenuEvent.Invoke();
            break;
        case MenuState::GameOverMenu:
            BuildState(state, t.ShowDelayGO, t.HideDelayGO);
            t.GameOverMenuEvent.Invoke();
            break;
        case MenuState::GameWonMenu:
            BuildState(state, t.ShowDelayGW, t.HideDelayGW);
            t.GameWonMenuEvent.Invoke();
            break;
    }
}

// Show skips an element that is already on screen and Hide skips one that is not, so this pass
// touches just the differences between two states. What stays visible needs the separate placement
// further down, since ShowElement does not run for it again.
void MyMenu::BuildState(MenuState state, float showDelay, float hideDelay) {
    for (size_t i = 0; i < c_MenuElementCount; ++i) {
        const auto element = static_cast<MenuElement>(i);
        if (MenuShows(element, state))
            Show(element, c_StateSmoothTime, showDelay);
        else
            Hide(element, c_StateSmoothTime, hideDelay);
    }
    // Elements that stayed on screen from the previous state move to their place in this one.
    PlaceScore(MenuElement::Score, Score, state, c_StateSmoothTime, showDelay);
    PlaceScore(MenuElement::BestScore, BestScore, state, c_StateSmoothTime, showDelay);
    if (state == MenuState::GameOverMenu || state == MenuState::GameWonMenu) {
        if (engine::Object* chart = ElementObject(MenuElement::ProgressGraph)) {
            // The graph has its own place and scale for each of the two end states, and none for
            // the others.
            const bool over = state == MenuState::GameOverMenu;
            const float position = over ? ProgressGraph.PositionGO : ProgressGraph.PositionGW;
            const float scale = over ? ProgressGraph.ScaleGO : ProgressGraph.ScaleGW;
            engine::Transform& transform = chart->GetTransform();
            MyLib::MoveObject(transform, {0, GetMenuHeight() * position * 0.5f, 0}, &GetTransform(), c_StateSmoothTime,
                              showDelay);
            MyLib::ScaleObject(transform, Vector3(scale, scale, scale), c_StateSmoothTime, showDelay);
        }
    }
}

namespace {

// The results are written through the references, which callers set to 0 beforehand so that they
// hold a value whatever the state is.
void PlaceOf(const MyMenu::StatePlaces& places, MenuState state, float& position, float& scale) {
    switch (state) {
        case MenuState::MainMenu: position = places.PositionMa, scale = places.ScaleMa; return;
        case MenuState::GameMenu: position = places.PositionGa, scale = places.ScaleGa; return;
        case MenuState::GameOverMenu: position = places.PositionGO, scale = places.ScaleGO; return;
        case MenuState::GameWonMenu: position = places.PositionGW, scale = places.ScaleGW; return;
    }
}

}  // namespace

// This also runs for a score that Show has just created. That is harmless to the layout, as
// ShowElement used the same record and state, so both calls aim at the same place and scale.
void MyMenu::PlaceScore(MenuElement element, const StatePlaces& places, MenuState state, float s, float d) {
    engine::Object* object = ElementObject(element);
    if (!object) return;
    float position = 0.0f;
    float scale = 0.0f;
    PlaceOf(places, state, position, scale);
    engine::Transform& transform = object->GetTransform();
    // Position is a fraction of half the menu height, measured from its origin: with a height of
    // 1000, position 0.5 gives y = 250 and position -1 gives y = -500.
    MyLib::MoveObject(transform, {0, GetMenuHeight() * position * 0.5f, 0}, &GetTransform(), s, d);
    MyLib::ScaleObject(transform, Vector3(scale, scale, scale), s, d);
}

// ---- Show ----

namespace {

// The option button has no switch of its own and follows the button bar's. A value that has no
// case counts as disabled.
bool DisabledBy(const MyMenu& menu, MenuElement element) {
    switch (element) {
        case MenuElement::Title: return menu.Title.Disable;
        case MenuElement::ProgressBar: return menu.ProgressBar.Disable;
        case MenuElement::OptionButton:
        case MenuElement::ButtonBar: return menu.ButtonBar.Disable;
        case MenuElement::Credits: return menu.Credits.Disable;
        case MenuElement::Score: return menu.Score.Disable;
        case MenuElement::BestScore: return menu.BestScore.Disable;
        case MenuElement::GameOverMessage: return menu.GameOverMessage.Disable;
        case MenuElement::GameWonMessage: return menu.GameWonMessage.Disable;
        case MenuElement::RestartButton: return menu.RestartButton.Disable;
        case MenuElement::NextLevelButton: return menu.NextLevelButton.Disable;
        case MenuElement::ProgressGraph: return menu.ProgressGraph.Disable;
        case MenuElement::Background: return menu.Background.Disable;
        case MenuElement::BackgroundButton: return menu.BackgroundButton.Disable;
    }
    return true;
}

}  // namespace

void MyMenu::Show(MenuElement element, float s, float d) {
    if (DisabledBy(*this, element) || OnScreen(element)) return;
    // Handled apart because two different things can appear here, the restart button or the revive
    // offer, and the offer is not kept in m_Elements.
    if (element == MenuElement::RestartButton) {
        ShowRestartOrRevive(s, d);
        return;
    }
    // Without its picture the next-level button would be an empty box: it stays away (the loader said why).
    if (element == MenuElement::NextLevelButton && !NextLevelButton.ButtonSprite && !GetSprite(MenuSprite::NextLevelButton))
        return;
    if (element == MenuElement::ProgressGraph) {
        const bool over = m_HasState && m_State == MenuState::GameOverMenu;
        const bool won = m_HasState && m_State == MenuState::GameWonMenu;
        // The two flags apply to their own end state; in another state neither test stops the
        // graph.
        if ((over && !ProgressGraph.UseInGO) || (won && !ProgressGraph.UseInGW)) return;
        // The minimum has to be strictly below the maximum. Equal values, such as 5 and 5, are
        // logged as an error and no graph is shown.
        if (ProgressGraph.NombreDePointsMin >= ProgressGraph.NombreDePointsMax) {
            engine::Log::Error("{}", c_PointsError);
            return;
        }
        // The current score is added before the history is counted, so this game can be the one
        // that reaches the minimum. With a minimum of 3, a count of 2 shows no graph and a count
        // of 3 does. The returns above leave the history as it is.
        AddInScoreHistory(ScoreValue);
        if (static_cast<int>(GetScoreHistory().size()) < ProgressGraph.NombreDePointsMin) return;
    }
    engine::Object* object = MakeElement(element);
    if (object) ShowElement(element, *object, s, d);
}

// Returns null when the template is missing or the copy fails, and the slot is then left alone. On
// success the slot is filled before ShowElement runs, so the object already counts as this element
// while it is being set up.
engine::Object* MyMenu::MakeElement(MenuElement element) {
    const std::shared_ptr<engine::Template>& source = m_Templates[Index(element)];
    if (!source) return nullptr;
    engine::Object* object = engine::Instantiate(source, &GetTransform());
    if (!object) return nullptr;
    object->SetName(std::string(c_MenuElementNames[Index(element)]));
    m_Elements[Index(element)] = object;
    return object;
}

void MyMenu::ShowElement(MenuElement element, engine::Object& object, float s, float d) {
    engine::Transform& transform = object.GetTransform();
    engine::Transform* menu = &GetTransform();
    const float H = GetMenuHeight();
    const float W = GetMenuWidth();
    // The template's own position is the resting place of the elements that slide in. They are
    // first shifted away and then moved back by the opposite amount: a progress bar designed at y
    // = 900 starts at 1100 and moves by -200.
    const Vector3 at = transform.LocalPosition();
    switch (element) {
        case MenuElement::Title:
            transform.SetLocalPosition({0, H * Title.Position * 0.5f, 0});
            transform.SetLocalScale({0, 0, 0});
            MyLib::ScaleObject(transform, {1, 1, 1}, s, d);
            if (engine::UiText* label = LabelOf(object)) {
                StyleLabel(label, Title.FontAsset, Title.FontSize);
                // An empty name keeps the text of the template.
                if (!Title.GameName.empty()) label->SetText(Title.GameName);
            }
            return;
        case MenuElement::ProgressBar: {
            transform.SetLocalPosition(at + Vector3(0, 200, 0));
            MyLib::MoveObjectFrom(transform, {0, -200, 0}, menu, s, d);
            // The level label is expected to be the last child of the template, so adding a child
            // after it would leave m_LevelText null and the level unwritten.
            engine::Transform* last = transform.ChildCount() ? transform.Child(transform.ChildCount() - 1) : nullptr;
            m_LevelText = last ? last->GetObject().GetComponent<engine::UiText>() : nullptr;
            if (engine::UiText* label = m_LevelText.Get()) {
                StyleLabel(label, ProgressBar.FontAsset, ProgressBar.FontSize);
                label->SetText(fmt::format("Level {}", LevelValue));
            }
            m_ProgressBarComponent = object.GetComponentInChildren<ProgressBarScript>(true);
            if (ProgressBarScript* bar = m_ProgressBarComponent.Get()) {
                bar->SmoothTime = ProgressBar.SmoothTime;
                // Set without animation, so the bar arrives already showing the current progress.
                // SmoothTime is there for later changes.
                bar->SetProgressionInstant(ProgressionValue);
                bar->ChangeBarColor(ProgressBar.BarColor);
                bar->ChangeBackroundColor(ProgressBar.BackroundColor);
            }
            return;
        }
        case MenuElement::OptionButton:
            transform.SetLocalPosition(at + Vector3(-200, 0, 0));
            MyLib::MoveObjectFrom(transform, {200, 0, 0}, menu, s, d);
            m_OptionButton = object.GetComponentInChildren<ButtonScript>(true);
            if (ButtonScript* button = m_OptionButton.Get(); button && GetSprite(MenuSprite::Option)) {
                // Instant, since the button is only now appearing and has no earlier icon to fade
                // from.
                button->ChangeSprite(GetSprite(MenuSprite::Option), true);
                MenuButtonAction::Attach(*button, *this, [](MyMenu& m) { m.OptionButtonClickedActions(); });
                StyleButton(*button);
            } else {
                // Without its button or its icon there is nothing to press (the loader named what is missing).
                object.SetActive(false);
            }
            return;
        case MenuElement::ButtonBar:
            transform.SetLocalPosition(at + Vector3(0, 400, 0));
            MyLib::MoveObjectFrom(transform, {0, -400, 0}, menu, s, d);
            // The index of the child decides which button it is, so the children of the bar
            // template have to keep their order.
            for (size_t i = 0; i < m_BarButtons.size(); ++i) SetupBarButton(object, i);
            return;
        case MenuElement::Credits:
            transform.SetLocalPosition(at + Vector3(300, 0, 0));
            MyLib::MoveObjectFrom(transform, {-300, 0, 0}, menu, s, d);
            m_CreditsText = LabelOf(object);
            if (engine::UiText* label = m_CreditsText.Get()) {
                // Without a sprite in the record the label keeps the template's.
                if (Credits.CreditsSprite) label->SetSprites({Credits.CreditsSprite});
                StyleLabel(label, Credits.FontAsset, 0.0f);
            }
            RefreshCreditsLabel();
            return;
        case MenuElement::Score:
        case MenuElement::BestScore: {
            const bool best = element == MenuElement::BestScore;
            // The cast gives both branches the same base type, so the result is a reference to one
            // of the two records and not a copy.
            const StatePlaces& places = best ? static_cast<const StatePlaces&>(BestScore) : Score;
            transform.SetLocalScale({0, 0, 0});
            // Before the first state there is no place to choose, and the score stays at scale 0
            // until a state places it.
            if (m_HasState) {
                float position = 0.0f;
                float scale = 0.0f;
                PlaceOf(places, m_State, position, scale);
                transform.SetLocalPosition({0, H * position * 0.5f, 0});
                MyLib::ScaleObject(transform, Vector3(scale, scale, scale), s, d);
            }
            engine::UiText* label = LabelOf(object);
            if (!best) {
                m_ScoreText = label;
                StyleLabel(label, Score.FontAsset, Score.FontSize);
                RefreshScoreLabel();
                return;
            }
            StyleLabel(label, BestScore.FontAsset, BestScore.FontSize);
            if (label) {
                // The record text is used only if there is one; with an empty text a new record is
                // shown like any other best score, for example "Best : 120".
                if (NewRecord && !BestScore.NewRecordText.empty())
                    label->SetText(BestScore.NewRecordText);
                else
                    label->SetText("Best : " + ScoreText(GetBestScore()));
            }
            // Cleared once used, so the announcement does not come back the next time the best
            // score is built.
            NewRecord = false;
            return;
        }
        case MenuElement::GameOverMessage:
        case MenuElement::GameWonMessage: {
            const bool over = element == MenuElement::GameOverMessage;
            // The message starts one menu width to the left and moves right by the same width:
            // with W = 1080 it goes from -1080 to 0. HideElement sends it on by another W, so it
            // leaves on the opposite side.
            transform.SetLocalPosition({-W, H * (over ? GameOverMessage.Position : GameWonMessage.Position) * 0.5f, 0});
            MyLib::MoveObjectFrom(transform, {W, 0, 0}, menu, s, d);
            engine::UiText* label = LabelOf(object);
            if (!label) return;
            if (over) {
                StyleLabel(label, GameOverMessage.FontAsset, GameOverMessage.FontSize);
                const auto& messages = GameOverMessage.Messages;
                // With no messages the template's text stays.
                if (!messages.empty())
                    label->SetText(messages[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(messages.size())))]);
            } else {
                StyleLabel(label, GameWonMessage.FontAsset, GameWonMessage.FontSize);
                // The level sits between the two texts, so "Level" and "completed" at level 4 give
                // "Level 4 completed".
                label->SetText(fmt::format("{} {} {}", GameWonMessage.TextBefore, LevelValue, GameWonMessage.TextAfter));
            }
            return;
        }
        case MenuElement::NextLevelButton:
            // NextLevelFS runs before the optional restart. The flag is read at the click, so a
            // change made while the button is on screen still counts.
            ShowButton(object, NextLevelButton, MenuSprite::NextLevelButton, s, d, [](MyMenu& m) {
                m.NextLevelFS();
                if (m.NextLevelButton.RestartTheScene) m.RestartGame();
            });
            return;
        case MenuElement::ProgressGraph: {
            transform.SetLocalScale({0, 0, 0});
            MyLib::ScaleObject(transform, {1, 1, 1}, s, d);
            if (m_HasState && (m_State == MenuState::GameOverMenu || m_State == MenuState::GameWonMenu)) {
                const float position =
                    m_State == MenuState::GameOverMenu ? ProgressGraph.PositionGO : ProgressGraph.PositionGW;
                transform.SetLocalPosition({0, H * position * 0.5f, 0});
            }
            // The history is drawn in two parts. For {3, 5, 8} the curve gets (0, 3) and (1, 5) at
            // once, and the last index, 2, is left for the animated point added below, whose
            // height is ScoreValue.
            const std::vector<int> history = GetScoreHistory();
            const size_t n = history.size();
            if (GraphScript* graph = object.GetComponentInChildren<GraphScript>(true)) {
                const ProgressGraphHolder& p = ProgressGraph;
                graph->Width = p.Width;
                graph->PointSize = p.PointSize;
                graph->PointsColor = p.PointsColor;
                graph->LinesColor = p.LinesColor;
                graph->OffsetX = p.OffsetX;
                graph->OffsetY = p.OffsetY;
                graph->ArrowSize = p.ArrowSize;
                graph->AxisWidth = p.AxisWidth;
                // A record without images keeps the template's.
                if (p.SpriteLine) graph->SpriteLine = p.SpriteLine;
                if (p.SpritePoint) graph->SpritePoint = p.SpritePoint;
                if (p.SpriteArrow) graph->SpriteArrow = p.SpriteArrow;
                graph->AxisColor = p.AxisColor;
                if (engine::UiRect* rect = engine::UiRect::Of(graph->GetObject())) rect->SetSizeDelta(p.Size);
                // Drops whatever points the template came with.
                graph->Curve.clear();
                // Written as i + 1 < n because n is unsigned: n - 1 would wrap round to a huge
                // number for an empty history.
                for (size_t i = 0; i + 1 < n; ++i)
                    graph->Curve.push_back({static_cast<float>(i), static_cast<float>(history[i])});
                // The settings and points above have to be in place before this call; the three
                // colours are applied again after it.
                graph->Refresh();
                graph->ChangePointColor(p.PointsColor);
                graph->ChangeLineColor(p.LinesColor);
                graph->ChangeAxisColor(p.AxisColor);
            }
            // An empty history has no last index, so no point is added. The point's own delay is
            // added to d, so it starts that much later than the graph itself.
            if (n > 0)
                AddPointToGraph({static_cast<float>(n - 1), static_cast<float>(ScoreValue)}, ProgressGraph.PointColor,
                                ProgressGraph.LineColor, ProgressGraph.SmoothTime, ProgressGraph.Delay + d);
            return;
        }
        case MenuElement::Background: {
            // Put first among the menu's children, so the other elements come after it.
            transform.SetAsFirstSibling();
            transform.SetLocalPosition({0, 0, 0});
            if (engine::UiRect* rect = engine::UiRect::Of(object)) {
                // The size comes from the menu's parent and not from the menu, so the background
                // covers the whole parent even when the menu is smaller. Without a parent rect the
                // template's size stays.
                const engine::Object* parent = GetObject().Parent();
                const engine::UiRect* parentRect = parent ? engine::UiRect::Of(*parent) : nullptr;
                if (parentRect) rect->SetSize({parentRect->Width(), parentRect->Height()});
            }
            if (engine::UiImage* image = object.GetComponent<engine::UiImage>()) {
                // Starts from the same colour with alpha 0, so the fade changes the opacity and
                // not the hue.
                engine::Color clear = Background.DarkColor;
                clear.a = 0.0f;
                image->SetColor(clear);
                MyLib::ChangeColor(*image, Background.DarkColor, s, d);
            }
            return;
        }
        case MenuElement::BackgroundButton: {
            const engine::Object* background = ElementObject(MenuElement::Background);
            // Goes directly after the background when there is one, at index 1 for a background at
            // 0, and otherwise to index 0, which keeps it before the other elements.
            transform.SetSiblingIndex(background ? background->GetTransform().SiblingIndex() + 1 : 0);
            transform.SetLocalPosition({0, 0, 0});
            if (engine::UiRect* rect = engine::UiRect::Of(object)) {
                const engine::Object* parent = GetObject().Parent();
                const engine::UiRect* parentRect = parent ? engine::UiRect::Of(*parent) : nullptr;
                if (parentRect) rect->SetSize({parentRect->Width(), parentRect->Height()});
            }
            // The image is made fully transparent but kept, as it is what the pointer can hit.
            if (engine::UiImage* image = object.GetComponent<engine::UiImage>()) image->SetColor({0, 0, 0, 0});
            MenuButtonAction::Attach(object.GetOrAddComponent<engine::UiButton>(), *this,
                                     [](MyMenu& m) { m.BackgroundButtonClickedActions(); });
            // A separate component because the click comes at the release, while this one reacts
            // as soon as the pointer goes down.
            object.AddComponent<MenuPointerDownTrigger>().Menu = this;
            return;
        }
        case MenuElement::RestartButton: return;  // ShowRestartOrRevive
    }
}

void MyMenu::ShowRestartOrRevive(float s, float d) {
    const GameScript* game = GameScript::Instance();
    const bool revived = game && game->DidRevive();
    // The restart button is the answer when no video is available or the player has already
    // revived. With no GameScript the player counts as not revived.
    if (!OstrelVeyra::IsRewardedVideoAvailable() || revived) {
        // With neither a sprite of its own nor the loaded one there is no picture to show, so no
        // button is made.
        if (!RestartButton.ButtonSprite && !GetSprite(MenuSprite::RestartButton)) return;
        if (engine::Object* object = MakeElement(MenuElement::RestartButton))
            ShowButton(*object, RestartButton, MenuSprite::RestartButton, s, d, [](MyMenu& m) {
                m.RestartButtonFS();
                if (m.RestartButton.RestartTheScene) m.RestartGame();
            });
        return;
    }
    // A video is ready and the player has not revived: the revive offer instead.
    if (!m_ReviveButton && ReviveButtonTemplate) m_ReviveButton = engine::Instantiate(ReviveButtonTemplate, &GetTransform());
    // The offer's two buttons are created once and kept: HideReviveOffer scales them to 0 and a
    // later offer grows the same objects again.
    if (engine::Object* revive = m_ReviveButton.Get()) {
        revive->GetTransform().SetLocalScale({0, 0, 0});
        MyLib::ScaleObject(revive->GetTransform(), {1, 1, 1}, s, d);
    }
    if (!m_NoThanksButton && NoThanksButton) m_NoThanksButton = engine::Instantiate(NoThanksButton, &GetTransform());
    if (engine::Object* noThanks = m_NoThanksButton.Get()) {
        noThanks->GetTransform().SetLocalScale({0, 0, 0});
        // An earlier sequence is stopped first, or two of them would drive the scale of the same
        // button.
        if (m_NoThanksSeq.IsActive()) m_NoThanksSeq.Kill();
        m_NoThanksSeq = engine::Sequence::Create();
        // The button stays at scale 0 for 3 s and then grows for 0.3 s, so it is fully there after
        // 3.3 s. The wait counts from this call, whatever d is.
        m_NoThanksSeq.AppendInterval(3.0f).Append(engine::Tween::Scale(noThanks->GetTransform(), 1.0f, 0.3f)).SetTarget(this);
    }
}

// Shared by the restart and next-level buttons, which differ in their record, their fallback
// picture and their click action. The record's own sprite wins over the fallback; callers check
// beforehand that one of the two exists.
void MyMenu::ShowButton(engine::Object& object, const RestartButtonHolder& record, MenuSprite fallback, float s,
                        float d, void (*onClick)(MyMenu&)) {
    engine::Transform& transform = object.GetTransform();
    transform.SetLocalPosition({0, GetMenuHeight() * record.Position * 0.5f, 0});
    transform.SetLocalScale({0, 0, 0});
    MyLib::ScaleObject(transform, {1, 1, 1}, s, d);
    const std::shared_ptr<engine::Sprite>& sprite = record.ButtonSprite ? record.ButtonSprite : GetSprite(fallback);
    if (engine::UiImage* image = object.GetComponent<engine::UiImage>()) {
        image->SetSprite(sprite);
        image->SetAlpha(0.0f);
        MyLib::ChangeTransparency(*image, 1.0f, s, d);
    }
    // One number serves as width and height, so the button is square when its anchors are
    // together.
    if (engine::UiRect* rect = engine::UiRect::Of(object)) rect->SetSizeDelta({record.Size, record.Size});
    if (engine::UiButton* button = object.GetComponentInChildren<engine::UiButton>(true))
        MenuButtonAction::Attach(*button, *this, onClick);
}

// ---- Hide ----

void MyMenu::Hide(MenuElement element, float s, float d) {
    // Done before the test for an object below, because the offer may be on screen while the
    // restart button itself was never made.
    if (element == MenuElement::RestartButton) HideReviveOffer();
    engine::Object* object = ElementObject(element);
    if (!object) return;
    // The slot is emptied before the animation starts. A later Show then builds a fresh object
    // instead of taking the leaving one for the element.
    m_Elements[Index(element)] = nullptr;
    if (element == MenuElement::BackgroundButton) {
        // This button is invisible, so there is nothing to animate, and removing it without delay
        // keeps it from taking presses in the next state.
        GetWorld().Destroy(object);
        return;
    }
    HideElement(element, *object, s, d);
    // Leaves one second after the delay for the animation: with d = 0.5 the object goes at 1.5 s.
    // An s above 1 would be cut short.
    GetWorld().Destroy(object, d + 1.0f);
}

void MyMenu::HideReviveOffer() {
    if (engine::Object* revive = m_ReviveButton.Get()) revive->GetTransform().SetLocalScale({0, 0, 0});
    if (engine::Object* noThanks = m_NoThanksButton.Get()) noThanks->GetTransform().SetLocalScale({0, 0, 0});
    // Without this a pending sequence would bring the no-thanks button back after the offer was
    // hidden.
    if (m_NoThanksSeq.IsActive()) m_NoThanksSeq.Kill();
}

// Reverses the entrances of ShowElement, so the offsets here have to match the ones there: the
// credits come in by -300 and go out by 300. It only starts the animations; Hide takes care of
// destroying the object.
void MyMenu::HideElement(MenuElement element, engine::Object& object, float s, float d) {
    engine::Transform& transform = object.GetTransform();
    engine::Transform* menu = &GetTransform();
    const float W = GetMenuWidth();
    switch (element) {
        case MenuElement::Title:
        case MenuElement::Score:
        case MenuElement::BestScore:
        case MenuElement::ProgressGraph: MyLib::ScaleObject(transform, {0, 0, 0}, s, d); return;
        case MenuElement::ProgressBar: MyLib::MoveObjectFrom(transform, {0, 200, 0}, menu, s, d); return;
        case MenuElement::ButtonBar: MyLib::MoveObjectFrom(transform, {0, 400, 0}, menu, s, d); return;
        case MenuElement::OptionButton: MyLib::MoveObjectFrom(transform, {-200, 0, 0}, menu, s, d); return;
        case MenuElement::Credits: MyLib::MoveObjectFrom(transform, {300, 0, 0}, menu, s, d); return;
        case MenuElement::GameOverMessage:
        case MenuElement::GameWonMessage: MyLib::MoveObjectFrom(transform, {W, 0, 0}, menu, s, d); return;
        case MenuElement::RestartButton:
        case MenuElement::NextLevelButton:
            MyLib::ScaleObject(transform, {0, 0, 0}, s, d);
            if (engine::UiImage* image = object.GetComponent<engine::UiImage>())
                MyLib::ChangeTransparency(*image, 0.0f, s, d);
            return;
        case MenuElement::Background:
            if (engine::UiImage* image = object.GetComponent<engine::UiImage>()) {
                // Fades to the same colour with alpha 0, the one the entrance started from.
                engine::Color clear = Background.DarkColor;
                clear.a = 0.0f;
                MyLib::ChangeColor(*image, clear, s, d);
            }
            return;
        case MenuElement::BackgroundButton: return;
    }
}

// ---- Buttons ----

namespace {

// Null both for an unset part and for a part without an image, so callers need a single test.
engine::UiImage* ImageOf(const engine::Handle<engine::Object>& part) {
    engine::Object* object = part.Get();
    return object ? object->GetComponent<engine::UiImage>() : nullptr;
}

}  // namespace

// The face and its shadow share one sprite and differ in colour. Without a sprite in the record
// they keep their own, while the colours are applied in either case.
void MyMenu::StyleButton(ButtonScript& button) const {
    engine::UiImage* face = ImageOf(button.Background);
    engine::UiImage* shadow = ImageOf(button.Shadow);
    if (ButtonBar.BackgroundSprite) {
        if (face) face->SetSprite(ButtonBar.BackgroundSprite);
        if (shadow) shadow->SetSprite(ButtonBar.BackgroundSprite);
    }
    if (engine::UiImage* icon = ImageOf(button.Icon)) icon->SetColor(ButtonBar.IconColor);
    if (face) face->SetColor(ButtonBar.BackgroundColor);
    if (shadow) shadow->SetColor(ButtonBar.ShadowColor);
}

// The child index links the position in the bar, the switch, the icon and the action: 0
// vibrations, 1 sounds, 2 high performance, 3 GDPR, 4 exit. The tables below have five entries
// each, so child has to stay below 5, and a new button needs an entry in every one of them.
void MyMenu::SetupBarButton(engine::Object& bar, size_t child) {
    // Cleared first, so the early returns do not leave the button of a previous bar in the slot.
    m_BarButtons[child] = nullptr;
    engine::Transform* transform = bar.GetTransform().Child(child);
    if (!transform) return;
    engine::Object& object = transform->GetObject();
    const bool disabled[] = {ButtonBar.Disable_Vibration_Button, ButtonBar.Disable_Sound_Button,
                             ButtonBar.Disable_HighPerformance_Button, ButtonBar.Disable_GDPR_Button,
                             ButtonBar.Disable_Exit_Button};
    ButtonScript* button = object.GetComponentInChildren<ButtonScript>(true);
    std::shared_ptr<engine::Sprite> sprite;
    switch (child) {
        // The three switches show the picture of their status at the time the bar is built.
        case 0: sprite = GetSprite(VibrationsStatus ? MenuSprite::VibrationsON : MenuSprite::VibrationsOFF); break;
        case 1: sprite = GetSprite(SoundsStatus ? MenuSprite::SoundsON : MenuSprite::SoundsOFF); break;
        case 2:
            sprite = GetSprite(HighPerformancesStatus ? MenuSprite::HighPerformancesON : MenuSprite::HighPerformancesOFF);
            break;
        case 3: sprite = GetSprite(MenuSprite::GDPR); break;
        default: sprite = GetSprite(MenuSprite::Exit); break;
    }
    // A switched-off button, or one whose icon is missing, stays off the bar.
    if (disabled[child] || !button || !sprite) {
        object.SetActive(false);
        return;
    }
    // Reached only by a usable button, so a filled slot means that the button is on the bar and
    // has an icon.
    m_BarButtons[child] = button;
    button->ChangeSprite(sprite, true);
    // The menu's own action first, then the designers' event of that button.
    using Action = void (*)(MyMenu&);
    // In the order of the child index, like the table of switches above. GDPR has no action of the
    // menu's own and raises just its event.
    static constexpr Action c_Actions[] = {
        [](MyMenu& m) {
            m.ChangeVibrationsStatus();
            m.ButtonBar.Vibration_Button_Clicked_Event.Invoke();
        },
        [](MyMenu& m) {
            m.ChangeSoundsStatus();
            m.ButtonBar.Sound_Button_Clicked_Event.Invoke();
        },
        [](MyMenu& m) {
            m.ChangeHighPerformancesStatus();
            m.ButtonBar.HighPerformance_Button_Clicked_Event.Invoke();
        },
        [](MyMenu& m) { m.ButtonBar.GDPR_Button_Clicked_Event.Invoke(); },
        [](MyMenu& m) {
            m.ExitGame();
            m.ButtonBar.Exit_Button_Clicked_Event.Invoke();
        },
    };
    MenuButtonAction::Attach(*button, *this, c_Actions[child]);
    StyleButton(*button);
}
