#pragma once
// Minimal versions of the widgets the defeat screen shares with the menu and game screens: the score and best
// score labels, the backdrop, the title, the offer and shop markers and the settings toggle. They do what the
// defeat screen needs of them and no more; the menu's full widgets take their place.

#include "engine/core/Handle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/screens/ViewComponent.h"

#include <string>

// The run's score, "1 234" style; follows the score as it changes.
class ViewScore : public ViewComponent {
public:
    void ScoreChanged(int _NewScore);
    void UpdateScore();
    const engine::UiText* Text() const { return m_Text.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::UiText> m_Text;
};

// "BEST: 1 234" from the phrase "BEST_SCORE".
class ViewBestScore : public ViewComponent {
public:
    void ScoreChanged(int _NewScore);
    void UpdateScore();
    const engine::UiText* Text() const { return m_Text.Get(); }

protected:
    void Awake() override;

private:
    engine::Handle<engine::UiText> m_Text;
};

// A screen's backdrop, faded in and out by its screen.
class ViewBackground : public ViewComponent {
protected:
    void Awake() override;

private:
    engine::Handle<engine::UiImage> m_Image;
};

// The settings toggle. The drawer behind it comes with the menu's widgets; a screen closing it as it hides
// changes nothing yet.
class ViewSettings : public ViewComponent {
public:
    void Hide(float) {}
};

// Markers: screens find these by type to slide or fade them.
class ViewTitle : public ViewComponent {};
class ViewReviveButton : public ViewComponent {};
class ViewMegaRevive : public ViewComponent {};
class ViewShopButton : public ViewComponent {};

// The score text as every screen shows it: groups of three separated by a blank.
std::string FormatScore(int _Score);

// Registers the widgets above for content.
void RegisterSharedWidgetsMinimal();
