// Course content that would make a level that can never be won is refused when it is read, naming the file
// and the field; sound content, the shipped content among it, reads as before.

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "game/carving/SectionStraight.h"
#include "game/core/CoreComponents.h"
#include "game/course/PathElementPool.h"
#include "tests/game/course/CourseFixture.h"

#include <string>
#include <vector>

namespace course_testing {
namespace {

using nlohmann::json;

// A course element 24 long (markers at 0 and 24) holding `wood`, of the given kinds.
json ElementWith(const std::vector<json>& wood, std::vector<int> kinds = {}) {
    // An empty `kinds` leaves the element an ordinary one. The wood is added beside the markers,
    // so its z positions are measured on the same scale as the end marker at 24.
    json children = json::parse(R"([{"name": "MarkerStart"}, {"name": "MarkerEnd", "transform": {"position": [0, 0, 24]}}])");
    for (const json& child : wood) children.push_back(child);
    return {{"components", {{{"type", "PathElementScript"}, {"ElementTypes", kinds}}}}, {"children", children}};
}

// A placeholder's length along the course is its z scale, while its Lenght field holds a number of
// steps. This is why a short one is reported on the scale and one without steps on Lenght.
json Placeholder(float z, float lenght, int steps = 2) {
    return {{"name", "Section"},
            {"transform", {{"position", {0, 0, z}}, {"scale", {1, 1, lenght}}}},
            {"components", {{{"type", "SectionMarkerScript"}, {"Lenght", steps}}}}};
}

// Here the component's own Lenght is the length along the course, and the scale plays no part.
json ReadyMade(float z, float lenght) {
    return {{"name", "Section"},
            {"transform", {{"position", {0, 0, z}}}},
            {"components", {{{"type", "SectionStraight"}, {"Lenght", lenght}}}}};
}

// Tests write files into the fixture's content folder, call Reopen and then Read them, so the
// check runs on the same path as real content.
class CourseContentCheckTest : public CourseTest {
protected:
    // Several files can be written in a row, followed by one Reopen before they are looked up.
    void Write(const std::string& name, const json& content) {
        const auto path = Content.Path() / "Templates/Check" / (name + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << content.dump();
    }

    // What reading the file gives: its errors, empty when it was accepted.
    static std::vector<std::string> Read(const std::string& name) {
        const std::string extensions[] = {".json"};
        const engine::ResourceFile* file = engine::Resources::Index().Find("Templates/Check/" + name, extensions);
        EXPECT_NE(file, nullptr) << name;
        if (!file) return {"missing"};
        std::vector<std::string> errors;
        // The file is loaded directly so that the error texts can be collected. A null result and
        // a non-empty error list must go together; one without the other fails the test.
        const bool read = engine::Template::Load(*file, &errors) != nullptr;
        EXPECT_EQ(read, errors.empty()) << name;
        return errors;
    }

    // Closing and opening again makes the content index take in files written since it was last
    // opened.
    void Reopen() {
        engine::Resources::Close();
        engine::Resources::Open(Content.Path());
    }
};

TEST_F(CourseContentCheckTest, WoodOfNoLengthOrShortOfTheEndMarkerIsRefusedNamingTheField) {
    struct Case {
        const char* Name;
        json Content;
        const char* Field;  // empty: accepted
    };
    // The sums behind the cases, against the marker at 24: the second log ends at 10 + 12 = 22 and
    // is refused; 23.6 is 0.4 short and passes; -1 + 26 = 25 passes. Under the moved parent the
    // log is at local 0 but ends at 12 + 12 = 24, so parents' positions must be added up. The
    // finish line ends at 6 + 12 = 18 and passes because of its kind. The two section templates
    // carry the component on their root, so no child name appears in the expected field.
    const Case cases[] = {
        {"ReadyMadeOfNoLength", ElementWith({ReadyMade(0, 0)}), "ReadyMadeOfNoLength/Section/SectionStraight.Lenght"},
        {"ReadyMadeNegative", ElementWith({ReadyMade(0, -24)}), "ReadyMadeNegative/Section/SectionStraight.Lenght"},
        {"ReadyMadeShort", ElementWith({ReadyMade(0, 20)}), "ReadyMadeShort/Section/SectionStraight.Lenght"},
        {"PlaceholderOfNoSteps", ElementWith({Placeholder(0, 24, 0)}),
         "PlaceholderOfNoSteps/Section/SectionMarkerScript.Lenght"},
        {"PlaceholderFlat", ElementWith({Placeholder(0, 0)}), "PlaceholderFlat/Section.transform.scale"},
        {"PlaceholderShort", ElementWith({Placeholder(0, 12, 1)}), "PlaceholderShort/Section.transform.scale"},
        // The furthest wood is named: here the second log, which stops 2 short.
        {"SecondLogShort", ElementWith({ReadyMade(0, 12), ReadyMade(10, 12)}),
         "SecondLogShort/Section/SectionStraight.Lenght"},
        {"SectionTemplateOfNoTrunk",
         {{"components", {{{"type", "SectionStraight"}, {"TrunkLenght", 0}}}}},
         "SectionTemplateOfNoTrunk/SectionStraight.TrunkLenght"},
        {"SectionTemplateOfNoLength",
         {{"components", {{{"type", "SectionStraight"}, {"Lenght", 0}}}}},
         "SectionTemplateOfNoLength/SectionStraight.Lenght"},
        // Accepted: flush, within the join tolerance, past the end, under a moved parent, no wood at all, and a
        // finish line, which nothing follows.
        {"Flush", ElementWith({Placeholder(0, 24)}), ""},
        {"WithinTolerance", ElementWith({ReadyMade(0, 23.6f)}), ""},
        {"PastTheEnd", ElementWith({ReadyMade(-1, 26)}), ""},
        {"UnderAMovedParent",
         ElementWith({{{"name", "Group"}, {"transform", {{"position", {0, 0, 12}}}}, {"children", {ReadyMade(0, 12)}}}}),
         ""},
        {"NoWood", ElementWith({}), ""},
        {"FinishLineShort", ElementWith({Placeholder(6, 12, 1)}, {static_cast<int>(PathElementType::FINISH_LINE)}), ""},
    };
    for (const Case& c : cases) Write(c.Name, c.Content);
    Reopen();
    for (const Case& c : cases) {
        const std::vector<std::string> errors = Read(c.Name);
        if (*c.Field == '\0') {
            EXPECT_TRUE(errors.empty()) << c.Name << ": " << (errors.empty() ? "" : errors[0]);
            continue;
        }
        // Exactly one error is wanted, so a fault is not reported twice under different fields.
        // This must hold before errors[0] is read.
        ASSERT_EQ(errors.size(), 1u) << c.Name;
        const std::string where = std::string("Templates/Check/") + c.Name + ".json: " + c.Field + ": ";
        // Only the start of the message is compared: file, then field. The wording after it can
        // change freely.
        EXPECT_EQ(errors[0].rfind(where, 0), 0u) << errors[0];
        // A refused template is not handed out.
        EXPECT_EQ(engine::Resources::Load<engine::Template>(std::string("Templates/Check/") + c.Name), nullptr);
    }
}

TEST_F(CourseContentCheckTest, TheShippedCourseAndCarvingTemplatesPassTheCheck) {
    // The shipped templates use component types beyond the course and carving ones, and these must
    // be known before the files are read.
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    RegisterGameCoreComponents();  // the obstacles' score texts
    // The fixture's own content is closed first, as the shipped content is opened in its place.
    engine::Resources::Close();
    ASSERT_TRUE(engine::Resources::Open(engine::Resources::DefaultRoot()));
    const std::string extensions[] = {".json"};
    for (const char* folder : {"Templates/Course", "Templates/Carving", "Templates/Obstacles"}) {
        const auto names = engine::Resources::List(folder);
        // A folder that lists nothing would pass the loop below without checking a file, so it
        // counts as a failure.
        EXPECT_FALSE(names.empty()) << folder;
        for (const std::string& name : names) {
            std::vector<std::string> errors;
            EXPECT_NE(engine::Template::Load(*engine::Resources::Index().Find(name, extensions), &errors), nullptr)
                << name << ": " << (errors.empty() ? "" : errors[0]);
        }
    }
}

TEST_F(CourseContentCheckTest, APlaceholderShorterThanHalfATrunkIsReportedWhenTheElementIsBuilt) {
    // Each file is sound alone; together the 5-unit placeholder makes no 12-unit trunk piece.
    Write("Section", {{"components", {{{"type", "SectionStraight"}, {"TrunkLenght", 12}}}}});
    // The placeholder runs from 19 to 24 and meets the end marker, so this file passes on its own.
    // Its 5 units are under 6, half of a 12-unit trunk, so it rounds to no piece at all.
    Write("Stub", ElementWith({Placeholder(19, 5, 1)}));
    Reopen();
    const auto section = engine::Resources::Load<engine::Template>("Templates/Check/Section");
    const auto stub = engine::Resources::Load<engine::Template>("Templates/Check/Stub");
    ASSERT_TRUE(section && stub);
    // The capture begins after both templates have loaded, so the errors it holds come from
    // building the element.
    engine::LogCapture log(engine::LogLevel::Error);
    PathElementScript* element = PathElementPool::Of(World).Take(stub, section, World.CreateObject("Course").GetTransform());
    // The element is still handed out, with a first section of length 0. The problem is reported
    // in the log instead of by a null result.
    ASSERT_NE(element, nullptr);
    EXPECT_FLOAT_EQ(element->GetFirstSection()->Lenght, 0.0f);
    // The messages must name the element, the placeholder with its length, the section file and
    // the marker missed, as the cause lies in two files that are each accepted alone.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Course element 'Stub': its placeholder 'Section' is 5 long"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Templates/Check/Section.json"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "short of its end marker at 24"));
}

}  // namespace
}  // namespace course_testing
