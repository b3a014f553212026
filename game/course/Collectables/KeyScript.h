#pragma once
// A chest-room key on the course. Touched by the chisel in PLAY or FINISH it adds one key, once, and is
// switched off at once; taken again from the pool it is back as built.

#include "engine/core/Handle.h"
#include "game/carving/ReusablePart.h"
#include "game/course/PathObjectScript.h"

#include <vector>

namespace engine {
class Collider;
}

class KeyScript : public PathObjectScript, public ReusablePart {
public:
    bool Taken() const { return m_Taken; }
    void OnTriggerEnter(engine::Collider& other) override;
    void ResetForReuse() override;

    template <class V>
    void Visit(V&) {}

protected:
    void Awake() override;

private:
    void SetSolid(bool solid);

    std::vector<engine::Handle<engine::Collider>> m_Colliders;
    // Two contacts in one step (the chisel's body and its front) come before the key is gone: one key.
    bool m_Taken = false;
};
