#pragma once
// Keys over time for the objects below an animator, and events at given times. Each track drives one property
// of one object, found by its path of child names from the animator's object ("" is the object itself):
//
//     {"Name": "Open", "Length": 0.5, "Loop": false,
//      "Tracks": [
//        {"Path": "Lid", "Property": "LocalEulerAngles", "X": {"Keys": [{"Time": 0, "Value": 0}, {"Time": 0.5, "Value":
//        -110}]}},
//        {"Path": "Glow", "Property": "Color", "Name": "Color", "A": {"Keys": [...]}},
//        {"Path": "Sparkles", "Property": "Active", "Value": {"Keys": [{"Time": 0, "Value": 0}, {"Time": 0.4, "Value":
//        1}]}}],
//      "Events": [{"Time": 0.45, "Function": "ChestOpened"}]}
//
// Properties: "LocalPosition", "LocalEulerAngles" (degrees) and "LocalScale" take curves X, Y, Z; "Color"
// takes R, G, B, A and drives the colour called Name (default "Color") of an IColorTarget on the object;
// "Active" takes Value and turns the object on while it is above 0.5, switching exactly at its keys (no
// blending). A missing curve leaves that part of the property as it is. Curves are the engine's Hermite
// curves (engine/core/Curve.h).

#include "engine/core/Curve.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimationClip {
    enum class Property { LocalPosition, LocalEulerAngles, LocalScale, Color, Active };

    struct Track {
        std::string Path;
        std::string Property;
        std::string Name = "Color";
        Curve X, Y, Z;
        Curve R, G, B, A;
        Curve Value;

        // Set by Prepare; none for a track that is not used.
        std::optional<AnimationClip::Property> Kind;

        template <class V>
        void Visit(V& v) {
            v.Field("Path", Path);
            v.Field("Property", Property);
            v.Field("Name", Name);
            v.Field("X", X);
            v.Field("Y", Y);
            v.Field("Z", Z);
            v.Field("R", R);
            v.Field("G", G);
            v.Field("B", B);
            v.Field("A", A);
            v.Field("Value", Value);
        }
    };

    struct Event {
        float Time = 0.0f;
        std::string Function;

        template <class V>
        void Visit(V& v) {
            v.Field("Time", Time);
            v.Field("Function", Function);
        }
    };

    std::string Name;
    // Seconds; 0 means "up to the last key or event".
    float Length = 0.0f;
    bool Loop = false;
    std::vector<Track> Tracks;
    std::vector<Event> Events;

    template <class V>
    void Visit(V& v) {
        v.Field("Name", Name);
        v.Field("Length", Length);
        v.Field("Loop", Loop);
        v.Field("Tracks", Tracks);
        v.Field("Events", Events);
    }

    // Resolves property names, sorts the events and works out the length. A track with an unknown property
    // or without a curve is an error, logged under `context`, and is left out; so is an event without a name.
    void Prepare(std::string_view context);
    float Duration() const { return m_Duration; }

    // Seconds within which two times count as the same (frame steps are floats).
    static constexpr float c_TimeTolerance = 1e-5f;

    // The value of a stepped curve (Active tracks): that of the last key at or before `time`.
    static float StepValue(const Curve& curve, float time);

private:
    float m_Duration = 0.0f;
};

}  // namespace engine
