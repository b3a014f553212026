#pragma once
// Turns every game-state change into a screen change. One screen per screen type, created from a designer
// template the first time its state is entered (the template picked by the player's A/B cohort), kept for the
// scene's life; the screen shown last is hidden when another one shows, within the same step.
//
// Templates are listed by path in ViewTemplates, in the designers' order. A path serves the screen type its file
// is named after: "UI/Screens/MainMenuView" and "UI/Screens/MainMenuView.Compact" are MainMenuView templates.
// Only the templates of a type are read, when that type is first needed.

#include "engine/core/Handle.h"
#include "engine/ui/Canvas.h"
#include "game/core/Flow/GameState.h"
#include "game/core/Flow/SingletonMB.h"
#include "game/screens/View.h"

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {
class Template;
}

class UIManager : public SingletonMB<UIManager> {
public:
    std::vector<std::string> ViewTemplates;

    // Finds the canvas and starts following state changes. Once; a second call changes nothing.
    void Init();

    View* CurrentView() const { return m_CurrentView.Get(); }
    void SetCurrentView(View* view) { m_CurrentView = view; }

    void GameStateChanged(GameState _NewState);
    // The screen of a state, created on first use; none for a state without a screen or without a template.
    View* GetViewForState(GameState _NewState);
    void OnBeforeShow(View& _NewCurrentView);

    // The one screen of type T, created on first use; none when it has no usable template.
    template <class T>
    T* GetView() {
        return dynamic_cast<T*>(GetView(ScreenType{typeid(T), &IsOf<T>, &TakeFrom<T>}));
    }
    // Hides every screen made so far, each with the current screen as the next one.
    void HideAllViews();

    template <class V>
    void Visit(V& v) {
        v.Field("ViewTemplates", ViewTemplates);
    }

    // The screen type's name as content knows it ("MainMenuView"), for logs and template paths.
    static std::string ScreenName(const View& view);

protected:
    void OnDestroySpecific() override;

private:
    struct ScreenType {
        const std::type_info& Info;
        bool (*IsOfType)(const engine::Component&);
        View* (*Take)(engine::Object&);
    };
    template <class T>
    static bool IsOf(const engine::Component& component) {
        return dynamic_cast<const T*>(&component) != nullptr;
    }
    template <class T>
    static View* TakeFrom(engine::Object& object) {
        return object.GetComponent<T>();
    }

    View* GetView(const ScreenType& type);
    View* CreateView(const ScreenType& type);
    std::shared_ptr<engine::Template> GetTemplate(const ScreenType& type, const std::string& name);

    engine::Handle<engine::Canvas> m_Canvas;
    // In creation order; a type whose screen could not be made is kept as none, so it is reported once.
    std::vector<std::pair<std::type_index, engine::Handle<View>>> m_Views;
    engine::Handle<View> m_CurrentView;
    bool m_Initialised = false;
};
