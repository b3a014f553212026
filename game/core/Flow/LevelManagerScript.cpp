/*
 * Carries a level from set-up to its end. Entering IDLE rebuilds everything: the section template,
 * the chisel, the course, then the dug length. AddPath creates the course and asks GetLevel for
 * its content and mode. Digging feeds the recovered length, whose fraction of the target goes out
 * as events. A win or loss notice first passes through the chest room when that is unlocked, then
 * changes the game state, and the change comes back here through OnNewState. Init creates the
 * chisel, and the steps that move it are skipped while there is none.
 */
#include "game/core/Flow/LevelManagerScript.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/GameplayManager.h"
#include "game/core/Camera/CameraScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/Objective.h"
#include "game/core/Helpers/MyLib.h"
#include "game/course/BackgroundLoop.h"
#include "game/course/Boss.h"
#include "game/course/FinishLineScript.h"
#include "game/progression/WOFManager.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "game/sdk_bridge/AdsWrapper.h"
#include "game/sdk_bridge/AnalyticsController.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <algorithm>

namespace {

constexpr float c_ChestRoomDelay = 0.5f;
constexpr float c_RemovedPathLifetime = 2.0f;

// The camera rig: the parent of the main camera's parent.
engine::Transform* CameraRig() {
    engine::Transform* camera = CameraScript::MainCameraTransform();
    engine::Transform* holder = camera ? camera->Parent() : nullptr;
    return holder ? holder->Parent() : nullptr;
}

void ChangeGameplay(GameplayType type) {
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->ChangeGameplay(type);
}

}  // namespace

// ---- Level number and dug length --------------------------------------------------------------------------

void LevelManagerScript::SetCurrentLevelIndex(int value) { OnLevelChanged.Raise(m_CurrentLevel.Set(value)); }

int LevelManagerScript::CurrentIndex() {
    LevelManagerScript* manager = Instance();
    return manager ? manager->CurrentLevelIndex() : 1;
}

float LevelManagerScript::GetLenghtToDig() {
    const int level = CurrentLevelIndex();
    const float curve = LenghtToDig ? LenghtToDig->Evaluate(static_cast<float>(level)) : 0.0f;
    // A curve value of 100 gives a target of 65. A value of 1 gives 0.65, which is below the
    // minimum, so 1 is used.
    const float target = curve * c_LenghtToDigFactor;
    if (target >= c_MinimumLenghtToDig) return target;
    // Read every frame while digging: say it once for each level and value.
    if (m_WarnedLevel != level || !(m_WarnedTarget == target)) {
        m_WarnedLevel = level;
        m_WarnedTarget = target;
        engine::Log::Warning("The length to dig of level {} reads {}: {} is used", level, target,
                             c_MinimumLenghtToDig);
    }
    return c_MinimumLenghtToDig;
}

// Compares the fraction before and after the change, so completion fires only on the step that
// crosses 1. With a target of 40, going from 39 to 41 (0.975 to 1.025) fires it and going on to 45
// does not. Setting the length back to 0 arms it again.
void LevelManagerScript::SetLenghtRecovered(float value) {
    const float oldFraction = m_LenghtRecovered / GetLenghtToDig();
    m_LenghtRecovered = value;
    const float newFraction = m_LenghtRecovered / GetLenghtToDig();
    OnLengthProgress.Raise(newFraction);
    if (oldFraction < 1.0f && newFraction >= 1.0f) {
        engine::Log::Info("Level {}: {:.1f} units dug, the target is reached", CurrentLevelIndex(), value);
        OnLengthRecoveryCompleted.Raise();
    }
}

void LevelManagerScript::AddToRecoveredLength(float Lenght) {
    // Without a current level, or with a level that has no mode, the cast gives null and the
    // length counts as usual.
    if (CurrentLevel && dynamic_cast<const LmBoss*>(CurrentLevel->Mode.get())) return;
    SetLenghtRecovered(m_LenghtRecovered + Lenght);
}

ChiselScript* LevelManagerScript::ChiselGroup() const { return _chisel.Get(); }

// ---- Levels -------------------------------------------------------------------------------------------------

std::unique_ptr<LevelMode> LevelManagerScript::DefineMode(int L) const {
    std::vector<std::unique_ptr<LevelMode>> candidates;
    if (OstrelVeyra::GetPlayerCohort() == "BossLevel")
        candidates.push_back(std::make_unique<LmBoss>(5, 5));
    else
        candidates.push_back(std::make_unique<LmBonus>(FirstBonusLevel, IntervalBonusLevel));
    std::unique_ptr<LevelMode> chosen;
    for (auto& candidate : candidates) {
        if (candidate->IsCurrentMode(L)) {
            chosen = std::move(candidate);
            break;
        }
    }
    if (!chosen) chosen = std::make_unique<LmStandard>(0, 0);
    // The new mode listens from here on, while the previous level's mode is still active. GetLevel
    // switches the old one off once the new level is complete.
    chosen->ActivateGoalListener(true);
    return chosen;
}

bool LevelManagerScript::ServesLevelCount(const std::vector<std::shared_ptr<SpecificPremadeLevel>>& specifics,
                                          int LevelCount) {
    if (specifics.empty()) return false;
    for (const auto& specific : specifics)
        if (specific && specific->LevelCount == LevelCount) return true;
    // A specific level serves only its own count: every other count (the continuation's -1 included) plays the
    // endless premade level. Said once per count, since the continuation asks again at every level.
    if (std::find(m_UnservedCounts.begin(), m_UnservedCounts.end(), LevelCount) == m_UnservedCounts.end()) {
        m_UnservedCounts.push_back(LevelCount);
        engine::Log::Warning("No specific premade level serves the level count {}: the endless premade level plays it",
                             LevelCount);
    }
    return false;
}

// Two numbers steer this: the mode follows the stored level number, the content follows
// LevelCount. The kinds of content are tried in a fixed order, each only if none before it
// produced a level: boss, incremental cohort, premade list, specific level, endless level. A kind
// whose data is not set logs an error and falls through to the next. The last branch creates a
// level in any case, so the result is not null.
std::shared_ptr<Level> LevelManagerScript::GetLevel(int LevelCount) {
    std::unique_ptr<LevelMode> mode = DefineMode(CurrentLevelIndex());
    std::shared_ptr<Level> level;

    if (dynamic_cast<LmBoss*>(mode.get())) {
        // The conditional produces a temporary shared_ptr, and the const reference keeps it alive
        // to the end of this block.
        const auto& first = PremadeLevels.empty() ? nullptr : PremadeLevels.front();
        if (first && first->m_LevelElement && !first->m_LevelElement->PathElements.empty())
            level = std::make_shared<LvlPathSpecific>(
                std::vector<PathElementRef>{first->m_LevelElement->PathElements.front()}, false);
        else
            engine::Log::Error("A boss level needs the first premade level's first element; none is set");
    }
    if (!level && OstrelVeyra::GetPlayerCohort() == "SECOND_Incremental") {
        if (levelElementUnlockProgress)
            level = std::make_shared<LvlIncremental>(levelElementUnlockProgress);
        else
            engine::Log::Error("The cohort 'SECOND_Incremental' needs the obstacle unlock ladder; none is set");
    }
    if (!level && LevelCount >= 1) {
#ifdef SHAVINGS_DEBUG_BUILD
        if (!PathElmentsToTest.empty()) level = std::make_shared<LvlPathSpecific>(PathElmentsToTest, true);
#endif
        // Counts start at 1: with three premade levels, counts 1 to 3 are played from the list and
        // 4 moves on to the branches below. A count of -1 does not get this far.
        if (!level && PremadeLevels.size() >= static_cast<size_t>(LevelCount))
            level = std::make_shared<LvlPremade>(PremadeLevels, LevelCount);
    }
    if (!level) {
        if (ServesLevelCount(SpecificPremadeLevels, LevelCount))
            level = std::make_shared<LvlPremadeSpecific>(SpecificPremadeLevels, LevelCount);
        else
            level = std::make_shared<LvlPremadeInfinite>(InfinitePremadeLevel);
    }

    // The forced first element is chosen before the content: a kind that sorts its elements while defining its
    // content (LvlIncremental) has already taken in its forced element by then.
    if (LevelCount >= 0 && PathScript::PathCreatedID <= 0) level->ForceFirstPathElement = Starting;
    const WheelOfFortuneConfig& wheel = ABTestLoader::Wheel();
    // This comes after the assignment of Starting, so the wheel's element replaces it when both
    // apply. The endless continuation, with count -1, gets neither.
    if (WOFManager* wof = WOFManager::Instance();
        wof && wheel.UseWOF && wheel.CanShow() && LevelCount >= 1 && wheel.ShowInGame())
        level->ForceFirstPathElement = wof->StartPathElement;
    level->DefineLevelContent();
    level->Mode = std::move(mode);

    // The old listener is switched off explicitly because another shared_ptr may keep the old
    // level alive after CurrentLevel lets go of it.
    if (CurrentLevel && CurrentLevel->Mode) CurrentLevel->Mode->ActivateGoalListener(false);
    CurrentLevel = level;
    return level;
}

PathElementRef LevelManagerScript::GetFinishLine() const {
    BackgroundLoop* background = BackgroundLoop::Instance();
    const ZoningData* zone = background ? background->CurrentZone() : nullptr;
    // With no background or no current zone the curved line is returned.
    return zone && zone->m_ZoneName == "Cave Ride" ? FinishLine : CurveFinishLine;
}

// ---- Start-up and the course --------------------------------------------------------------------------------

void LevelManagerScript::Init() {
    if (engine::Object* made = ChiselRef ? engine::Instantiate(ChiselRef) : nullptr) {
        _chisel = made->GetComponent<ChiselScript>();
        if (!_chisel) engine::Log::Error("The chisel template '{}' has no ChiselScript", ChiselRef->Source());
        // The member Boss hides the class of the same name inside this class, hence the leading
        // colons.
        Boss = made->GetComponentInChildren<::Boss>(true);
    } else {
        engine::Log::Error("The level manager has no chisel to create");
    }
    if (ChiselScript* chisel = _chisel.Get())
        if (CameraScript* camera = CameraScript::Instance()) camera->Track(&chisel->GetTransform(), 0.0f, 0.0f);
    if (engine::Transform* rig = CameraRig()) rig->SetPosition(engine::Vector3(0.0f));
    OnInitCompleted.Raise(*this);
}

// Does nothing while a course exists, so replacing one needs RemovePath first, as ResetPath does.
void LevelManagerScript::AddPath() {
    if (CurrentPath) return;
    engine::Object& object = GetWorld().CreateObject("Path");
    PathScript& path = object.AddComponent<PathScript>();
    // The handle is set before the level is built and Init runs, so code called from there already
    // finds the new course in CurrentPath.
    CurrentPath = &path;
    const int level = CurrentLevelIndex();
    path.Init(GetLevel(level));
    // The boss regains its health with each new course, whatever the mode of the level.
    if (::Boss* boss = Boss.Get()) boss->RegenHealth();
    engine::Log::Info("Level {} ready ({}): {:.1f} units to dig", level,
                      dynamic_cast<LmBoss*>(CurrentLevel->Mode.get())    ? "boss"
                      : dynamic_cast<LmBonus*>(CurrentLevel->Mode.get()) ? "bonus"
                                                                         : "standard",
                      GetLenghtToDig());
}

void LevelManagerScript::RemovePath() {
    PathScript* path = CurrentPath.Get();
    // The handle is cleared at once although the object stays in the world a little longer.
    // AddPath can therefore build the next course straight away, while the old one slides off.
    CurrentPath.Reset();
    if (!path) return;
    engine::Transform& course = path->GetTransform();
    // The old course is only a picture sliding away under the new start: a trigger of it left on (its end of
    // the road, an obstacle) would meet the chisel of the next run.
    std::vector<engine::Collider*> colliders;
    course.GetObject().GetComponentsInChildren(colliders, true);
    for (engine::Collider* collider : colliders) collider->SetEnabled(false);
    MyLib::MoveObjectFrom(course, engine::Vector3(0.0f, -50.0f, 0.0f), nullptr, 0.75f, 0.0f);
    GetWorld().Destroy(&course.GetObject(), c_RemovedPathLifetime);
}

void LevelManagerScript::ResetPath() {
    if (PathScript* path = CurrentPath.Get()) {
        // The chisel's place becomes the origin: the old course moves back with it as it slides away.
        if (ChiselScript* chisel = _chisel.Get()) {
            engine::Transform& root = chisel->GetTransform();
            // The chisel's z must be read before it is set to the origin. With the chisel at z
            // 120, the course moves by -120 and the chisel goes to 0, so their distance along the
            // road stays the same.
            path->GetTransform().Translate(engine::Vector3(0.0f, 0.0f, -root.Position().z), engine::Space::World);
            root.SetPosition(engine::Vector3(0.0f));
            if (engine::Transform* rig = CameraRig()) rig->SetPosition(root.Position());
        }
    }
    RemovePath();
    AddPath();
}

void LevelManagerScript::ResetTrunkSection() {
    BackgroundLoop* background = BackgroundLoop::Instance();
    const ZoningData* zone = background ? background->DefineZoningLevel() : nullptr;
    if (!zone) return;
    // When the zone offers no trunk template, the one in use stays.
    if (std::shared_ptr<engine::Template> trunk = background->TrunkOf(*zone)) TrunkSectionRef = std::move(trunk);
}

void LevelManagerScript::ResetChisel() {
    ChiselScript* chisel = _chisel.Get();
    if (!chisel) return;
    chisel->ResetLocalPosition();
    chisel->Play();
    if (CameraScript* camera = CameraScript::Instance()) camera->Track(&chisel->GetTransform(), 0.0f, 0.0f);
}

// ---- The run's flow -----------------------------------------------------------------------------------------

void LevelManagerScript::OnEnable() {
    // These events are static and outlive the component, so every link added here needs its
    // matching Remove in OnDisable. A link left behind would call into a destroyed manager.
    GameStateManager::OnGameStateChanged.Add<&LevelManagerScript::OnNewState>(this);
    Objective::NotifyWin.Add<&LevelManagerScript::ReceiveGameWin>(this);
    Objective::NotifyLose.Add<&LevelManagerScript::ReceiveGameLose>(this);
    FinishLineScript::OnFinishLine.Add<&LevelManagerScript::OnFinishLine>(this);
    GameScript::OnPlayerRevive.Add<&LevelManagerScript::RevivePlayer>(this);
}

void LevelManagerScript::OnDisable() {
    GameStateManager::OnGameStateChanged.Remove<&LevelManagerScript::OnNewState>(this);
    Objective::NotifyWin.Remove<&LevelManagerScript::ReceiveGameWin>(this);
    Objective::NotifyLose.Remove<&LevelManagerScript::ReceiveGameLose>(this);
    FinishLineScript::OnFinishLine.Remove<&LevelManagerScript::OnFinishLine>(this);
    GameScript::OnPlayerRevive.Remove<&LevelManagerScript::RevivePlayer>(this);
}

void LevelManagerScript::OnNewState(GameState state) {
    switch (state) {
        case GameState::IDLE:
            m_WinReceived = false;
            // The template comes first because the course built by ResetPath uses it for its
            // straight stretches. The length is cleared last, so listeners hear a progress of 0
            // when the new course and its mode are in place.
            ResetTrunkSection();
            ResetChisel();
            ResetPath();
            SetLenghtRecovered(0.0f);
            break;
        case GameState::PLAY:
            m_WinReceived = false;
            break;
        case GameState::WIN: ResetTrunkSection(); break;
        case GameState::LOSE: OnGameLose(); break;
        default: break;
    }
}

// Ends whatever the chisel was doing when the run was lost: its movement, fever loading, special
// gameplay, changed speed and flight. A later revive or reset thus starts from the default
// gameplay.
void LevelManagerScript::OnGameLose() {
    ChiselScript* chisel = _chisel.Get();
    if (!chisel) return;
    chisel->Stop();
    chisel->StopLoadingFever();
    ChangeGameplay(GameplayType::DEFAULT);
    chisel->ResetSpeed();
    chisel->StopFlying();
}

void LevelManagerScript::OnFinishLine() {
    if (ChiselScript* chisel = _chisel.Get()) chisel->StopLoadingFever();
    ChangeGameplay(GameplayType::DEFAULT);
}

void LevelManagerScript::WinAction() {
    if (!ABTestLoader::General().ShowBeforeCompleteScreen) {
        GameStateManager::Change(GameState::WIN);
        return;
    }
    // The state becomes WIN only in the callback. Until then the game stays in its present state,
    // and m_WinReceived keeps a late loss from ending the won run.
    AdsWrapper::ShowInterstitial([] { GameStateManager::Change(GameState::WIN); }, false,
                                 AnalyticsController::BeforeGameCompleteScreen, AdsWrapper::s_GlobalCondition);
}

void LevelManagerScript::ReceiveGameWin() {
    if (m_WinReceived) {
        engine::Log::Debug("This run's win was already announced");
        return;
    }
    // Set before anything is delayed: the chest room and the interstitial both put off the WIN
    // state, and a second notice may arrive in that time.
    m_WinReceived = true;
    GameScript* game = GameScript::Instance();
    if (!game || !game->IsChestRoomUnlocked()) {
        WinAction();
        return;
    }
    if (CameraScript* camera = CameraScript::Instance()) camera->FollowAllowed = false;
    StartRoutine(OpenChestRoomAfter(c_ChestRoomDelay, [this] { WinAction(); }));
}

void LevelManagerScript::ReceiveGameLose(float endPos) {
    // The chisel still moves while the won run's interstitial is up: an obstacle it meets then ends nothing.
    if (m_WinReceived) {
        engine::Log::Info("The run is already won: the loss at {:.1f} is ignored", endPos);
        return;
    }
    // endPos is captured by value because the chest-room route runs this after the method has
    // returned. RevivePlayer later hands the stored position to the chisel.
    auto loseAction = [this, endPos] {
        GameStateManager::Change(GameState::LOSE);
        _lastObstaclePos = endPos;
    };
    GameScript* game = GameScript::Instance();
    if (!game || !game->IsChestRoomUnlocked()) {
        loseAction();
        return;
    }
    if (CameraScript* camera = CameraScript::Instance()) camera->FollowAllowed = false;
    StartRoutine(OpenChestRoomAfter(c_ChestRoomDelay, loseAction));
}

// Both parameters are taken by value, so the coroutine owns them across the wait. The game
// controller is looked up after the delay, and if it is gone the callback runs directly, so the
// run still reaches WIN or LOSE.
engine::Routine LevelManagerScript::OpenChestRoomAfter(float delay, std::function<void()> onClosed) {
    co_await engine::WaitSeconds{delay};
    if (GameScript* game = GameScript::Instance())
        game->OpenChestRoom(std::move(onClosed));
    else if (onClosed)
        onClosed();
}

void LevelManagerScript::RevivePlayer() {
    if (ChiselScript* chisel = _chisel.Get()) chisel->Revive(_lastObstaclePos);
    // Entering PLAY also clears m_WinReceived through OnNewState, so the revived run can be won.
    GameStateManager::Change(GameState::PLAY);
}

void LevelManagerScript::ReplayFinishLine() {
    if (PathScript* path = CurrentPath.Get()) path->AddFinishLine(ComingFrom::TOP, 0.25f, 0.25f, 0.0f, 0.0f);
    GameStateManager::Change(GameState::PLAY);
    ChiselScript* chisel = _chisel.Get();
    const engine::Transform* camera = CameraScript::MainCameraTransform();
    const engine::Transform* holder = camera ? camera->Parent() : nullptr;
    // The chisel is put on the centre line at the z of the main camera's parent, so play resumes
    // where the camera stands. If either is absent, the chisel stays where it is.
    if (chisel && holder) chisel->GetTransform().SetPosition(engine::Vector3(0.0f, 0.0f, holder->Position().z));
}
