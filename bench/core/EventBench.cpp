// Raising an event to many handlers.

#include "engine/core/Event.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

class Listener final : public Component {
public:
    void OnScore(int score) { m_Total += score; }
    int Total() const { return m_Total; }

private:
    int m_Total = 0;
};

// Member handlers on live components: each raise checks that the owner still lives.
void BM_RaiseToComponentHandlers(benchmark::State& state) {
    World world;
    Event<int> onScore;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) onScore.Add<&Listener::OnScore>(&world.CreateObject().AddComponent<Listener>());
    for (auto _ : state) onScore.Raise(1);
    state.SetItemsProcessed(state.iterations() * count);
}

// Connected functions (scoped connections held by the caller).
void BM_RaiseToConnectedFunctions(benchmark::State& state) {
    Event<int> onScore;
    int total = 0;
    std::vector<Connection> connections;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) connections.push_back(onScore.Connect([&total](int s) { total += s; }));
    for (auto _ : state) {
        onScore.Raise(1);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_RaiseToComponentHandlers)->Arg(100);
BENCHMARK(BM_RaiseToConnectedFunctions)->Arg(100);

}  // namespace
