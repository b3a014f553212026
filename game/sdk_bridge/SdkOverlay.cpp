/*
 * Runs one overlay through repeated showings. Configure() starts a showing and builds the child
 * elements the first time only; Update() then takes real time off m_SecondsLeft and
 * ShowCountdown() writes the whole seconds into the label. The timeout, the button, Skip() and
 * Close() all end in Finish(), which hides the object and hands the result to the callback. After
 * that the same object waits, closed, for its next Configure().
 */
#include "game/sdk_bridge/SdkOverlay.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

namespace {

using engine::Vector2;

// An element of the overlay's canvas.
engine::Object& Element(engine::World& world, engine::Transform& parent, std::string name, Vector2 anchorMin,
                        Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta, Vector2 position = Vector2(0.0f)) {
    engine::Object& object = world.CreateObject(std::move(name), &parent);
    engine::UiRect& rect = object.AddComponent<engine::UiRect>();
    // Equal anchors pin the element to a point and sizeDelta is its size; where the anchors span
    // the parent, sizeDelta is added to the span. The banner's strip, anchored (0,0) to (1,0) with
    // (0,150), is thus as wide as its parent and 150 high.
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(sizeDelta);
    rect.SetAnchoredPosition(position);
    return object;
}

engine::UiText& Label(engine::Object& object, std::string_view text, float size) {
    engine::UiText& label = object.AddComponent<engine::UiText>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(engine::UiAlignment::Center);
    label.SetColor(engine::Color::White());
    return label;
}

// Picks the kinds that get the full-screen view with a button. It does not look at the seconds: a
// banner given 0 or more seconds counts down too.
bool IsTimedScreen(SdkOverlayKind kind) {
    return kind == SdkOverlayKind::RewardedVideo || kind == SdkOverlayKind::Interstitial ||
           kind == SdkOverlayKind::Consent || kind == SdkOverlayKind::CohortMenu;
}

}  // namespace

std::string_view SdkOverlayKindName(SdkOverlayKind kind) {
    switch (kind) {
        case SdkOverlayKind::RewardedVideo: return "RewardedVideo";
        case SdkOverlayKind::Interstitial: return "Interstitial";
        case SdkOverlayKind::Banner: return "Banner";
        case SdkOverlayKind::CrossPromo: return "CrossPromo";
        case SdkOverlayKind::Consent: return "Consent";
        case SdkOverlayKind::CohortMenu: return "CohortMenu";
    }
    return "Overlay";
}

void SdkOverlay::Configure(SdkOverlayKind kind, std::string caption, float seconds, bool completesOnTimeout,
                           std::function<void(bool)> onClosed) {
    m_Kind = kind;
    m_Caption = std::move(caption);
    m_SecondsLeft = seconds;
    m_CompletesOnTimeout = completesOnTimeout;
    m_OnClosed = std::move(onClosed);
    m_Closed = false;
    // ShowCountdown() never stores a negative number, so -1 forces the first write even if the new
    // countdown starts on the second last shown.
    m_ShownSeconds = -1;
    engine::Log::Info("SDK stand-in shows {}: {}", SdkOverlayKindName(kind), m_Caption);
    // The elements stay as built for the first kind, so a reused overlay must be configured with
    // that same kind; ShowOverlay picks it by kind for this.
    if (m_Built) {
        // Needed for an overlay without a timeout, where ShowCountdown() returns early and would
        // leave the old caption standing.
        if (engine::UiText* label = m_Label.Get()) label->SetText(m_Caption);
        ShowCountdown();
        return;
    }
    m_Built = true;
    BuildView();
}

void SdkOverlay::Update() {
    // Exactly 0 seconds passes this test, so such an overlay finishes on its first update.
    if (m_Closed || m_SecondsLeft < 0.0f) return;
    m_SecondsLeft -= engine::Time::UnscaledDeltaTime();
    if (m_SecondsLeft <= 0.0f) {
        Finish(m_CompletesOnTimeout);
        return;
    }
    ShowCountdown();
}

void SdkOverlay::ShowCountdown() {
    engine::UiText* label = m_Label.Get();
    if (!label || m_SecondsLeft < 0.0f) return;
    // Rounded up, so 4.2 seconds left reads 5 and 0.3 reads 1; 0 is not shown while time remains.
    const int seconds = static_cast<int>(std::ceil(m_SecondsLeft));
    // Most frames stop here: the text is rebuilt only when the whole second changes.
    if (seconds == m_ShownSeconds) return;
    m_ShownSeconds = seconds;
    // Into the kept text: the countdown ticking allocates nothing once the caption has been shown.
    m_Text.clear();
    fmt::format_to(std::back_inserter(m_Text), "{}\n{}", m_Caption, seconds);
    label->SetText(m_Text);
}

void SdkOverlay::OnButtonClicked() {
    // An ad closed early is not a completed view; the consent screen and the cohort menu just close.
    if (m_Kind == SdkOverlayKind::RewardedVideo || m_Kind == SdkOverlayKind::Interstitial)
        Skip();
    else
        Close();
}

void SdkOverlay::Finish(bool completed) {
    // A second close of the same showing, such as a click after the timeout, does nothing, so the
    // callback cannot run twice.
    if (m_Closed) return;
    m_Closed = true;
    engine::Log::Info("SDK stand-in closes {} ({})", SdkOverlayKindName(m_Kind), completed ? "completed" : "skipped");
    // Moved out first: the callback may open another overlay or end the scene.
    std::function<void(bool)> onClosed = std::move(m_OnClosed);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. Doing it
    // before the call also keeps it from wiping a callback that a new Configure() sets.
    m_OnClosed = nullptr;
    // Kept, hidden, for the next time the SDK shows one of its kind.
    GetObject().SetActive(false);
    // Must stay last: the callback may show the same kind again, and ShowOverlay can then reuse
    // this very object, being closed and inactive by now. Hiding it or changing its fields after
    // the call would spoil the new showing.
    if (onClosed) onClosed(completed);
}

void SdkOverlay::OnDestroy() {
    // Torn down with the world while still open: the game is going away, so nobody is told.
    if (!m_Closed && m_OnClosed) engine::Log::Debug("{} closed with the world", SdkOverlayKindName(m_Kind));
}

void SdkOverlay::BuildView() {
    engine::World& world = GetWorld();
    engine::Transform& root = GetTransform();
    GetObject().AddComponent<engine::UiRect>();
    GetObject().AddComponent<engine::Canvas>().SetSortOrder(1000);

    if (m_Kind == SdkOverlayKind::Banner) {
        engine::Object& strip = Element(world, root, "Strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 150});
        strip.AddComponent<engine::UiImage>().SetColor({0.1f, 0.1f, 0.1f, 0.9f});
        m_Label = &Label(Element(world, strip.GetTransform(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}), m_Caption, 48);
        return;
    }
    if (m_Kind == SdkOverlayKind::CrossPromo) {
        // The pivot is the panel's own top right corner, which sits 40 left of and 200 below the
        // screen's.
        engine::Object& panel = Element(world, root, "Panel", {1, 1}, {1, 1}, {1, 1}, {320, 320}, {-40, -200});
        panel.AddComponent<engine::UiImage>().SetColor({0.2f, 0.3f, 0.6f, 0.9f});
        m_Label = &Label(Element(world, panel.GetTransform(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}), m_Caption, 40);
        return;
    }
    if (!IsTimedScreen(m_Kind)) return;
    engine::Object& dim = Element(world, root, "Background", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    dim.AddComponent<engine::UiImage>().SetColor({0, 0, 0, 0.85f});
    m_Label = &Label(Element(world, root, "Caption", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 500}, {0, 200}),
                     m_Caption, 64);
    engine::Object& button = Element(world, root, "Button", {0.5f, 0.2f}, {0.5f, 0.2f}, {0.5f, 0.5f}, {420, 150});
    button.AddComponent<engine::UiImage>().SetColor({0.35f, 0.35f, 0.35f, 1.0f});
    // Bound once, as the view is built once. The handler reads m_Kind at the click, and the button
    // is a child of this overlay's object.
    button.AddComponent<engine::UiButton>().OnClick.Add<&SdkOverlay::OnButtonClicked>(this);
    // Must name the same kinds as OnButtonClicked(), or the button's word and its effect would
    // differ.
    const bool isAd = m_Kind == SdkOverlayKind::RewardedVideo || m_Kind == SdkOverlayKind::Interstitial;
    Label(Element(world, button.GetTransform(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}), isAd ? "Skip" : "Close", 56);
    // Puts the seconds under the caption at once instead of after the first Update().
    ShowCountdown();
}
