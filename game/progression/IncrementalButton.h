#pragma once
// The upgrade panel of the victory screen (`ViewIncremental`) and its buttons: each buys one level of a track,
// for coins when the player has enough, else for a rewarded video. The panel builds its buttons from the
// designers' templates the first time it fills, in the order of the player's cohort.

#include "engine/content/Template.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/progression/IncrementalManager.h"
#include "game/progression/UnlockObstacleManager.h"
#include "game/screens/ViewComponent.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ViewIncremental;

class IncrementalButton : public engine::Component {
public:
    enum class ButtonMode { COINS = 0, RV = 1 };

    IncrementalType ButtonType = IncrementalType::SPEED;
    engine::Handle<engine::UiImage> RV_Icon;
    engine::Handle<engine::UiImage> CoinIcon;
    engine::Handle<engine::UiImage> ButtonImage;
    engine::Handle<engine::UiButton> ButtonComponent;
    engine::Handle<engine::UiText> PriceText;
    engine::Handle<engine::UiText> LevelText;
    std::shared_ptr<engine::Sprite> GreenWood;
    std::shared_ptr<engine::Sprite> BlueWood;
    std::shared_ptr<engine::Sprite> GreyWood;
    engine::Handle<ViewIncremental> IncrementalParent;
    ButtonMode CurrentMode = ButtonMode::COINS;

    static constexpr float c_UnavailableAlpha = 0.6f;

    bool Available() const { return _Available; }
    void SetAvailable(bool available);

    virtual void Init();
    virtual void CALLBACK_buttonClicked();
    void WatchedRV(bool completed);
    void VideoAvailable(bool LoadSucces);
    void ChangeMode(ButtonMode NewMode);

    template <class V>
    void Visit(V& v) {
        v.Field("ButtonType", ButtonType);
        v.Field("RV_Icon", RV_Icon);
        v.Field("CoinIcon", CoinIcon);
        v.Field("ButtonImage", ButtonImage);
        v.Field("ButtonComponent", ButtonComponent);
        v.Field("PriceText", PriceText);
        v.Field("LevelText", LevelText);
        v.Field("GreenWood", GreenWood);
        v.Field("BlueWood", BlueWood);
        v.Field("GreyWood", GreyWood);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    // The look follows the mode, the availability and the level.
    void Refresh();
    bool ComputeAvailability() const;

    bool _Available = false;
    bool m_VideoPending = false;
};

class IncrementalButtonUnlockObstacles final : public IncrementalButton {
public:
    engine::Handle<engine::UiImage> IncrementalIcon;
    std::optional<DisplayUnlockElement> CurrentDisplayUnlockElement;

    void Init() override;

    template <class V>
    void Visit(V& v) {
        IncrementalButton::Visit(v);
        v.Field("IncrementalIcon", IncrementalIcon);
    }
};

class ViewIncremental : public ViewComponent {
public:
    std::vector<IncrementalType> Incrementals;
    engine::Handle<engine::Object> ButtonsHolder;
    std::shared_ptr<engine::Template> Button_OFFLINE_EARNINGS;
    std::shared_ptr<engine::Template> Button_SPEED;
    std::shared_ptr<engine::Template> Button_SPIRAL_SIZE;
    std::shared_ptr<engine::Template> Button_SPIRAL_THROW_SPEED;
    std::shared_ptr<engine::Template> Button_UNLOCK_OBSTACLES;
    std::vector<engine::Handle<IncrementalButton>> IncrementalButtons;

    // Builds the buttons the first time, then brings every one up to date.
    void InitAllButtons();

    template <class V>
    void Visit(V& v) {
        v.Field("ButtonsHolder", ButtonsHolder);
        v.Field("Button_OFFLINE_EARNINGS", Button_OFFLINE_EARNINGS);
        v.Field("Button_SPEED", Button_SPEED);
        v.Field("Button_SPIRAL_SIZE", Button_SPIRAL_SIZE);
        v.Field("Button_SPIRAL_THROW_SPEED", Button_SPIRAL_THROW_SPEED);
        v.Field("Button_UNLOCK_OBSTACLES", Button_UNLOCK_OBSTACLES);
    }

protected:
    void Awake() override;

private:
    const std::shared_ptr<engine::Template>& TemplateFor(IncrementalType type) const;
    void CreateButtons();
};
