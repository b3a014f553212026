// Heap allocations of the wreck magnet's pulls: under "MagnetWrecks" a dozen pieces, each on its first pull, rise
// and fly into a chisel with their trails drawn by the null renderer, at 30 frames a second, and are caught; from
// the frame after they are switched on (their pool's business), the pull allocates nothing: a piece's trail keeps
// room for the points it draws from when the piece is made.

#include "engine/content/Template.h"
#include "engine/core/World.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/carving/CarvingComponents.h"
#include "game/carving/ChiselScript.h"
#include "game/core/CoreComponents.h"
#include "game/course/CourseComponents.h"
#include "game/course/MagnetCollectable.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "tests/game/core/FlowFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vector3;

constexpr float c_Frame = 1.0f / 30.0f;
constexpr int c_Pieces = 12;

class WreckPullAllocationTest : public game_testing::FlowFixture {
protected:
    WreckPullAllocationTest() {
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        RegisterGameCoreComponents();
        RegisterCarvingComponents();
        RegisterCourseComponents();
        OstrelVeyra::SetCohortOverride("MagnetWrecks");
        m_Renderer = std::make_unique<engine::Renderer>(World, engine::RenderBackend::Null);
        engine::Object& camera = World.CreateObject("Camera");
        camera.SetTag(engine::Camera::c_MainCameraTag);
        camera.AddComponent<engine::Camera>();
        camera.GetTransform().SetPosition(Vector3(0.0f, 6.0f, -10.0f));
        // A chisel that stands still: the pieces are drawn to its body.
        engine::Object& chisel = World.CreateObject("Chisel");
        chisel.AddComponent<ChiselScript>();
        chisel.SetActive(false);
        World.CreateObject("Body", &chisel.GetTransform()).AddComponent<engine::BoxCollider>();
        m_Brick = engine::Template::Parse(
            {{"name", "Brick"},
             {"components", {{{"type", "RigidBody"}}, {{"type", "BoxCollider"}}, {{"type", "MagnetCollectable"}}}}},
            "Templates/Test/Brick.json");
        for (int i = 0; i < c_Pieces; ++i) Pieces.push_back(m_Brick->Build(World, nullptr)->GetComponent<MagnetCollectable>());
    }
    ~WreckPullAllocationTest() override {
        World.Shutdown();
        m_Renderer.reset();
        OstrelVeyra::SetCohortOverride({});
    }

    // Every piece switched on at its place ahead of the chisel and pulled; the frames until all are caught.
    int PullAll(uint64_t& allocated) {
        for (int i = 0; i < c_Pieces; ++i) {
            MagnetCollectable& piece = *Pieces[static_cast<size_t>(i)];
            piece.GetObject().SetActive(false);
            piece.GetTransform().SetPosition(Vector3(static_cast<float>(i % 4) - 1.5f, 0.5f, 15.0f + 2.0f * i));
            piece.GetObject().SetActive(true);
            piece.StartMagnet(0.0f, nullptr);
        }
        int frames = 0;
        for (; frames < 30 * 10 && Flying(); ++frames) {
            const engine::diagnostics::AllocationScope allocations;
            World.Frame(c_Frame);
            if (frames == 0) continue;
            allocated += allocations.Count();
            if (allocations.Count() > 0) ADD_FAILURE() << allocations.Count() << " allocations in frame " << frames;
        }
        return frames;
    }

    bool Flying() const {
        for (const MagnetCollectable* piece : Pieces)
            if (piece->GetObject().ActiveSelf()) return true;
        return false;
    }

    std::vector<MagnetCollectable*> Pieces;

private:
    std::unique_ptr<engine::Renderer> m_Renderer;
    std::shared_ptr<engine::Template> m_Brick;
};

TEST_F(WreckPullAllocationTest, PiecesFlyIntoTheChiselWithoutAllocating) {
    World.Frame(c_Frame);
    uint64_t allocated = 0;
    const int frames = PullAll(allocated);
    EXPECT_FALSE(Flying()) << "every piece was caught";
    EXPECT_GT(frames, 10) << "the pieces flew for a while";
    ASSERT_NE(Pieces.front()->GetComponent<engine::TrailRenderer>(), nullptr) << "they have trails";
    EXPECT_EQ(allocated, 0u);
}

}  // namespace
