// Tween runner cost per frame, and proof that a frame of running tweens allocates nothing.
//
// Each benchmark reports "allocs/frame": heap allocations counted by engine_diagnostics (linked in, it replaces
// this binary's operator new), divided by the frames run after warm-up. Steady state must show 0.

#include "engine/core/World.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

constexpr float c_Dt = 1.0f / 60.0f;

// A scene of `count` objects, each with one endless tween: a mix of moves, scales, raw and shortest rotations,
// and plain values with a per-frame callback, as a busy interface would have.
struct Widgets {
    explicit Widgets(int count) {
        for (int i = 0; i < count; ++i) {
            Transform& t = Game.CreateObject("Widget").GetTransform();
            const float d = 0.4f + 0.01f * static_cast<float>(i % 50);
            switch (i % 5) {
                case 0: Tween::MoveLocal(t, {1, 2, 0}, d).SetLoops(-1, LoopMode::Yoyo).SetEase(Ease::InOutCubic); break;
                case 1: Tween::Scale(t, 1.2f, d).SetLoops(-1, LoopMode::Yoyo).SetEase(Ease::OutBack); break;
                case 2: Tween::RotateLocal(t, Vector3(0, 0, 720), d, RotationPath::Raw).SetLoops(-1); break;
                case 3: Tween::Rotate(t, Vector3(0, 90, 0), d).SetLoops(-1, LoopMode::Yoyo); break;
                case 4:
                    Tween::Value(0.0f, 1.0f, d, [this](float v) { Sink += v; })
                        .SetLoops(-1, LoopMode::Yoyo)
                        .OnUpdate([this] { ++Updates; });
                    break;
            }
        }
    }

    engine::World Game;
    float Sink = 0.0f;
    int Updates = 0;
};

void ReportAllocations(benchmark::State& state, uint64_t before) {
    const auto allocations = static_cast<double>(diagnostics::AllocationCount() - before);
    state.counters["allocs/frame"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
}

// The runner's pass alone.
void BM_TweensAdvance(benchmark::State& state) {
    Widgets scene(static_cast<int>(state.range(0)));
    TweenRunner& runner = TweenRunner::Of(scene.Game);
    for (int i = 0; i < 10; ++i) runner.Advance(c_Dt, c_Dt);
    const uint64_t before = diagnostics::AllocationCount();
    for (auto _ : state) runner.Advance(c_Dt, c_Dt);
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(scene.Sink);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweensAdvance)->Arg(1000)->Arg(10000);

// Moves only: the runner's own cost, without the trigonometry of rotations.
void BM_MoveTweensAdvance(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    for (int i = 0; i < count; ++i) {
        Transform& t = world.CreateObject("Widget").GetTransform();
        Tween::MoveLocal(t, {1, 2, 0}, 0.5f).SetLoops(-1, LoopMode::Yoyo).SetEase(Ease::InOutCubic);
    }
    TweenRunner& runner = TweenRunner::Of(world);
    for (int i = 0; i < 10; ++i) runner.Advance(c_Dt, c_Dt);
    const uint64_t before = diagnostics::AllocationCount();
    for (auto _ : state) runner.Advance(c_Dt, c_Dt);
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_MoveTweensAdvance)->Arg(1000);

// A whole world frame with the tweens in it, as the game runs it.
void BM_WorldFrameWithTweens(benchmark::State& state) {
    Widgets scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) scene.Game.Frame(c_Dt);
    const uint64_t before = diagnostics::AllocationCount();
    for (auto _ : state) scene.Game.Frame(c_Dt);
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(scene.Sink);
}
BENCHMARK(BM_WorldFrameWithTweens)->Arg(1000);

// Tweens that finish and are replaced all the time (a tween of three frames on every object, remade on
// completion): pooled records and inline callbacks keep even this free of allocation.
void BM_TweenChurn(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    std::vector<Transform*> widgets;
    for (int i = 0; i < count; ++i) widgets.push_back(&world.CreateObject("Widget").GetTransform());
    int remade = 0;
    auto start = [&](Transform& t) {
        Tween::Scale(t, 1.5f, 3 * c_Dt).SetEase(Ease::OutQuad).OnComplete([&remade] { ++remade; });
    };
    for (Transform* t : widgets) start(*t);
    TweenRunner& runner = TweenRunner::Of(world);
    auto frame = [&] {
        runner.Advance(c_Dt, c_Dt);
        for (int i = 0; i < count && runner.ActiveCount() < static_cast<size_t>(count); ++i) start(*widgets[i]);
    };
    for (int i = 0; i < 30; ++i) frame();
    const uint64_t before = diagnostics::AllocationCount();
    for (auto _ : state) frame();
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(remade);
}
BENCHMARK(BM_TweenChurn)->Arg(1000);

// Endless sequences of several steps with callbacks, like pulsing buttons and sliding panels.
void BM_Sequences(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    int beats = 0;
    for (int i = 0; i < count; ++i) {
        Transform& t = world.CreateObject("Panel").GetTransform();
        Sequence::Create()
            .Append(Tween::Scale(t, 1.05f, 0.5f).SetEase(Ease::InOutCubic))
            .Append(Tween::Scale(t, 1.0f, 0.5f).SetEase(Ease::InOutCubic))
            .Join(Tween::MoveLocal(t, {0, 10, 0}, 0.25f))
            .AppendCallback([&beats] { ++beats; })
            .AppendInterval(0.1f)
            .SetLoops(-1);
    }
    TweenRunner& runner = TweenRunner::Of(world);
    for (int i = 0; i < 120; ++i) runner.Advance(c_Dt, c_Dt);
    const uint64_t before = diagnostics::AllocationCount();
    for (auto _ : state) runner.Advance(c_Dt, c_Dt);
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(beats);
    state.SetItemsProcessed(state.iterations() * count * 3);
}
BENCHMARK(BM_Sequences)->Arg(300);

}  // namespace

BENCHMARK_MAIN();
