/*
 * Sells upgrade levels and keeps the whole panel in step with the coins, the levels and the video
 * supply. ViewIncremental picks the tracks from the cohort in Awake, builds the buttons on the
 * first InitAllButtons and runs Init on each at every call. Init chooses between coins and video,
 * then works out whether the button can be pressed, and Refresh draws the result. A click buys
 * through IncrementalManager and ends in the panel's InitAllButtons, because the buttons share one
 * coin balance; a video purchase gets there later, through WatchedRV.
 */
#include "game/progression/IncrementalButton.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Score/Constant.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <string>

namespace {

int Coins() {
    const GameScript* game = GameScript::Instance();
    return game ? game->Credits() : 0;
}

void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (!graphic) return;
    engine::Color color = graphic->GetColor();
    color.a = alpha;
    graphic->SetColor(color);
}

void Show(engine::Graphic* graphic, bool shown) {
    if (graphic) graphic->GetObject().SetActive(shown);
}

std::vector<PathElementType> TypesUnlockingAt(int level) {
    const LevelManagerScript* levels = LevelManagerScript::Instance();
    if (!levels || !levels->levelElementUnlockProgress) return {};
    return levels->levelElementUnlockProgress->GetLevelTypes(level);
}

}  // namespace

// ---- IncrementalButton ----

void IncrementalButton::Awake() {
    if (engine::UiButton* button = ButtonComponent.Get())
        button->OnClick.Add<&IncrementalButton::CALLBACK_buttonClicked>(this);
    else
        engine::Log::Error("The upgrade button '{}' has no ButtonComponent: it cannot be bought", GetObject().Name());
    // OnDestroy has to undo this and the click listener, as both hold a plain pointer to the
    // button.
    OstrelVeyra::SubscribeOnRewardedVideoLoaded<&IncrementalButton::VideoAvailable>(this);
}

void IncrementalButton::OnDestroy() {
    OstrelVeyra::UnSubscribeOnRewardedVideoLoaded<&IncrementalButton::VideoAvailable>(this);
    if (engine::UiButton* button = ButtonComponent.Get())
        button->OnClick.Remove<&IncrementalButton::CALLBACK_buttonClicked>(this);
}

void IncrementalButton::Init() {
    const IncrementalManager* upgrades = IncrementalManager::Instance();
    const int price = upgrades ? upgrades->GetPrice(ButtonType) : 0;
    // Having exactly the price is enough for coins: at a price of 70, 70 coins give COINS and 69
    // give RV. The mode must be set before ComputeAvailability, which reads it.
    CurrentMode = upgrades && Coins() >= price ? ButtonMode::COINS : ButtonMode::RV;
    Refresh();
    SetAvailable(ComputeAvailability());
}

bool IncrementalButton::ComputeAvailability() const {
    const IncrementalManager* upgrades = IncrementalManager::Instance();
    // At the top level nothing is left to sell, whichever mode is set. Without a manager the
    // button stays unavailable too.
    if (!upgrades || upgrades->GetLevel(ButtonType) >= upgrades->GetLevelMax(ButtonType)) return false;
    if (CurrentMode == ButtonMode::COINS) return Coins() >= upgrades->GetPrice(ButtonType);
    return OstrelVeyra::IsRewardedVideoAvailable();
}

void IncrementalButton::SetAvailable(bool available) {
    _Available = available;
    if (engine::UiButton* button = ButtonComponent.Get()) button->SetInteractable(available);
    Refresh();
}

void IncrementalButton::ChangeMode(ButtonMode NewMode) {
    CurrentMode = NewMode;
    Refresh();
}

void IncrementalButton::Refresh() {
    const float alpha = _Available ? 1.0f : c_UnavailableAlpha;
    // Unavailable wins over the mode: grey first, then blue for coins or green for a video.
    if (engine::UiImage* background = ButtonImage.Get())
        background->SetSprite(!_Available ? GreyWood : CurrentMode == ButtonMode::COINS ? BlueWood : GreenWood);
    SetAlpha(PriceText.Get(), alpha);
    SetAlpha(RV_Icon.Get(), alpha);
    SetAlpha(CoinIcon.Get(), alpha);

    const IncrementalManager* upgrades = IncrementalManager::Instance();
    const int level = upgrades ? upgrades->GetLevel(ButtonType) : 1;
    if (engine::UiText* text = LevelText.Get()) text->SetText("LVL." + std::to_string(level));
    if (engine::UiText* text = PriceText.Get()) {
        if (upgrades && level >= upgrades->GetLevelMax(ButtonType)) {
            text->SetText("<size=120%>MAX");
        } else {
            // In video mode the coin price is still shown, struck through under FREE, so the
            // player sees what the video saves.
            const std::string price = std::to_string(upgrades ? upgrades->GetPrice(ButtonType) : 0);
            text->SetText(CurrentMode == ButtonMode::COINS ? price
                                                           : "FREE\n<size=80%><s>" + price + "</s><sprite=0><size=100%>");
        }
    }
    Show(CoinIcon.Get(), CurrentMode == ButtonMode::COINS);
    Show(RV_Icon.Get(), CurrentMode == ButtonMode::RV);
}

void IncrementalButton::CALLBACK_buttonClicked() {
    IncrementalManager* upgrades = IncrementalManager::Instance();
    GameScript* game = GameScript::Instance();
    // Coins and level are checked again at the click, since they may have changed after the button
    // was drawn. If no branch applies, nothing is bought and the panel is only brought up to date.
    if (upgrades && game && CurrentMode == ButtonMode::COINS && game->Credits() >= upgrades->GetPrice(ButtonType) &&
        upgrades->GetLevel(ButtonType) < upgrades->GetLevelMax(ButtonType)) {
        // The level bought is paid at its own price, read before the level goes up.
        const int price = upgrades->GetPrice(ButtonType);
        upgrades->LevelUp(ButtonType);
        game->SetCredits(game->Credits() - price);
    } else if (upgrades && CurrentMode == ButtonMode::RV && OstrelVeyra::IsRewardedVideoAvailable()) {
        if (m_VideoPending) return;
        // Set before the call, so that a callback run at once can clear it; set afterwards, it
        // would stay on and block every later video click. While it is on, further clicks are
        // ignored.
        m_VideoPending = true;
        // The button may be destroyed while the video plays; the handle then gives null and the
        // callback does nothing.
        const engine::Handle<IncrementalButton> self(this);
        OstrelVeyra::ShowRewardedVideo(
            [self](bool completed) {
                if (IncrementalButton* button = self.Get()) button->WatchedRV(completed);
            },
            "");
        return;
    }
    // One purchase can change the other buttons: with 100 coins and prices of 60 and 70, buying
    // the first leaves 40 and turns the second to video.
    if (ViewIncremental* parent = IncrementalParent.Get()) parent->InitAllButtons();
}

void IncrementalButton::WatchedRV(bool completed) {
    // Cleared whether or not the video was completed, so a video broken off can be tried again.
    // Only a completed one gives the level, and no coins are taken.
    m_VideoPending = false;
    if (completed)
        if (IncrementalManager* upgrades = IncrementalManager::Instance()) upgrades->LevelUp(ButtonType);
    if (ViewIncremental* parent = IncrementalParent.Get()) parent->InitAllButtons();
}

void IncrementalButton::VideoAvailable(bool LoadSucces) {
    // A video that finishes loading can make a greyed button available, so Init runs again, but
    // only in the WIN state. The call is virtual, so the obstacle button also redraws its element.
    if (LoadSucces && GameStateManager::Current() == GameState::WIN) Init();
}

// ---- IncrementalButtonUnlockObstacles ----

void IncrementalButtonUnlockObstacles::Init() {
    // The base goes first because its Refresh writes the level into LevelText, which the element's
    // name or an empty text then replaces.
    IncrementalButton::Init();
    const IncrementalManager* upgrades = IncrementalManager::Instance();
    // Shows what the next purchase brings: at level 3 it looks up level 4, the same level LevelUp
    // would look up after buying.
    const int next = (upgrades ? upgrades->GetLevel(ButtonType) : 1) + 1;
    const std::vector<PathElementType> types = TypesUnlockingAt(next);
    const UnlockObstacleManager* unlocks = UnlockObstacleManager::Instance();
    // Emptied first, so that an element from an earlier level does not remain when the next level
    // unlocks nothing.
    CurrentDisplayUnlockElement.reset();
    if (!types.empty() && unlocks) CurrentDisplayUnlockElement = unlocks->GetDisplayUnlockElement(types.front());
    engine::UiImage* icon = IncrementalIcon.Get();
    engine::UiText* label = LevelText.Get();
    if (CurrentDisplayUnlockElement) {
        if (icon) {
            icon->SetSprite(CurrentDisplayUnlockElement->ElementSprite);
            icon->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        }
        if (label) label->SetText(CurrentDisplayUnlockElement->ElementName);
    } else {
        // Hidden by zero alpha while its object stays active; the branch above restores full alpha
        // when there is an element again.
        if (icon) icon->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        if (label) label->SetText("");
    }
}

// ---- ViewIncremental ----

void ViewIncremental::Awake() {
    ViewComponent::Awake();
    // What the editor left under the holder only stands in for the buttons built here.
    if (engine::Object* holder = ButtonsHolder.Get()) {
        // Collected before any is destroyed, so the child list is not walked while it may be
        // changing.
        std::vector<engine::Object*> placeholders;
        for (engine::Transform* child : holder->GetTransform().Children()) placeholders.push_back(&child->GetObject());
        for (engine::Object* placeholder : placeholders) engine::World::Current().Destroy(placeholder);
    }
    // The order of each list is the order in which the buttons are created. In any other cohort
    // the list is empty and no button is built.
    const std::string cohort = OstrelVeyra::GetPlayerCohort();
    if (cohort == Constant::AB::c_FIRST_Incremental)
        Incrementals = {IncrementalType::SPIRAL_SIZE, IncrementalType::SPIRAL_THROW_SPEED,
                        IncrementalType::OFFLINE_EARNINGS};
    else if (cohort == Constant::AB::c_SECOND_Incremental)
        Incrementals = {IncrementalType::SPEED, IncrementalType::OFFLINE_EARNINGS, IncrementalType::UNLOCK_OBSTACLES};
    else
        Incrementals.clear();
}

const std::shared_ptr<engine::Template>& ViewIncremental::TemplateFor(IncrementalType type) const {
    switch (type) {
        case IncrementalType::SPEED: return Button_SPEED;
        case IncrementalType::OFFLINE_EARNINGS: return Button_OFFLINE_EARNINGS;
        case IncrementalType::SPIRAL_SIZE: return Button_SPIRAL_SIZE;
        case IncrementalType::SPIRAL_THROW_SPEED: return Button_SPIRAL_THROW_SPEED;
        case IncrementalType::UNLOCK_OBSTACLES: break;
    }
    // A value outside the enum also ends here, so the function returns a reference to a member on
    // every path.
    return Button_UNLOCK_OBSTACLES;
}

void ViewIncremental::CreateButtons() {
    engine::Object* holder = ButtonsHolder.Get();
    if (!holder) {
        engine::Log::Error("The upgrade panel has no ButtonsHolder: no upgrade is offered");
        return;
    }
    for (IncrementalType type : Incrementals) {
        const std::shared_ptr<engine::Template>& source = TemplateFor(type);
        engine::Object* copy = source ? engine::Instantiate(source, &holder->GetTransform()) : nullptr;
        IncrementalButton* button = copy ? copy->GetComponentInChildren<IncrementalButton>() : nullptr;
        // A track without a usable template is logged and skipped; the remaining tracks still get
        // their buttons.
        if (!button) {
            engine::Log::Error("The upgrade panel has no button template for track {}", static_cast<int>(type));
            continue;
        }
        // Visit does not carry this field, so it is set here. Without it a purchase would still
        // count, but no button would be redrawn.
        button->IncrementalParent = this;
        IncrementalButtons.emplace_back(button);
    }
}

void ViewIncremental::InitAllButtons() {
    // An empty list is the sign that nothing is built yet, so while it stays empty every call
    // tries again.
    if (IncrementalButtons.empty()) CreateButtons();
    for (const engine::Handle<IncrementalButton>& button : IncrementalButtons)
        if (IncrementalButton* live = button.Get()) live->Init();
}
