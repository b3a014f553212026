#pragma once
// The in-world score multiplier shown while a spiral rolls: hidden at 1, "X2", "X3"... above, with a bump each
// time it grows. The chisel raises it as the spiral grows and resets it when the spiral breaks off.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/ui/WorldText.h"

#include <algorithm>

class MultiplicatorScript : public engine::Component {
public:
    static constexpr float c_ShowTime = 0.05f;

    static MultiplicatorScript* Instance() { return s_Instance.Get(); }

    engine::Handle<engine::WorldText> MultiplicatorText;
    int Multiplicator = 1;

    // Raises the multiplier by one step, whatever the value asked.
    void AddToMultiplicator(int Value);
    void SetMultiplicator(int Value);
    void ResetMultiplicator() { SetMultiplicator(1); }
    int GetMultiplicator() const { return Multiplicator; }
    void ShowMultiplicator();
    void HideMultiplicator();
    // The bump: the text pops out of nothing to twice its size and back, with a twist.
    void PlayAnimation();
    void Scale(float Scale, float SmoothTime, float Delay);
    // Targets read in this component's own frame.
    void Rotate(const engine::Vector3& Orientation, float SmoothTime, float Delay);
    void Move(const engine::Vector3& Destination, float SmoothTime, float Delay);

    // The multiplier of the scene's display; 1 without one.
    static int Current() { return s_Instance ? std::max(1, s_Instance->Multiplicator) : 1; }

    template <class V>
    void Visit(V& v) {
        v.Field("MultiplicatorText", MultiplicatorText);
        v.Field("Multiplicator", Multiplicator);
    }

protected:
    void Awake() override;

private:
    engine::Transform* TextTransform() const;
    void RemoveScaleAnimations();

    static inline engine::Handle<MultiplicatorScript> s_Instance;
};
