#pragma once
// A testing aid, not a game feature: the input of a player who holds the finger on the wood and lifts it on a
// steady rhythm, so headless runs and benchmarks play real levels.
//
//     AutoplayDriver::Install(world, {width / 2, height * 0.3f});                   // plays like a player
//     engine::Input::RunScript(MakeAutoplayScript(frames, {width / 2, height * 0.3f}));  // the bare rhythm
//
// On the menu (IDLE) a press goes to the menu's start button (ViewStartGameButton), which starts the run. Holding presses the chisel into the wood, which grows a
// shaving; each lift throws it. The bare rhythm never moves the pointer, so the chisel is not steered.
//
// The driver plays the same rhythm, and in PLAY also looks down the chisel's lane for the nearest standing
// obstacle the chisel cannot break, or a skull box (whose touch ends the run). One a big thrown shaving breaks: it holds the finger down until the
// shaving is big and lifts it just before the chisel reaches the obstacle. One nothing thrown breaks (iron, a
// tree, a scale, a skull box): it drags the finger sideways, finger held, toward the nearest parallel log with no such
// obstacle; with none free it keeps digging. The drag is as long as the steer needs, past the screen's edge
// if need be: the joystick moves the chisel little per pixel. With the lane clear and a boss taunting, it grows a
// big shaving and throws it at the boss. Past the finish line it grows one finish
// shaving until it is big and throws it at the boxes ahead.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/input/InputScript.h"
#include "engine/platform/InputSink.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class World;
}
class ChiselScript;
class IBreakable;
class PathObjectScript;
class PathScript;
class SkullBox;

struct AutoplayRhythm {
    // The first press, in frames from the start of the script.
    uint32_t FirstPressFrame = 30;
    // Frames held down, then frames lifted, over and over.
    uint32_t HoldFrames = 96;
    uint32_t LiftFrames = 14;
};

// Presses and releases at `pointer` (pixels, origin bottom-left) for `frames` frames.
engine::InputScript MakeAutoplayScript(uint64_t frames, engine::Vector2 pointer, const AutoplayRhythm& rhythm = {});

class AutoplayDriver {
public:
    // How far ahead of the chisel's body obstacles are looked for (world units along z).
    static constexpr float c_LookAhead = 40.0f;
    // The shaving is thrown when the obstacle is c_ThrowReach plus c_ThrowLead seconds of the chisel's travel
    // ahead: late enough that the rising shaving still meets it, soon enough that it gets there first.
    static constexpr float c_ThrowReach = 1.2f;
    static constexpr float c_ThrowLead = 0.1f;
    // Half the chisel's width: an obstacle this near the lane's edge is in the lane.
    static constexpr float c_ChiselHalfWidth = 0.3f;
    // Half the width of an obstacle without a box collider.
    static constexpr float c_DefaultHalfWidth = 0.5f;
    // A lane steered to must be clear this far past the blocker.
    static constexpr float c_ClearBeyond = 6.0f;
    // The longest drag of one frame, in screen heights.
    static constexpr float c_MaxDragPerFrame = 0.25f;

    enum class Plan { Rhythm, Throw, Steer };

    explicit AutoplayDriver(engine::Vector2 pointer, const AutoplayRhythm& rhythm = {});

    // A driver playing into the process's input from `world`'s input phase, before the input system's own
    // frame, so its presses count the frame they are made.
    static std::shared_ptr<AutoplayDriver> Install(engine::World& world, engine::Vector2 pointer,
                                                   const AutoplayRhythm& rhythm = {});

    // This frame's finger, sent to `sink`. Allocates nothing once its lists have grown to the course.
    void Frame(engine::IInputSink& sink);

    Plan CurrentPlan() const { return m_Plan; }
    // Shavings lifted to break an obstacle ahead, and steers begun round a blocker.
    int Throws() const { return m_Throws; }
    int Steers() const { return m_Steers; }
    // Taps on the balance's claim button.
    int Claims() const { return m_Claims; }

private:
    struct Obstacle {
        engine::Component* Object = nullptr;
        // None for a trap nothing breaks.
        IBreakable* Breakable = nullptr;
        float Z = 0.0f;
        float X = 0.0f;
        float HalfWidth = 0.0f;
    };

    bool RhythmDown() const;
    bool PlayFrame(ChiselScript& chisel, PathScript& path);
    // With nothing in the way, a taunting boss is the target: hold until the shaving is big, then throw it.
    bool AimAtBoss(const ChiselScript& chisel);
    bool FinishFrame(const ChiselScript& chisel);
    bool BalanceFrame(engine::IInputSink& sink, bool& down);
    // The standing obstacles on the course between z `from` and `to`, in no order.
    void CollectObstacles(PathScript& path, float from, float to);
    // The nearest obstacle in the lane at `laneX` ahead of `fromZ` that the chisel cannot break, if any.
    const Obstacle* FirstThreat(const ChiselScript& chisel, float laneX, float fromZ, float toZ) const;
    bool Throwable(const ChiselScript& chisel, const IBreakable& thing) const;
    // The x of the nearest log running past `threat` whose lane holds no threat up to past it.
    bool FreeLane(const ChiselScript& chisel, PathScript& path, const Obstacle& threat, float laneX, float fromZ,
                  float& laneOut) const;
    // Moves the finger toward the steering goal; false when it did not move.
    bool Drag(const ChiselScript& chisel);

    engine::Vector2 m_Home;
    AutoplayRhythm m_Rhythm;
    uint64_t m_Frame = 0;
    bool m_Down = false;
    engine::Vector2 m_Position;
    Plan m_Plan = Plan::Rhythm;
    // The obstacle a shaving was last thrown at: while it stands, it is left to that shaving.
    engine::Handle<engine::Component> m_ThrownAt;
    uint64_t m_LiftedUntil = 0;
    bool m_Steering = false;
    bool m_FinishThrown = false;
    bool m_PressOnMenu = false;
    // The claim button's height on screen last frame, to tap it once it stands still.
    float m_ClaimY = -1.0f;
    int m_Claims = 0;
    uint64_t m_RhythmStart = 0;
    float m_SteerGoal = 0.0f;
    engine::Handle<engine::Component> m_SteeringRound;
    int m_Throws = 0;
    int m_Steers = 0;
    std::vector<PathObjectScript*> m_Found;
    std::vector<SkullBox*> m_FoundTraps;
    std::vector<Obstacle> m_Obstacles;
};
