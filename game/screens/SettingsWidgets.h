#pragma once
// The settings drawer: its toggle (ViewSettings), the panel that drops from the top edge (ViewSubSettings) and
// the panel's buttons for sound, vibration, privacy consent and quitting.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/screens/ViewComponent.h"

#include <memory>
#include <vector>

// The icon of a toggle shrinks to nothing, changes picture, and grows back: 0.1 s each way.
class IconBump {
public:
    static constexpr float c_HalfTime = 0.1f;

    // Kills the bump in progress where it stands and starts a new one ending on `picture`.
    void Bump(engine::UiImage* icon, std::shared_ptr<engine::Sprite> picture);
    const engine::Sequence& Sequence() const { return m_BumpIcon; }

private:
    engine::Sequence m_BumpIcon;
};

class ViewSubSettings : public ViewComponent {
public:
    const std::vector<engine::Handle<ViewComponent>>& SubComponents() const { return m_SubComponents; }

protected:
    void Awake() override;

private:
    std::vector<engine::Handle<ViewComponent>> m_SubComponents;
};

// The drawer's toggle. Its panel is the first ViewSubSettings below the toggle's parent (a sibling); the drawer
// starts closed, and closes when the privacy settings open and when its screen hides.
class ViewSettings : public ViewComponent {
public:
    static constexpr float c_ToggleTime = 1.0f;
    static constexpr float c_CloseOnPrivacyTime = 0.6f;

    void OnButtonClicked();
    // The panel drops from beyond the top edge to its place over `_AnimDuration` s.
    void Show(float _AnimDuration);
    // The panel goes back beyond the top edge from where it stands.
    void Hide(float _AnimDuration);
    bool IsSettingsOpened() const { return m_IsSettingsOpened; }
    // Changes the icon without moving the panel.
    void SetSettingsOpened(bool value);

    ViewSubSettings* SubSettings() const { return m_ViewSubSettings.Get(); }
    const engine::Sequence& DrawerSequence() const { return m_Sequence; }

    template <class V>
    void Visit(V& v) {
        v.Field("Icon", m_Icon);
        v.Field("SettingsIcon", m_SettingsIcon);
        v.Field("ReturnIcon", m_ReturnIcon);
    }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Init();
    void CloseOnPrivacy() { Hide(c_CloseOnPrivacyTime); }
    void SwitchIcon(bool _IsOpened);

    engine::Handle<ViewSubSettings> m_ViewSubSettings;
    engine::Handle<engine::UiButton> m_Button;
    engine::Sequence m_Sequence;
    IconBump m_BumpIcon;
    bool m_IsSettingsOpened = false;
    engine::Handle<engine::UiImage> m_Icon;
    std::shared_ptr<engine::Sprite> m_SettingsIcon;
    std::shared_ptr<engine::Sprite> m_ReturnIcon;
};

// A switch of one stored setting (sound, vibration), showing it with its icon.
class ViewSettingSwitch : public ViewComponent {
public:
    void OnClick();
    void SwitchIcon(bool _IsOn);

    template <class V>
    void Visit(V& v) {
        v.Field("Icon", m_Icon);
        v.Field("ActiveIcon", m_ActiveIcon);
        v.Field("NotActiveIcon", m_NotActiveIcon);
    }

protected:
    void Awake() override;
    void Start() override;
    virtual bool Value() const = 0;
    virtual void SetValue(bool value) = 0;

private:
    engine::Handle<engine::UiButton> m_Button;
    engine::Handle<engine::UiImage> m_Icon;
    std::shared_ptr<engine::Sprite> m_ActiveIcon;
    std::shared_ptr<engine::Sprite> m_NotActiveIcon;
    IconBump m_BumpIcon;
};

class ViewSoundButton : public ViewSettingSwitch {
protected:
    bool Value() const override;
    void SetValue(bool value) override;
};

class ViewVibrationButton : public ViewSettingSwitch {
protected:
    bool Value() const override;
    void SetValue(bool value) override;
};

// Opens the privacy-consent settings of the platform.
class ViewGDPRButton : public ViewComponent {
public:
    static inline engine::Event<> OnGDPRDisplayed;
    void OnClick();

protected:
    void Awake() override;

private:
    engine::Handle<engine::UiButton> m_Button;
};

class ViewQuitButton : public ViewComponent {
public:
    void OnClick();

protected:
    void Awake() override;

private:
    engine::Handle<engine::UiButton> m_Button;
};
