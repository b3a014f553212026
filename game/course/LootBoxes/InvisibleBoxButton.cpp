/*
 * Shows the creator's current row when an object carrying a SpiralScrit touches this one, and
 * hides it at start and after a reset. Collision and trigger hits both end in OnShaving, so either
 * kind of collider works. For reuse the calls must come in order: ReserveForReuse notes where the
 * start button stands, ResetForReuse puts it back there, and AfterResetForReuse then hides the row
 * and offsets the button again.
 */
#include "game/course/LootBoxes/InvisibleBoxButton.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/RenderComponent.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/Helpers/MoveObjectComponent.h"
#include "game/core/Helpers/MyLib.h"
#include "game/course/LootBoxes/LootBoxCreatorScript.h"
#include "game/course/LootBoxes/LootBoxPatternScript.h"

void InvisibleBoxButton::Paint(const std::shared_ptr<engine::Material>& material) {
    for (engine::RenderComponent* button : {ButtonStart.Get(), ButtonEnd.Get()})
        if (button) button->SetSharedMaterial(1, material);
}

// The offset is given in the button's own frame, half a unit along its z: TurnOFF pushes with 1,
// TurnON with -1.
void InvisibleBoxButton::PushStart(float direction) {
    engine::RenderComponent* button = ButtonStart.Get();
    if (!button) return;
    engine::Transform& transform = button->GetTransform();
    MyLib::MoveObjectFrom(transform, {0.0f, 0.0f, 0.5f * direction}, &transform, 0.1f, 0.0f);
}

void InvisibleBoxButton::HideRow() {
    if (LootBoxCreatorScript* creator = LootBoxCreator.Get())
        if (LootBoxPatternScript* row = creator->CurrentPattern.Get()) row->SetInvisible();
    Paint(RedMaterial);
}

void InvisibleBoxButton::TurnOFF() {
    HideRow();
    PushStart(1.0f);
}

void InvisibleBoxButton::TurnON() {
    if (LootBoxCreatorScript* creator = LootBoxCreator.Get())
        if (LootBoxPatternScript* row = creator->CurrentPattern.Get()) row->SetVisible(ShowBoxDelay);
    Paint(GreenMaterial);
    PushStart(-1.0f);
}

void InvisibleBoxButton::OnShaving(const engine::Object& other) {
    if (other.GetComponent<SpiralScrit>()) TurnON();
}

void InvisibleBoxButton::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.OtherObject) OnShaving(*collision.OtherObject);
}

void InvisibleBoxButton::OnTriggerEnter(engine::Collider& other) { OnShaving(other.GetObject()); }

void InvisibleBoxButton::ReserveForReuse() {
    if (const engine::RenderComponent* button = ButtonStart.Get())
        m_StartPosition = button->GetTransform().LocalPosition();
}

void InvisibleBoxButton::ResetForReuse() {
    if (engine::RenderComponent* button = ButtonStart.Get()) {
        // Leftover moves go first, as one still running would carry the button off the position
        // restored below. The loop ends only because a destroyed component is no longer found by
        // GetComponent.
        engine::Object& object = button->GetObject();
        while (auto* move = object.GetComponent<MoveObjectComponent>()) object.GetWorld().Destroy(move);
        button->GetTransform().SetLocalPosition(m_StartPosition);
    }
}

void InvisibleBoxButton::AfterResetForReuse() {
    HideRow();
    // The element is still inactive and an ease added now would not run: the start button goes straight to
    // where a new one's push leaves it.
    if (engine::RenderComponent* button = ButtonStart.Get()) {
        engine::Transform& transform = button->GetTransform();
        // TransformPoint yields a world position, hence SetPosition. The 0.5 has to match
        // PushStart(1.0f).
        transform.SetPosition(transform.TransformPoint({0.0f, 0.0f, 0.5f}));
    }
}
