#pragma once
// The finish line of the running course: a trigger across the track. When the chisel crosses it the game
// switches to FINISH; a shaving thrown through it floats up. While a finish line exists the course stops
// growing.
//
// Its row of boxes comes from LootBoxCreator (which creates none of its own): level 1 always takes the first
// finish row, a line appended again takes the row of the line it replaces, other levels a random one.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/carving/ReusablePart.h"

class EndOfTheRoadScript;
class LootBoxCreatorScript;

class FinishLineScript : public engine::Component, public ReusablePart {
public:
    // The chisel crossed the line.
    static inline engine::Event<> OnFinishLine;
    // The finish line of the running course; the course clears it when it starts.
    static inline engine::Handle<FinishLineScript> CurrentFinishLine;

    // The trigger at the end of the finish element; none when it has none.
    engine::Handle<EndOfTheRoadScript> EndOfTheRoad;
    // The creator of the finish row; none for a line without boxes.
    engine::Handle<LootBoxCreatorScript> LootBoxCreator;

    // Switches the line and its end of the road off (a later line replaced it), or back on.
    void DisableFinishLine();
    void EnableFinishLine();
    // Fires every confetti canon under the line's parent (for designer wiring).
    void FireConfettis();

    template <class V>
    void Visit(V& v) {
        v.Field("EndOfTheRoad", EndOfTheRoad);
        v.Field("LootBoxCreator", LootBoxCreator);
    }

    void OnTriggerEnter(engine::Collider& other) override;

    // A pooled line is no longer the course's; taken again it is switched on and becomes the current one.
    void OnReturnedToPool() override;
    // A pooled line makes one row of each finish template now, so choosing its row later creates none.
    void ReserveForReuse() override;
    void ResetForReuse() override;

protected:
    void Awake() override;

private:
    // Thrown shavings that can float past a line at once.
    static constexpr int c_ReservedLifts = 8;
    static inline bool s_LiftsReserved = false;
    void BecomeCurrent();
    // Gives the creator the row this line should have, keeping the one it has when that is the same.
    void ChooseRow();
};
