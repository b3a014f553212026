#pragma once
// A course built in code: the state manager in PLAY, a camera object to stream from, and element templates
// written inline. Elements have markers at StartPos and EndPos and optional ready-made sections.

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/carving/CarvingComponents.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Levels/Level.h"
#include "game/course/CourseComponents.h"
#include "game/course/PathElementScript.h"
#include "game/course/PathScript.h"
#include "tests/support/TestWorld.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace course_testing {

using engine::Vector3;

// A ready-made straight section of an element template: its local position and length; capped at both ends
// when `capped`.
struct SectionSpec {
    Vector3 Position{0.0f};
    float Lenght = 24.0f;
    bool Capped = false;
};

class CourseTest : public testing_support::WorldTest {
protected:
    ~CourseTest() override { engine::Resources::Close(); }

    CourseTest() {
        // The one file the element templates name: the cap of capped sections.
        std::filesystem::create_directories(Content.Path() / "Templates/Test");
        std::ofstream(Content.Path() / "Templates/Test/Cap.json") << R"({"name": "Cap"})";
        engine::Resources::Open(Content.Path());
        RegisterCarvingComponents();
        RegisterCourseComponents();
        States = &World.CreateObject("GameStateManager").AddComponent<GameStateManager>();
        States->ChangeState(GameState::PLAY);
        Camera = &World.CreateObject("Camera");
    }

    static std::shared_ptr<engine::Template> Element(const std::string& name, float start, float end,
                                                    const std::vector<SectionSpec>& sections = {},
                                                    std::vector<int> kinds = {}) {
        nlohmann::json children = nlohmann::json::array();
        children.push_back({{"name", "MarkerStart"}, {"transform", {{"position", {0, 0, start}}}}});
        children.push_back({{"name", "MarkerEnd"}, {"transform", {{"position", {0, 0, end}}}}});
        int i = 0;
        for (const SectionSpec& s : sections) {
            nlohmann::json section{{"type", "SectionStraight"}, {"Lenght", s.Lenght}};
            if (s.Capped) {
                section["StartExtremityRef"] = "Templates/Test/Cap";
                section["EndExtremityRef"] = "Templates/Test/Cap";
            }
            children.push_back({{"name", "Section" + std::to_string(i++)},
                                {"transform", {{"position", {s.Position.x, s.Position.y, s.Position.z}}}},
                                {"components", {section}}});
        }
        nlohmann::json root{{"name", name},
                            {"components", {{{"type", "PathElementScript"}, {"ElementTypes", kinds}}}},
                            {"children", children}};
        return engine::Template::Parse(root, "Templates/Test/" + name + ".json");
    }

    // A course on its own object whose level hands out `pool` (in turn when it holds several).
    PathScript& MakeCourse(std::vector<PathElementRef> pool) {
        engine::Object& object = World.CreateObject("Path");
        PathScript& path = object.AddComponent<PathScript>();
        auto level = std::make_shared<LvlPathSpecific>(std::move(pool), true);
        level->DefineLevelContent();
        path.Init(level);
        path.CameraTransform = Camera;
        return path;
    }

    void MoveCamera(float z) { Camera->GetTransform().SetPosition(Vector3(0.0f, 0.0f, z)); }

    static std::vector<int> Ids(const PathScript& path) {
        std::vector<int> ids;
        for (const auto& handle : path.PathElements)
            if (const PathElementScript* element = handle.Get()) ids.push_back(element->ID);
        return ids;
    }

    testing_support::TempDir Content;
    GameStateManager* States = nullptr;
    engine::Object* Camera = nullptr;
};

}  // namespace course_testing
