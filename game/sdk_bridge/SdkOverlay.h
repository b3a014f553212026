#pragma once
// One thing the SDK stand-in shows over the game: an ad, the consent screen, the cohort menu, the banner or the
// cross promotion. A timed overlay counts down in real time and closes itself, counting as completed or not as
// its settings say; Skip() closes it early as not completed. Either way its callback runs once, with whether
// the view completed. A closed overlay is hidden, not destroyed: the SDK's root shows it again for the next one
// of its kind.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>
#include <string>

enum class SdkOverlayKind { RewardedVideo, Interstitial, Banner, CrossPromo, Consent, CohortMenu };

std::string_view SdkOverlayKindName(SdkOverlayKind kind);

namespace engine {
class UiText;
}

class SdkOverlay final : public engine::Component {
public:
    // Seconds below 0: the overlay stays until Close() or Skip().
    void Configure(SdkOverlayKind kind, std::string caption, float seconds, bool completesOnTimeout,
                   std::function<void(bool completed)> onClosed);

    SdkOverlayKind Kind() const { return m_Kind; }
    float SecondsLeft() const { return m_SecondsLeft; }
    bool IsClosed() const { return m_Closed; }

    // The player closes it early: not completed.
    void Skip() { Finish(false); }
    // Closed by the SDK (hiding the banner or the cross promotion): completed.
    void Close() { Finish(true); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Finish(bool completed);
    // The overlay's canvas: a dimmed screen with the caption, its countdown and a skip (or close) button; a
    // strip at the bottom for the banner; a corner panel for the cross promotion.
    void BuildView();
    void ShowCountdown();
    void OnButtonClicked();

    SdkOverlayKind m_Kind = SdkOverlayKind::Interstitial;
    std::string m_Caption;
    float m_SecondsLeft = -1.0f;
    int m_ShownSeconds = -1;
    bool m_CompletesOnTimeout = true;
    bool m_Closed = false;
    bool m_Built = false;
    std::string m_Text;
    std::function<void(bool)> m_OnClosed;
    engine::Handle<engine::UiText> m_Label;
};
