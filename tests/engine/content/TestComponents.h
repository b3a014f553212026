/*
 * Supplies components whose Visit methods hand saved members and their names to a visitor, so one
 * template describes the fields to whatever visits them. Spin gathers the harder field kinds:
 * handles to an object, a component and an interface, a vector of handles, a nested struct and
 * shared pointers. Members left out of Visit, such as its counters, stay invisible to visitors.
 */
#pragma once
// Components the content tests build templates from.

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/core/Curve.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace content_test {

class ISharp {
public:
    virtual ~ISharp() = default;
    virtual float Edge() const = 0;
};

// Deriving from both bases lets one instance be the target of a Handle<Sphere> and of a
// Handle<ISharp>.
class Sphere : public engine::Component, public ISharp {
public:
    float Radius = 0.5f;
    float Edge() const override { return Radius; }
    template <class V>
    void Visit(V& v) {
        v.Field("Radius", Radius);
    }
};

// Not a component: Spin holds it by value, so its Target handle sits one level below the
// component's own fields.
struct Anchor {
    int Count = 0;
    engine::Handle<engine::Object> Target;
    template <class V>
    void Visit(V& v) {
        v.Field("Count", Count);
        v.Field("Target", Target);
    }
};

class Spin final : public engine::Component {
public:
    float Speed = 1.0f;
    std::string Label = "spin";
    engine::Handle<engine::Object> Target;
    engine::Handle<Sphere> Body;
    engine::Handle<ISharp> Sharp;
    std::vector<engine::Handle<engine::Object>> Chain;
    Anchor Pin;
    std::shared_ptr<engine::Curve> Ease;
    std::shared_ptr<engine::Template> Spawn;

    // What Awake saw: the references are already set when it runs.
    bool AwakeSawTarget = false;
    int Awakes = 0;
    int Starts = 0;
    float Runtime = 0.0f;  // not a field: a copy starts without it

    template <class V>
    void Visit(V& v) {
        v.Field("Speed", Speed);
        v.Field("Label", Label);
        v.Field("Target", Target);
        v.Field("Body", Body);
        v.Field("Sharp", Sharp);
        v.Field("Chain", Chain);
        v.Field("Pin", Pin);
        v.Field("Ease", Ease);
        v.Field("Spawn", Spawn);
    }

protected:
    void Awake() override {
        ++Awakes;
        // Recorded here because a look at Target after the build could not tell whether it was set
        // before or after Awake.
        AwakeSawTarget = !Target.IsNone();
    }
    void Start() override { ++Starts; }
};

// A component with no fields at all.
class Marker final : public engine::Component {};

inline void RegisterTestComponents() {
    engine::ComponentRegistry::Register<Sphere>("Sphere");
    engine::ComponentRegistry::Register<Spin>("Spin");
    engine::ComponentRegistry::Register<Marker>("Marker");
}

}  // namespace content_test
