#pragma once
// The wheel of fortune's screen (state WOF2D): six prizes on a flat or a 3D wheel, one spin paid with a video
// (already paid on the victory screen after a level), one respin offered for another, and the prize of the
// latest spin granted when the player leaves through the no-thanks or continue buttons.
//
// Geometry: segment k of the shuffled list sits at 60 k degrees; a wheel stopped at 90 - 60 c degrees brings
// segment c under the pointer (which is therefore 90 degrees round from where segment 0 is drawn).

#include "engine/core/Types.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/progression/WOFManager.h"
#include "game/screens/View.h"

#include <optional>
#include <string>
#include <vector>

class WOF2DSegment : public engine::Component {
public:
    static constexpr float c_HighlightAlpha = 0.29f;
    static constexpr float c_HighlightFade = 0.5f;

    WOFRewardTypes _rewardType = WOFRewardTypes::Coins;
    int _rewardValue = 2;
    engine::Handle<engine::UiImage> _highLight;
    engine::Handle<engine::SpriteRenderer> _spritehighLight;
    engine::Color activeColor = engine::Color::White();
    engine::Color deactivatedColor = engine::Color::White();

    bool Selected() const { return _selected; }
    void SetSelected(bool selected);
    // Lights the sprite highlight at once and fades it out over `x` seconds, with a light buzz.
    void Flash(float x);

    template <class V>
    void Visit(V& v) {
        v.Field("_rewardType", _rewardType);
        v.Field("_rewardValue", _rewardValue);
        v.Field("_highLight", _highLight);
        v.Field("_spritehighLight", _spritehighLight);
        v.Field("activeColor", activeColor);
        v.Field("deactivatedColor", deactivatedColor);
    }

private:
    bool _selected = false;
};

// The result panel: what was won, with the respin offer after the first spin or the continue button after it.
class WOFPowerUpActivated : public engine::Component {
public:
    engine::Handle<engine::UiText> _title;
    WOFRewardTypes _rType = WOFRewardTypes::Coins;
    int _rValue = 0;
    engine::Handle<engine::Object> _continueGroup;
    engine::Handle<engine::Object> _rvGroup;
    engine::Handle<engine::UiImage> _displayImage;
    engine::Handle<engine::UiText> _displayText;

    void Fill(WOFRewardTypes rewardType, int rewardValue, bool disableRv);
    // "X2 COINS!", "SHIELD ACTIVATED!", "MAGNETIC COINS!" / "MAGNETIC HOOPS!", "X4 SCORE!".
    static std::string Title(WOFRewardTypes rewardType, int rewardValue, bool traditionalMagnet);

    template <class V>
    void Visit(V& v) {
        v.Field("_title", _title);
        v.Field("_rType", _rType);
        v.Field("_rValue", _rValue);
        v.Field("_continueGroup", _continueGroup);
        v.Field("_rvGroup", _rvGroup);
        v.Field("_displayImage", _displayImage);
        v.Field("_displayText", _displayText);
    }
};

class WOF2DView : public View {
public:
    static constexpr int c_SegmentCount = 6;
    static constexpr float c_SegmentAngle = 60.0f;
    static constexpr float c_WindUpAngle = -15.0f;
    static constexpr float c_WindUpTime = 0.5f;
    static constexpr float c_SpinTime = 5.0f;
    static constexpr float c_PauseTime = 1.0f;

    std::vector<engine::Handle<WOF2DSegment>> _segments;
    std::vector<engine::Handle<WOF2DSegment>> _segments3D;
    engine::Handle<engine::Object> _spin2DParentObject;
    engine::Handle<engine::Object> _spinObject;
    engine::Handle<engine::Object> _spin2DBackground;
    int _spinLengthMax = 4;
    engine::Handle<engine::UiButton> _rvButton;
    engine::Handle<engine::UiButton> _noThanksButton;
    // The result panel's buttons: the respin offer, and the ones that leave with the prize (keep it, continue).
    engine::Handle<engine::UiButton> _spinAgainButton;
    std::vector<engine::Handle<engine::UiButton>> _leaveButtons;
    engine::Handle<engine::Object> _Wheel3DObject;
    engine::Handle<engine::Object> _Wheel3DSpinObject;
    engine::Handle<engine::Object> _spin3DBackground;
    engine::Handle<engine::ParticleSystem> _3DRewardParticle;
    engine::Handle<WOFPowerUpActivated> _powerUpCollectedView;
    float FlashAnimationCooldown = 0.5f;

    std::optional<WOFManager::PowerUp> _lastCollectedPower;
    std::string FirstReward;
    std::string SecondReward;
    std::string WheelType;
    std::string LaunchLocation;
    bool firstSpin = true;

    void Show(View* _PreviousView) override;
    void Hide(View* _NextView) override;

    void CALLBACK_SpinWheelClicked();
    void CALLBACK_SpinAgainClicked();
    void CALLBACK_NoThanksClicked();
    void CALLBACK_PlayClicked() {}
    void VideoAnswered() { m_VideoPending = false; }

    // The segment under the pointer when a wheel stands at `degrees` about its axis, of `count` segments: the one
    // a 3D wheel flashes.
    static int SegmentUnderPointer(float degrees, int count);
    // The angle of the rotating part of the wheel in use, in degrees, counted on past whole turns.
    float WheelAngle() const { return m_Angle; }
    void TurnWheel(float degrees);
    bool Spinning() const { return m_Spin.IsActive(); }
    // For the autoplay driver, which refuses the wheel: the middle of a button of the wheel screen on show that
    // leads out now (the no-thanks, or the result panel's), or none.
    static std::optional<engine::Vector2> AutoplayRefusePoint();

    template <class V>
    void Visit(V& v) {
        v.Field("_segments", _segments);
        v.Field("_segments3D", _segments3D);
        v.Field("_spin2DParentObject", _spin2DParentObject);
        v.Field("_spinObject", _spinObject);
        v.Field("_spin2DBackground", _spin2DBackground);
        v.Field("_spinLengthMax", _spinLengthMax);
        v.Field("_rvButton", _rvButton);
        v.Field("_noThanksButton", _noThanksButton);
        v.Field("_spinAgainButton", _spinAgainButton);
        v.Field("_leaveButtons", _leaveButtons);
        v.Field("_Wheel3DObject", _Wheel3DObject);
        v.Field("_Wheel3DSpinObject", _Wheel3DSpinObject);
        v.Field("_spin3DBackground", _spin3DBackground);
        v.Field("_3DRewardParticle", _3DRewardParticle);
        v.Field("_powerUpCollectedView", _powerUpCollectedView);
        v.Field("FlashAnimationCooldown", FlashAnimationCooldown);
    }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetUp();
    void Shuffle(std::vector<engine::Handle<WOF2DSegment>>& segments, bool vertical);
    void ShowButtons(bool shown);
    void ShowResult(bool shown);
    void Spin();
    engine::Handle<WOF2DSegment> BeginSpin(const std::vector<engine::Handle<WOF2DSegment>>& segments);
    void Spin2D();
    void Spin3D();
    void FlashPassingSegment();
    void EndStep(WOF2DSegment& segment);
    void AskVideo(std::string_view placement);
    // Back to the menu after a level, the chisel hidden.
    static void Leave();
    bool Use3D() const;

    engine::Handle<WOFManager> _cachedinstance;
    engine::Sequence m_Spin;
    float m_Angle = 0.0f;
    int m_Choice = 0;
    bool m_VideoPending = false;
    bool m_Leaving = false;
    std::vector<engine::Handle<WOF2DSegment>> m_Shuffled;
};

// The victory screen's offer of a spin for a rewarded video.
class WOFOpenButton : public ViewComponent {
public:
    void OpenWOF();
    void VideoAnswered() { m_VideoPending = false; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::UiButton> m_Button;
    bool m_VideoPending = false;
};
