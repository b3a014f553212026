// Making and destroying objects from a template.

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

// Plain values only. c_Piece sets Radius to 0.2 and leaves Offset at its default.
class Body final : public Component {
public:
    float Radius = 0.5f;
    Vector3 Offset{0.0f};
    template <class V>
    void Visit(V& v) {
        v.Field("Radius", Radius);
        v.Field("Offset", Offset);
    }
};

// Holds one reference to an object and one to a component, so the piece covers both kinds.
class Chase final : public Component {
public:
    float Speed = 1.0f;
    Handle<Object> Target;
    Handle<Body> Hit;
    template <class V>
    void Visit(V& v) {
        v.Field("Speed", Speed);
        v.Field("Target", Target);
        v.Field("Hit", Hit);
    }
};

// Three objects, three components, two references: a small effect or course piece.
constexpr const char* c_Piece = R"({
    "name": "Piece",
    "components": [{"type": "Chase", "Speed": 3, "Target": {"ref": "Tip"}, "Hit": {"ref": "Body"}}],
    "children": [
        {"name": "Body", "transform": {"position": [0, 1, 0]}, "components": [{"type": "Body", "Radius": 0.2}]},
        {"name": "Tip", "transform": {"position": [0, 2, 0]}}
    ]
})";

// Both types are registered before the parse because c_Piece names them. The result may be null,
// which the callers check.
std::shared_ptr<Template> MakePiece() {
    Log::SetLevel(LogLevel::Warning);
    ComponentRegistry::Register<Body>("Body");
    ComponentRegistry::Register<Chase>("Chase");
    return Template::Parse(nlohmann::json::parse(c_Piece), "Piece.json");
}

// Times the whole life of a batch: making it, asking for its destruction, and the frame that
// carries this out.
void BM_CreateAndDestroyFromTemplate(benchmark::State& state) {
    std::shared_ptr<Template> piece = MakePiece();
    if (!piece) return state.SkipWithError("the template was refused");
    World world;
    const auto count = static_cast<size_t>(state.range(0));
    // Allocated once outside the timed loop, and each iteration overwrites the slots.
    std::vector<Object*> made(count);
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) made[i] = Instantiate(*piece, Vector3(0.0f), Quaternion(1, 0, 0, 0));
        for (Object* object : made) world.Destroy(object);
        world.Frame(1.0f / 60.0f);  // OnDestroy and freeing happen at the end of the frame
    }
    // An item is one whole piece: 10000 pieces count as 10000 items, though they hold 30000
    // objects.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}

// The same, timing only the making (Awake and OnEnable included).
void BM_InstantiateFromTemplate(benchmark::State& state) {
    std::shared_ptr<Template> piece = MakePiece();
    if (!piece) return state.SkipWithError("the template was refused");
    World world;
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<Object*> made(count);
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) made[i] = Instantiate(*piece, Vector3(0.0f), Quaternion(1, 0, 0, 0));
        // The clean-up is off the clock but still runs in every iteration; without it the world
        // would grow by another batch each time.
        state.PauseTiming();
        for (Object* object : made) world.Destroy(object);
        // Destroyed objects are freed only at the end of a frame, so this must run before the next
        // batch is made.
        world.Frame(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}

// The 10000 reaches the function as state.range(0), the number of pieces made in each iteration.
BENCHMARK(BM_CreateAndDestroyFromTemplate)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstantiateFromTemplate)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
