/*
 * Readies clip data for playback and reads stepped curves. Prepare turns each track's property
 * name into a Kind, drops bad events, sorts the rest and derives the duration from what is left. A
 * faulty track stays in Tracks without a Kind, which is how later code knows to skip it, whereas a
 * faulty event is erased.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct PropertyName {
    AnimationClip::Property Kind;
    std::string_view Name;
};
constexpr PropertyName c_Properties[] = {
    {AnimationClip::Property::LocalPosition, "LocalPosition"},
    {AnimationClip::Property::LocalEulerAngles, "LocalEulerAngles"},
    {AnimationClip::Property::LocalScale, "LocalScale"},
    {AnimationClip::Property::Color, "Color"},
    {AnimationClip::Property::Active, "Active"},
};

// Looks at the curves the track's own property uses, so a Color track with just X filled has none.
// Kind must be set.
bool HasCurve(const AnimationClip::Track& t) {
    switch (*t.Kind) {
        case AnimationClip::Property::Color: return !t.R.Empty() || !t.G.Empty() || !t.B.Empty() || !t.A.Empty();
        case AnimationClip::Property::Active: return !t.Value.Empty();
        default: return !t.X.Empty() || !t.Y.Empty() || !t.Z.Empty();
    }
}

float LastKeyTime(const AnimationClip::Track& t) {
    float last = 0.0f;
    for (const Curve* c : {&t.X, &t.Y, &t.Z, &t.R, &t.G, &t.B, &t.A, &t.Value})
        if (!c->Empty()) last = std::max(last, c->LastTime());
    return last;
}

}  // namespace

void AnimationClip::Prepare(std::string_view context) {
    float last = 0.0f;
    for (size_t i = 0; i < Tracks.size(); ++i) {
        Track& t = Tracks[i];
        t.Kind.reset();
        for (const PropertyName& p : c_Properties)
            if (t.Property == p.Name) t.Kind = p.Kind;
        if (!t.Kind) {
            Log::Error(
                "{}: clip '{}' track {} ('{}'): unknown property '{}' (LocalPosition, LocalEulerAngles, "
                "LocalScale, Color, Active); the track is left out",
                context, Name, i, t.Path, t.Property);
            continue;
        }
        if (!HasCurve(t)) {
            Log::Error("{}: clip '{}' track {} ('{}' {}) has no curve for its property; the track is left out", context,
                       Name, i, t.Path, t.Property);
            t.Kind.reset();
            continue;
        }
        // Skipped tracks do not get this far, so they cannot lengthen the clip.
        last = std::max(last, LastKeyTime(t));
    }
    const auto unnamed = std::remove_if(Events.begin(), Events.end(), [&](const Event& e) {
        // A NaN time has to go too, as it would break the ordering the sort needs.
        if (!e.Function.empty() && std::isfinite(e.Time)) return false;
        Log::Error("{}: clip '{}' has an event at {} without a function name; it is left out", context, Name, e.Time);
        return true;
    });
    Events.erase(unnamed, Events.end());
    for (Event& e : Events) e.Time = std::max(e.Time, 0.0f);
    // Stable, so events at the same time keep their listed order. Animator::FireEvents relies on
    // ascending times to stop early.
    std::stable_sort(Events.begin(), Events.end(), [](const Event& a, const Event& b) { return a.Time < b.Time; });
    if (!Events.empty()) last = std::max(last, Events.back().Time);

    if (!std::isfinite(Length) || Length < 0.0f) {
        Log::Error("{}: clip '{}' has length {}; using its last key", context, Name, Length);
        Length = 0.0f;
    }
    // A given length wins even over later keys: Length 0.5 with a last key at 0.8 gives 0.5,
    // Length 0 gives 0.8.
    m_Duration = Length > 0.0f ? Length : last;
}

float AnimationClip::StepValue(const Curve& curve, float time) {
    const std::vector<Curve::Keyframe>& keys = curve.Keys();
    if (keys.empty()) return 0.0f;
    // Before the first key its value holds. With keys 0 at 0 s and 1 at 0.4 s, time 0.39 gives 0
    // and 0.399995 already gives 1.
    float value = keys.front().Value;
    for (const Curve::Keyframe& k : keys) {
        if (k.Time > time + c_TimeTolerance) break;
        value = k.Value;
    }
    return value;
}

}  // namespace engine
