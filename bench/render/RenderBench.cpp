// The per-frame render work of the carving: a 20,000-vertex mesh rebuilt and re-uploaded every frame (the
// trench and the shaving), and 2,000 live particles simulated and drawn. Each runs on the null device and,
// when a display is available (Xvfb in CI), on the GL device; without one the GL variants report an error
// and are skipped.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/platform/Display.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace engine;

constexpr int c_Rings = 200;
constexpr int c_RingVertices = 100;  // 20,000 vertices

// One window for every GL benchmark of the run; null when there is no display.
Window* SharedWindow() {
    static std::unique_ptr<Window> window = [] {
        if (!std::getenv("DISPLAY")) return std::unique_ptr<Window>();
        Log::SetLevel(LogLevel::Warning);
        WindowOptions options;
        options.Visible = false;
        options.Vsync = false;
        return Window::Create(options);
    }();
    return window.get();
}

// A half-pipe along z, like the trench: rings of vertices whose depth wobbles with `phase`, the inner and
// outer halves of the triangles in two sub-meshes. Rebuilt from scratch each call, as the carving does.
class Trench {
public:
    void Rebuild(Mesh& mesh, float phase) {
        m_Positions.clear();
        m_UVs.clear();
        m_Inner.clear();
        m_Outer.clear();
        for (int r = 0; r < c_Rings; ++r) {
            const float z = static_cast<float>(r) * 0.05f;
            const float depth = 0.2f + 0.05f * std::sin(z * 3.0f + phase);
            for (int i = 0; i < c_RingVertices; ++i) {
                const float a = static_cast<float>(i) / (c_RingVertices - 1) * 3.14159265f;
                m_Positions.emplace_back(std::cos(a) * 0.5f, -std::sin(a) * depth, z);
                m_UVs.emplace_back(static_cast<float>(i) / (c_RingVertices - 1), z);
            }
        }
        for (int r = 0; r + 1 < c_Rings; ++r) {
            for (int i = 0; i + 1 < c_RingVertices; ++i) {
                const auto a = static_cast<uint32_t>(r * c_RingVertices + i);
                const uint32_t b = a + 1, c = a + c_RingVertices, d = c + 1;
                auto& into = i < c_RingVertices / 2 ? m_Inner : m_Outer;
                for (uint32_t k : {a, c, b, b, c, d}) into.push_back(k);
            }
        }
        mesh.SetVertices(m_Positions);
        mesh.SetUVs(m_UVs);
        mesh.SetSubMeshCount(2);
        mesh.SetTriangles(m_Inner, 0, false);
        mesh.SetTriangles(m_Outer, 1, false);
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
    }

private:
    std::vector<Vector3> m_Positions;
    std::vector<Vector2> m_UVs;
    std::vector<uint32_t> m_Inner;
    std::vector<uint32_t> m_Outer;
};

void ReportAllocations(benchmark::State& state, uint64_t before) {
    const auto allocations = static_cast<double>(diagnostics::AllocationCount() - before);
    state.counters["allocs/frame"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
}

// The CPU side alone: arrays, indices, normals, bounds.
void BM_RebuildMesh20k(benchmark::State& state) {
    Mesh mesh("Trench");
    Trench trench;
    float phase = 0.0f;
    trench.Rebuild(mesh, phase);
    const uint64_t before = diagnostics::AllocationCount();
    for (auto _ : state) {
        trench.Rebuild(mesh, phase += 0.01f);
        benchmark::DoNotOptimize(mesh.GetBounds());
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * c_Rings * c_RingVertices);
}
BENCHMARK(BM_RebuildMesh20k)->Unit(benchmark::kMicrosecond);

// The mesh's own share of a rebuild: the arrays handed over (generated once), triangles set, normals and
// bounds recalculated.
void BM_MeshSetAndRecalculate20k(benchmark::State& state) {
    Mesh source("Source");
    Trench trench;
    trench.Rebuild(source, 0.0f);
    Mesh mesh("Trench");
    auto rebuild = [&] {
        mesh.SetVertices(source.Vertices());
        mesh.SetUVs(source.UVs());
        mesh.SetSubMeshCount(2);
        mesh.SetTriangles(source.Triangles(0), 0, false);
        mesh.SetTriangles(source.Triangles(1), 1, false);
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
    };
    rebuild();
    const uint64_t before = diagnostics::AllocationCount();
    for (auto _ : state) {
        rebuild();
        benchmark::DoNotOptimize(mesh.GetBounds());
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * c_Rings * c_RingVertices);
}
BENCHMARK(BM_MeshSetAndRecalculate20k)->Unit(benchmark::kMicrosecond);

// Rebuilt and uploaded to the null device (which copies into its CPU buffers as GL would receive them).
void BM_RebuildAndUploadMesh20kNull(benchmark::State& state) {
    NullDevice device;
    Mesh mesh("Trench");
    Trench trench;
    float phase = 0.0f;
    trench.Rebuild(mesh, phase);
    device.Upload(mesh);
    const uint64_t before = diagnostics::AllocationCount();
    for (auto _ : state) {
        trench.Rebuild(mesh, phase += 0.01f);
        device.Upload(mesh);
    }
    ReportAllocations(state, before);
    state.counters["reallocations"] = device.Record(mesh)->Reallocations;
    state.SetItemsProcessed(state.iterations() * c_Rings * c_RingVertices);
}
BENCHMARK(BM_RebuildAndUploadMesh20kNull)->Unit(benchmark::kMicrosecond);

// Rebuilt and uploaded to GL; glFinish makes the upload's cost land in the frame that caused it.
void BM_RebuildAndUploadMesh20kGL(benchmark::State& state) {
    if (!SharedWindow()) {
        state.SkipWithError("no display");
        return;
    }
    std::unique_ptr<GlDevice> device = GlDevice::Create();
    if (!device) {
        state.SkipWithError("no GL device");
        return;
    }
    Mesh mesh("Trench");
    Trench trench;
    float phase = 0.0f;
    trench.Rebuild(mesh, phase);
    device->UploadMesh(mesh);
    glFinish();
    const uint64_t before = diagnostics::AllocationCount();
    for (auto _ : state) {
        trench.Rebuild(mesh, phase += 0.01f);
        device->UploadMesh(mesh);
        glFinish();
    }
    ReportAllocations(state, before);
    state.counters["reallocations"] = device->Stats().BufferReallocations;
    state.SetItemsProcessed(state.iterations() * c_Rings * c_RingVertices);
}
BENCHMARK(BM_RebuildAndUploadMesh20kGL)->Unit(benchmark::kMicrosecond);

// A world frame with one system holding about 2,000 live particles (2,000 a second living 1 s), rendered
// by a camera looking at them: simulation, packing of the instances, culling and the draw.
void RunParticleFrames(benchmark::State& state, RenderBackend backend) {
    World world;
    Renderer renderer(world, backend);
    Object& camera = world.CreateObject("Camera");
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.AddComponent<Camera>();
    auto& fx = world.CreateObject("Fx").AddComponent<ParticleSystem>();
    fx.RateOverTime = 2000.0f;
    fx.MaxParticles = 5000;
    fx.StartLifetime = 1.0f;
    fx.StartSpeed = FloatRange(1.0f, 3.0f);
    fx.StartSize = FloatRange(0.05f, 0.2f);
    fx.GravityModifier = 0.3f;
    fx.ColorOverLifetime = true;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i) world.Frame(dt);  // 2 s: full and steady
    const uint64_t before = diagnostics::AllocationCount();
    for (auto _ : state) {
        world.Frame(dt);
        if (backend == RenderBackend::OpenGL) glFinish();
    }
    ReportAllocations(state, before);
    state.counters["particles"] = fx.ParticleCount();
}

void BM_Particles2000Null(benchmark::State& state) { RunParticleFrames(state, RenderBackend::Null); }
BENCHMARK(BM_Particles2000Null)->Unit(benchmark::kMicrosecond);

void BM_Particles2000GL(benchmark::State& state) {
    if (!SharedWindow()) {
        state.SkipWithError("no display");
        return;
    }
    RunParticleFrames(state, RenderBackend::OpenGL);
}
BENCHMARK(BM_Particles2000GL)->Unit(benchmark::kMicrosecond);

}  // namespace
