#pragma once
// The in-game reminder of the wheel's power-up for this run: its icon and short text. A shield it shows that has
// been used hides it at once.

#include "engine/core/Handle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/progression/WOFManager.h"
#include "game/screens/ViewComponent.h"

#include <utility>

class PowerUpReminder : public ViewComponent {
public:
    engine::Handle<engine::UiImage> _iconImage;
    engine::Handle<engine::UiText> _description;
    WOFDisplayGroup displayGroup;

    void FillIn(const std::pair<WOFRewardTypes, int>& _PowerUp);

    template <class V>
    void Visit(V& v) {
        v.Field("_iconImage", _iconImage);
        v.Field("_description", _description);
    }

protected:
    void Update() override;
};
