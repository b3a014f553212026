#pragma once
// A chest-room key on the course. Touched by the chisel in PLAY or FINISH it adds one key, once, and is
// switched off at once; taken again from the pool it is back as built.

#include "engine/core/Handle.h"
#include "engine/core/Types.h"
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
    // It turns on the course: taken again it turns from where it was built.
    engine::Quaternion m_BuiltRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Two contacts in one step (the chisel's body and its front) come before the key is gone: one key.
    bool m_Taken = false;
};
