#pragma once
// A chisel on a course built in code: the state manager in PLAY, the level manager holding the course, the
// gameplay manager, the input manager and control schemes, and the templates (shaving, end cap) written into a
// temporary content folder. Elements are laid end to end with PathScript::AddPathElement; the course adds
// nothing of its own.

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderComponents.h"
#include "game/carving/CarvingComponents.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/GameplayManager.h"
#include "game/carving/Section.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/CoreComponents.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Input/InputManager.h"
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

namespace chisel_testing {

using engine::Vector3;

// A ready-made straight section of an element: local position, length, deepest cut, capped at both ends.
struct Trunk {
    Vector3 Position{0.0f};
    float Lenght = 24.0f;
    bool Capped = false;
    float MaxDepth = 1.19f;
};

class ChiselTest : public testing_support::WorldTest {
protected:
    ChiselTest() {
        Write("Templates/Test/Cap.json", {{"name", "Cap"}, {"components", {{{"type", "RigidBody"}, {"IsKinematic", true}}}}});
        Write("Templates/Test/Spiral.json", SpiralJson());
        engine::Resources::Open(m_Content.Path());
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        RegisterGameCoreComponents();
        RegisterCarvingComponents();
        RegisterCourseComponents();

        States = &World.CreateObject("GameStateManager").AddComponent<GameStateManager>();
        States->ChangeState(GameState::PLAY);
        Levels = &World.CreateObject("LevelManager").AddComponent<LevelManagerScript>();
        Gameplay = &World.CreateObject("GameplayManager").AddComponent<GameplayManager>();
        World.CreateObject("Input").AddComponent<InputManager>();

        engine::Object& path = World.CreateObject("Path");
        Path = &path.AddComponent<PathScript>();
        Levels->CurrentPath = Path;
        auto level = std::make_shared<LvlPathSpecific>(std::vector<PathElementRef>{Element("Plain", {})}, true);
        level->DefineLevelContent();
        Levels->CurrentLevel = level;
        Path->level = level;
        Path->PathLenght = 0.0f;
    }

    ~ChiselTest() override { engine::Resources::Close(); }

    // An element 24 units long (markers at 0 and 24) with the given sections.
    std::shared_ptr<engine::Template> Element(const std::string& name, const std::vector<Trunk>& trunks,
                                             std::vector<int> kinds = {}) {
        nlohmann::json children = nlohmann::json::array();
        children.push_back({{"name", "MarkerStart"}});
        children.push_back({{"name", "MarkerEnd"}, {"transform", {{"position", {0, 0, 24}}}}});
        int i = 0;
        for (const Trunk& t : trunks) {
            nlohmann::json section{{"type", "SectionStraight"}, {"Lenght", t.Lenght}, {"MaxDepth", t.MaxDepth}};
            if (t.Capped) section["EndExtremityRef"] = "Templates/Test/Cap";
            children.push_back({{"name", "Section" + std::to_string(i++)},
                                {"transform", {{"position", {t.Position.x, t.Position.y, t.Position.z}}}},
                                {"components", {section}}});
        }
        return engine::Template::Parse({{"name", name},
                                        {"components", {{{"type", "PathElementScript"}, {"ElementTypes", kinds}}}},
                                        {"children", children}},
                                       "Templates/Test/" + name + ".json");
    }

    PathElementScript* Lay(const std::shared_ptr<engine::Template>& element) {
        return Path->AddPathElement(element, nullptr, static_cast<ComingFrom>(-1), 0.0f, 0.0f, 0.0f, 0.0f);
    }

    // The shaving the plain chisel cuts (Templates/Test/Spiral).
    static nlohmann::json SpiralJson() {
        return {{"name", "Spiral"},
                {"layer", 11},
                {"components",
                 {{{"type", "MeshFilter"}},
                  {{"type", "MeshRenderer"}},
                  {{"type", "SpiralMesh"}},
                  {{"type", "SpiralScrit"},
                   {"RadiusByAngle", {{"Keys", {{{"Time", 0}, {"Value", 0.15}}, {{"Time", 3600}, {"Value", 1.2}}}}}},
                   {"MinResolutionInDeg", 10}},
                  {{"type", "RigidBody"}, {"IsKinematic", true}, {"UseGravity", false}},
                  {{"type", "MeshCollider"}, {"IsTrigger", true}, {"Convex", true}}}}};
    }

    // The plain chisel: a root with its controls, a body and an empty look.
    static nlohmann::json ChiselJson() {
        return {{"name", "Chisel"},
                {"layer", 10},
                {"components",
                 {{{"type", "ControllerManager"}},
                  {{"type", "ChiselScript"},
                   {"Chisel", {{"ref", "Body"}}},
                   {"SkinContainer", {{"ref", "Body/Visual"}}},
                   {"SpiralRef", "Templates/Test/Spiral"},
                   {"DefaultHeight", 0.6}}}},
                {"children",
                 {{{"name", "Body"}, {"transform", {{"position", {0, 0.6, 0}}}}, {"children", {{{"name", "Visual"}}}}}}}};
    }

    // The chisel at course z `z`, its body lifted, started (its first frame ran, standing still).
    ChiselScript& MakeChisel(float z, const nlohmann::json& chisel = ChiselJson(), float dt = c_Dt) {
        auto made = engine::Template::Parse(chisel, "Templates/Test/Chisel.json");
        engine::Object* root = engine::Instantiate(made, Vector3(0.0f, 0.0f, z), engine::Quaternion(1, 0, 0, 0));
        Chisel = root->GetComponent<ChiselScript>();
        // Its first frame (Start lifts it) without moving on.
        Chisel->StopMoving = true;
        Step(1, dt);
        Chisel->StopMoving = false;
        return *Chisel;
    }

    // Frames with the finger held down (what the input manager does on every held frame).
    void StepHeld(int frames) {
        for (int i = 0; i < frames; ++i) {
            Chisel->RequestMoveDown();
            Step();
        }
    }

    engine::Transform& Body() const { return Chisel->ChiselTransform(); }
    float BodyZ() const { return Body().Position().z; }

    // Holds until the body reaches course z `z` (at most `limit` frames).
    void HoldUntil(float z, int limit = 2000) {
        for (int i = 0; i < limit && BodyZ() < z; ++i) StepHeld(1);
    }

    std::vector<SpiralScrit*> Shavings() const { return World.FindObjectsOfType<SpiralScrit>(); }

    GameStateManager* States = nullptr;
    LevelManagerScript* Levels = nullptr;
    GameplayManager* Gameplay = nullptr;
    PathScript* Path = nullptr;
    ChiselScript* Chisel = nullptr;

protected:
    // Written after construction, a template is found once the content is opened again (ReopenContent).
    void Write(const std::string& file, const nlohmann::json& json) {
        const std::filesystem::path path = m_Content.Path() / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << json.dump(2);
    }
    void ReopenContent() {
        engine::Resources::Close();
        engine::Resources::Open(m_Content.Path());
    }

private:

    testing_support::TempDir m_Content;
};

}  // namespace chisel_testing
