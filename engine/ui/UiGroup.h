#pragma once
// Fades and switches a whole subtree: its alpha multiplies every graphic below it, Interactable off disables
// every button below it, and BlocksInput off lets pointer hits pass through the subtree to whatever lies
// behind. Groups combine down the tree (alphas multiply, the flags must hold at every level) unless one ignores
// the groups above it.

#include "engine/ui/UiComponent.h"

namespace engine {

class Object;

class UiGroup final : public UiComponent {
public:
    float Alpha() const { return m_Alpha; }
    void SetAlpha(float alpha);  // clamped to [0, 1]
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    bool BlocksInput() const { return m_BlocksInput; }
    void SetBlocksInput(bool blocks) { m_BlocksInput = blocks; }
    bool IgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { m_IgnoreParentGroups = ignore; }

    // What the groups on `object` and above it add up to.
    struct Effect {
        float Alpha = 1.0f;
        bool Interactable = true;
        bool BlocksInput = true;
    };
    static Effect EffectAt(const Object& object);
    // Folds this group into what the groups above give.
    Effect Combine(const Effect& above) const;

    template <class V>
    void Visit(V& v) {
        v.Field("Alpha", m_Alpha);
        v.Field("Interactable", m_Interactable);
        v.Field("BlocksInput", m_BlocksInput);
        v.Field("IgnoreParentGroups", m_IgnoreParentGroups);
    }

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksInput = true;
    bool m_IgnoreParentGroups = false;
};

}  // namespace engine
