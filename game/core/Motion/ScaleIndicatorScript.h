#pragma once
// Tilts the object about its own x axis as its height above Reference changes (Factor degrees per unit), and
// writes that height to the log every frame.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class ScaleIndicatorScript : public engine::Component {
public:
    engine::Handle<engine::Object> Reference;
    float Factor = 1.0f;
    float PreviousPosY = 0.0f;

    template <class V>
    void Visit(V& v) {
        v.Field("Reference", Reference);
        v.Field("Factor", Factor);
    }

protected:
    void Awake() override;
    void Update() override;

private:
    float Height() const;
};
