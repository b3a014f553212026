// One frame of the world over many behaviours.

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

// The cheapest behaviour: measures the cost of the frame loop itself.
class Idle final : public Component {
protected:
    void Update() override { benchmark::DoNotOptimize(this); }
};

// A behaviour that does typical small work: moves and turns its object each frame.
class Mover final : public Component {
protected:
    void Update() override {
        GetTransform().Translate({0.0f, 0.0f, Time::DeltaTime()});
        GetTransform().Rotate({0.0f, 1.0f, 0.0f}, 30.0f * Time::DeltaTime());
    }
};

template <class Behaviour>
void FrameOverBehaviours(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    World world;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) world.CreateObject("Behaviour").AddComponent<Behaviour>();
    world.Frame(1.0f / 60.0f);  // Start runs in the first frame
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_FrameIdleBehaviours(benchmark::State& state) { FrameOverBehaviours<Idle>(state); }
void BM_FrameMovingBehaviours(benchmark::State& state) { FrameOverBehaviours<Mover>(state); }

BENCHMARK(BM_FrameIdleBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMovingBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
