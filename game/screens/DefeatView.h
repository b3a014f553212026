#pragma once
// The screen of a lost run (state LOSE): score, best score, the score chart, and one way on, chosen as the
// screen shows: a revive for a video (with two extra lives for the cohort "3lives") beside a decline button,
// or a restart when no video is ready.
//
// One choice per showing: once the player has taken the revive, the decline or the restart, further taps on
// this screen do nothing until it shows again, so a tap while a video or interstitial is pending cannot start
// a second path (and a late revive cannot land in the next run).

#include "engine/core/Types.h"
#include "game/screens/View.h"

#include <optional>

class ViewBestScore;
class ViewScore;
class ViewBackground;
class ViewTitle;
class ViewReviveButton;
class ViewNoThanksButton;
class ViewProgressGraph;
class ViewRestartButton;
class ViewSettings;
class ViewMegaRevive;
class ViewShopButton;
class ViewReviveButtonTimer;
class MissionView;

class DefeatView : public View {
public:
    // The offer the last show animation chose.
    enum class Offer { None, Revive, MegaRevive, Restart };
    static constexpr const char* c_MegaReviveCohort = "3lives";

    void Show(View* _PreviousView) override;
    void Hide(View* _NextView) override;

    Offer CurrentOffer() const { return m_Offer; }
    // True the first time in a showing; false (and logged) after a choice was taken.
    bool TakeChoice(const char* _What);
    bool ChoiceTaken() const { return m_ChoiceTaken; }

    // For the autoplay: where to tap on the current defeat screen, once it has finished sliding in and no choice
    // is under way: the restart when it is offered, else the decline. None otherwise.
    static std::optional<engine::Vector2> AutoplayChoicePoint();

protected:
    void Awake() override;
    void DefineShowAnim() override;
    void DefineHideAnim() override;

private:
    engine::Handle<ViewBestScore> m_BestScore;
    engine::Handle<ViewScore> m_Score;
    engine::Handle<ViewBackground> m_ViewBackground;
    engine::Handle<ViewTitle> m_ViewTitle;
    engine::Handle<ViewReviveButton> m_ViewReviveButton;
    engine::Handle<ViewNoThanksButton> m_ViewNoThanksButton;
    engine::Handle<ViewProgressGraph> m_ViewProgressGraph;
    engine::Handle<ViewRestartButton> m_ViewRestartButton;
    engine::Handle<ViewSettings> m_ViewSettings;
    engine::Handle<ViewMegaRevive> m_ViewMegaReviveButton;
    engine::Handle<ViewShopButton> m_ViewShopButton;
    engine::Handle<MissionView> m_MissionView;
    engine::Handle<ViewReviveButtonTimer> m_ViewReviveButtonTimer;

    Offer m_Offer = Offer::None;
    bool m_ChoiceTaken = false;
};

// Takes the one choice of the defeat screen `_Handler` sits on; a handler outside a defeat screen always acts.
bool TakeDefeatChoice(const engine::Component& _Handler, const char* _What);
