/*
 * Presents a newly unlocked kind of obstacle on a panel made from a template. The manager looks up
 * the display entry for the kind, creates the panel, fills in picture and name, and fades it in;
 * the panel animates its picture by itself. Its button goes back through the manager, which holds
 * the handle that keeps a second panel from opening.
 */
#include "game/progression/UnlockObstacleManager.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UiRect.h"
#include "game/core/Helpers/MyLib.h"

#include <cmath>
#include <numbers>

void UnlockObstaclePanel::Awake() {
    ViewComponent::Awake();
    m_Button = GetComponentInChildren<engine::UiButton>();
    if (engine::UiButton* button = m_Button.Get()) button->OnClick.Add<&UnlockObstaclePanel::CALLBACK_GetItButton>(this);
}

void UnlockObstaclePanel::OnDestroy() {
    if (engine::UiButton* button = m_Button.Get())
        button->OnClick.Remove<&UnlockObstaclePanel::CALLBACK_GetItButton>(this);
}

void UnlockObstaclePanel::Start() {
    // The rest position must be taken before Update first moves the picture, because the drift is
    // measured from it.
    if (engine::UiImage* image = ObstacleImage.Get())
        if (engine::UiRect* rect = image->GetComponent<engine::UiRect>()) InitImagePosition = rect->AnchoredPosition();
    // Each axis draws its own values, so panels drift differently; a negative amplitude only
    // reverses the starting direction. Frequencies of 0.1 to 0.5 mean one swing takes between 10
    // and 2 seconds.
    AmplitudeX = engine::Random::Range(-30.0f, 30.0f);
    AmplitudeY = engine::Random::Range(-30.0f, 30.0f);
    FrequenceX = engine::Random::Range(0.1f, 0.5f);
    FrequenceY = engine::Random::Range(0.1f, 0.5f);
}

void UnlockObstaclePanel::Update() {
    engine::UiImage* image = ObstacleImage.Get();
    engine::UiRect* rect = image ? image->GetComponent<engine::UiRect>() : nullptr;
    if (!rect) return;
    const float t = engine::Time::GameTime();
    constexpr float c_TwoPi = 2.0f * std::numbers::pi_v<float>;
    // The offset is added to the rest position, not to the current one, so it cannot build up over
    // frames. With AmplitudeX 20 and FrequenceX 0.25, x is 20 off at t = 1, back at rest at t = 2
    // and -20 off at t = 3.
    rect->SetAnchoredPosition(InitImagePosition + engine::Vector2(std::sin(c_TwoPi * FrequenceX * t) * AmplitudeX,
                                                                  std::sin(c_TwoPi * FrequenceY * t) * AmplitudeY));
}

void UnlockObstaclePanel::SetSprite(const std::shared_ptr<engine::Sprite>& NewSprite, float Delay) {
    engine::UiImage* image = ObstacleImage.Get();
    if (!image) return;
    image->SetSprite(NewSprite);
    engine::Transform& transform = image->GetTransform();
    // Set to zero at once, so the picture stays invisible during the delay instead of showing at
    // full size first.
    transform.SetLocalScale(engine::Vector3(0.0f));
    MyLib::ScaleObject(transform, engine::Vector3(1.0f), 0.2f, Delay);
}

void UnlockObstaclePanel::SetText(const std::string& NewText) {
    if (engine::UiText* text = ObstacleText.Get()) text->SetText(NewText);
}

void UnlockObstaclePanel::CALLBACK_GetItButton() {
    // The panel does not close itself: the manager has to empty its handle too, or the next panel
    // would be held back until this one is destroyed.
    if (UnlockObstacleManager* manager = UnlockObstacleManager::Instance()) manager->HidePanel();
}

std::optional<DisplayUnlockElement> UnlockObstacleManager::GetDisplayUnlockElement(PathElementType ElementType) const {
    for (const DisplayUnlockElement& element : DisplayUnlockElements)
        if (element.ElementType == ElementType) return element;
    return std::nullopt;
}

void UnlockObstacleManager::ShowPanel(PathElementType TypeToDisplay, float Delay) {
    const std::optional<DisplayUnlockElement> element = GetDisplayUnlockElement(TypeToDisplay);
    if (!element)
        engine::Log::Warning("No display entry for the unlocked obstacle kind {}: no panel shows",
                             static_cast<int>(TypeToDisplay));
    // A missing entry is passed on as well; the other overload ignores it, so the warning is its
    // only effect.
    ShowPanel(element, Delay);
}

void UnlockObstacleManager::ShowPanel(const std::optional<DisplayUnlockElement>& ElementToDisplay, float Delay) {
    // A request made while a panel is open is dropped, not queued.
    if (!ElementToDisplay || Panel.Get()) return;
    if (!OfflineEarningsPanelRef) {
        engine::Log::Error("UnlockObstacleManager has no panel template: the unlocked obstacle is not shown");
        return;
    }
    engine::Object* copy = engine::Instantiate(OfflineEarningsPanelRef, &GetTransform());
    UnlockObstaclePanel* panel = copy ? copy->GetComponentInChildren<UnlockObstaclePanel>() : nullptr;
    if (!panel) {
        engine::Log::Error("The unlocked-obstacle panel template has no UnlockObstaclePanel");
        if (copy) engine::World::Current().Destroy(copy);
        return;
    }
    Panel = panel;
    // The picture starts half a second later than the panel's own fade: with a Delay of 1, it
    // grows from 1.5 s on.
    panel->SetSprite(ElementToDisplay->ElementSprite, Delay + 0.5f);
    panel->SetText(ElementToDisplay->ElementName);
    panel->FadeTo(0.0f, 1.0f, 0.25f, Delay);
}

void UnlockObstacleManager::HidePanel() {
    UnlockObstaclePanel* panel = Panel.Get();
    if (!panel) return;
    panel->FadeTo(0.0f, 0.25f, 0.0f);
    // No second "Get it" while it fades.
    panel->SetInteractable(false);
    // The object outlasts its fade, while the handle is emptied right away so that a new panel can
    // open meanwhile.
    engine::World::Current().Destroy(&panel->GetObject(), 0.5f);
    Panel = {};
}
