/*
 * Runs the settings drawer and the buttons in it. The toggle slides its sibling drawer in and out
 * and keeps the open flag; a switch writes its value to the game controller and then shows what it
 * reads back. Toggle and switches change their pictures through the same icon bump. A click on the
 * privacy button raises a shared event that each toggle listens to from Awake until OnDestroy.
 */
#include "game/screens/SettingsWidgets.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "game/core/Flow/GameScript.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "game/screens/TweenHelper.h"

#include <utility>

// ---- Icon bump ----

void IconBump::Bump(engine::UiImage* icon, std::shared_ptr<engine::Sprite> picture) {
    // Stopping the running bump also drops its pending picture change, so after two quick clicks
    // the later picture wins.
    m_BumpIcon.Kill();
    m_BumpIcon = engine::Sequence::Create();
    if (!icon) return;
    engine::Transform& t = icon->GetTransform();
    // The picture changes halfway through the sequence, when the icon may already be gone; the
    // handle lets the callback skip it.
    engine::Handle<engine::UiImage> target = icon;
    // The swap happens at scale 0, where it cannot be seen; the whole bump lasts twice c_HalfTime.
    m_BumpIcon.SetTarget(&icon->GetObject())
        .Append(engine::Tween::Scale(t, engine::Vector3(0.0f), c_HalfTime))
        .AppendCallback([target, picture = std::move(picture)] {
            if (engine::UiImage* image = target.Get()) image->SetSprite(picture);
        })
        .Append(engine::Tween::Scale(t, engine::Vector3(1.0f), c_HalfTime));
}

// ---- Drawer ----

void ViewSubSettings::Awake() {
    ViewComponent::Awake();
    std::vector<ViewComponent*> widgets;
    GetObject().GetComponentsInChildren(widgets);
    // The search also returns the drawer itself, which must not count as one of its own parts.
    for (ViewComponent* widget : widgets)
        if (widget != this) m_SubComponents.emplace_back(widget);
}

void ViewSettings::Awake() {
    ViewComponent::Awake();
    // The drawer is not a child of the toggle but sits beside it, so the search starts from the
    // parent.
    if (engine::Transform* parent = GetTransform().Parent())
        m_ViewSubSettings = parent->GetObject().GetComponentInChildren<ViewSubSettings>();
    if (!m_ViewSubSettings)
        engine::Log::Error("The settings toggle '{}' has no ViewSubSettings beside it: there is no drawer to open",
                           GetObject().Name());
    m_Button = GetComponentInChildren<engine::UiButton>(true);
    // An icon set in content is kept; the search only fills a gap.
    if (!m_Icon) m_Icon = GetComponentInChildren<engine::UiImage>(true);
    ViewGDPRButton::OnGDPRDisplayed.Add<&ViewSettings::CloseOnPrivacy>(this);
}

void ViewSettings::Start() { Init(); }

void ViewSettings::OnDestroy() {
    // The event is static and outlives this widget, so a listener left behind would be called on a
    // destroyed object.
    ViewGDPRButton::OnGDPRDisplayed.Remove<&ViewSettings::CloseOnPrivacy>(this);
    if (engine::UiButton* button = m_Button.Get()) button->OnClick.Remove<&ViewSettings::OnButtonClicked>(this);
}

void ViewSettings::Init() {
    m_Sequence = engine::Sequence::Create();
    if (engine::UiButton* button = m_Button.Get()) button->OnClick.Add<&ViewSettings::OnButtonClicked>(this);
    // Starts closed: the drawer is placed off screen at once, the flag is cleared and the settings
    // icon is set.
    Hide(0.0f);
}

void ViewSettings::OnButtonClicked() {
    if (m_IsSettingsOpened)
        Hide(c_ToggleTime);
    else
        Show(c_ToggleTime);
}

void ViewSettings::Show(float _AnimDuration) {
    using namespace Ostrel::Helper;
    // Stops a slide still under way, so that two sequences never move the drawer at the same time.
    // Opening then starts from the off-screen place, even if the drawer was only half closed.
    m_Sequence.Kill();
    m_Sequence = engine::Sequence::Create();
    ViewSubSettings* panel = m_ViewSubSettings.Get();
    if (engine::UiRect* rect = panel ? panel->Rect() : nullptr)
        TweenHelper::TranslateAnchors(m_Sequence, *rect, _AnimDuration, panel->InitAnchors(),
                                      panel->InitAnchors().GetOffScreenAnchors(Edge::UP), 0.0f, engine::Ease::OutExpo);
    m_IsSettingsOpened = true;
    SwitchIcon(true);
}

void ViewSettings::Hide(float _AnimDuration) {
    using namespace Ostrel::Helper;
    m_Sequence.Kill();
    m_Sequence = engine::Sequence::Create();
    ViewSubSettings* panel = m_ViewSubSettings.Get();
    if (engine::UiRect* rect = panel ? panel->Rect() : nullptr) {
        const Anchors away = panel->InitAnchors().GetOffScreenAnchors(Edge::UP);
        // Closed at once means no frame of an open drawer.
        if (_AnimDuration <= 0.0f) rect->SetAnchors(away.Min(), away.Max());
        // No start place is passed, unlike in Show: the drawer leaves from wherever it stands, so
        // closing it halfway through opening does not make it jump.
        TweenHelper::TranslateAnchors(m_Sequence, *rect, _AnimDuration, away, 0.0f, engine::Ease::OutExpo);
    }
    m_IsSettingsOpened = false;
    SwitchIcon(false);
}

// Sets the flag and the icon but does not move the drawer. The next click goes by the flag: after
// true it hides, after false it shows.
void ViewSettings::SetSettingsOpened(bool value) {
    m_IsSettingsOpened = value;
    SwitchIcon(value);
}

void ViewSettings::SwitchIcon(bool _IsOpened) { m_BumpIcon.Bump(m_Icon.Get(), _IsOpened ? m_ReturnIcon : m_SettingsIcon); }

// ---- Switches ----

void ViewSettingSwitch::Awake() {
    ViewComponent::Awake();
    m_Button = GetComponentInChildren<engine::UiButton>();
    if (!m_Icon) m_Icon = GetComponentInChildren<engine::UiImage>();
    if (engine::UiButton* button = m_Button.Get()) button->OnClick.Add<&ViewSettingSwitch::OnClick>(this);
}

void ViewSettingSwitch::Start() { SwitchIcon(Value()); }

void ViewSettingSwitch::OnClick() {
    SetValue(!Value());
    // Reads the value back instead of assuming the change took: without a game controller SetValue
    // does nothing, Value() stays true and the active icon remains.
    SwitchIcon(Value());
}

void ViewSettingSwitch::SwitchIcon(bool _IsOn) { m_BumpIcon.Bump(m_Icon.Get(), _IsOn ? m_ActiveIcon : m_NotActiveIcon); }

namespace {
// Without the game controller the settings read as on and cannot change.
GameScript* Game() { return GameScript::Instance(); }
}  // namespace

bool ViewSoundButton::Value() const { return Game() ? Game()->Sound() : true; }
void ViewSoundButton::SetValue(bool value) {
    if (GameScript* game = Game()) game->SetSound(value);
}
bool ViewVibrationButton::Value() const { return Game() ? Game()->Vibration() : true; }
void ViewVibrationButton::SetValue(bool value) {
    if (GameScript* game = Game()) game->SetVibration(value);
}

// ---- Privacy and quit ----

void ViewGDPRButton::Awake() {
    ViewComponent::Awake();
    m_Button = GetComponentInChildren<engine::UiButton>();
    if (engine::UiButton* button = m_Button.Get()) button->OnClick.Add<&ViewGDPRButton::OnClick>(this);
}

void ViewGDPRButton::OnClick() {
    OstrelVeyra::ShowGDPRSettings();
    // Raised after the privacy settings are asked for; ViewSettings::CloseOnPrivacy is subscribed
    // to it.
    if (!OnGDPRDisplayed.Empty()) OnGDPRDisplayed.Raise();
}

void ViewQuitButton::Awake() {
    ViewComponent::Awake();
    m_Button = GetComponentInChildren<engine::UiButton>();
    if (engine::UiButton* button = m_Button.Get()) button->OnClick.Add<&ViewQuitButton::OnClick>(this);
}

void ViewQuitButton::OnClick() {
    engine::Log::Info("Quit from the settings");
    // Only a request to the world; nothing is torn down in this handler.
    GetWorld().RequestQuit();
}
