#pragma once
// The scrape-again offer (state SCRAPE_AGAIN, cohort "ScrapeAgain"): the game slows to a tenth in grey, and a
// replay of the finish is offered for a video. A countdown of 5 real seconds (not slowed) returns the run to
// FINISH when the offer is not taken and the state has not moved on meanwhile.

#include "engine/core/Handle.h"
#include "engine/ui/UiImage.h"
#include "game/screens/DefeatButtons.h"
#include "game/screens/View.h"
#include "game/screens/ViewComponent.h"

class ViewScrapeAgainButton : public ViewComponent {
public:
    // The share of the fill always counts against 5 s; the screen always starts with 5 s.
    static constexpr float c_FillSeconds = 5.0f;

    engine::Handle<engine::UiImage> Rewind_fill;
    // The value the countdown started with; 0 while none runs.
    float CountDown = 0.0f;
    // Real seconds left.
    float Timer = 0.0f;

    void StartCountDown(float CountDownValue) { CountDown = Timer = CountDownValue; }

    template <class V>
    void Visit(V& v) {
        v.Field("Rewind_fill", Rewind_fill);
    }

protected:
    void Update() override;
};

// The offer's button: a rewarded video (no placement tag); watched, the finish is played again.
class ScrapeAgainButton : public ButtonHandler {
public:
    void CALLBACK_buttonClicked() override;
    void WatchedRV(bool completed);

private:
    bool m_VideoPending = false;
};

class ScrapeAgainView : public View {
public:
    static constexpr float c_CountDownSeconds = 5.0f;
    static constexpr float c_SlowMotionFactor = 0.1f;
    static constexpr float c_SlowMotionTime = 0.1f;

    void Show(View* _PreviousView) override;
    ViewScrapeAgainButton* Button() const { return m_ViewScrapeAgainButton.Get(); }

protected:
    void Awake() override;
    void DefineShowAnim() override;
    void DefineHideAnim() override;

private:
    engine::Handle<ViewScrapeAgainButton> m_ViewScrapeAgainButton;
};
