/*
 * Runs one loot box from its first setup through being hit, hidden, shown and reused. PlayOpenable
 * pays the credits, moves the body, fires the canons and starts m_CoinTimer, which Update counts
 * down to the coin effect; PlayUnopenable only fires the canons. Both lock the row afterwards, and
 * on a finish row both also start the camera tracking and schedule the win. Awake records the
 * body's pose and the light's state before play changes them, and ResetForReuse returns to those
 * records.
 */
#include "game/course/LootBoxes/LootBoxScript.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/core/Effects/FxManager.h"
#include "game/core/Effects/SoundManager.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Helpers/MoveObjectComponent.h"
#include "game/core/Helpers/MyLib.h"
#include "game/core/Helpers/ScaleObjectComponent.h"
#include "game/course/LootBoxes/ConfettiCanonScript.h"
#include "game/course/LootBoxes/LootBoxPatternScript.h"
#include "game/course/Obstacles/ObstacleFx.h"
#include "game/sdk_bridge/ABTestLoader.h"

#include <algorithm>
#include <string>

void LootBoxScript::Awake() {
    if (engine::RenderComponent* frame = InvisibleFrame.Get()) frame->SetEnabled(false);
    // A negative amount is shown as zero: 25 reads +25, while -5 reads +0.
    if (engine::WorldText* label = LootText.Get(); label && ABTestLoader::General().UseEndGameMultipliers)
        label->SetText("+" + std::to_string(std::max(0, CoinsInside)));
    NoteBuilt();
    if (engine::Object* body = Box.Get()) {
        // Taken before SetInvisible or an opening can alter the body, as ResetForReuse restores
        // exactly these values.
        m_BodyPosition = body->GetTransform().LocalPosition();
        m_BodyScale = body->GetTransform().LocalScale();
    }
    if (const engine::Light* light = BoxLight.Get()) m_LightOn = light->Enabled();
}

void LootBoxScript::Start() {
    // A reserved box was tinted in ReserveForReuse, so a second tint material is not made here.
    if (!m_Tinted) Tint();
    FindPattern();
    ConfettiCanons.clear();
    // Gathered before ApplyDepth, which places the canons it finds in this list.
    GetObject().GetComponentsInChildren(ConfettiCanons, true);
    ApplyDepth();
}

void LootBoxScript::Tint() {
    std::shared_ptr<engine::Material> tint = MakeTint(BoxMaterial, BoxColor);
    if (!tint) return;
    std::vector<engine::MeshRenderer*> renderers;
    GetObject().GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* renderer : renderers) {
        // A label keeps its own look, and so does everything after it.
        if (renderer->GetObject().GetComponent<engine::WorldText>()) break;
        // The frame that marks a hidden box keeps its own material.
        if (InvisibleFrame.Refers(renderer)) continue;
        renderer->SetSharedMaterial(tint);
    }
}

// Fits the parts to BoxDepth, taking the box to start at z 0. A depth of 4 gives the frame a z
// scale of 4, the label a height of 5.2, and puts the label and canons at z 2. It sets absolute
// values, so repeated calls do not add up.
void LootBoxScript::ApplyDepth() {
    const float depth = BoxDepth;
    if (engine::Object* frame = Frame.Get()) {
        engine::Vector3 scale = frame->GetTransform().LocalScale();
        scale.z = depth;
        frame->GetTransform().SetLocalScale(scale);
    }
    if (engine::WorldText* label = LootText.Get()) {
        label->SetRectSize({label->RectSize().x, BoxDepth * 1.3f});
        label->GetTransform().SetLocalPosition({0.0f, 0.02f, depth / 2.0f});
    }
    // Only the first two canons are centred; with fewer than two, none is moved.
    if (ConfettiCanons.size() >= 2) {
        for (size_t i = 0; i < 2; ++i) {
            engine::Transform& canon = ConfettiCanons[i]->GetTransform();
            engine::Vector3 position = canon.LocalPosition();
            position.z = depth / 2.0f;
            canon.SetLocalPosition(position);
        }
    }
}

void LootBoxScript::FireCanons(float delay) {
    for (ConfettiCanonScript* canon : ConfettiCanons) {
        // A canon with a delay fires from its own Update, while a zero delay plays within this
        // call.
        if (delay > 0.0f) {
            canon->Delay = delay;
            canon->Fire();
        } else {
            canon->InstantFire();
        }
    }
}

void LootBoxScript::PlayOpenable() {
    const bool finishRow = OnFinishRow();
    engine::Object* body = Box.Get();
    engine::Transform& self = GetTransform();
    if (finishRow) {
        TrackWithCamera();
        ScheduleWin(2.0f);
        if (body) {
            MyLib::MoveObject(body->GetTransform(), {0.0f, -1.0f, 0.0f}, &self, 0.5f, 0.0f);
            // The rise begins after 0.2 s and takes 0.3 s, so it ends at 0.5 s, just when the
            // canons and the coin timer below are due. Change these times together.
            MyLib::MoveObject(body->GetTransform(), {0.0f, 5.0f, 0.0f}, &self, 0.3f, 0.2f);
        }
        FireCanons(0.5f);
        m_CoinTimer = 0.5f;
    } else {
        if (body) MyLib::MoveObject(body->GetTransform(), {0.0f, 3.0f, 0.0f}, &self, 0.15f, 0.0f);
        FireCanons(0.0f);
        // Equals the length of the body's rise above, so the coins appear as it reaches the top.
        m_CoinTimer = 0.15f;
    }
    // Paid at once instead of with the coin effect, so a reset that cancels m_CoinTimer does not
    // cancel the payment.
    if (GameScript* game = GameScript::Instance()) game->SetCredits(game->Credits() + CoinsInside);
    if (engine::Light* light = BoxLight.Get()) light->SetEnabled(true);
    // The delay of 2 s lets the opening moves finish before the body returns.
    if (body) MyLib::MoveObject(body->GetTransform(), {0.0f, 0.0f, 0.0f}, &self, 0.5f, 2.0f);
    LockRowAndSelf();
    Report();
    ScrapeAgainABtest();
}

void LootBoxScript::Report() {
    LootBoxType kind = LootBoxType::STANDARD;
    // Jackpot is tested first, so a box that is both jackpot and deadly is reported, and heard, as
    // a jackpot.
    if (IsJackpot)
        kind = LootBoxType::JACKPOT;
    else if (IsDeadly)
        kind = LootBoxType::DEADLY;
    if (kind != LootBoxType::DEADLY)
        if (SoundManager* sounds = SoundManager::Instance())
            sounds->PlaySound(kind == LootBoxType::JACKPOT ? Sounds::LOOTBOX_JACKPOT : Sounds::LOOTBOX,
                              GetTransform().Position(), 1.0f, 1.0f);
    const LootBoxPatternScript* row = Pattern.Get();
    // A box without a row is reported as ONE_RAW.
    const LootBoxPatternType rowType = row ? row->PatternType : LootBoxPatternType::ONE_RAW;
    if (!OnLootBoxOpened.Empty()) OnLootBoxOpened.Raise(kind, rowType, CoinsInside);
}

void LootBoxScript::PlayUnopenable() {
    if (OnFinishRow()) {
        TrackWithCamera();
        ScheduleWin(1.0f);
    }
    FireCanons(0.0f);
    LockRowAndSelf();
    ScrapeAgainABtest();
}

void LootBoxScript::Update() {
    BoxBase::Update();
    // A negative timer means no coins are due. From 0.15 with frames of 0.1 s it goes to 0.05,
    // then to -0.05, and the effect starts on that second frame; setting it to -1 keeps it from
    // starting again.
    if (m_CoinTimer < 0.0f) return;
    m_CoinTimer -= engine::Time::DeltaTime();
    if (m_CoinTimer > 0.0f) return;
    m_CoinTimer = -1.0f;
    const engine::Vector3 offset = OnFinishRow() ? engine::Vector3(0.0f, 2.5f, 0.0f) : engine::Vector3(0.0f, 0.5f, -1.0f);
    if (FxManager* fx = FxManager::Instance()) fx->CreateCoinGenerator(GetTransform().Position() + offset, CoinsInside);
}

void LootBoxScript::SetInvisible() {
    // The body is scaled to nothing rather than deactivated, and SetVisible grows it back.
    if (engine::Object* body = Box.Get()) body->GetTransform().SetLocalScale(engine::Vector3(0.0f));
    engine::RenderComponent* frame = InvisibleFrame.Get();
    if (!frame) return;
    // A floor button may hide the row before this box has started.
    if (!Pattern.Get()) FindPattern();
    const LootBoxPatternScript* row = Pattern.Get();
    // Without a row the box counts as wide and the frame gets the 5.0 scale.
    const bool narrow = row && (row->PatternType == LootBoxPatternType::ONE_RAW ||
                                row->PatternType == LootBoxPatternType::THREE_RAW);
    engine::Transform& transform = frame->GetTransform();
    // Set on each hide, because SetVisible leaves the frame shrunk to zero. A depth of 4 puts it
    // at z 2 with a z scale of 2.
    transform.SetLocalPosition({0.0f, -3.0f, BoxDepth / 2.0f});
    transform.SetLocalScale({narrow ? 1.5f : 5.0f, 1.5f, BoxDepth / 2.0f});
    frame->SetEnabled(true);
}

void LootBoxScript::SetVisible(float SmoothTime, float Delay) {
    if (engine::Object* body = Box.Get()) MyLib::ScaleObject(body->GetTransform(), engine::Vector3(1.0f), SmoothTime, Delay);
    if (engine::RenderComponent* frame = InvisibleFrame.Get())
        MyLib::ScaleObject(frame->GetTransform(), engine::Vector3(0.0f), SmoothTime, Delay);
}

// Does the costly part of Start ahead of time. The canons must be listed before ApplyDepth, and
// the label is refreshed last so that it sees its final size.
void LootBoxScript::ReserveForReuse() {
    Tint();
    m_Tinted = true;
    ConfettiCanons.clear();
    GetObject().GetComponentsInChildren(ConfettiCanons, true);
    ApplyDepth();
    if (engine::WorldText* label = LootText.Get()) label->Refresh();
}

void LootBoxScript::ResetForReuse() {
    BoxBase::ResetForReuse();
    m_CoinTimer = -1.0f;
    if (engine::Object* body = Box.Get()) {
        // Eases stop before the pose is restored; otherwise the return move, which waits 2 s,
        // could still shift the body of a box already back in use.
        obstacles::StopEases<MoveObjectComponent>(*body);
        obstacles::StopEases<ScaleObjectComponent>(*body);
        body->GetTransform().SetLocalPosition(m_BodyPosition);
        body->GetTransform().SetLocalScale(m_BodyScale);
    }
    if (engine::Light* light = BoxLight.Get()) light->SetEnabled(m_LightOn);
    if (engine::RenderComponent* frame = InvisibleFrame.Get()) {
        obstacles::StopEases<ScaleObjectComponent>(frame->GetObject());
        // The frame's scale needs no restoring, since SetInvisible sets it before enabling the
        // frame again.
        frame->SetEnabled(false);
    }
    // Comes after the BoxBase reset, so the frame, label and canons follow the depth the box holds
    // by then.
    ApplyDepth();
}
