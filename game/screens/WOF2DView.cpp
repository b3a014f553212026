/*
 * Runs the prize wheel from opening to leaving. Show resets and shuffles both wheels, then spins
 * at once or waits for a watched video. Spin picks the target before anything moves and turns the
 * wheel to it in one tween sequence, m_Spin, whose last callback calls EndStep to fill the result
 * panel and remember the prize. The prize is granted only when the no-thanks handler runs.
 * m_VideoPending, m_Leaving and m_Spin.IsActive() together keep taps from overlapping. A segment's
 * index in its shuffled list fixes its angle, so the list must not be reordered during a spin.
 */
#include "game/screens/WOF2DView.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTweens.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Effects/VibrationsScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/screens/VictoryView.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "game/sdk_bridge/AdsWrapper.h"
#include "game/sdk_bridge/AnalyticsController.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "game/screens/UIManager.h"

#include <cmath>

namespace {

void Activate(const engine::Handle<engine::Object>& object, bool active) {
    if (engine::Object* o = object.Get()) o->SetActive(active);
}

void ShowButton(const engine::Handle<engine::UiButton>& button, bool shown) {
    if (engine::UiButton* b = button.Get()) b->GetObject().SetActive(shown);
}

// One rewarded video at a time for `owner`; the answer reaches it only while it is alive.
template <class T>
void WatchVideo(T& owner, bool& pending, std::string_view placement, void (*onWatched)(T&)) {
    // Set before the request, so that an answer given during the call itself can still clear it.
    // Set afterwards, the flag would stay true and block later requests.
    pending = true;
    engine::Handle<T> self(&owner);
    OstrelVeyra::ShowRewardedVideo(
        [self, onWatched](bool watched) {
            T* alive = self.Get();
            if (!alive) return;
            // The flag is cleared whether or not the video was watched, so that a refused video
            // can be asked for again.
            alive->VideoAnswered();
            if (watched) onWatched(*alive);
        },
        placement);
}

}  // namespace

// ---- Segment -----------------------------------------------------------------------------------------------

void WOF2DSegment::SetSelected(bool selected) {
    // Either highlight may be absent. Running fades are killed and the alpha goes to 0 first, so a
    // newly selected segment fades in from dark and a deselected one is dark at once. The image
    // fades up to 0.29, the sprite to 1.
    _selected = selected;
    if (engine::UiImage* image = _highLight.Get()) {
        engine::Tweens::KillAll(*image);
        image->SetAlpha(0.0f);
        if (selected) engine::TweenAlpha(*image, c_HighlightAlpha, c_HighlightFade);
    }
    if (engine::SpriteRenderer* sprite = _spritehighLight.Get()) {
        engine::Color color = sprite->GetColor();
        color.a = 0.0f;
        sprite->SetColor(color);
        engine::Tweens::KillAll(*sprite);
        if (selected) engine::TweenAlpha(*sprite, 1.0f, c_HighlightFade);
    }
}

void WOF2DSegment::Flash(float x) {
    engine::SpriteRenderer* sprite = _spritehighLight.Get();
    if (!sprite) return;
    // Through the game's haptics front, so the player's vibration setting holds.
    VibrationsScript::LightImpact();
    engine::Color color = sprite->GetColor();
    color.a = 1.0f;
    sprite->SetColor(color);
    // Fades from earlier calls have to go, or several would pull at the same alpha.
    // FlashPassingSegment can call this on update after update for the same segment, and each call
    // starts the fade again from full alpha.
    engine::Tweens::KillAll(*sprite);
    engine::TweenAlpha(*sprite, 0.0f, x);
}

// ---- Result panel ------------------------------------------------------------------------------------------

std::string WOFPowerUpActivated::Title(WOFRewardTypes rewardType, int rewardValue, bool traditionalMagnet) {
    switch (rewardType) {
        case WOFRewardTypes::Coins: return "X" + std::to_string(rewardValue) + " COINS!";
        case WOFRewardTypes::Shield: return "SHIELD ACTIVATED!";
        case WOFRewardTypes::Magnet: return traditionalMagnet ? "MAGNETIC COINS!" : "MAGNETIC HOOPS!";
        case WOFRewardTypes::ScoreMultiplier: return "X" + std::to_string(rewardValue) + " SCORE!";
    }
    // Reached only by a value outside the cases above; the title is then blank.
    return {};
}

// Exactly one of the two groups is shown: disableRv true gives the continue group, false the
// respin offer. Without a manager the panel is still filled, with what a default WOFDisplayGroup
// holds, and the title does not depend on the manager at all.
void WOFPowerUpActivated::Fill(WOFRewardTypes rewardType, int rewardValue, bool disableRv) {
    Activate(_continueGroup, disableRv);
    Activate(_rvGroup, !disableRv);
    const WOFManager* manager = WOFManager::Instance();
    const WOFDisplayGroup group = manager ? manager->GetDisplayGroup(rewardType) : WOFDisplayGroup{};
    if (engine::UiImage* image = _displayImage.Get()) image->SetSprite(group.sprite);
    if (engine::UiText* text = _displayText.Get()) text->SetText(FormatWOFText(group.Description, rewardValue));
    _rType = rewardType;
    _rValue = rewardValue;
    if (engine::UiText* title = _title.Get())
        title->SetText(Title(rewardType, rewardValue, ABTestLoader::Wheel().TraditionalMagnet));
}

// ---- Screen ------------------------------------------------------------------------------------------------

void WOF2DView::Awake() {
    View::Awake();
    // The no-thanks button and the leave buttons share one handler, so refusing, keeping the prize
    // and continuing all pass the same m_Leaving gate. OnDestroy has to remove the same pairs that
    // are added here.
    if (engine::UiButton* b = _rvButton.Get()) b->OnClick.Add<&WOF2DView::CALLBACK_SpinWheelClicked>(this);
    if (engine::UiButton* b = _noThanksButton.Get()) b->OnClick.Add<&WOF2DView::CALLBACK_NoThanksClicked>(this);
    if (engine::UiButton* b = _spinAgainButton.Get()) b->OnClick.Add<&WOF2DView::CALLBACK_SpinAgainClicked>(this);
    for (const engine::Handle<engine::UiButton>& leave : _leaveButtons)
        if (engine::UiButton* b = leave.Get()) b->OnClick.Add<&WOF2DView::CALLBACK_NoThanksClicked>(this);
    m_Shuffled.reserve(c_SegmentCount);
}

void WOF2DView::Start() {
    _cachedinstance = WOFManager::Instance();
    if (!_cachedinstance.Get()) {
        engine::Log::Error("The wheel of fortune has no WOFManager in the scene: its screen is switched off");
        GetObject().SetActive(false);
    }
}

void WOF2DView::OnDestroy() {
    // The sequence's callbacks hold a bare this, so it must stop before the view is gone.
    m_Spin.Kill();
    if (engine::UiButton* b = _rvButton.Get()) b->OnClick.Remove<&WOF2DView::CALLBACK_SpinWheelClicked>(this);
    if (engine::UiButton* b = _noThanksButton.Get()) b->OnClick.Remove<&WOF2DView::CALLBACK_NoThanksClicked>(this);
    if (engine::UiButton* b = _spinAgainButton.Get()) b->OnClick.Remove<&WOF2DView::CALLBACK_SpinAgainClicked>(this);
    for (const engine::Handle<engine::UiButton>& leave : _leaveButtons)
        if (engine::UiButton* b = leave.Get()) b->OnClick.Remove<&WOF2DView::CALLBACK_NoThanksClicked>(this);
}

bool WOF2DView::Use3D() const { return ABTestLoader::Wheel().Use3DWheel; }

void WOF2DView::Show(View* _PreviousView) {
    if (engine::UiGroup* group = OpacityGroup()) {
        // A fade still running would overwrite the alpha set on the next line.
        m_FadeTween.Kill();
        group->SetAlpha(1.0f);
    }
    SetInteractable(true);
    m_Leaving = false;
    m_VideoPending = false;
    SetUp();
    FirstReward.clear();
    SecondReward.clear();
    _lastCollectedPower.reset();
    const WheelOfFortuneConfig& wheel = ABTestLoader::Wheel();
    LaunchLocation = wheel.ShowInGame() ? "InGame" : "EndGame";
    WheelType = wheel.Use3DWheel ? "3D" : "2D";
    // SetUp must already have run: it kills m_Spin and puts the wheel back to 0 degrees, which
    // would undo a spin begun earlier. In the other mode the spin waits for the video button, and
    // only then is the button reported as shown.
    if (wheel.ShowOnGameComplete)
        Spin();
    else
        OstrelVeyra::OnRewardedVideoButtonShown(AnalyticsController::SpinWheel);
    View::Show(_PreviousView);
}

void WOF2DView::Hide(View* _NextView) {
    // SecondReward is empty if there was no respin, and both are empty if no spin reached its end.
    if (AnalyticsController* analytics = AnalyticsController::Instance())
        analytics->WOFSummary(FirstReward, SecondReward, WheelType, LaunchLocation);
    // Leaving by any way but the no-thanks grants nothing: a spin still turning is dropped with the visit.
    m_Spin.Kill();
    HideGroup();
    // The next visit starts over with a first spin and its respin offer.
    firstSpin = true;
    Activate(_Wheel3DObject, false);
    View::Hide(_NextView);
}

// Runs on each showing and again before a respin. It leaves firstSpin and _lastCollectedPower
// alone, so a player who asks for a respin but does not finish the video is back at the wheel with
// the earlier prize still due on no-thanks. The kill comes before TurnWheel, since a live sequence
// would go on writing the angle.
void WOF2DView::SetUp() {
    const bool use3D = Use3D();
    Activate(_Wheel3DObject, use3D);
    Activate(_spin3DBackground, use3D);
    Activate(_spin2DParentObject, !use3D);
    Activate(_spin2DBackground, !use3D);
    ShowResult(false);
    m_Spin.Kill();
    TurnWheel(0.0f);
    Shuffle(_segments, false);
    Shuffle(_segments3D, true);
    ShowButtons(true);
}

// Draws entries at random without putting them back, with m_Shuffled as scratch space, then swaps
// the result in. The stored list itself is reordered, because the stop angle in BeginSpin and the
// flashing both work from list indexes.
void WOF2DView::Shuffle(std::vector<engine::Handle<WOF2DSegment>>& segments, bool vertical) {
    m_Shuffled.clear();
    while (!segments.empty()) {
        const int pick = engine::Random::Range(0, static_cast<int>(segments.size()));
        m_Shuffled.push_back(segments[static_cast<size_t>(pick)]);
        segments.erase(segments.begin() + pick);
    }
    segments.swap(m_Shuffled);
    for (size_t k = 0; k < segments.size(); ++k) {
        WOF2DSegment* segment = segments[k].Get();
        // An empty handle still uses up its slot: with slot 2 empty, slot 3 stays at 180 degrees,
        // so the stop angles of the others remain right.
        if (!segment) continue;
        engine::Transform& transform = segment->GetTransform();
        const float angle = c_SegmentAngle * static_cast<float>(k);
        // The flat wheel is laid out about z and the 3D one about y, the same axes TurnWheel
        // rotates them about.
        transform.SetLocalEulerAngles(vertical ? engine::Vector3(0.0f, angle, 0.0f) : engine::Vector3(0.0f, 0.0f, angle));
        if (vertical) engine::Log::Error("3D segment {} at {} degrees", segment->GetObject().Name(), angle);
        transform.SetAsLastSibling();
        segment->SetSelected(false);
    }
}

void WOF2DView::ShowButtons(bool shown) {
    ShowButton(_rvButton, shown);
    ShowButton(_noThanksButton, shown);
}

void WOF2DView::ShowResult(bool shown) {
    if (WOFPowerUpActivated* panel = _powerUpCollectedView.Get()) panel->GetObject().SetActive(shown);
}

void WOF2DView::TurnWheel(float degrees) {
    // Kept as given and not read back from the transform, because the tween takes the current
    // angle from WheelAngle. A rotation cannot tell 1530 degrees from 90, so the whole turns would
    // be lost.
    m_Angle = degrees;
    const bool use3D = Use3D();
    const engine::Handle<engine::Object>& spinning = use3D ? _Wheel3DSpinObject : _spinObject;
    if (engine::Object* o = spinning.Get())
        o->GetTransform().SetLocalEulerAngles(use3D ? engine::Vector3(0.0f, degrees, 0.0f)
                                                    : engine::Vector3(0.0f, 0.0f, degrees));
}

int WOF2DView::SegmentUnderPointer(float degrees, int count) {
    // With a count of 0, fmod would give NaN, which must not be cast to int. The -1 matches no
    // index in FlashPassingSegment, so nothing flashes.
    if (count <= 0) return -1;
    const float n = static_cast<float>(count);
    return static_cast<int>(std::floor(std::fabs(std::fmod(degrees / c_SegmentAngle - n - 2.0f, n))));
}

void WOF2DView::Spin() {
    const bool use3D = Use3D();
    const size_t count = (use3D ? _segments3D : _segments).size();
    // The 60 degree spacing fills the circle only with six segments; five would leave a gap at 300
    // degrees. In that case nothing turns, and the no-thanks button is shown so that the player
    // can still leave.
    if (count != static_cast<size_t>(c_SegmentCount)) {
        engine::Log::Error("The {} wheel has {} segments instead of {}: it does not spin", use3D ? "3D" : "2D", count,
                           c_SegmentCount);
        ShowButton(_noThanksButton, true);
        return;
    }
    // Both stay hidden through the spin and the result, where the panel's own buttons take over,
    // until SetUp shows them again.
    ShowButtons(false);
    if (use3D)
        Spin3D();
    else
        Spin2D();
}

namespace {

// Reads and writes go through the view, so each step of the tween keeps m_Angle and the wheel's
// transform together.
engine::Tween TurnTo(WOF2DView& view, float to, float duration) {
    return engine::Tween::To(
        view, [](WOF2DView& v) { return v.WheelAngle(); },
        [](WOF2DView& v, float degrees) { v.TurnWheel(degrees); }, to, duration);
}

}  // namespace

// Picks the segment c the wheel stops on, and starts the spin: the wind-up, then the turns to 90 - 60 c.
engine::Handle<WOF2DSegment> WOF2DView::BeginSpin(const std::vector<engine::Handle<WOF2DSegment>>& segments) {
    // The outcome is settled here, before the wheel moves; the animation only leads up to it. The
    // upper bound has to be exclusive, as the result is used as an index.
    const int c = engine::Random::Range(0, static_cast<int>(segments.size()));
    WOF2DSegment* chosen = segments[static_cast<size_t>(c)].Get();
    engine::Log::Error("Segement Choice = {}  {}", c, chosen ? chosen->GetObject().Name() : std::string_view("none"));
    // Spin2D needs the index after this returns, to work out its reduced angle.
    m_Choice = c;
    m_Spin = engine::Sequence::Create();
    m_Spin.SetTarget(this);
    m_Spin.Append(TurnTo(*this, c_WindUpAngle, c_WindUpTime));
    // With _spinLengthMax 4 and c = 2 this is 1440 + 90 - 120 = 1410 degrees, which comes to rest
    // at 330, the same place as 90 - 120 = -30.
    const float stop = static_cast<float>(_spinLengthMax) * 360.0f + 90.0f - c_SegmentAngle * static_cast<float>(c);
    m_Spin.Append(TurnTo(*this, stop, c_SpinTime).SetEase(engine::Ease::OutQuart));
    return engine::Handle<WOF2DSegment>(chosen);
}

// Adds the flat wheel's ending to the sequence BeginSpin made. The callbacks run seconds later, so
// they hold the segment by handle. They hold this unguarded, which works because Hide and
// OnDestroy kill m_Spin.
void WOF2DView::Spin2D() {
    engine::Handle<WOF2DSegment> segment = BeginSpin(_segments);
    m_Spin.AppendCallback([segment] {
        if (WOF2DSegment* s = segment.Get()) s->SetSelected(true);
    });
    // The highlight holds for a second before the angle is cut down. For c = 2 and four turns,
    // 1410 becomes 330 in zero time: exactly three turns less, so the wheel does not appear to
    // move. The difference is whole turns for any _spinLengthMax, since it is an int.
    m_Spin.AppendInterval(c_PauseTime);
    // The same place in fewer turns.
    m_Spin.Append(TurnTo(*this, 450.0f - c_SegmentAngle * static_cast<float>(m_Choice), 0.0f));
    m_Spin.AppendCallback([this, segment] {
        if (WOF2DSegment* s = segment.Get()) EndStep(*s);
    });
}

void WOF2DView::Spin3D() {
    engine::Handle<WOF2DSegment> segment = BeginSpin(_segments3D);
    m_Spin.AppendCallback([this, segment] {
        // Flashes on the way may have left fades running on several segments. SetSelected(false)
        // kills them and darkens each sprite before the chosen one's highlight starts.
        for (const engine::Handle<WOF2DSegment>& each : _segments3D)
            if (WOF2DSegment* s = each.Get()) s->SetSelected(false);
        if (WOF2DSegment* s = segment.Get()) s->SetSelected(true);
        if (engine::ParticleSystem* burst = _3DRewardParticle.Get()) burst->Play();
    });
    m_Spin.AppendInterval(c_PauseTime);
    m_Spin.AppendCallback([this, segment] {
        if (WOF2DSegment* s = segment.Get()) EndStep(*s);
    });
    m_Spin.OnUpdate([this] { FlashPassingSegment(); });
}

void WOF2DView::FlashPassingSegment() {
    const int passing = SegmentUnderPointer(m_Angle, static_cast<int>(_segments3D.size()));
    for (size_t i = 0; i < _segments3D.size(); ++i)
        if (static_cast<int>(i) == passing)
            if (WOF2DSegment* s = _segments3D[i].Get()) s->Flash(FlashAnimationCooldown);
}

void WOF2DView::EndStep(WOF2DSegment& segment) {
    ShowResult(true);
    // firstSpin must still have its old value here: true passes disableRv as false and brings up
    // the respin offer, false brings up the continue group. Clearing it before Fill would take the
    // offer away from the first spin.
    if (WOFPowerUpActivated* panel = _powerUpCollectedView.Get())
        panel->Fill(segment._rewardType, segment._rewardValue, !firstSpin);
    const bool wasFirst = firstSpin;
    firstSpin = false;
    // Replaces any earlier prize: 2 coins on the first spin and a shield on the respin leave only
    // the shield to be granted.
    _lastCollectedPower = WOFManager::PowerUp{segment._rewardType, segment._rewardValue};
    const std::string_view name = WOFRewardName(segment._rewardType);
    if (FirstReward.empty())
        FirstReward = name;
    else
        SecondReward = name;
    // firstSpin is already false by now, so the saved copy tells whether this result carries the
    // respin offer.
    if (wasFirst && !Use3D()) OstrelVeyra::OnRewardedVideoButtonShown(AnalyticsController::ReSpinWheel);
}

// A watched video leads to Spin. A refused one only clears m_VideoPending and leaves the screen as
// it is, so the player can ask again or leave.
void WOF2DView::AskVideo(std::string_view placement) {
    if (m_VideoPending || m_Leaving || m_Spin.IsActive()) {
        engine::Log::Info("Wheel of fortune: a tap while a video, a spin or the way out is under way is ignored");
        return;
    }
    WatchVideo<WOF2DView>(*this, m_VideoPending, placement, [](WOF2DView& view) {
        // The screen may have been left while the video played.
        if (!view.m_Leaving && GameStateManager::Current() == GameState::WOF2D) view.Spin();
    });
}

void WOF2DView::CALLBACK_SpinWheelClicked() { AskVideo(AnalyticsController::SpinWheel); }

void WOF2DView::CALLBACK_SpinAgainClicked() {
    // AskVideo makes the same test, but here it has to come before SetUp, which kills m_Spin and
    // reshuffles: a tap during a spin would otherwise throw that spin away.
    if (m_VideoPending || m_Leaving || m_Spin.IsActive()) return;
    SetUp();
    AskVideo(AnalyticsController::ReSpinWheel);
}

void WOF2DView::CALLBACK_NoThanksClicked() {
    // One way out per visit: a second tap while the interstitial shows grants nothing more.
    if (m_Leaving) return;
    m_Leaving = true;
    // A spin cut off here never reaches EndStep, so it adds no prize; one kept from an earlier
    // spin is still granted below.
    m_Spin.Kill();
    if (_lastCollectedPower) {
        if (WOFManager* manager = WOFManager::Instance())
            manager->GetReward(_lastCollectedPower->first, _lastCollectedPower->second);
        _lastCollectedPower.reset();
    }
    // Here the wheel was opened during play, so play goes on. Past this point the level is over
    // and the way out leads to the main menu.
    if (!ABTestLoader::Wheel().ShowOnGameComplete) {
        GameStateManager::Change(GameState::PLAY);
        return;
    }
    // ShouldTrigger is asked only when the first setting is on. Leave is static and looks up what
    // it needs when it runs, so it can serve as the interstitial's callback without a live view.
    if (ABTestLoader::General().ShowAfterCompleteScreen && ABTestLoader::SecondFS().ShouldTrigger())
        AdsWrapper::ShowInterstitial(&WOF2DView::Leave, false, AnalyticsController::AfterResults,
                                     AdsWrapper::s_GlobalCondition);
    else
        Leave();
}

void WOF2DView::Leave() {
    if (ChiselScript* chisel = ChiselScript::CurrentChisel()) chisel->HideChisel(0.0f, 0.0f);
    if (GameScript* game = GameScript::Instance()) game->MainMenu();
    VibrationsScript::MediumImpact();
}

std::optional<engine::Vector2> WOF2DView::AutoplayRefusePoint() {
    UIManager* ui = UIManager::Instance();
    const auto* screen = ui ? dynamic_cast<const WOF2DView*>(ui->CurrentView()) : nullptr;
    // The cast gives null for no view as well as for another screen. While the view is leaving or
    // animating, no point is offered either.
    if (!screen || screen->m_Leaving || screen->Anim().IsActive()) return std::nullopt;
    auto centre = [](const engine::Handle<engine::UiButton>& handle) -> std::optional<engine::Vector2> {
        const engine::UiButton* button = handle.Get();
        const engine::UiRect* rect = button ? button->GetComponent<engine::UiRect>() : nullptr;
        // ActiveInHierarchy also rules out a button whose parent group is off. Before a spin this
        // selects the no-thanks button, and on the result panel a leave button of the group on
        // show.
        if (!rect || !button->GetObject().ActiveInHierarchy() || !button->IsInteractable()) return std::nullopt;
        engine::Vector2 corners[4];
        rect->ScreenCorners(corners);
        // The mean of the corners is the middle even of a rotated rectangle. Corners at x 100 and
        // 300 and y 40 and 80 give (200, 60).
        return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    };
    if (std::optional<engine::Vector2> point = centre(screen->_noThanksButton)) return point;
    for (const engine::Handle<engine::UiButton>& leave : screen->_leaveButtons)
        if (std::optional<engine::Vector2> point = centre(leave)) return point;
    return std::nullopt;
}

// ---- Open button -------------------------------------------------------------------------------------------

void WOFOpenButton::Awake() {
    ViewComponent::Awake();
    m_Button = GetComponentInChildren<engine::UiButton>();
    if (engine::UiButton* button = m_Button.Get())
        button->OnClick.Add<&WOFOpenButton::OpenWOF>(this);
    else
        engine::Log::Error("'{}' has no button on or below it: the wheel cannot be opened", GetObject().Name());
}

void WOFOpenButton::OnDestroy() {
    if (engine::UiButton* button = m_Button.Get()) button->OnClick.Remove<&WOFOpenButton::OpenWOF>(this);
}

void WOFOpenButton::OpenWOF() {
    // When the wheel belongs to play and not to the end of a level, this button does nothing.
    if (!ABTestLoader::Wheel().ShowOnGameComplete) return;
    if (m_VideoPending) return;
    // Tested before the video is requested, so that nobody watches one for a wheel that cannot
    // open.
    if (!WOFManager::Instance()) {
        engine::Log::Error("The wheel of fortune has no WOFManager in the scene: it is not opened");
        return;
    }
    // Watched, the spin is the victory screen's one way on: Next and no-thanks do nothing from then on.
    WatchVideo<WOFOpenButton>(*this, m_VideoPending, AnalyticsController::SpinWheel, [](WOFOpenButton& self) {
        // The state is tested first, so TakeVictoryExit is not called at all once the victory
        // state has passed during the video.
        if (GameStateManager::Current() == GameState::WIN && TakeVictoryExit(self, "the wheel"))
            GameStateManager::Change(GameState::WOF2D);
    });
}
