#pragma once
// The course of one level: a row of course elements along +z, kept built 110 units ahead of the camera and
// torn down behind it. New elements slide in from 20 units away. The course also answers the element under the
// chisel and the lateral bounds the chisel may steer within.
//
// Elements come from the element pool and go back to it (PathElementPool); Init warms the pool for the level.
//
// Streaming runs only while the game is in IDLE or PLAY, only on the level manager's current course, and stops
// adding once a finish line exists; it adds at most one element and drops at most one per frame.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "game/course/ComingFrom.h"

#include <memory>
#include <vector>

namespace engine {
class Object;
class Template;
class Transform;
}  // namespace engine
class Level;
class PathElementScript;
class Section;

class PathScript : public engine::Component {
public:
    // How far ahead of the camera the built course must reach.
    float PathLenght = 110.0f;
    // Live elements in course order: index 0 is the rearmost.
    std::vector<engine::Handle<PathElementScript>> PathElements;
    std::shared_ptr<Level> level;
    // -1 when the process starts; each course adds 1 when it is created, so the first one sees 0.
    static inline int PathCreatedID = -1;
    // Running bounds: they only ever widen, so an element that widened the course keeps it widened.
    float CurrentPosXmin = 0.0f;
    float CurrentPosXmax = 0.0f;
    // The main camera's object, kept by Init; streaming measures from its z.
    engine::Handle<engine::Object> CameraTransform;

    // Starts the course of a level: clears the finish line and lays the first element.
    void Init(std::shared_ptr<Level> NewLevel);

    // Appends the level's next element (or the given template, with the given section template).
    PathElementScript* AddPathElement(ComingFrom from, float NewElementSmoothTime, float OffsetSmoothTime,
                                      float OffsetDelay, float NewElementDelay);
    PathElementScript* AddPathElement(const std::shared_ptr<engine::Template>& PathElementRef, ComingFrom from,
                                      float NewElementSmoothTime, float OffsetSmoothTime, float OffsetDelay,
                                      float NewElementDelay);
    PathElementScript* AddPathElement(const std::shared_ptr<engine::Template>& PathElementRef,
                                      const std::shared_ptr<engine::Template>& SectionRef, ComingFrom from,
                                      float NewElementSmoothTime, float OffsetSmoothTime, float OffsetDelay,
                                      float NewElementDelay);
    // Inserts at list index ID (appends when ID is past the end); the elements in front make room.
    PathElementScript* InsertPathElement(int ID, ComingFrom from, float NewElementSmoothTime, float OffsetSmoothTime,
                                         float OffsetDelay, float NewElementDelay);
    PathElementScript* InsertPathElement(int ID, const std::shared_ptr<engine::Template>& PathElementRef,
                                         ComingFrom from, float NewElementSmoothTime, float OffsetSmoothTime,
                                         float OffsetDelay, float NewElementDelay);
    PathElementScript* InsertPathElement(int ID, const std::shared_ptr<engine::Template>& PathElementRef,
                                         const std::shared_ptr<engine::Template>& SectionRef, ComingFrom from,
                                         float NewElementSmoothTime, float OffsetSmoothTime, float OffsetDelay,
                                         float NewElementDelay);
    // Appends the level's finish line, built with the level manager's finish section.
    void AddFinishLine(ComingFrom from, float NewElementSmoothTime, float OffsetSmoothTime, float OffsetDelay,
                       float NewElementDelay);

    // Drop the rearmost element, or the one at an index, and give it back to the pool; nothing on an empty
    // course.
    void RemovePathElement();
    void RemovePathElement(int PathElementID);

    PathElementScript* GetFirstPathElement() const;
    PathElementScript* GetLastPathElement() const;
    // The element the chisel is on: the first one when the chisel is behind them all; none on an empty course.
    PathElementScript* GetCurrentPathElement() const;
    int GetCurrentPathElementID() const;

    Section* GetFirstSection() const;
    Section* GetLastSection() const;
    Section* GetFirstSection(int PathElementID) const;
    Section* GetLastSection(int PathElementID) const;

    // The two elements' tracks meet (within 0.5).
    static bool DoTheyTuch(PathElementScript& First, PathElementScript& Last);

    // Lateral bounds for steering.
    float GetPosXmin();
    float GetPosXmax();

    // Whether this is the course the game is playing (a replaced course slides away and no longer streams).
    bool IsCurrentCourse() const;
    // The main camera's transform; null without a camera.
    engine::Transform* Camera() const;

    // The unit vector of a slide-in direction; zero for a value outside the six.
    static engine::Vector3 DirectionOf(ComingFrom from);

protected:
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<engine::Template> NextTemplate();
    std::shared_ptr<engine::Template> DefaultSectionTemplate() const;
    // Fills the element pool with what this level streams: its ordered elements, enough of each drawn one for
    // the horizon and a few more, and its finish line; under the glove's cohort the glove's course as well.
    void WarmPool();
    void WarmElements(const std::vector<std::shared_ptr<engine::Template>>& ordered,
                      const std::vector<std::shared_ptr<engine::Template>>& drawn);
    PathElementScript* Insert(int ID, const std::shared_ptr<engine::Template>& PathElementRef,
                              const std::shared_ptr<engine::Template>& SectionRef, ComingFrom from,
                              float NewElementSmoothTime, float OffsetSmoothTime, float OffsetDelay,
                              float NewElementDelay);
    PathElementScript* ElementAt(int index) const;
    // Drops elements destroyed by anyone but the course.
    void Compact();

    bool m_ReportedNoElement = false;
};
