#include "game/course/AutoplayScript.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/IBreakable.h"
#include "game/carving/Section.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Input/JoystickScript.h"
#include "game/course/BalanceScript.h"
#include "game/course/Boss.h"
#include "game/course/PathElementScript.h"
#include "game/course/PathObjectScript.h"
#include "game/course/PathScript.h"
#include "game/course/Traps/Traps.h"
#include "game/screens/DefeatView.h"
#include "game/screens/VictoryView.h"
#include "game/screens/WOF2DView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t c_ReservedObjects = 256;
constexpr size_t c_ReservedObstacles = 64;

// An obstacle stands while some collider of it can still be met: every break switches its collider off (or
// destroys it), and the chisel's front only meets enabled colliders.
bool Standing(const engine::Object& object) {
    if (!object.ActiveInHierarchy()) return false;
    if (const auto* collider = object.GetComponent<engine::Collider>(); collider && collider->Enabled()) return true;
    for (const engine::Transform* child : object.GetTransform().Children())
        if (Standing(child->GetObject())) return true;
    return false;
}

float HalfWidth(const engine::Object& object) {
    const auto* box = object.GetComponent<engine::BoxCollider>();
    if (!box) return AutoplayDriver::c_DefaultHalfWidth;
    return 0.5f * std::abs(box->Size.x * object.GetTransform().LossyScale().x);
}

// What the chisel is steered by: its section's axis while on one, else the steering target.
float LaneOf(const ChiselScript& chisel) {
    if (const Section* section = chisel.CurrentSection.Get()) return section->GetTransform().Position().x;
    return chisel.TargetPositionX;
}

}  // namespace

engine::InputScript MakeAutoplayScript(uint64_t frames, engine::Vector2 pointer, const AutoplayRhythm& rhythm) {
    engine::InputScript script;
    const uint64_t hold = std::max<uint32_t>(rhythm.HoldFrames, 1);
    const uint64_t lift = std::max<uint32_t>(rhythm.LiftFrames, 1);
    for (uint64_t press = std::max<uint32_t>(rhythm.FirstPressFrame, 1); press < frames; press += hold + lift) {
        script.Press(press, pointer);
        script.Release(std::min(press + hold, frames));
    }
    return script;
}

AutoplayDriver::AutoplayDriver(engine::Vector2 pointer, const AutoplayRhythm& rhythm)
    : m_Home(pointer), m_Rhythm(rhythm), m_Position(pointer) {
    m_Rhythm.FirstPressFrame = std::max<uint32_t>(m_Rhythm.FirstPressFrame, 1);
    m_Rhythm.HoldFrames = std::max<uint32_t>(m_Rhythm.HoldFrames, 1);
    m_Rhythm.LiftFrames = std::max<uint32_t>(m_Rhythm.LiftFrames, 1);
    m_Found.reserve(c_ReservedObjects);
    m_FoundTraps.reserve(c_ReservedObstacles);
    m_Obstacles.reserve(c_ReservedObstacles);
}

std::shared_ptr<AutoplayDriver> AutoplayDriver::Install(engine::World& world, engine::Vector2 pointer,
                                                        const AutoplayRhythm& rhythm) {
    auto driver = std::make_shared<AutoplayDriver>(pointer, rhythm);
    world.AddHook(
        engine::FramePhase::Input, [driver] { driver->Frame(engine::Input::Sink()); }, engine::Input::c_HookOrder - 1);
    return driver;
}

bool AutoplayDriver::RhythmDown() const {
    const uint64_t origin = std::max<uint64_t>(m_Rhythm.FirstPressFrame, m_RhythmStart);
    if (m_Frame < origin) return false;
    const uint64_t cycle = m_Rhythm.HoldFrames + m_Rhythm.LiftFrames;
    return (m_Frame - origin) % cycle < m_Rhythm.HoldFrames;
}

void AutoplayDriver::Frame(engine::IInputSink& sink) {
    ++m_Frame;
    bool down = RhythmDown();
    m_Plan = Plan::Rhythm;
    ChiselScript* chisel = ChiselScript::CurrentChisel();
    LevelManagerScript* levels = LevelManagerScript::Instance();
    PathScript* path = levels ? levels->CurrentPath.Get() : nullptr;
    const GameState state = GameStateManager::Current();
    if (state != GameState::FINISH) m_FinishThrown = false;
    // The press that started the run was the menu's: the wood never felt it. Lift, and press the wood afresh
    // on the next frame, the rhythm starting over from there.
    if (m_PressOnMenu && state != GameState::IDLE) {
        m_PressOnMenu = false;
        if (m_Down) {
            sink.OnPointer(engine::PointerAction::Up, m_Position.x, m_Position.y, 0);
            m_Down = false;
            m_RhythmStart = m_Frame + 1;
            return;
        }
    }
    if (chisel && path && !chisel->StopMoving && state == GameState::PLAY) {
        if (m_Frame < m_LiftedUntil)
            down = false;
        else if (m_Frame >= m_Rhythm.FirstPressFrame)
            down = PlayFrame(*chisel, *path) ? (m_Plan == Plan::Rhythm ? down : true) : false;
    } else if (chisel && !chisel->StopMoving && state == GameState::FINISH) {
        down = FinishFrame(*chisel);
    } else if (state == GameState::FINISH && BalanceFrame(sink, down)) {
        return;
    } else {
        m_Steering = false;
        const GameState now = GameStateManager::Current();
        if (now == GameState::LOSE || now == GameState::WIN || now == GameState::WOF2D) {
            // The defeat screen is left by a tap on its restart or decline once they are in, the victory screen
            // by its Next or no-thanks; the wheel is refused.
            down = false;
            const std::optional<engine::Vector2> choice = now == GameState::LOSE ? DefeatView::AutoplayChoicePoint()
                                                          : now == GameState::WIN ? VictoryView::AutoplayExitPoint()
                                                                                  : WOF2DView::AutoplayRefusePoint();
            if (choice && !m_Down) {
                m_Position = *choice;
                sink.OnPointer(engine::PointerAction::Down, m_Position.x, m_Position.y, 0);
                m_Down = true;
                return;
            }
        }
    }

    if (down && !m_Down) {
        m_Position = m_Home;
        // On the menu the press goes to its start button, as a player's would.
        if (GameStateManager::Current() == GameState::IDLE)
            if (const engine::UiSystem* ui = engine::UiSystem::Current())
                if (std::optional<engine::Vector2> start = ui->ClickPoint("ViewStartGameButton")) {
                    m_Position = *start;
                    m_PressOnMenu = true;
                }
        sink.OnPointer(engine::PointerAction::Down, m_Position.x, m_Position.y, 0);
        m_Down = true;
        return;
    }
    if (!down && m_Down) {
        sink.OnPointer(engine::PointerAction::Up, m_Position.x, m_Position.y, 0);
        m_Down = false;
        return;
    }
    if (down && m_Steering && chisel && Drag(*chisel))
        sink.OnPointer(engine::PointerAction::Move, m_Position.x, m_Position.y, 0);
}

// The boss's hit volume reaches down to the log ahead, so a big shaving thrown from the lane meets it.
bool AutoplayDriver::AimAtBoss(const ChiselScript& chisel) {
    const LevelManagerScript* levels = LevelManagerScript::Instance();
    const Boss* boss = levels ? levels->Boss.Get() : nullptr;
    if (!boss || boss->State() != BossState::TAUNT || !boss->GetObject().ActiveInHierarchy()) return true;
    m_Plan = Plan::Throw;
    const SpiralScrit* spiral = chisel.CurrentSpiral.Get();
    if (!spiral || !spiral->IsBigSpiral() || !m_Down) return true;
    m_LiftedUntil = m_Frame + m_Rhythm.LiftFrames;
    ++m_Throws;
    return false;
}

// False when the finger must lift now; with a plan other than the rhythm, true holds it down.
bool AutoplayDriver::PlayFrame(ChiselScript& chisel, PathScript& path) {
    const float bodyZ = chisel.ChiselTransform().Position().z;
    const float laneX = LaneOf(chisel);
    CollectObstacles(path, bodyZ, bodyZ + c_LookAhead);

    if (m_Steering) {
        const engine::Component* blocker = m_SteeringRound.Get();
        const bool passed = !blocker || blocker->GetTransform().Position().z < bodyZ;
        const Section* section = chisel.CurrentSection.Get();
        const bool arrived = section && std::abs(section->GetTransform().Position().x - m_SteerGoal) < 0.01f;
        if (passed || arrived) {
            m_Steering = false;
        } else {
            m_Plan = Plan::Steer;
            return true;
        }
    }

    const Obstacle* threat = FirstThreat(chisel, laneX, bodyZ, bodyZ + c_LookAhead);
    if (!threat) return AimAtBoss(chisel);
    const float distance = threat->Z - bodyZ;
    if (threat->Breakable && Throwable(chisel, *threat->Breakable)) {
        // Thrown at already: the shaving is on its way.
        if (m_ThrownAt.Get() == threat->Object) return true;
        const SpiralScrit* spiral = chisel.CurrentSpiral.Get();
        if (distance > c_ThrowReach + chisel.Speed * c_ThrowLead) {
            m_Plan = Plan::Throw;
            return true;
        }
        if (spiral && spiral->IsBigSpiral() && m_Down) {
            m_ThrownAt = threat->Object;
            m_LiftedUntil = m_Frame + m_Rhythm.LiftFrames;
            ++m_Throws;
            m_Plan = Plan::Throw;
            return false;
        }
        // Too close with nothing big to throw: a free log is the way out, if there is one.
    }
    float lane = 0.0f;
    if (!FreeLane(chisel, path, *threat, laneX, bodyZ, lane)) return true;
    m_Steering = true;
    m_SteerGoal = lane;
    m_SteeringRound = threat->Object;
    ++m_Steers;
    m_Plan = Plan::Steer;
    return true;
}

// Past the finish line: a finish shaving is grown until it is big, then thrown once at the boxes ahead.
bool AutoplayDriver::FinishFrame(const ChiselScript& chisel) {
    m_Steering = false;
    if (m_FinishThrown) return false;
    const SpiralScrit* spiral = chisel.CurrentSpiral.Get();
    if (spiral && spiral->IsFinishLineSpiral() && spiral->IsBigSpiral() && m_Down) {
        m_FinishThrown = true;
        ++m_Throws;
        return false;
    }
    return true;
}

void AutoplayDriver::CollectObstacles(PathScript& path, float from, float to) {
    m_Obstacles.clear();
    for (const engine::Handle<PathElementScript>& handle : path.PathElements) {
        const PathElementScript* element = handle.Get();
        if (!element) continue;
        const float origin = element->GetTransform().Position().z;
        if (origin + element->EndPos < from || origin + element->StartPos > to) continue;
        m_Found.clear();
        element->GetObject().GetComponentsInChildren(m_Found);
        for (PathObjectScript* object : m_Found) {
            auto* breakable = dynamic_cast<IBreakable*>(object);
            if (!breakable || !Standing(object->GetObject())) continue;
            const engine::Vector3 position = object->GetTransform().Position();
            if (position.z < from || position.z > to) continue;
            m_Obstacles.push_back({object, breakable, position.z, position.x, HalfWidth(object->GetObject())});
        }
        // A skull box's trigger ends the run on the chisel's touch: a blocker to steer round until it has fired.
        m_FoundTraps.clear();
        element->GetObject().GetComponentsInChildren(m_FoundTraps);
        for (SkullBox* trap : m_FoundTraps) {
            if (trap->Pending() || !Standing(trap->GetObject())) continue;
            const engine::Vector3 position = trap->GetTransform().Position();
            if (position.z < from || position.z > to) continue;
            m_Obstacles.push_back({trap, nullptr, position.z, position.x, HalfWidth(trap->GetObject())});
        }
    }
}

const AutoplayDriver::Obstacle* AutoplayDriver::FirstThreat(const ChiselScript& chisel, float laneX, float fromZ,
                                                           float toZ) const {
    const Obstacle* nearest = nullptr;
    for (const Obstacle& o : m_Obstacles) {
        if (o.Z < fromZ || o.Z > toZ || std::abs(o.X - laneX) > o.HalfWidth + c_ChiselHalfWidth) continue;
        if (o.Breakable && chisel.CanBreak(*o.Breakable)) continue;
        if (!nearest || o.Z < nearest->Z) nearest = &o;
    }
    return nearest;
}

bool AutoplayDriver::Throwable(const ChiselScript& chisel, const IBreakable& thing) const {
    if (SpiralScrit::c_BigThrownStrength >= thing.Resistance()) return true;
    const SpiralScrit* spiral = chisel.CurrentSpiral.Get();
    return spiral && thing.IsForceBreaker(*spiral);
}

bool AutoplayDriver::FreeLane(const ChiselScript& chisel, PathScript& path, const Obstacle& threat, float laneX,
                              float fromZ, float& laneOut) const {
    bool found = false;
    for (const engine::Handle<PathElementScript>& handle : path.PathElements) {
        const PathElementScript* element = handle.Get();
        if (!element) continue;
        for (const engine::Handle<Section>& sectionHandle : element->Sections) {
            const Section* section = sectionHandle.Get();
            if (!section) continue;
            const engine::Vector3 start = section->GetTransform().Position();
            // A log that runs past the blocker, beside it.
            if (start.z > threat.Z || start.z + section->Lenght < threat.Z) continue;
            if (std::abs(start.x - threat.X) <= threat.HalfWidth + c_ChiselHalfWidth) continue;
            if (FirstThreat(chisel, start.x, fromZ, threat.Z + c_ClearBeyond)) continue;
            if (!found || std::abs(start.x - laneX) < std::abs(laneOut - laneX)) {
                laneOut = start.x;
                found = true;
            }
        }
    }
    return found;
}

bool AutoplayDriver::Drag(const ChiselScript& chisel) {
    const JoystickScript* joystick = JoystickScript::Instance();
    const float dt = engine::Time::DeltaTime();
    const float height = static_cast<float>(engine::Screen::Height());
    if (!joystick || joystick->AmplitudeFactor == 0.0f || dt <= 0.0f || height <= 0.0f) return false;
    // The joystick moves the target by the drag × frame time / screen height × its amplitude; half the gap is
    // asked of each frame, so the target closes in without overshooting a log.
    const float pixels = 0.5f * (m_SteerGoal - chisel.TargetPositionX) * height / (dt * joystick->AmplitudeFactor);
    const float limit = c_MaxDragPerFrame * height;
    const float step = std::clamp(pixels, -limit, limit);
    m_Position.x += step;
    return step != 0.0f;
}

// At the balance: the finger stays down until every coin is poured, then taps the claim button once it has
// slid into place. True when this frame's touch was sent here.
bool AutoplayDriver::BalanceFrame(engine::IInputSink& sink, bool& down) {
    GameScript* game = GameScript::Instance();
    const BalanceScript* balance = game ? game->CurrentBalance.Get() : nullptr;
    if (!balance || !balance->Armed()) return false;
    if (!balance->StopCreate) {
        down = true;
        return false;
    }
    down = false;
    engine::Object* button = game->CurrentClaimeButton.Get();
    const engine::UiRect* rect = button ? engine::UiRect::Of(*button) : nullptr;
    if (!rect || m_Down) {
        m_ClaimY = -1.0f;
        return false;
    }
    engine::Vector2 corners[4];
    rect->ScreenCorners(corners);
    const engine::Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    // Still sliding while its place changes from one frame to the next.
    const bool settled = centre.y > 0.0f && std::abs(centre.y - m_ClaimY) < 0.01f;
    m_ClaimY = centre.y;
    if (!settled) return false;
    m_Position = centre;
    sink.OnPointer(engine::PointerAction::Down, m_Position.x, m_Position.y, 0);
    m_Down = true;
    ++m_Claims;
    return true;
}
