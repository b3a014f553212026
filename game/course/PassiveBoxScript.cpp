/*
 * Fits a finish-row box's frame, label and centre to BoxDepth on Start, and turns a hit into its
 * effects. Start also gathers the confetti canons under the box, inactive ones included, which
 * PlayOpenable fires later; before Start has run there are none to fire. UpdateText stands apart
 * so that the label can be refreshed after Text or TextColor changes.
 */
#include "game/course/PassiveBoxScript.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/core/Effects/SoundManager.h"
#include "game/course/LootBoxes/ConfettiCanonScript.h"

#include <vector>

void PassiveBoxScript::Start() {
    FindPattern();
    m_Canons.clear();
    GetObject().GetComponentsInChildren(m_Canons, true);
    const float depth = BoxDepth;
    if (engine::Object* frame = Frame.Get()) {
        engine::Transform& transform = frame->GetTransform();
        // The frame runs from the box's origin along z: a depth of 4 puts it at z 2 with a z scale
        // of 4, so a centred mesh one unit long covers 0 to 4. Its height is kept.
        transform.SetLocalPosition({0.0f, transform.LocalPosition().y, depth / 2.0f});
        const engine::Vector3 scale = transform.LocalScale();
        transform.SetLocalScale({scale.x, scale.y, depth});
        if (engine::MeshRenderer* renderer = frame->GetComponent<engine::MeshRenderer>(); renderer && BoxMaterial)
            renderer->SetSharedMaterial(MakeTint(BoxMaterial, BoxColor));
    }
    if (engine::WorldText* label = BoxText.Get()) {
        label->SetRectSize({label->RectSize().x, depth});
        const engine::Vector3 position = label->GetTransform().LocalPosition();
        label->GetTransform().SetLocalPosition({position.x, 0.02f, position.z});
    }
    if (engine::Object* center = CenterHolder.Get()) center->GetTransform().SetLocalPosition({0.0f, 0.0f, depth / 2.0f});
    UpdateText();
}

void PassiveBoxScript::UpdateText() {
    engine::WorldText* label = BoxText.Get();
    if (!label) return;
    label->SetText(Text);
    label->SetColor(TextColor);
}

void PassiveBoxScript::PlayOpenable() {
    TrackWithCamera();
    LockRowAndSelf();
    for (ConfettiCanonScript* canon : m_Canons) canon->InstantFire();
    // A deadly box still fires its canons and its event, but neither wins nor plays a sound.
    if (!IsDeadly) ScheduleWin(2.0f);
    ActionOpenable.Invoke();
    if (!IsDeadly)
        if (SoundManager* sounds = SoundManager::Instance())
            sounds->PlaySound(IsJackpot ? Sounds::LOOTBOX_JACKPOT : Sounds::LOOTBOX, GetTransform().Position(), 1.0f,
                              1.0f);
    ScrapeAgainABtest();
}

void PassiveBoxScript::PlayUnopenable() { ActionUnopenable.Invoke(); }

void PassiveBoxScript::SetVisible(float, float) { engine::Log::Error("Can't Set PassiveBox invisible/visible for now"); }

void PassiveBoxScript::SetInvisible() { engine::Log::Error("Can't Set PassiveBox invisible/visible for now"); }
