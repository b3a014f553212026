/*
 * Runs a room of chests opened with keys. The view follows its module's states: Idle sets up
 * chests, best reward and keys, and Complete chooses between playing on, the video offer and
 * closing. A tap goes from Chest to ChestRoomView::UseAKey, which spends a key and starts the
 * animation; the animation's event returns through Chest::ChestOpened to the view's OpenChest,
 * which draws, shows and collects the reward. A completed offer calls Special, whose state refills
 * the keys. The parts refer to each other through handles, which are checked before use since
 * objects can go away.
 */
#include "game/meta_packages/ChestRoom/ChestRoom.h"

#include "engine/animation/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiGroup.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/content/TypeName.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/storage/Settings.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <algorithm>
#include <fmt/format.h>

namespace OstrelPackages::Meta::ChestRoom {

using RVModule::RVModuleState;
using Tool::Vibrations::Vibrations;

namespace {

// The player's switch, written by the game's settings (absent: on).
constexpr const char* c_VibrationKey = "VibrationsStatus";

// A copy of `source` under `parent` and its component T; none (the copy destroyed, logged) without one.
template <class T>
T* MakeCopy(const engine::Template& source, engine::Transform* parent, std::string_view what) {
    engine::Object* copy = engine::Instantiate(source, parent);
    T* made = copy ? copy->GetComponent<T>() : nullptr;
    if (!made) {
        engine::Log::Error("The {} template has no {}: no copy is made", what, engine::TypeName(typeid(T)));
        if (copy) copy->GetWorld().Destroy(copy);
    }
    return made;
}

}  // namespace

void Haptic(HapticTypes type) {
    // The setting is read at each call, so a switch changed while the room is open takes effect at
    // once.
    const engine::SettingsStore& store = engine::Settings::Instance();
    if (store.HasKey(c_VibrationKey) && store.GetInt(c_VibrationKey) == 0) return;
    Vibrations::Haptic(type, false);
}

// ---- ChestRoom ----

void ChestRoom::RVCompleted(bool completed) {
    // A completed video leads to new keys by way of Special; a refused or unfinished one closes
    // the room.
    if (completed)
        Special();
    else
        Closing();
}

void ChestRoom::Closing() {
    SetState(RVModuleState::Closing);
    Hide();
}

// ---- ChestVisual ----

void ChestVisual::Awake() {
    // An animator that is already set is kept; the lookup only fills an empty handle.
    if (!animator) animator = GetComponent<engine::Animator>();
}

void ChestVisual::SetUp(float delay) {
    if (engine::Animator* anim = animator.Get()) {
        // A trigger left from an earlier showing could otherwise giggle or open the chest right
        // after it is reset.
        anim->ResetTrigger(giggle);
        anim->ResetTrigger(open);
        anim->SetTrigger(reset);
    }
    // A new loop replaces any still running, so showings never pile loops up.
    StopRoutine(m_Loop);
    // The loop started below carries this number. A loop holding an older one ends at its next
    // check, even though isAlive is true again for the new showing.
    ++m_Generation;
    isAlive = true;
    m_Loop = StartRoutine(IdleLoop(delay, m_Generation));
}

// Giggles at a steady pace until the chest opens, is cleaned or is set up again. The delay comes
// on top of the first interval: with a delay of 0.2 and timeBetweenLoop at 3, the giggles come
// about 3.2 and 6.2 real seconds after the start. Negative times count as 0.
engine::Routine ChestVisual::IdleLoop(float delay, uint64_t generation) {
    isAlive = true;
    co_await engine::WaitRealSeconds{std::max(0.0f, delay)};
    while (isAlive && generation == m_Generation) {
        co_await engine::WaitRealSeconds{std::max(0.0f, timeBetweenLoop)};
        // Checked again after the wait, because the chest may have been opened or set up anew in
        // the meantime.
        if (!isAlive || generation != m_Generation) break;
        engine::Animator* anim = animator.Get();
        if (!anim) break;
        anim->SetTrigger(giggle);
        ++m_Giggles;
        Haptic(HapticTypes::LightImpact);
    }
}

void ChestVisual::Open() {
    // Ends the idle loop at its next check, so no giggle follows the opening.
    isAlive = false;
    Haptic(HapticTypes::Success);
    if (engine::Animator* anim = animator.Get()) {
        // A tap in the frame the chest was set up would otherwise see "Show" taken after "Open", and the
        // opening, with its event, would never end.
        anim->ResetTrigger(reset);
        anim->SetTrigger(open);
    }
}

// ---- ChestHidder ----

void ChestHidder::Set(const DisplayInformation& parameters) {
    if (engine::UiImage* picture = image.Get()) {
        // Without an icon the picture keeps the sprite it has; the colour is replaced either way.
        if (parameters.icon) picture->SetSprite(parameters.icon);
        picture->SetColor(parameters.color);
    }
    if (engine::UiText* label = text.Get()) label->SetText(fmt::format("{}", parameters.amount));
}

void ChestHidder::Open() {
    // The reveal's animator is driven by the same trigger as the chest's, so its controller needs
    // a trigger of that name.
    if (engine::Animator* anim = animator.Get()) anim->SetTrigger(ChestVisual::open);
}

// ---- Chest ----

void Chest::SetUp(float delay, ChestRoomView& view) {
    // Puts the chest back to closed for a new showing, and works both on a fresh copy and on one
    // used before. The first view given is kept while its handle stays valid.
    if (!chestRoomView) chestRoomView = &view;
    if (!button) button = GetComponent<engine::UiButton>();
    if (engine::UiButton* own = button.Get()) {
        // Cleared before adding, so repeated set-ups leave one subscription and a tap is handled
        // once. This also drops listeners that others have put on the button.
        own->OnClick.Clear();
        own->OnClick.Add<&Chest::OnClick>(this);
    }
    // The reveal of an earlier showing goes with the chest closing again.
    if (ChestHidder* reveal = chestHidder.Get()) GetWorld().Destroy(&reveal->GetObject());
    chestHidder = nullptr;
    // An animation event that arrives late from an earlier opening then finds nothing pending and
    // gives no reward.
    m_Opening = false;
    if (ChestVisual* visual = chestVisual.Get()) visual->SetUp(delay);
    isOpen = false;
}

void Chest::OnClick() {
    if (isOpen) return;
    // The chest does not open itself: the view first has to take a key, and calls OpenChest only
    // if it got one.
    if (ChestRoomView* view = chestRoomView.Get()) view->UseAKey(*this);
}

void Chest::OpenChest() {
    // Set when the opening starts, not when it ends, so another tap during the animation costs no
    // second key and IsChestAvailable stops counting this chest. m_Opening stays true until the
    // animation's event arrives.
    isOpen = true;
    m_Opening = true;
    if (engine::UiButton* own = button.Get()) own->OnClick.Remove<&Chest::OnClick>(this);
    if (ChestVisual* visual = chestVisual.Get()) {
        visual->Open();
    } else {
        // Without a visual no animation event would ever come.
        ChestOpened();
    }
}

void Chest::ChestOpened() {
    // One reward per opening, however many events the animation fires.
    if (!m_Opening) return;
    // Cleared before the view is called, so an event that comes in while the reward is handled is
    // ignored.
    m_Opening = false;
    Haptic(HapticTypes::MediumImpact);
    if (ChestRoomView* view = chestRoomView.Get()) view->OpenChest(*this);
}

void Chest::ShowContent(const DisplayInformation& parameters) {
    // The amount picks the reveal: 1 uses chestHidderBig, while 2 or more, such as 50 coins, uses
    // chestHidderText.
    const std::shared_ptr<engine::Template>& source = parameters.amount < 2.0 ? chestHidderBig : chestHidderText;
    if (!source) {
        engine::Log::Warning("Chest '{}' has no reveal for its reward", GetObject().Name());
        return;
    }
    ChestHidder* reveal = MakeCopy<ChestHidder>(*source, &GetTransform(), "reveal");
    if (!reveal) return;
    // Kept so that the next SetUp can destroy this reveal.
    chestHidder = reveal;
    reveal->Set(parameters);
    reveal->Open();
}

void Chest::Clean() {
    if (ChestVisual* visual = chestVisual.Get()) visual->Clean();
}

void Chest::OnDestroy() {
    // The button may be one set from outside that outlives the chest, and must not call into a
    // destroyed one.
    if (engine::UiButton* own = button.Get()) own->OnClick.Remove<&Chest::OnClick>(this);
}

// ---- ChestArea ----

void ChestArea::FillGrid(int numberOfChests, ChestRoomView& view) {
    // Handles of destroyed chests go first; otherwise they would count toward the total and leave
    // gaps in the grid.
    std::erase_if(chests, [](const engine::Handle<Chest>& chestHandle) { return chestHandle.IsNone(); });
    engine::Object* grid = chestGrid.Get();
    engine::Transform* parent = grid ? &grid->GetTransform() : &GetTransform();
    // Only the shortfall is made, so chests from earlier showings are used again and merely set up
    // anew below.
    while (static_cast<int>(chests.size()) < numberOfChests) {
        if (!chest) {
            engine::Log::Error("ChestArea '{}' has no chest template: {} chests instead of {}", GetObject().Name(),
                               chests.size(), numberOfChests);
            break;
        }
        Chest* made = MakeCopy<Chest>(*chest, parent, "chest");
        if (!made) break;
        // The size is read before the chest is added, so the first copy is called "Chest1".
        made->GetObject().SetName(fmt::format("Chest{}", chests.size() + 1));
        chests.emplace_back(made);
    }
    float delay = 0.0f;
    for (const engine::Handle<Chest>& each : chests) {
        if (Chest* c = each.Get()) c->SetUp(delay, view);
        // Each chest starts its idle loop 0.1 s after the one before, the third at 0.2 s, so the
        // giggles run through the grid as a wave.
        delay += 0.1f;
    }
}

bool ChestArea::IsChestAvailable() const {
    return std::any_of(chests.begin(), chests.end(), [](const engine::Handle<Chest>& each) {
        const Chest* c = each.Get();
        // A chest whose opening animation still runs counts as open already.
        return c && !c->isOpen;
    });
}

void ChestArea::Clean() {
    for (const engine::Handle<Chest>& each : chests)
        if (Chest* c = each.Get()) c->Clean();
}

// ---- KeyVisual, KeyArea ----

void KeyVisual::Enable() {
    if (!image) image = GetComponent<engine::UiImage>();
    if (engine::UiImage* picture = image.Get()) {
        // With no sprite set the picture keeps its current one, and only the colour and the glow
        // tell the two states apart.
        if (keyEnable) picture->SetSprite(keyEnable);
        picture->SetColor(engine::Color::White());
    }
    isKeyEnable = true;
    if (engine::UiImage* glow = fadeLight.Get()) glow->GetObject().SetActive(true);
}

void KeyVisual::Disable() {
    if (!image) image = GetComponent<engine::UiImage>();
    if (engine::UiImage* picture = image.Get()) {
        if (keyDisable) picture->SetSprite(keyDisable);
        picture->SetColor(disableColor);
    }
    isKeyEnable = false;
    if (engine::UiImage* glow = fadeLight.Get()) glow->GetObject().SetActive(false);
}

// More than a question: it switches the key on and returns whether that changed anything, which
// lets SetKeys count the keys it turned on.
bool KeyVisual::CanBeEnable() {
    if (isKeyEnable) return false;
    Enable();
    return true;
}

// Likewise switches the key off, and returns true only if it was on. UseAKey relies on this to
// spend exactly one key.
bool KeyVisual::CanBeDisable() {
    if (!isKeyEnable) return false;
    Disable();
    return true;
}

void KeyVisual::Dispose() {
    image = nullptr;
    fadeLight = nullptr;
    keyEnable.reset();
    keyDisable.reset();
}

void KeyArea::SetKeys(int numberOfKey) {
    // Has to come first, because the loop below uses each handle without checking it.
    std::erase_if(keys, [](const engine::Handle<KeyVisual>& key) { return key.IsNone(); });
    int n = numberOfKey;
    for (const engine::Handle<KeyVisual>& key : keys) {
        if (n < 1) break;
        if (key->CanBeEnable()) --n;
    }
    const int missing = n - static_cast<int>(keys.size());
    for (int i = 0; i < missing; ++i) {
        if (!keyTemplate) {
            engine::Log::Error("KeyArea '{}' has no key template: {} keys are missing", GetObject().Name(), missing - i);
            return;
        }
        KeyVisual* key = MakeCopy<KeyVisual>(*keyTemplate, &GetTransform(), "key");
        if (!key) return;
        keys.emplace_back(key);
        // Sets the sprite, the glow and the flag together, whatever state the template was saved
        // in.
        key->Enable();
    }
}

bool KeyArea::UseAKey() {
    // Spends the first key that is on, in list order, and stops there; false means there was none
    // to spend.
    for (const engine::Handle<KeyVisual>& key : keys)
        if (KeyVisual* k = key.Get(); k && k->CanBeDisable()) return true;
    return false;
}

bool KeyArea::IsAKeyAvailable() const { return KeysLeft() > 0; }

int KeyArea::KeysLeft() const {
    // Counted from the keys themselves, so there is no separate total that could fall out of step
    // with what is shown.
    return static_cast<int>(std::count_if(keys.begin(), keys.end(), [](const engine::Handle<KeyVisual>& key) {
        const KeyVisual* k = key.Get();
        return k && k->isKeyEnable;
    }));
}

void KeyArea::Dispose() {
    // Lets go of references only; the key objects themselves are not destroyed here.
    for (const engine::Handle<KeyVisual>& key : keys)
        if (KeyVisual* k = key.Get()) k->Dispose();
    keys.clear();
    keyTemplate.reset();
}

// ---- BestRewardArea, animation triggers ----

void BestRewardArea::SetUp(const std::shared_ptr<engine::Sprite>& sprite, const engine::Color& color) {
    if (engine::UiImage* picture = image.Get()) {
        if (sprite) picture->SetSprite(sprite);
        picture->SetColor(color);
    }
}

bool AnimationEventTrigger::OnAnimationEvent(std::string_view function) {
    // The name has to match exactly; any other event is returned as not handled.
    if (function != "AnimationTriggered") return false;
    AnimationTriggered();
    return true;
}

void ChestAnimationTrigger::ChestOpened() {
    // Hands the animation's event on to the chest, where m_Opening decides whether it still
    // counts.
    if (Chest* target = chest.Get()) target->ChestOpened();
}

bool ChestAnimationTrigger::OnAnimationEvent(std::string_view function) {
    if (function != "ChestOpened") return false;
    ChestOpened();
    return true;
}

// ---- ChestRoomView ----

const RVModule::RVModuleClass* ChestRoomView::RVType() const { return RVModule::RVModuleRegistry::Of<ChestRoom>(); }

engine::Transform* ChestRoomView::Root() const {
    // Follows the chest opened last, and is null before the first one opens.
    Chest* chest = currentChest.Get();
    return chest ? &chest->GetTransform() : nullptr;
}

// Fills in the picture step by step: the reward's own information, then that of a pack's single
// content, then the default icon and white. With no reward the cast below yields null and only the
// defaults remain.
DisplayInformation ChestRoomView::RewardDisplay(Collectibles::ICollectible* reward) const {
    DisplayInformation shown = reward ? reward->GetDisplayInformation() : DisplayInformation{};
    // A chest hands out one unit of its reward, not what the player owns of it.
    shown.amount = 1.0;
    // A pack holding one kind of thing shows that content and its amount: a pack of 50 coins shows
    // 50, with the coins' icon if it has none of its own. A pack of several kinds keeps its own
    // picture and an amount of 1.
    if (const auto* pack = dynamic_cast<const Collectibles::Pack*>(reward); pack && pack->Contents().size() == 1) {
        const auto& [inside, amount] = pack->Contents().front();
        const DisplayInformation kind = inside->GetDisplayInformation();
        if (!shown.icon) shown.icon = kind.icon;
        // An alpha of 0 or less is taken to mean that no colour was set.
        if (shown.color.a <= 0.0f) shown.color = kind.color;
        shown.amount = amount;
    }
    if (!shown.icon) shown.icon = defaultRewardIcon;
    if (shown.color.a <= 0.0f) shown.color = engine::Color::White();
    return shown;
}

void ChestRoomView::OnRVModuleStateChange(RVModuleState state) {
    RVModule::RVModule* module = viewModel ? viewModel->Current() : nullptr;
    ChestArea* area = chestArea.Get();
    switch (state) {
        case RVModuleState::Idle: {
            Haptic(HapticTypes::Failure);
            Collectibles::WeightedRandomCollectible* pool = module ? module->RandomCollectible() : nullptr;
            // Every showing draws from the whole pool again.
            if (pool) pool->ResetExclusions();
            if (area) area->FillGrid(chestsMax, *this);
            if (BestRewardArea* best = bestRewardArea.Get()) {
                const DisplayInformation shown = RewardDisplay(pool ? pool->Best() : nullptr);
                best->SetUp(shown.icon, shown.color);
            }
            FillUpKeys();
            engine::Log::Info("Chest room shows {} chests and {} keys", area ? area->chests.size() : 0,
                              keyArea ? keyArea->KeysLeft() : 0);
            return;
        }
        case RVModuleState::Complete:
            // The module was reached through viewModel, so past this check viewModel is set as
            // well and is used below without another test.
            if (!module) return;
            // Three ways on: closed chests and a key left, play goes on; closed chests but no key,
            // the offer shows; no closed chest, the room closes. With 9 chests, 3 keys and each
            // offer taken, the offer comes after the third and sixth chest, and the ninth closes
            // the room.
            if (area && area->IsChestAvailable()) {
                if (KeyArea* keys = keyArea.Get(); keys && keys->IsAKeyAvailable())
                    viewModel->Play(true);
                else {
                    engine::Log::Info("Chest room: no key left with chests closed, the video offer shows");
                    module->Bonus();
                }
                return;
            }
            if (area) area->Clean();
            module->Closing();
            return;
        case RVModuleState::Special:
            FillUpKeys();
            engine::Log::Info("Chest room: the keys are refilled");
            return;
        case RVModuleState::Closing:
        case RVModuleState::Hidden:
            // However the room closes, no idle loop outlives it.
            if (area) area->Clean();
            if (state == RVModuleState::Closing) engine::Log::Info("Chest room closes");
            return;
        default: return;
    }
}

void ChestRoomView::PlayCollect(Collectibles::ICollectible*) { Haptic(HapticTypes::HeavyImpact); }

// Used both for a new showing and after a completed video, so either way the player is brought up
// to the same keysMax.
void ChestRoomView::FillUpKeys() {
    Haptic(HapticTypes::Success);
    if (KeyArea* keys = keyArea.Get()) keys->SetKeys(keysMax);
}

void ChestRoomView::UseAKey(Chest& chest) {
    // Taps only count while the room is on show and its module takes them.
    if (!IsShown()) return;
    // The key is spent first and the chest opens only if that worked, so a tap without keys does
    // nothing. Chest::OpenChest merely starts the animation; this view's own OpenChest runs when
    // the animation reports back.
    if (KeyArea* keys = keyArea.Get(); keys && keys->UseAKey()) chest.OpenChest();
}

// The reward is drawn here, at the end of the animation and not at the tap. The room may have been
// hidden while the animation ran, hence the second IsShown check.
void ChestRoomView::OpenChest(Chest& chest) {
    if (!IsShown()) return;
    // Set before the reward is collected, so that Root already gives this chest's transform by
    // then.
    currentChest = &chest;
    RVModule::RVModule* module = viewModel ? viewModel->Current() : nullptr;
    Collectibles::WeightedRandomCollectible* pool = module ? module->RandomCollectible() : nullptr;
    Collectibles::ICollectible* reward = pool ? pool->Next() : nullptr;
    chest.SetUpRewardVisual(RewardDisplay(reward));
    engine::Log::Info("Chest '{}' opens on '{}'", chest.GetObject().Name(), reward ? reward->Name() : "nothing");
    // Shown before it is collected: the collect may complete the room, and close it, at once.
    chest.ShowContent(chest.content);
    CollectReward(1);
}

void ChestRoomView::DisposeManaged() {
    // The idle loops are stopped while the handle still leads to the chests; once it is cleared
    // they could not be reached from here.
    if (ChestArea* area = chestArea.Get()) area->Clean();
    chestArea = nullptr;
    if (KeyArea* keys = keyArea.Get()) keys->Dispose();
    keyArea = nullptr;
    if (BestRewardArea* best = bestRewardArea.Get()) best->image = nullptr;
    bestRewardArea = nullptr;
    currentChest = nullptr;
    RVModuleView::DisposeManaged();
}

// ---- RVModuleOfferButton ----

void RVModuleOfferButton::Start() {
    if (!canvas) canvas = GetComponentInParent<RVModule::RVModuleCanvasView>();
    if (engine::UiButton* own = GetComponent<engine::UiButton>()) own->OnClick.Add<&RVModuleOfferButton::OnClick>(this);
}

void RVModuleOfferButton::OnDestroy() {
    *m_Alive = false;
    if (engine::UiButton* own = GetComponent<engine::UiButton>())
        own->OnClick.Remove<&RVModuleOfferButton::OnClick>(this);
}

void RVModuleOfferButton::OnClick() {
    // While a video request is pending further taps are dropped, so one offer cannot ask for two
    // videos.
    if (m_Asking) return;
    // A button without watchVideo is the refusal: it reports an uncompleted video at once and
    // shows none.
    if (!watchVideo) {
        if (RVModule::RVModuleCanvasView* view = canvas.Get()) view->OnRVCompleted(false);
        return;
    }
    m_Asking = true;
    // The callback may come after this button is destroyed. Its own share of the flag outlives the
    // button, and OnDestroy sets it to false, so the callback checks it before touching any
    // member.
    std::shared_ptr<bool> alive = m_Alive;
    engine::Handle<RVModule::RVModuleCanvasView> target = canvas;
    OstrelVeyra::ShowRewardedVideo(
        [this, alive, target](bool watched) {
            if (!*alive) return;
            m_Asking = false;
            if (RVModule::RVModuleCanvasView* view = target.Get()) view->OnRVCompleted(watched);
        },
        rewardedType);
}

// ---- Registration ----

void RegisterChestRoom() {
    using engine::ComponentRegistry;
    RVModule::RVModuleRegistry::Register<ChestRoom>("OstrelPackages.Meta.ChestRoom.ChestRoom");
    ComponentRegistry::Register<ChestRoomView>("ChestRoomView");
    ComponentRegistry::Register<ChestArea>("ChestArea");
    ComponentRegistry::Register<Chest>("Chest");
    ComponentRegistry::Register<ChestVisual>("ChestVisual");
    ComponentRegistry::Register<ChestHidder>("ChestHidder");
    ComponentRegistry::Register<KeyArea>("KeyArea");
    ComponentRegistry::Register<KeyVisual>("KeyVisual");
    ComponentRegistry::Register<BestRewardArea>("BestRewardArea");
    ComponentRegistry::Register<AnimationEventTrigger>("AnimationEventTrigger");
    ComponentRegistry::Register<ChestAnimationTrigger>("ChestAnimationTrigger");
    ComponentRegistry::Register<RVModuleOfferButton>("RVModuleOfferButton");
    // These are the same names that the OnAnimationEvent overrides compare against, so a renamed
    // event has to change in both places.
    ComponentRegistry::RegisterMethod<&AnimationEventTrigger::AnimationTriggered>("AnimationTriggered");
    ComponentRegistry::RegisterMethod<&ChestAnimationTrigger::ChestOpened>("ChestOpened");
}

}  // namespace OstrelPackages::Meta::ChestRoom
