#pragma once
// The panel that presents a kind of obstacle the obstacle-unlock upgrade has just opened: its picture drifting
// slowly, its name and a "Get it" button. One panel at a time.

#include "engine/content/Template.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/Flow/SingletonMB.h"
#include "game/course/PathElementType.h"
#include "game/screens/ViewComponent.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// How one kind of path element is presented when it unlocks.
struct DisplayUnlockElement {
    PathElementType ElementType = PathElementType::SAW;
    std::string ElementName;
    std::shared_ptr<engine::Sprite> ElementSprite;

    template <class V>
    void Visit(V& v) {
        v.Field("ElementType", ElementType);
        v.Field("ElementName", ElementName);
        v.Field("ElementSprite", ElementSprite);
    }
};

class UnlockObstaclePanel : public ViewComponent {
public:
    engine::Handle<engine::UiImage> ObstacleImage;
    engine::Handle<engine::UiText> ObstacleText;
    engine::Vector2 InitImagePosition{0.0f, 0.0f};
    float AmplitudeX = 0.0f;
    float AmplitudeY = 0.0f;
    float FrequenceX = 0.0f;
    float FrequenceY = 0.0f;

    // The picture shows `NewSprite` and grows from nothing after `Delay` s.
    void SetSprite(const std::shared_ptr<engine::Sprite>& NewSprite, float Delay);
    void SetText(const std::string& NewText);
    void CALLBACK_GetItButton();

    template <class V>
    void Visit(V& v) {
        v.Field("ObstacleImage", ObstacleImage);
        v.Field("ObstacleText", ObstacleText);
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::UiButton> m_Button;
};

class UnlockObstacleManager : public SingletonMB<UnlockObstacleManager> {
public:
    // The template of the panel (named as designers know it).
    std::shared_ptr<engine::Template> OfflineEarningsPanelRef;
    std::vector<DisplayUnlockElement> DisplayUnlockElements;
    engine::Handle<UnlockObstaclePanel> Panel;

    // The first entry for the type, or none.
    std::optional<DisplayUnlockElement> GetDisplayUnlockElement(PathElementType ElementType) const;
    void ShowPanel(PathElementType TypeToDisplay, float Delay);
    // Nothing for a missing element or while a panel is on screen.
    void ShowPanel(const std::optional<DisplayUnlockElement>& ElementToDisplay, float Delay);
    void HidePanel();

    template <class V>
    void Visit(V& v) {
        v.Field("OfflineEarningsPanelRef", OfflineEarningsPanelRef);
        v.Field("DisplayUnlockElements", DisplayUnlockElements);
    }
};
