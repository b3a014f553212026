/*
 * Sums up the groups that act on an object: the walk goes from the object up through its parents,
 * then the groups found are folded from the topmost down.
 */
#include "engine/ui/UiGroup.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"

#include <cmath>

namespace engine {

void UiGroup::SetAlpha(float alpha) { m_Alpha = std::isnan(alpha) ? 0.0f : Math::Clamp01(alpha); }

UiGroup::Effect UiGroup::Combine(const Effect& above) const {
    const Effect base = m_IgnoreParentGroups ? Effect{} : above;
    // Half alpha above and half here give 0.25; a group that ignores its parents starts from 1 and
    // both flags on.
    return {base.Alpha * Math::Clamp01(m_Alpha), base.Interactable && m_Interactable,
            base.BlocksInput && m_BlocksInput};
}

UiGroup::Effect UiGroup::EffectAt(const Object& object) {
    // Collect the chain bottom up, stopping at a group that ignores its parents, then fold it top down.
    constexpr int c_MaxDepth = 64;
    const UiGroup* chain[c_MaxDepth];
    int count = 0;
    // The limit counts groups, not objects; past 64 the outermost are left out.
    for (const Object* o = &object; o && count < c_MaxDepth; o = o->Parent()) {
        const UiRect* rect = UiRect::Of(*o);
        const UiGroup* group = rect ? rect->GetGroup() : nullptr;
        if (!group) continue;
        chain[count++] = group;
        if (group->m_IgnoreParentGroups) break;
    }
    Effect effect;
    for (int i = count - 1; i >= 0; --i) effect = chain[i]->Combine(effect);
    return effect;
}

}  // namespace engine
