/*
 * Streams a row of course elements past the camera: Init lays the first one and warms the pool,
 * then Update adds one at the far end when the row falls short and gives the rearmost back once it
 * lies behind. The adding and inserting overloads fill in the missing template and section and end
 * in Insert, which takes an element from the pool, places it against its neighbours or the chisel,
 * shifts those ahead and opens the facing log ends. Adding and removing first run Compact, because
 * elements destroyed elsewhere leave dead handles in the list.
 */
#include "game/course/PathScript.h"

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/carving/BoxingGlove.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/GameplayManager.h"
#include "game/carving/Section.h"
#include "game/core/Camera/CameraScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Helpers/MoveObjectComponent.h"
#include "game/core/Helpers/MyLib.h"
#include "game/core/Levels/Level.h"
#include "game/core/Levels/LevelMode.h"
#include "game/course/Boss.h"
#include "game/course/FinishLineScript.h"
#include "game/course/PathElementPool.h"
#include "game/course/PathElementScript.h"
#include "game/screens/HelpScript.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float c_SlideDistance = 20.0f;
// Seconds of chisel travel between the chisel and an element inserted at it (every course but the first).
constexpr float c_PlacementLead = 2.0f;
constexpr float c_JoinTolerance = PathElementScript::c_JoinTolerance;
// Room in the element list for a course that streams without growing it.
constexpr size_t c_ReservedElements = 16;
// Elements of a drawn kind kept ready beyond those that span the horizon: the course holds one more than that
// (it reaches behind the camera), and one is added in a frame before the rearmost goes.
constexpr int c_WarmedBeyondHorizon = 2;
// Free copies of each template a boss throws: one attack throws three, never one template twice running.
constexpr int c_WarmedBossThrows = 2;

// Tracks that meet continue one log only when their facing sections are of one kind: a straight log beside a
// turning log keeps its cap, or its hollow end would show across the turning log's free length.
bool OfOneKind(PathElementScript& first, PathElementScript& last) {
    // An element without sections gives null here and so continues no log.
    const Section* end = first.GetLastSection();
    const Section* start = last.GetFirstSection();
    return end && start && end->TypeOfSection == start->TypeOfSection;
}

// Where an element rests along the course: the end of its pending slide, or where it stands.
float RestingLocalZ(const PathElementScript& element) {
    const engine::Object& object = element.GetObject();
    // Scanned from the back of the component list, passing over moves already destroyed. An
    // element now at z 20 and sliding to 40 counts as 40, so a neighbour placed during the slide
    // still fits once it has finished.
    for (size_t i = object.ComponentCount(); i-- > 0;) {
        const auto* move = dynamic_cast<const MoveObjectComponent*>(object.ComponentAt(i));
        if (move && !move->IsDestroyed()) return move->Destination.z;
    }
    return element.GetTransform().LocalPosition().z;
}

}  // namespace

// The counter is shared by all courses. Insert reads it: at 0 an element placed at the chisel gets
// no lead, and from the second course on it gets c_PlacementLead seconds.
void PathScript::Awake() { ++PathCreatedID; }

engine::Vector3 PathScript::DirectionOf(ComingFrom from) {
    switch (from) {
        case ComingFrom::TOP: return {0.0f, 1.0f, 0.0f};
        case ComingFrom::BOTTOM: return {0.0f, -1.0f, 0.0f};
        case ComingFrom::RIGHT: return {1.0f, 0.0f, 0.0f};
        case ComingFrom::LEFT: return {-1.0f, 0.0f, 0.0f};
        case ComingFrom::FRONT: return {0.0f, 0.0f, 1.0f};
        case ComingFrom::BACK: return {0.0f, 0.0f, -1.0f};
    }
    // Insert takes the zero vector to mean no slide and puts the element straight at its place.
    return engine::Vector3(0.0f);
}

void PathScript::Init(std::shared_ptr<Level> NewLevel) {
    // The level has to be set before the first AddPathElement, which draws its template from it.
    // The old finish line is cleared here too, since Update adds nothing while one exists.
    level = std::move(NewLevel);
    FinishLineScript::CurrentFinishLine.Reset();
    // With room for a fever's elements put in at once.
    PathElements.reserve(c_ReservedElements + GameplayManager::c_MaxFeverElements);
    GetTransform().ReserveChildren(c_ReservedElements + GameplayManager::c_MaxFeverElements);
    AddPathElement(ComingFrom::BOTTOM, 0.25f, 0.25f, 0.0f, 0.0f);
    engine::Transform* camera = CameraScript::MainCameraTransform();
    // The object is kept by handle, not the transform by pointer, so Camera() can return null once
    // the camera is gone.
    CameraTransform = camera ? &camera->GetObject() : nullptr;
    WarmPool();
}

void PathScript::WarmPool() {
    if (!level) return;
    WarmElements(level->PathElementsToCreateFirst, level->PathElementsToCreate);
    const LevelManagerScript* levels = LevelManagerScript::Instance();
    // Warmed with the same template and section that AddFinishLine will ask for.
    if (std::shared_ptr<engine::Template> finishLine = level->GetFinishLine())
        PathElementPool::Of(GetWorld()).Warm(finishLine, levels ? levels->FinishSectionRef : nullptr, 0.0f, 1,
                                             GetTransform());
    // A boss level's boss throws its elements into this course: an attack may throw one template twice.
    if (level->Mode && dynamic_cast<const LmBoss*>(level->Mode.get()))
        if (const Boss* boss = levels ? levels->Boss.Get() : nullptr)
            for (const PathElementRef& thrown : boss->BossPathElements)
                PathElementPool::Of(GetWorld()).Warm(thrown, DefaultSectionTemplate(), 0.0f, c_WarmedBossThrows,
                                                     GetTransform());
    // A fever puts its plain stretch in all at once, on top of what the horizon holds (which may still hold the
    // last fever's), and each element put in slides every one ahead of it along.
    if (const ChiselScript* chisel = ChiselScript::CurrentChisel())
        if (const PathElementRef* plain = GameplayManager::FeverStretch()) {
            // For a fever of 3 elements this asks for 2 + 2 * 3 = 8 copies beyond the horizon's,
            // and for 3 * 16 = 48 recycled moves: each of the 3 insertions may shift a full row of
            // 16.
            const int fever = GameplayManager::FeverElementCount(*chisel);
            PathElementPool::Of(GetWorld()).Warm(*plain, DefaultSectionTemplate(), PathLenght,
                                                 c_WarmedBeyondHorizon + 2 * fever, GetTransform());
            MoveObjectComponent::ReserveRecycledUpTo(fever * static_cast<int>(c_ReservedElements));
        }
    // Under its cohort the fever is the glove's run, which streams from the glove's own course.
    const BoxingGlove* glove = BoxingGlove::Instance();
    if (glove && glove->BoxingGlovePremadeLevel && OstrelVeyra::GetPlayerCohort() == "BoxingGlove") {
        const PremadeLevel& run = *glove->BoxingGlovePremadeLevel;
        // Serves as the empty drawn list when the run has no m_LevelElement; its ordered elements
        // are still warmed.
        static const std::vector<PathElementRef> c_None;
        WarmElements(run.ForceOrderElements, run.m_LevelElement ? run.m_LevelElement->PathElements : c_None);
    }
}

void PathScript::WarmElements(const std::vector<PathElementRef>& ordered, const std::vector<PathElementRef>& drawn) {
    PathElementPool& pool = PathElementPool::Of(GetWorld());
    engine::Transform& course = GetTransform();
    const std::shared_ptr<engine::Template> section = DefaultSectionTemplate();
    // The ordered elements come once each; the drawn ones may fill the whole horizon.
    for (auto it = ordered.begin(); it != ordered.end(); ++it) {
        // Templates are compared by pointer. For the order A, B, A the first A is warmed with a
        // count of 2, B with 1, and the second A is skipped here.
        if (std::find(ordered.begin(), it, *it) != it) continue;  // warmed with its first occurrence
        const int count = static_cast<int>(std::count(it, ordered.end(), *it));
        pool.Warm(*it, section, 0.0f, count, course);
    }
    for (const PathElementRef& element : drawn) pool.Warm(element, section, PathLenght, c_WarmedBeyondHorizon, course);
}

engine::Transform* PathScript::Camera() const {
    engine::Object* camera = CameraTransform.Get();
    return camera ? &camera->GetTransform() : nullptr;
}

bool PathScript::IsCurrentCourse() const {
    // Without a level manager there is nothing to compare with, so the course counts as current.
    const LevelManagerScript* levels = LevelManagerScript::Instance();
    return !levels || levels->CurrentPath.Get() == this;
}

void PathScript::Update() {
    const GameState state = GameStateManager::Current();
    if (state != GameState::IDLE && state != GameState::PLAY) return;
    if (!IsCurrentCourse()) return;
    // Compacting first leaves only live handles, which is why the last element below is used
    // without a null check.
    Compact();
    // An empty course has no end to measure from, so streaming does not start by itself: Init, or
    // another caller, must lay an element first.
    if (PathElements.empty()) return;
    const engine::Transform* camera = Camera();
    const float cameraZ = camera ? camera->Position().z : 0.0f;

    PathElementScript* last = GetLastPathElement();
    // With the camera at z 50 and a reach of 110, an element is added while the last one ends
    // before 160. The end is taken from where the element stands now, not from where a pending
    // slide will leave it.
    if (last->GetTransform().Position().z + last->EndPos < cameraZ + PathLenght && !FinishLineScript::CurrentFinishLine)
        AddPathElement(ComingFrom::BOTTOM, 0.25f, 0.25f, 0.0f, 0.0f);

    // Dropping comes after adding, so a lone element that has fallen behind is replaced before it
    // goes, unless a finish line has stopped the adding.
    PathElementScript* first = GetFirstPathElement();
    if (first && first->GetTransform().Position().z + first->EndPos < cameraZ) RemovePathElement();
}

void PathScript::Compact() {
    // Erasing moves later elements down, so an index taken before this call may name another
    // element after it.
    std::erase_if(PathElements, [](const engine::Handle<PathElementScript>& e) { return e.IsNone(); });
}

std::shared_ptr<engine::Template> PathScript::NextTemplate() {
    // The glove's run streams its own course until the chisel is asked to end it.
    const GameplayManager* gameplay = GameplayManager::Instance();
    const ChiselScript* chisel = ChiselScript::CurrentChisel();
    const BoxingGlove* glove = BoxingGlove::Instance();
    // Without a chisel no stop can have been requested, so the glove's run goes on. When the glove
    // has no level, the course's own level supplies the element.
    if (gameplay && gameplay->CurrentGameplay() == GameplayType::BOXING_GLOVE && !(chisel && chisel->RequestStopFever) &&
        glove && glove->BoxingGloveLevel())
        return glove->BoxingGloveLevel()->GetPathElement();
    return level ? level->GetPathElement() : nullptr;
}

std::shared_ptr<engine::Template> PathScript::DefaultSectionTemplate() const {
    const LevelManagerScript* levels = LevelManagerScript::Instance();
    if (!levels) return nullptr;
    // The choice follows the level manager's CurrentLevel, not this course's own level. A level
    // without a mode makes the cast yield null and gets the trunk section.
    const bool bonus = levels->CurrentLevel && dynamic_cast<const LmBonus*>(levels->CurrentLevel->Mode.get());
    return bonus ? levels->BonusSectionRef : levels->TrunkSectionRef;
}

PathElementScript* PathScript::AddPathElement(ComingFrom from, float NewElementSmoothTime, float OffsetSmoothTime,
                                              float OffsetDelay, float NewElementDelay) {
    // May pass on a null template; Insert reports that and returns null.
    return AddPathElement(NextTemplate(), from, NewElementSmoothTime, OffsetSmoothTime, OffsetDelay,
                          NewElementDelay);
}

PathElementScript* PathScript::AddPathElement(const std::shared_ptr<engine::Template>& PathElementRef,
                                              ComingFrom from, float NewElementSmoothTime, float OffsetSmoothTime,
                                              float OffsetDelay, float NewElementDelay) {
    return AddPathElement(PathElementRef, DefaultSectionTemplate(), from, NewElementSmoothTime, OffsetSmoothTime,
                          OffsetDelay, NewElementDelay);
}

PathElementScript* PathScript::AddPathElement(const std::shared_ptr<engine::Template>& PathElementRef,
                                              const std::shared_ptr<engine::Template>& SectionRef, ComingFrom from,
                                              float NewElementSmoothTime, float OffsetSmoothTime, float OffsetDelay,
                                              float NewElementDelay) {
    Compact();
    // The size is read after Compact, so the index equals the live count and Insert treats the
    // element as the last.
    return Insert(static_cast<int>(PathElements.size()), PathElementRef, SectionRef, from, NewElementSmoothTime,
                  OffsetSmoothTime, OffsetDelay, NewElementDelay);
}

PathElementScript* PathScript::InsertPathElement(int ID, ComingFrom from, float NewElementSmoothTime,
                                                 float OffsetSmoothTime, float OffsetDelay, float NewElementDelay) {
    return InsertPathElement(ID, NextTemplate(), from, NewElementSmoothTime, OffsetSmoothTime, OffsetDelay,
                             NewElementDelay);
}

PathElementScript* PathScript::InsertPathElement(int ID, const std::shared_ptr<engine::Template>& PathElementRef,
                                                 ComingFrom from, float NewElementSmoothTime, float OffsetSmoothTime,
                                                 float OffsetDelay, float NewElementDelay) {
    return InsertPathElement(ID, PathElementRef, DefaultSectionTemplate(), from, NewElementSmoothTime,
                             OffsetSmoothTime, OffsetDelay, NewElementDelay);
}

PathElementScript* PathScript::InsertPathElement(int ID, const std::shared_ptr<engine::Template>& PathElementRef,
                                                 const std::shared_ptr<engine::Template>& SectionRef,
                                                 ComingFrom from, float NewElementSmoothTime, float OffsetSmoothTime,
                                                 float OffsetDelay, float NewElementDelay) {
    // ID is applied to the compacted list. Insert clamps it, so a negative one inserts at the
    // rear.
    Compact();
    return Insert(ID, PathElementRef, SectionRef, from, NewElementSmoothTime, OffsetSmoothTime, OffsetDelay,
                  NewElementDelay);
}

void PathScript::AddFinishLine(ComingFrom from, float NewElementSmoothTime, float OffsetSmoothTime,
                               float OffsetDelay, float NewElementDelay) {
    std::shared_ptr<engine::Template> finishLine = level ? level->GetFinishLine() : nullptr;
    if (!finishLine) {
        engine::Log::Error("The level has no finish line to append");
        return;
    }
    const LevelManagerScript* levels = LevelManagerScript::Instance();
    std::shared_ptr<engine::Template> section = levels ? levels->FinishSectionRef : nullptr;
    // The section may be null here and is handed on as it is. The message is logged only when
    // Insert really placed an element.
    if (AddPathElement(finishLine, section, from, NewElementSmoothTime, OffsetSmoothTime, OffsetDelay,
                       NewElementDelay))
        engine::Log::Info("Finish line '{}' appended", finishLine->Name());
}

// Callers must have run Compact, because the chisel index, the neighbours and the count are read
// straight from the list. Inside the body the parameter PathElementRef hides the type of that
// name. Returns null, with the list unchanged, when there is no template or the pool hands out no
// element.
PathElementScript* PathScript::Insert(int ID, const std::shared_ptr<engine::Template>& PathElementRef,
                                      const std::shared_ptr<engine::Template>& SectionRef, ComingFrom from,
                                      float NewElementSmoothTime, float OffsetSmoothTime, float OffsetDelay,
                                      float NewElementDelay) {
    if (!PathElementRef) {
        // Streaming asks again every frame: say it once per course.
        if (!m_ReportedNoElement) engine::Log::Error("The course has no element to add: no level, or none left in it");
        // Not cleared anywhere in this class, so a course reports this once in its life.
        m_ReportedNoElement = true;
        return nullptr;
    }
    engine::Transform& course = GetTransform();
    PathElementScript* element = PathElementPool::Of(GetWorld()).Take(PathElementRef, SectionRef, course);
    if (!element) return nullptr;
    element->ParentPath = this;

    // Taken before the insertion, because it must refer to the old list: the new element has no
    // place yet and would disturb the search by z.
    const int chiselIndex = GetCurrentPathElementID();
    const int count = static_cast<int>(PathElements.size());
    // With 3 elements, an ID of 7 becomes 3 and appends, while -1 becomes 0 and goes to the rear.
    const int index = std::clamp(ID, 0, count);
    PathElements.insert(PathElements.begin() + index, element);
    // At either end of the row ElementAt gets an index out of range and returns null, which means
    // no neighbour.
    PathElementScript* previous = ElementAt(index - 1);
    PathElementScript* next = ElementAt(index + 1);
    const bool isLast = index == count;

    const float lead = PathCreatedID <= 0 ? 0.0f : c_PlacementLead;
    float b = 0.0f;
    float c = 0.0f;
    // With 4 elements and the chisel on index 2, inserting at 1 or 2 starts the track at the
    // chisel, while inserting at 3 or appending joins it to the element before.
    if (!previous || (chiselIndex >= index && !isLast)) {
        // At or behind the chisel: the new track starts where the chisel is (plus the lead).
        const ChiselScript* chisel = ChiselScript::CurrentChisel();
        const float speed = chisel ? chisel->Speed : 0.0f;
        float z = 0.0f;
        if (chisel) {
            // With an element ahead, the measure is the transform that GetCurrentPathElementID
            // also uses. Without one, this is the first element of an empty course and the
            // component's own transform serves. The point is turned into course space because b is
            // a local position.
            const engine::Transform& source = next ? chisel->ChiselTransform() : chisel->GetTransform();
            z = course.InverseTransformPoint(source.Position()).z;
        }
        // Subtracting StartPos puts the start marker, not the origin, at the chisel. With z 30,
        // StartPos -5, speed 8 and a lead of 2, b is 30 + 5 + 16 = 51 and the marker lands at 46,
        // which is 16 ahead.
        b = z - element->StartPos + lead * speed;
        // The shift that brings the next element's start marker to the new end marker. If the new
        // one ends at 56 and the next rests at 40 with StartPos -5, it starts at 35 and moves by
        // 21. A negative result pulls the row back.
        if (next) c = (b + element->EndPos) - (RestingLocalZ(*next) + next->StartPos);
    } else {
        // The new start marker meets the previous end marker. With the previous element resting at
        // 40 and EndPos 10, and a new one from -10 to 10, b is 60 and those ahead move by its
        // length, 20.
        b = RestingLocalZ(*previous) + previous->EndPos - element->StartPos;
        c = element->EndPos - element->StartPos;
    }

    // Everything ahead moves by the same amount, which keeps its spacing. An appended element has
    // nothing ahead, so the loop does not run.
    for (int i = index + 1; i < static_cast<int>(PathElements.size()); ++i)
        if (PathElementScript* ahead = PathElements[i].Get())
            MyLib::MoveObjectFrom(ahead->GetTransform(), engine::Vector3(0.0f, 0.0f, c), &course, OffsetSmoothTime,
                                  OffsetDelay);

    const engine::Vector3 place(0.0f, 0.0f, b);
    const engine::Vector3 direction = DirectionOf(from);
    engine::Transform& placed = element->GetTransform();
    // From BOTTOM the element starts at (0, -20, b) and eases to (0, 0, b). It is set at the far
    // point before the move is added. From FRONT or BACK its z is off by 20 during the slide,
    // which RestingLocalZ allows for.
    if (direction != engine::Vector3(0.0f)) {
        placed.SetLocalPosition(place + c_SlideDistance * direction);
        MyLib::MoveObject(placed, place, &course, NewElementSmoothTime, NewElementDelay);
    } else {
        placed.SetLocalPosition(place);
    }

    // Both facing caps go together, or one would remain inside the joined log.
    if (previous && DoTheyTuch(*previous, *element) && OfOneKind(*previous, *element)) {
        previous->RemoveLastExtremity();
        element->RemoveFirstExtremity();
    }
    if (next && DoTheyTuch(*element, *next) && OfOneKind(*element, *next)) {
        element->RemoveLastExtremity();
        next->RemoveFirstExtremity();
    }
    // True when the element's lateral bounds differ; bounds of 0 and 0 give false.
    HelpScript::RequestHint(element->GetPosXmax() - element->GetPosXmin() != 0.0f);
    return element;
}

bool PathScript::DoTheyTuch(PathElementScript& First, PathElementScript& Last) {
    // The first track ends (EndPos - max) before its end marker and the second starts (min - StartPos) after its
    // start marker; the markers meet, so the tracks meet when those two gaps add up to nothing. An element
    // without sections has infinite bounds and never joins.
    const float gap = (First.EndPos - First.GetMaxPositionZ()) + (Last.GetMinPositionZ() - Last.StartPos);
    return std::isfinite(gap) && MyLib::IsApproximativelyEqual(gap, 0.0f, c_JoinTolerance);
}

void PathScript::RemovePathElement() { RemovePathElement(0); }

void PathScript::RemovePathElement(int PathElementID) {
    Compact();
    if (PathElementID < 0 || PathElementID >= static_cast<int>(PathElements.size())) return;
    // The pointer is read before the handle is erased, and the element leaves the list before the
    // pool gets it. The others stay where they are: removing from the middle closes no gap.
    PathElementScript* element = PathElements[PathElementID].Get();
    PathElements.erase(PathElements.begin() + PathElementID);
    if (element) PathElementPool::Of(GetWorld()).Give(*element);
}

PathElementScript* PathScript::ElementAt(int index) const {
    if (index < 0 || index >= static_cast<int>(PathElements.size())) return nullptr;
    return PathElements[index].Get();
}

PathElementScript* PathScript::GetFirstPathElement() const {
    for (const auto& handle : PathElements)
        if (PathElementScript* element = handle.Get()) return element;
    return nullptr;
}

PathElementScript* PathScript::GetLastPathElement() const {
    // The test compares before it decrements, so the unsigned index runs from size - 1 down to 0
    // and an empty list is skipped. Dead handles are passed over, since this may run without
    // Compact.
    for (size_t i = PathElements.size(); i-- > 0;)
        if (PathElementScript* element = PathElements[i].Get()) return element;
    return nullptr;
}

// Finds the first element whose origin lies beyond the chisel and returns the one before it, so
// the list must rise in z. With origins at 0, 20 and 40, a chisel at 25 gives 1, at 50 gives 2 and
// at -3 gives 0. An empty course or a missing chisel also gives 0.
int PathScript::GetCurrentPathElementID() const {
    const ChiselScript* chisel = ChiselScript::CurrentChisel();
    if (!chisel || PathElements.empty()) return 0;
    const float chiselZ = chisel->ChiselTransform().Position().z;
    const int count = static_cast<int>(PathElements.size());
    for (int i = 0; i < count; ++i) {
        const PathElementScript* element = PathElements[i].Get();
        if (element && element->GetTransform().Position().z > chiselZ) return std::max(0, i - 1);
    }
    return count - 1;
}

PathElementScript* PathScript::GetCurrentPathElement() const {
    // Index 0 does not prove that an element exists, hence the check for an empty list.
    return PathElements.empty() ? nullptr : ElementAt(GetCurrentPathElementID());
}

Section* PathScript::GetFirstSection() const { return GetFirstSection(0); }

// The size is cast before subtracting, so an empty course asks for -1 and gets null. A dead handle
// at the end also gives null; unlike GetLastPathElement, this does not look further back.
Section* PathScript::GetLastSection() const { return GetLastSection(static_cast<int>(PathElements.size()) - 1); }

Section* PathScript::GetFirstSection(int PathElementID) const {
    PathElementScript* element = ElementAt(PathElementID);
    return element ? element->GetFirstSection() : nullptr;
}

Section* PathScript::GetLastSection(int PathElementID) const {
    PathElementScript* element = ElementAt(PathElementID);
    return element ? element->GetLastSection() : nullptr;
}

// Each call folds the elements now in the list into the stored bound. It starts at 0, so the
// result is never above 0, and an element at -3 still counts after it has gone.
float PathScript::GetPosXmin() {
    for (const auto& handle : PathElements)
        if (PathElementScript* element = handle.Get()) CurrentPosXmin = std::min(CurrentPosXmin, element->GetPosXmin());
    return CurrentPosXmin;
}

float PathScript::GetPosXmax() {
    for (const auto& handle : PathElements)
        if (PathElementScript* element = handle.Get()) CurrentPosXmax = std::max(CurrentPosXmax, element->GetPosXmax());
    return CurrentPosXmax;
}
