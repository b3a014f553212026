/*
 * Start hooks up whichever of the button, bar and panel are set, and from then on only clicks and
 * OnDestroy run code here. A click swells the button, then starts a recolour if there is a cube
 * with colours. The two tween members keep the last swell and recolour, so the next click can end
 * them first.
 */
#include "app/sample/SampleScreen.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTweens.h"

namespace app {

void SampleScreen::Start() {
    if (engine::UiButton* button = Button.Get())
        button->OnClick.Add<&SampleScreen::OnButtonClicked>(this);
    else
        engine::Log::Warning("SampleScreen on '{}' has no button", GetObject().Name());

    if (engine::UiImage* bar = Bar.Get()) {
        bar->SetFillAmount(0.0f);
        engine::TweenFill(*bar, 1.0f, FillSeconds).SetEase(engine::Ease::Linear).SetLoops(-1);
    }

    if (engine::UiRect* panel = Panel.Get()) {
        // From one parent's width to the left of its place: wholly off screen whatever the screen's aspect.
        const engine::Vector2 place = panel->AnchoredPosition();
        // The tween ends at the place read above, so that read has to come before this move. With
        // a place of x = 40 and a parent 1000 wide, the panel starts at x = -960.
        panel->SetAnchoredPosition(place - engine::Vector2(panel->ParentRect().Width, 0.0f));
        engine::TweenAnchoredPosition(*panel, place, SlideSeconds).SetEase(engine::Ease::OutCubic).SetDelay(SlideDelay);
    }
}

void SampleScreen::OnDestroy() {
    if (engine::UiButton* button = Button.Get()) button->OnClick.Remove<&SampleScreen::OnButtonClicked>(this);
}

void SampleScreen::OnButtonClicked() {
    ++m_Clicks;
    if (engine::UiButton* button = Button.Get()) {
        // A quick swell and back; a click during the last one lands it first so the size never creeps.
        m_Punch.Complete();
        // Two yoyo loops of 0.08 s each: up to 1.08, then back, 0.16 s in all.
        m_Punch = engine::Tween::Scale(button->GetTransform(), 1.08f, 0.08f).SetLoops(2, engine::LoopMode::Yoyo);
    }
    BoxMesh* cube = Cube.Get();
    if (!cube || CubeColors.empty()) {
        engine::Log::Info("Sample button clicked ({} clicks)", m_Clicks);
        return;
    }
    // m_Clicks is already raised, hence the minus one: with three colours, clicks 1 to 4 give 0,
    // 1, 2, 0. The empty check above keeps the divisor from being zero.
    const size_t index = (m_Clicks - 1) % CubeColors.size();
    engine::Log::Info("Sample button clicked: cube colour {} of {}", index + 1, CubeColors.size());
    // Stops the earlier recolour, so two tweens never set the cube's colour at once.
    m_Recolour.Kill();
    m_Recolour = engine::Tween::To(
        *cube, [](BoxMesh& box) { return box.GetColor(); },
        [](BoxMesh& box, const engine::Color& color) { box.SetColor(color); }, CubeColors[index], 0.25f);
}

}  // namespace app
