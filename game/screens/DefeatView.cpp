/*
 * Runs the screen of a lost run: it refreshes the scores, picks one offer and slides the widgets
 * in and out. Awake looks the widgets up once and keeps them as handles that may be empty, so a
 * layout can leave widgets out. DefineShowAnim picks the offer and stores it in m_Offer, which
 * later decides whether the chart fades in and where AutoplayChoicePoint taps. The button handlers
 * go through TakeDefeatChoice, which closes m_ChoiceTaken until the next Show opens it again.
 */
#include "game/screens/DefeatView.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/meta_packages/Missions/MissionManager.h"
#include "game/meta_packages/Missions/MissionView.h"
#include "game/screens/DefeatButtons.h"
#include "game/screens/DefeatMarkers.h"
#include "game/screens/MenuMarkers.h"
#include "game/screens/SettingsWidgets.h"
#include "game/screens/TweenHelper.h"
#include "game/screens/UIManager.h"
#include "game/screens/ValueWidgets.h"
#include "game/screens/ViewProgressGraph.h"
#include "game/sdk_bridge/OstrelVeyra.h"

using Ostrel::Helper::Anchors;
using Ostrel::Helper::Edge;
using Ostrel::Helper::TweenHelper;

namespace {

// From `_From` to the widget's designed place.
void SlideIn(engine::Sequence& _Anim, ViewComponent* _Widget, const Anchors& _From, float _Duration, float _Delay) {
    // A widget that the layout lacks, or one without a rect, is left out of the sequence and the
    // other slides still run.
    if (!_Widget || !_Widget->Rect()) return;
    TweenHelper::TranslateAnchors(_Anim, *_Widget->Rect(), _Duration, _Widget->InitAnchors(), _From, _Delay,
                                  engine::Ease::OutExpo);
}

// From where the widget is to `_To`, at once.
void SlideOut(engine::Sequence& _Anim, ViewComponent* _Widget, const Anchors& _To, float _Duration) {
    if (!_Widget || !_Widget->Rect()) return;
    TweenHelper::TranslateAnchors(_Anim, *_Widget->Rect(), _Duration, _To, 0.0f, engine::Ease::OutExpo);
}

// The previous screen's copy of the widget's designed place, else off-screen at `_Edge`.
template <class T>
Anchors HandOverFrom(const View* _Previous, const T& _Widget, Edge _Edge) {
    T* before = nullptr;
    // With a copy on the previous screen the widget seems to travel from there to its place here;
    // on the first screen, with no previous one, it comes in from the edge.
    if (_Previous && _Previous->TryGetViewComponent(before)) return before->InitAnchors();
    return _Widget.InitAnchors().GetOffScreenAnchors(_Edge);
}

// Collapse into its centre when the next screen carries the same widget, else off-screen at `_Edge`.
template <class T>
void HandOverTo(engine::Sequence& _Anim, const View* _Next, T* _Widget, Edge _Edge, float _Duration,
                float _HandOverDuration) {
    if (!_Widget) return;
    // The two durations are separate so that a hand-over can be quicker than an exit: the scores
    // pass 0 for it and 1 for the way off-screen.
    if (_Next && _Next->HasViewComponent<T>())
        SlideOut(_Anim, _Widget, _Widget->InitAnchors().GetCenterAnchors(), _HandOverDuration);
    else
        SlideOut(_Anim, _Widget, _Widget->InitAnchors().GetOffScreenAnchors(_Edge), _Duration);
}

}  // namespace

void DefeatView::Awake() {
    View::Awake();
    m_BestScore = FindViewComponent<ViewBestScore>();
    m_Score = FindViewComponent<ViewScore>();
    m_ViewBackground = FindViewComponent<ViewBackground>();
    m_ViewTitle = FindViewComponent<ViewTitle>();
    m_ViewReviveButton = FindViewComponent<ViewReviveButton>();
    m_ViewNoThanksButton = FindViewComponent<ViewNoThanksButton>();
    m_ViewProgressGraph = FindViewComponent<ViewProgressGraph>();
    m_ViewRestartButton = FindViewComponent<ViewRestartButton>();
    m_ViewSettings = FindViewComponent<ViewSettings>();
    m_ViewMegaReviveButton = FindViewComponent<ViewMegaRevive>();
    m_ViewShopButton = FindViewComponent<ViewShopButton>();
    m_MissionView = FindViewComponent<MissionView>();
    m_ViewReviveButtonTimer = FindViewComponent<ViewReviveButtonTimer>();
}

void DefeatView::Show(View* _PreviousView) {
    // Opened before the base call, so whatever showing the screen sets off already finds the
    // choice free.
    m_ChoiceTaken = false;
    View::Show(_PreviousView);
    if (ViewScore* score = m_Score.Get()) score->UpdateScore();
    if (ViewBestScore* best = m_BestScore.Get()) best->UpdateScore();
    if (ViewProgressGraph* graph = m_ViewProgressGraph.Get()) graph->Show();
    if (MissionView* missions = m_MissionView.Get()) missions->UpdateMissionProgressViews(3.0f);
    if (auto* missions = OstrelPackages::Tool::MissionManager::Instance()) missions->ResetDelayedValues();
}

void DefeatView::Hide(View* _NextView) {
    View::Hide(_NextView);
    if (ViewProgressGraph* graph = m_ViewProgressGraph.Get()) graph->Hide();
    // The same 0.5 that DefineHideAnim gives the settings slide, whether they are handed over or
    // leave at the edge.
    if (ViewSettings* settings = m_ViewSettings.Get()) settings->Hide(0.5f);
}

bool DefeatView::TakeChoice(const char* _What) {
    // The first call sets the flag and later ones leave it alone: a decline tapped after a revive
    // gets false, and so does a second tap on the revive.
    if (m_ChoiceTaken) {
        engine::Log::Info("Defeat screen: {} ignored, a choice is already under way", _What);
        return false;
    }
    m_ChoiceTaken = true;
    return true;
}

std::optional<engine::Vector2> DefeatView::AutoplayChoicePoint() {
    UIManager* ui = UIManager::Instance();
    // The cast gives null when another screen is current, which ends in no point just as a missing
    // UIManager does.
    const auto* screen = ui ? dynamic_cast<const DefeatView*>(ui->CurrentView()) : nullptr;
    // The buttons are still moving while the sequence runs. The decline's slide is queued for
    // every offer, with a delay of 4 and a duration of 1, so even a restart is not tapped before
    // about 5 seconds when the layout has a decline.
    if (!screen || screen->m_ChoiceTaken || screen->Anim().IsActive()) return std::nullopt;
    // Any offer but Restart falls to the decline, so the autoplay never starts a video. The cast
    // gives both arms of the choice one pointer type.
    const ViewButtonWidget* choice = screen->m_Offer == Offer::Restart
                                         ? static_cast<const ViewButtonWidget*>(screen->m_ViewRestartButton.Get())
                                         : screen->m_ViewNoThanksButton.Get();
    return choice ? choice->ClickPoint() : std::nullopt;
}

bool TakeDefeatChoice(const engine::Component& _Handler, const char* _What) {
    DefeatView* screen = _Handler.GetComponentInParent<DefeatView>();
    // This uses the choice up and is no mere query, so a handler must call it once per tap and act
    // only on true.
    return !screen || screen->TakeChoice(_What);
}

// Builds the whole entrance as one sequence. The offer has to be settled before the chart's line
// further down, which reads m_Offer.
void DefeatView::DefineShowAnim() {
    m_Anim = engine::Sequence::Create();
    const View* previous = PreviousView();

    if (ViewShopButton* shop = m_ViewShopButton.Get())
        SlideIn(m_Anim, shop, shop->InitAnchors().GetOffScreenAnchors(Edge::LEFT), 1.0f, 2.0f);

    // The offer is fixed here: a video that comes or goes while the screen is up does not change it.
    ViewRestartButton* restart = m_ViewRestartButton.Get();
    ViewReviveButton* revive = m_ViewReviveButton.Get();
    ViewMegaRevive* mega = m_ViewMegaReviveButton.Get();
    ViewNoThanksButton* decline = m_ViewNoThanksButton.Get();
    if (OstrelVeyra::IsRewardedVideoAvailable()) {
        // Both branches set all four groups, shown or hidden, because the groups may still stand
        // as an earlier showing with another offer left them.
        if (restart) restart->HideGroup();
        // Only the cohort "3lives" gets the mega revive; any other cohort gets the plain one. The
        // cohort does not matter when no video is ready.
        const bool twoLives = OstrelVeyra::GetPlayerCohort() == c_MegaReviveCohort;
        if (twoLives) {
            if (mega) mega->ShowGroupByDefault();
            if (revive) revive->HideGroup();
        } else {
            if (revive) revive->ShowGroupByDefault();
            if (mega) mega->HideGroup();
        }
        if (decline) decline->ShowGroupByDefault();
        m_Offer = twoLives ? Offer::MegaRevive : Offer::Revive;
    } else {
        if (restart) restart->ShowGroupByDefault();
        if (revive) revive->HideGroup();
        if (mega) mega->HideGroup();
        if (decline) decline->HideGroup();
        m_Offer = Offer::Restart;
    }

    if (ViewSettings* settings = m_ViewSettings.Get())
        SlideIn(m_Anim, settings, HandOverFrom(previous, *settings, Edge::LEFT), 1.0f, 2.0f);
    // The slides are queued for hidden buttons too. Their groups are already hidden, so only the
    // chosen offer is seen moving, and each button ends at its designed place whatever the offer.
    if (restart) SlideIn(m_Anim, restart, restart->InitAnchors().GetCenterAnchors(), 1.0f, 2.0f);
    if (revive) SlideIn(m_Anim, revive, revive->InitAnchors().GetCenterAnchors(), 1.0f, 2.0f);
    if (mega) SlideIn(m_Anim, mega, mega->InitAnchors().GetOffScreenAnchors(Edge::DOWN), 1.0f, 2.0f);
    // The decline comes two seconds after the offer.
    if (decline) SlideIn(m_Anim, decline, decline->InitAnchors().GetCenterAnchors(), 1.0f, 4.0f);
    if (ViewTitle* title = m_ViewTitle.Get())
        SlideIn(m_Anim, title, title->InitAnchors().GetOffScreenAnchors(Edge::LEFT), 1.0f, 2.0f);
    // The best score leads: it runs from 1.8 to 2.3, while the score below it runs from 2.0 to
    // 3.0.
    if (ViewBestScore* best = m_BestScore.Get())
        SlideIn(m_Anim, best, HandOverFrom(previous, *best, Edge::DOWN), 0.5f, 1.8f);
    if (ViewScore* score = m_Score.Get()) SlideIn(m_Anim, score, HandOverFrom(previous, *score, Edge::DOWN), 1.0f, 2.0f);
    // Starts at 1.5 and is full at 2.0, just as most of the widgets begin to slide in over it.
    if (ViewBackground* backdrop = m_ViewBackground.Get()) backdrop->FadeTo(0.0f, 1.0f, 0.5f, 1.5f);
    if (auto* missions = m_MissionView.Get()) missions->HideGroup();
    // The chart gets no fade-in beside the mega revive. Show still calls its Show, so a new offer
    // that should go without the chart needs its exclusion here.
    if (ViewProgressGraph* graph = m_ViewProgressGraph.Get(); graph && m_Offer != Offer::MegaRevive)
        graph->FadeTo(1.0f, 0.5f, 2.0f);
    // The countdown stays below the screen.
    if (ViewReviveButtonTimer* timer = m_ViewReviveButtonTimer.Get()) {
        // Start and end are the same place, so the slide holds the widget below the screen instead
        // of moving it. With the designed place as its end, as SlideIn has it, the countdown would
        // come into view.
        const Anchors below = timer->InitAnchors().GetOffScreenAnchors(Edge::DOWN);
        if (timer->Rect())
            TweenHelper::TranslateAnchors(m_Anim, *timer->Rect(), 1.0f, below, below, 1.8f, engine::Ease::OutExpo);
    }
}

// Leaves without delays, and without asking m_Offer: buttons of the offers not chosen are moved as
// well, out of sight. NextView decides which widgets are handed over.
void DefeatView::DefineHideAnim() {
    m_Anim = engine::Sequence::Create();
    const View* next = NextView();
    if (ViewShopButton* shop = m_ViewShopButton.Get())
        SlideOut(m_Anim, shop, shop->InitAnchors().GetOffScreenAnchors(Edge::LEFT), 1.0f);
    HandOverTo(m_Anim, next, m_ViewSettings.Get(), Edge::LEFT, 0.5f, 0.5f);
    // When the next screen has a score of its own, this one collapses in zero time, so the two are
    // not seen side by side; otherwise it takes 1 second to drop off-screen.
    HandOverTo(m_Anim, next, m_Score.Get(), Edge::DOWN, 1.0f, 0.0f);
    HandOverTo(m_Anim, next, m_BestScore.Get(), Edge::DOWN, 1.0f, 0.0f);
    // The title goes on across the screen: it came in from the left and leaves to the right.
    if (ViewTitle* title = m_ViewTitle.Get())
        SlideOut(m_Anim, title, title->InitAnchors().GetOffScreenAnchors(Edge::RIGHT), 1.0f);
    if (ViewRestartButton* restart = m_ViewRestartButton.Get())
        SlideOut(m_Anim, restart, restart->InitAnchors().GetCenterAnchors(), 0.5f);
    if (ViewReviveButton* revive = m_ViewReviveButton.Get())
        SlideOut(m_Anim, revive, revive->InitAnchors().GetCenterAnchors(), 0.5f);
    if (ViewMegaRevive* mega = m_ViewMegaReviveButton.Get())
        SlideOut(m_Anim, mega, mega->InitAnchors().GetOffScreenAnchors(Edge::DOWN), 0.5f);
    if (ViewNoThanksButton* decline = m_ViewNoThanksButton.Get())
        SlideOut(m_Anim, decline, decline->InitAnchors().GetCenterAnchors(), 0.5f);
    if (ViewBackground* backdrop = m_ViewBackground.Get()) backdrop->FadeTo(1.0f, 0.0f, 0.25f, 0.0f);
    if (ViewProgressGraph* graph = m_ViewProgressGraph.Get()) graph->FadeTo(0.0f, 0.25f, 0.0f);
}
