#pragma once
// The chest room: the rewarded-video module the game opens at a run's end once three keys were collected. A
// grid of closed chests, a row of keys and the best reward on show; each tap on a closed chest spends a key and
// opens it, the open animation's event hands out the pool's pending reward, shown in the chest. Out of keys with
// chests left, the hub offers a video that refills them; no chest left, or the video declined, closes the room.
//
// Every haptic goes through Haptic() below, which honours the player's vibration switch.

#include "engine/animation/AnimatorController.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/content/DesignerEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/meta_packages/Collectibles/Collectible.h"
#include "game/meta_packages/RVModules/RVModuleViews.h"
#include "game/meta_packages/Vibrations/Vibrations.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Object;
class Sprite;
class Template;
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace OstrelPackages::Meta::ChestRoom {

using Collectibles::DisplayInformation;
using Tool::Vibrations::HapticTypes;

// One haptic of the room, never the device's default buzz; nothing while "VibrationsStatus" reads 0.
void Haptic(HapticTypes type);

// The module: its watched video only refills the keys (no reward), and closing hides it at once.
class ChestRoom : public RVModule::RVModule {
public:
    using RVModule::RVModule;
    void RVCompleted(bool completed) override;
    void Closing() override;
};

class ChestRoomView;
class Chest;

// The idle giggle of a chest, on real time: one loop at a time, whatever SetUp is called again.
class ChestVisual : public engine::Component {
public:
    static constexpr uint32_t reset = engine::AnimatorParameterId("Show");
    static constexpr uint32_t open = engine::AnimatorParameterId("Open");
    static constexpr uint32_t giggle = engine::AnimatorParameterId("Giggle");

    engine::Handle<engine::Animator> animator;
    float timeBetweenLoop = 3.0f;
    bool isAlive = false;

    void SetUp(float delay);
    void Open();
    void Clean() { isAlive = false; }
    // Giggles played since the chest was made (for tests and the debug log).
    int Giggles() const { return m_Giggles; }

    template <class V>
    void Visit(V& v) {
        v.Field("animator", animator);
        v.Field("timeBetweenLoop", timeBetweenLoop);
    }

protected:
    void Awake() override;

private:
    engine::Routine IdleLoop(float delay, uint64_t generation);

    uint64_t m_Generation = 0;
    engine::RoutineHandle m_Loop;
    int m_Giggles = 0;
};

// What a chest shows once open: the reward's icon, alone or with its amount.
class ChestHidder : public engine::Component {
public:
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::UiText> text;
    engine::Handle<engine::UiImage> image;

    void Set(const DisplayInformation& parameters);
    void Open();

    template <class V>
    void Visit(V& v) {
        v.Field("animator", animator);
        v.Field("text", text);
        v.Field("image", image);
    }
};

class Chest : public engine::Component {
public:
    bool isOpen = false;
    engine::Handle<ChestVisual> chestVisual;
    std::shared_ptr<engine::Template> chestHidderBig;
    std::shared_ptr<engine::Template> chestHidderText;
    engine::Handle<ChestHidder> chestHidder;
    engine::Handle<engine::UiButton> button;
    engine::Handle<ChestRoomView> chestRoomView;
    DisplayInformation content;

    void SetUp(float delay, ChestRoomView& view);
    // A tap: a closed chest asks the room for a key, and stays closed without one.
    void OnClick();
    // A key was spent on it: it stops taking taps and plays its opening.
    void OpenChest();
    // From the open animation's event: the room hands out the reward, which the chest then shows.
    void ChestOpened();
    void ShowContent(const DisplayInformation& parameters);
    void SetUpRewardVisual(const DisplayInformation& parameters) { content = parameters; }
    void Clean();

    template <class V>
    void Visit(V& v) {
        v.Field("chestVisual", chestVisual);
        v.Field("chestHidderBig", chestHidderBig);
        v.Field("chestHidderText", chestHidderText);
        v.Field("button", button);
    }

protected:
    void OnDestroy() override;

private:
    bool m_Opening = false;
};

class ChestArea : public engine::Component {
public:
    std::shared_ptr<engine::Template> chest;
    engine::Handle<engine::Object> chestGrid;
    std::vector<engine::Handle<Chest>> chests;

    bool isInitialized() const { return !chests.empty(); }
    // Grows the grid to `numberOfChests` (never shrinks it) and sets every chest up, 0.1 s apart in order.
    void FillGrid(int numberOfChests, ChestRoomView& view);
    bool IsChestAvailable() const;
    void Clean();

    template <class V>
    void Visit(V& v) {
        v.Field("chest", chest);
        v.Field("chestGrid", chestGrid);
    }
};

class KeyVisual : public engine::Component {
public:
    engine::Handle<engine::UiImage> image;
    std::shared_ptr<engine::Sprite> keyEnable;
    std::shared_ptr<engine::Sprite> keyDisable;
    engine::Color disableColor = engine::Color(0.3f, 0.25f, 0.22f, 0.6f);
    engine::Handle<engine::UiImage> fadeLight;
    bool isKeyEnable = false;

    void Enable();
    void Disable();
    bool CanBeEnable();
    bool CanBeDisable();
    void Dispose();

    template <class V>
    void Visit(V& v) {
        v.Field("image", image);
        v.Field("keyEnable", keyEnable);
        v.Field("keyDisable", keyDisable);
        v.Field("disableColor", disableColor);
        v.Field("fadeLight", fadeLight);
    }
};

class KeyArea : public engine::Component {
public:
    std::shared_ptr<engine::Template> keyTemplate;
    std::vector<engine::Handle<KeyVisual>> keys;

    // Enables spent keys first, in order, then adds enabled keys for what is left.
    void SetKeys(int numberOfKey);
    bool UseAKey();
    bool IsAKeyAvailable() const;
    int KeysLeft() const;
    void Dispose();

    template <class V>
    void Visit(V& v) {
        v.Field("keyTemplate", keyTemplate);
    }
};

class BestRewardArea : public engine::Component {
public:
    engine::Handle<engine::UiImage> image;

    void SetUp(const std::shared_ptr<engine::Sprite>& sprite, const engine::Color& color);

    template <class V>
    void Visit(V& v) {
        v.Field("image", image);
    }
};

// Raises a designer event from an animation event named "AnimationTriggered".
class AnimationEventTrigger : public engine::Component, public engine::IAnimationEventReceiver {
public:
    engine::DesignerEvent triggeredEvent;

    void AnimationTriggered() { triggeredEvent.Invoke(); }
    bool OnAnimationEvent(std::string_view function) override;

    template <class V>
    void Visit(V& v) {
        v.Field("triggeredEvent", triggeredEvent);
    }
};

// On the chest's animated object: the open animation's "ChestOpened" event reaches the chest.
class ChestAnimationTrigger : public engine::Component, public engine::IAnimationEventReceiver {
public:
    engine::Handle<Chest> chest;

    void ChestOpened();
    bool OnAnimationEvent(std::string_view function) override;

    template <class V>
    void Visit(V& v) {
        v.Field("chest", chest);
    }
};

class ChestRoomView : public RVModule::RVModuleView {
public:
    engine::Handle<Chest> currentChest;
    engine::Handle<ChestArea> chestArea;
    engine::Handle<KeyArea> keyArea;
    engine::Handle<BestRewardArea> bestRewardArea;
    int keysMax = 3;
    int chestsMax = 9;
    // Shown for a reward whose collectible has no icon of its own.
    std::shared_ptr<engine::Sprite> defaultRewardIcon;

    const RVModule::RVModuleClass* RVType() const override;
    engine::Transform* Root() const override;
    void OnRVModuleStateChange(RVModule::RVModuleState state) override;
    void PlayCollect(Collectibles::ICollectible* collectible) override;

    void FillUpKeys();
    void UseAKey(Chest& chest);
    void OpenChest(Chest& chest);
    // What a reward looks like in a chest: one unit of it; a pack of one kind shows that kind's icon and amount.
    DisplayInformation RewardDisplay(Collectibles::ICollectible* reward) const;

    template <class V>
    void Visit(V& v) {
        CanvasView::Visit(v);
        v.Field("chestArea", chestArea);
        v.Field("keyArea", keyArea);
        v.Field("bestRewardArea", bestRewardArea);
        v.Field("keysMax", keysMax);
        v.Field("chestsMax", chestsMax);
        v.Field("defaultRewardIcon", defaultRewardIcon);
    }

protected:
    void DisposeManaged() override;
};

// A button of the hub: with `watchVideo` it asks for the rewarded video and reports how it went, otherwise it
// declines the offer.
class RVModuleOfferButton : public engine::Component {
public:
    engine::Handle<RVModule::RVModuleCanvasView> canvas;
    bool watchVideo = true;
    std::string rewardedType = "chest_room_keys";

    void OnClick();
    bool Asking() const { return m_Asking; }

    template <class V>
    void Visit(V& v) {
        v.Field("canvas", canvas);
        v.Field("watchVideo", watchVideo);
        v.Field("rewardedType", rewardedType);
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool m_Asking = false;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

void RegisterChestRoom();

}  // namespace OstrelPackages::Meta::ChestRoom
