// Placing course elements: where appended and inserted elements go, how tracks join and lose their caps, the
// slide-in, section placeholders, the element under the chisel, the lateral bounds and the element kinds.

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/SectionStraight.h"
#include "game/core/Helpers/MoveObjectComponent.h"
#include "tests/game/course/CourseFixture.h"

namespace course_testing {
namespace {

// These tests build small element templates in code, let a course or a direct instantiation turn
// them into live objects, and compare positions, caps, bounds and kinds with numbers that follow
// from the templates. A course lays elements end to end along z, so a template's start and end
// markers decide where the next one goes, while its sections decide whether the tracks join. A
// course made from a single template repeats it whenever an element is added without naming one,
// which keeps the expected numbers fixed. Elements given a known direction are still displaced
// when they are returned, and stepping the world brings them to rest. Tests that ask for the
// element under the chisel create a chisel first, since the course reads its position.
class PathElementTest : public CourseTest {
protected:
    // A chisel standing still with its body at world z `z`.
    ChiselScript& MakeChisel(float z) {
        // The Chisel reference is filled in before EndBuild, so the script is complete by the time
        // the build closes. The body is a child of the root, so moving the root later carries the
        // body with it.
        World.BeginBuild();
        engine::Object& root = World.CreateObject("Chisel");
        engine::Object& body = World.CreateObject("Body", &root.GetTransform());
        ChiselScript& chisel = root.AddComponent<ChiselScript>();
        chisel.Chisel = &body;
        World.EndBuild();
        root.GetTransform().SetPosition(Vector3(0.0f, 0.0f, z));
        return chisel;
    }

    // Creates an element outside any course, so nothing places it behind another and its markers
    // and sections keep the numbers of the template. The template must carry a PathElementScript
    // on its root, because the result is dereferenced unchecked.
    PathElementScript& Spawn(const std::shared_ptr<engine::Template>& element) {
        return *engine::Instantiate(element)->GetComponent<PathElementScript>();
    }

    // Gives null for a null section and for a section of another kind, such as a turning log.
    static SectionStraight* Straight(Section* section) { return dynamic_cast<SectionStraight*>(section); }

    // An element 24 units long without sections. Copies laid end to end start at z 0, 24, 48 and
    // so on, which is where many of the expected values below come from.
    std::shared_ptr<engine::Template> m_Plain = Element("Plain", 0.0f, 24.0f);
};

TEST_F(PathElementTest, AnAppendedElementStartsWhereTheForemostOneEnds) {
    // Markers that do not sit at 0: the new element's StartPos lines up with the previous EndPos.
    PathScript& path = MakeCourse({Element("Offset", 2.0f, 20.0f)});
    // With the first origin at z 0 its end is at 20, so this origin must be at 23 for its start
    // marker at -3 to meet it. The end is then at 23 + 9 = 32.
    path.AddPathElement(Element("Other", -3.0f, 9.0f), ComingFrom::BOTTOM, 0.25f, 0.25f, 0.0f, 0.0f);
    // No template is named, so the course uses its own list, here just "Offset". Its start marker
    // at 2 puts the origin at 32 - 2 = 30.
    path.AddPathElement(ComingFrom::BOTTOM, 0.25f, 0.25f, 0.0f, 0.0f);

    ASSERT_EQ(path.PathElements.size(), 3u);
    for (size_t i = 1; i < path.PathElements.size(); ++i) {
        const PathElementScript& previous = *path.PathElements[i - 1].Get();
        const PathElementScript& next = *path.PathElements[i].Get();
        EXPECT_FLOAT_EQ(next.GetTransform().LocalPosition().z + next.StartPos,
                        previous.GetTransform().LocalPosition().z + previous.EndPos);
    }
    // The markers are read and gone.
    EXPECT_EQ(path.PathElements[0].Get()->GetTransform().Find("MarkerStart"), nullptr);
}

TEST_F(PathElementTest, TouchingTracksLoseTheirCapsAtTheJoinOnly) {
    // The track starts at 0 and is 24 long, so it fills the element from marker to marker and two
    // copies meet with no gap.
    const SectionSpec capped{Vector3(0.0f), 24.0f, true};
    PathScript& path = MakeCourse({Element("Capped", 0.0f, 24.0f, {capped})});
    path.AddPathElement(ComingFrom::BOTTOM, 0.25f, 0.25f, 0.0f, 0.0f);

    SectionStraight* first = Straight(path.PathElements[0].Get()->GetFirstSection());
    SectionStraight* second = Straight(path.PathElements[1].Get()->GetFirstSection());
    ASSERT_TRUE(first && second);
    // The outer ends of the pair stay closed. Only the two ends facing each other are opened, and
    // HaveEnd has to follow EndExtremity on both sections.
    EXPECT_TRUE(first->StartExtremity);
    EXPECT_FALSE(first->EndExtremity);
    EXPECT_FALSE(first->HaveEnd);
    EXPECT_FALSE(second->StartExtremity);
    EXPECT_TRUE(second->EndExtremity);
    EXPECT_TRUE(second->HaveEnd);

    // A track that stops well before its end marker keeps its caps.
    path.AddPathElement(Element("Short", 0.0f, 24.0f, {{Vector3(0.0f), 20.0f, true}}), ComingFrom::BOTTOM, 0.25f,
                        0.25f, 0.0f, 0.0f);
    // The short track stops 4 units before its end marker and this one starts at its own start
    // marker. The gap of 4 is too wide to join, so both facing caps stay.
    path.AddPathElement(ComingFrom::BOTTOM, 0.25f, 0.25f, 0.0f, 0.0f);
    EXPECT_TRUE(Straight(path.PathElements[2].Get()->GetFirstSection())->EndExtremity);
    EXPECT_TRUE(Straight(path.PathElements[3].Get()->GetFirstSection())->StartExtremity);
}

TEST_F(PathElementTest, StraightLogsKeepTheirCapsWhereTheyMeetATurningLog) {
    const SectionSpec capped{Vector3(0.0f), 24.0f, true};
    // The log is 24 long and starts at the start marker, so it is flush with its neighbours on
    // both sides. Any cap that survives is therefore kept because of the kind of section and not
    // because of a gap.
    const nlohmann::json turning{
        {"name", "Turning"},
        {"components", {{{"type", "PathElementScript"}, {"ElementTypes", {17}}}}},
        {"children",
         {{{"name", "MarkerStart"}, {"transform", {{"position", {0, 0, 0}}}}},
          {{"name", "MarkerEnd"}, {"transform", {{"position", {0, 0, 24}}}}},
          {{"name", "Log"}, {"components", {{{"type", "SectionTurningLog"}, {"Lenght", 24}}}}}}}};
    PathScript& path = MakeCourse({Element("Capped", 0.0f, 24.0f, {capped})});
    path.AddPathElement(engine::Template::Parse(turning, "Templates/Test/Turning.json"), ComingFrom::BOTTOM, 0.25f,
                        0.25f, 0.0f, 0.0f);
    path.AddPathElement(ComingFrom::BOTTOM, 0.25f, 0.25f, 0.0f, 0.0f);

    ASSERT_EQ(path.PathElements.size(), 3u);
    // Without this check the test could pass for the wrong reason, since caps also stay when
    // tracks do not touch.
    ASSERT_TRUE(PathScript::DoTheyTuch(*path.PathElements[0].Get(), *path.PathElements[1].Get()));
    SectionStraight* before = Straight(path.PathElements[0].Get()->GetFirstSection());
    SectionStraight* after = Straight(path.PathElements[2].Get()->GetFirstSection());
    ASSERT_TRUE(before && after);
    EXPECT_TRUE(before->EndExtremity);
    EXPECT_TRUE(after->StartExtremity);
}

TEST_F(PathElementTest, TracksJoinWhenTheGapBetweenThemIsAtMostHalfAUnit) {
    struct Case {
        const char* Name;
        float FirstEnds;     // where the first element's track ends (its end marker is at 24)
        float SecondStarts;  // where the second element's track starts (its start marker is at 0)
        bool Joined;
    };
    // The gap is what the first track lacks before its end marker plus how late the second starts
    // after its start marker. For 23.7 and -0.3 that is 0.3 - 0.3 = 0, and for 23.6 and 0.2 it is
    // 0.4 + 0.2 = 0.6. The result for 25 and -1 is -2, so a large overlap is refused just like a
    // large gap. 24 and 0.5 are exact as floats, which makes the inclusive limit testable.
    const Case cases[] = {
        {"flush", 24.0f, 0.0f, true},
        {"short then early by the same amount", 23.7f, -0.3f, true},
        {"short and late: a two-unit gap", 23.0f, 1.0f, false},
        {"long and early: overlapping by two", 25.0f, -1.0f, false},
        {"a gap of exactly 0.5", 24.0f, 0.5f, true},
        {"a gap of 0.6", 23.6f, 0.2f, false},
    };
    for (const Case& c : cases) {
        PathElementScript& first = Spawn(Element("First", 0.0f, 24.0f, {{Vector3(0.0f), c.FirstEnds}}));
        // The length of 12 has no bearing on the result: only the start of the second track faces
        // the first.
        PathElementScript& second = Spawn(Element("Second", 0.0f, 24.0f, {{Vector3(0, 0, c.SecondStarts), 12.0f}}));
        EXPECT_EQ(PathScript::DoTheyTuch(first, second), c.Joined) << c.Name;
    }
    PathElementScript& bare = Spawn(m_Plain);
    PathElementScript& flush = Spawn(Element("Flush", 0.0f, 24.0f, {{Vector3(0.0f), 24.0f}}));
    // An element without sections has no track end to compare, so it does not touch on either
    // side, nor with another bare element.
    EXPECT_FALSE(PathScript::DoTheyTuch(flush, bare));
    EXPECT_FALSE(PathScript::DoTheyTuch(bare, flush));
    EXPECT_FALSE(PathScript::DoTheyTuch(bare, bare));
}

TEST_F(PathElementTest, NewElementsSlideInFromTwentyUnitsAwayUnlessTheDirectionIsUnknown) {
    PathScript& path = MakeCourse({m_Plain});
    path.PathLenght = 0.0f;  // no streaming of its own
    PathElementScript* top = path.AddPathElement(ComingFrom::TOP, 0.25f, 0.25f, 0.0f, 0.0f);
    PathElementScript* front = path.AddPathElement(ComingFrom::FRONT, 0.25f, 0.25f, 0.0f, 0.0f);
    // 42 is no listed direction. The element goes straight to its place and gets no
    // MoveObjectComponent.
    PathElementScript* direct = path.AddPathElement(static_cast<ComingFrom>(42), 0.25f, 0.25f, 0.0f, 0.0f);

    EXPECT_EQ(top->GetTransform().LocalPosition(), Vector3(0.0f, 20.0f, 24.0f));
    EXPECT_EQ(front->GetTransform().LocalPosition(), Vector3(0.0f, 0.0f, 68.0f));
    // The front element currently stands at 68 but belongs at 48. The next one is at 48 + 24 = 72
    // and not at 68 + 24 = 92, so placement must count from where a sliding element will come to
    // rest.
    EXPECT_EQ(direct->GetTransform().LocalPosition(), Vector3(0.0f, 0.0f, 72.0f));
    EXPECT_EQ(direct->GetComponent<MoveObjectComponent>(), nullptr);

    // Enough steps for the slides to finish, after which the elements stand at their resting
    // places.
    Step(100);
    EXPECT_EQ(top->GetTransform().LocalPosition(), Vector3(0.0f, 0.0f, 24.0f));
    EXPECT_EQ(front->GetTransform().LocalPosition(), Vector3(0.0f, 0.0f, 48.0f));
}

TEST_F(PathElementTest, PlaceholdersBecomeStraightSectionsOfTheMarkersLength) {
    // The placeholder's z scale is 24 while its Lenght field says 2. The section is expected to be
    // 24 long, so the scale decides, not the field or the product of the two.
    nlohmann::json element{
        {"name", "Marked"},
        {"components", {{{"type", "PathElementScript"}}}},
        {"children",
         {{{"name", "MarkerStart"}},
          {{"name", "MarkerEnd"}, {"transform", {{"position", {0, 0, 36}}}}},
          {{"name", "Placeholder"},
           {"transform", {{"position", {1.5, 0.5, 6}}, {"scale", {1, 1, 24}}}},
           {"components", {{{"type", "SectionMarkerScript"}, {"Lenght", 2}}}}}}}};
    nlohmann::json section{{"name", "Trunk"},
                           {"components",
                            {{{"type", "SectionStraight"}, {"TrunkLenght", 6}, {"EndExtremityRef", "Templates/Test/Cap"}}}}};
    auto elementRef = engine::Template::Parse(element, "Templates/Test/Marked.json");
    auto sectionRef = engine::Template::Parse(section, "Templates/Test/Trunk.json");

    PathScript& path = MakeCourse({m_Plain});
    PathElementScript* marked = path.AddPathElement(elementRef, sectionRef, static_cast<ComingFrom>(-1), 0.25f, 0.25f,
                                                    0.0f, 0.0f);
    ASSERT_NE(marked, nullptr);
    ASSERT_EQ(marked->Sections.size(), 1u);
    auto* straight = Straight(marked->Sections[0].Get());
    ASSERT_NE(straight, nullptr);
    // A length of 24 divided by a trunk length of 6 gives 4 trunks.
    EXPECT_EQ(straight->TrunkCount, 4);
    EXPECT_FLOAT_EQ(straight->Lenght, 24.0f);
    EXPECT_EQ(straight->PathElementParent.Get(), marked);
    EXPECT_EQ(straight->GetTransform().LocalPosition(), Vector3(1.5f, 0.5f, 6.0f));
    EXPECT_TRUE(straight->EndExtremity);
    EXPECT_EQ(marked->GetTransform().Find("Placeholder"), nullptr);
    // The element itself stands at z 24, behind the plain one, so these limits are in its own
    // space: the section starts at 6 and ends at 6 + 24 = 30.
    EXPECT_FLOAT_EQ(marked->GetMinPositionZ(), 6.0f);
    EXPECT_FLOAT_EQ(marked->GetMaxPositionZ(), 30.0f);

    // A section template whose trunk length cannot divide is reported, and the section gets no trunk.
    nlohmann::json flat{{"name", "Flat"}, {"components", {{{"type", "SectionStraight"}, {"TrunkLenght", 0}}}}};
    engine::LogCapture log;
    // The bad trunk length does not stop the insertion. The element is still returned with its
    // section in place, only with a trunk count of 0.
    PathElementScript* broken = path.AddPathElement(elementRef, engine::Template::Parse(flat, "Templates/Test/Flat.json"),
                                                    ComingFrom::BOTTOM, 0.25f, 0.25f, 0.0f, 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "trunk length"));
    EXPECT_EQ(Straight(broken->Sections[0].Get())->TrunkCount, 0);
}

TEST_F(PathElementTest, TheElementUnderTheChiselIsTheLastOneWhoseOriginIsNotAheadOfIt) {
    PathScript& path = MakeCourse({m_Plain});
    path.AddPathElement(ComingFrom::BOTTOM, 0.25f, 0.25f, 0.0f, 0.0f);
    path.AddPathElement(ComingFrom::BOTTOM, 0.25f, 0.25f, 0.0f, 0.0f);
    // The origins are at 0, 24 and 48. At z 30 the last origin not ahead of the chisel is 24,
    // hence index 1.
    ChiselScript& chisel = MakeChisel(30.0f);

    EXPECT_EQ(path.GetCurrentPathElementID(), 1);
    EXPECT_EQ(path.GetCurrentPathElement(), path.PathElements[1].Get());
    chisel.GetTransform().SetPosition(Vector3(0.0f, 0.0f, -5.0f));
    // No origin lies at or behind -5, so the index falls back to 0 instead of becoming negative.
    EXPECT_EQ(path.GetCurrentPathElementID(), 0);
    chisel.GetTransform().SetPosition(Vector3(0.0f, 0.0f, 500.0f));
    EXPECT_EQ(path.GetCurrentPathElementID(), 2);

    PathScript& empty = World.CreateObject("Empty").AddComponent<PathScript>();
    EXPECT_EQ(empty.GetCurrentPathElement(), nullptr);
    // Index 0 is returned even though there is no element 0. A caller must check the element
    // pointer or the list size before using the index.
    EXPECT_EQ(empty.GetCurrentPathElementID(), 0);
    EXPECT_EQ(empty.GetFirstSection(), nullptr);
    EXPECT_EQ(empty.GetLastSection(), nullptr);
    // Removing from an empty course, with or without an index, must simply return. There is
    // nothing to assert beyond getting past these two calls.
    empty.RemovePathElement();
    empty.RemovePathElement(3);
}

TEST_F(PathElementTest, AnElementInsertedAtTheChiselStartsTwoSecondsOfTravelAheadAndPushesTheRestForward) {
    PathScript& path = MakeCourse({m_Plain});
    path.PathLenght = 0.0f;
    path.AddPathElement(ComingFrom::BOTTOM, 0.25f, 0.25f, 0.0f, 0.0f);
    path.AddPathElement(ComingFrom::BOTTOM, 0.25f, 0.25f, 0.0f, 0.0f);
    ChiselScript& chisel = MakeChisel(30.0f);
    chisel.Speed = 12.0f;
    // This static counter is shared by all courses, and it decides whether an insertion keeps its
    // distance from the chisel. The test sets it before each case so the outcome does not hang on
    // what ran earlier.
    PathScript::PathCreatedID = 3;  // not the first course of the process
    // Taken before the insertion, because afterwards index 1 holds the new element and this one
    // has moved to index 2.
    PathElementScript* pushed = path.PathElements[1].Get();

    PathElementScript* inserted = path.InsertPathElement(path.GetCurrentPathElementID(), static_cast<ComingFrom>(-1),
                                                         0.1f, 0.25f, 0.0f, 0.0f);
    ASSERT_EQ(path.PathElements[1].Get(), inserted);
    EXPECT_FLOAT_EQ(inserted->GetTransform().Position().z + inserted->StartPos, 30.0f + 2.0f * 12.0f);

    // The chisel has to remain at z 30 during the steps, since the insertion further down is
    // measured from there.
    States->ChangeState(GameState::IDLE);  // the chisel stands still
    Step(100);
    EXPECT_FLOAT_EQ(pushed->GetTransform().LocalPosition().z + pushed->StartPos,
                    inserted->GetTransform().LocalPosition().z + inserted->EndPos);
    // The inserted element covers 54 to 78, so the pushed one moves from 24 to 78, a shift of 54.
    // The last one keeps its distance and moves by the same amount, from 48 to 102.
    EXPECT_FLOAT_EQ(path.PathElements[3].Get()->GetTransform().LocalPosition().z, 48.0f + 54.0f);

    // On the first course of the process the element is built right at the chisel.
    PathScript::PathCreatedID = 0;
    // The origins are now 0, 54, 78 and 102, so with the chisel at 30 the current index is 0 and
    // the new element goes in front of all the others.
    PathElementScript* atChisel = path.InsertPathElement(path.GetCurrentPathElementID(), static_cast<ComingFrom>(-1),
                                                         0.1f, 0.25f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(atChisel->GetTransform().Position().z + atChisel->StartPos, 30.0f);

    // An index past the end appends.
    PathElementScript* appended = path.InsertPathElement(99, ComingFrom::BOTTOM, 0.1f, 0.25f, 0.0f, 0.0f);
    EXPECT_EQ(path.GetLastPathElement(), appended);
}

TEST_F(PathElementTest, LateralBoundsWidenWithTheSectionsAndNeverShrink) {
    PathElementScript& centred = Spawn(Element("Centred", 0.0f, 24.0f, {{Vector3(0.0f), 24.0f}}));
    EXPECT_FLOAT_EQ(centred.GetWidth(), 0.0f);
    PathElementScript& bare = Spawn(m_Plain);
    // An element starts with its minimum at 1 and its maximum at -1, and sections can only lower
    // the one and raise the other. A minimum above the maximum therefore marks an element whose
    // sections have not touched the bounds.
    EXPECT_FLOAT_EQ(bare.GetPosXmin(), 1.0f);
    EXPECT_FLOAT_EQ(bare.GetPosXmax(), -1.0f);
    PathElementScript& aside = Spawn(Element("Aside", 0.0f, 24.0f, {{Vector3(2.0f, 0, 0), 24.0f}}));
    EXPECT_FLOAT_EQ(aside.GetPosXmin(), 1.0f);  // never reaches the side of 0
    EXPECT_FLOAT_EQ(aside.GetPosXmax(), 2.0f);

    auto wide = Element("Wide", 0.0f, 24.0f, {{Vector3(-1.5f, 0, 0), 24.0f}, {Vector3(1.5f, 0, 0), 24.0f}});
    PathScript& path = MakeCourse({m_Plain});
    path.PathLenght = 0.0f;
    // The course's own bounds start at 0, so the inverted 1 and -1 of a bare element leave them
    // unchanged.
    EXPECT_FLOAT_EQ(path.GetPosXmin(), 0.0f);
    EXPECT_FLOAT_EQ(path.GetPosXmax(), 0.0f);
    path.AddPathElement(wide, ComingFrom::BOTTOM, 0.25f, 0.25f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(path.GetPosXmin(), -1.5f);
    EXPECT_FLOAT_EQ(path.GetPosXmax(), 1.5f);

    path.RemovePathElement(1);
    Step();
    ASSERT_EQ(path.PathElements.size(), 1u);
    // The remaining plain element would give 0 and 0 by itself. The course keeps the widest values
    // it has seen, even after the element that caused them is gone.
    EXPECT_FLOAT_EQ(path.GetPosXmin(), -1.5f);
    EXPECT_FLOAT_EQ(path.GetPosXmax(), 1.5f);
}

TEST_F(PathElementTest, AMissingElementOrKindListContainsNothing) {
    EXPECT_FALSE(PathElementScript::Contains(nullptr, PathElementType::BULLET_BILL));
    PathElementScript& none = Spawn(m_Plain);
    EXPECT_FALSE(none.Contains(PathElementType::BULLET_BILL));
    // IsValide takes a list of unwanted kinds and fails when the element has one of them. An
    // element without kinds passes whatever the list holds.
    EXPECT_TRUE(none.IsValide({PathElementType::SAW, PathElementType::WALL}));

    PathElementScript& saw = Spawn(Element("Saw", 0.0f, 24.0f, {}, {static_cast<int>(PathElementType::SAW)}));
    EXPECT_TRUE(PathElementScript::Contains(&saw, PathElementType::SAW));
    // SAW is second in the list, so the check must look past the first entry. One match is enough
    // to reject the element, and an empty list rejects nothing.
    EXPECT_FALSE(saw.IsValide({PathElementType::WALL, PathElementType::SAW}));
    EXPECT_TRUE(saw.IsValide({PathElementType::WALL}));
    EXPECT_TRUE(saw.IsValide({}));
}

}  // namespace
}  // namespace course_testing
