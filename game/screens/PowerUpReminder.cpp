/*
 * Fills a reminder with a power-up's icon and text, and hides a shield's reminder once the shield
 * is no longer active.
 */
#include "game/progression/PowerUpReminder.h"

#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

void PowerUpReminder::FillIn(const std::pair<WOFRewardTypes, int>& _PowerUp) {
    const WOFManager* manager = WOFManager::Instance();
    displayGroup = manager ? manager->GetDisplayGroup(_PowerUp.first) : WOFDisplayGroup{};
    // The display entry is the type asked for even when the designers gave none.
    displayGroup._type = _PowerUp.first;
    if (engine::UiImage* icon = _iconImage.Get()) icon->SetSprite(displayGroup.iconSprite);
    if (engine::UiText* text = _description.Get())
        text->SetText(FormatWOFText(displayGroup.ShortDescription, _PowerUp.second));
}

void PowerUpReminder::Update() {
    // Other reward types are left alone here. A missing manager counts as no active shield, so the
    // reminder hides then too.
    if (!IsInteractable() || displayGroup._type != WOFRewardTypes::Shield) return;
    const WOFManager* manager = WOFManager::Instance();
    if (manager && manager->ShieldActivated()) return;
    // Stopped first, so that a running fade cannot bring the group back.
    m_FadeTween.Kill();
    HideGroup();
}
