/*
 * Turns controller JSON into data that an animator can run by index instead of by name. Parse
 * passes its text on to FromJson, which fills the fields through Visit and then calls Prepare.
 * Prepare settles clips, parameters, states, the default state and transitions in that order,
 * because states look up clips, and transitions look up states and parameters. The results are
 * positions in the vectors, so reordering or removing elements later makes them stale until
 * Prepare runs again.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/Log.h"
#include "engine/storage/JsonBinding.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, std::string_view source) {
    std::string error;
    const std::optional<nlohmann::json> json = engine::ParseJson(text, error, {.IgnoreComments = true});
    if (!json) {
        Log::Error("{}: not valid JSON ({}); no animator controller", source, error);
        return nullptr;
    }
    return FromJson(*json, source);
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json, std::string_view source) {
    auto controller = std::make_shared<AnimatorController>();
    // The engine:: prefix is needed: inside this function a plain FromJson would find the member
    // of the same name, not the reader in the namespace.
    engine::FromJson(json, *controller, nullptr, source);
    controller->Prepare(source);
    return controller;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < States.size(); ++i)
        if (States[i].Name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(uint32_t id) const {
    for (size_t i = 0; i < Parameters.size(); ++i)
        if (Parameters[i].Id == id) return static_cast<int>(i);
    return -1;
}

void AnimatorController::Prepare(std::string_view source) {
    // Clips first: states refer to them by name.
    for (size_t i = 0; i < Clips.size(); ++i) {
        Clips[i].Prepare(source);
        for (size_t j = 0; j < i; ++j)
            if (Clips[j].Name == Clips[i].Name)
                Log::Error("{}: clip '{}' is defined twice; states use the first", source, Clips[i].Name);
    }
    const auto findClip = [&](std::string_view name) {
        for (size_t i = 0; i < Clips.size(); ++i)
            if (Clips[i].Name == name) return static_cast<int>(i);
        return -1;
    };

    // Accepted parameters move to a new list, so each one is compared with those already kept and
    // the first of a duplicate pair wins.
    std::vector<Parameter> parameters;
    parameters.reserve(Parameters.size());
    for (Parameter& p : Parameters) {
        p.Id = AnimatorParameterId(p.Name);
        if (p.Type == "Trigger") {
            p.Kind = ParameterType::Trigger;
        } else if (p.Type == "Bool") {
            p.Kind = ParameterType::Bool;
        } else {
            Log::Error("{}: parameter '{}' has type '{}' (Trigger or Bool); it is a Bool", source, p.Name, p.Type);
            p.Kind = ParameterType::Bool;
        }
        // The test compares ids, not names: FindParameter returns the first match, so a second
        // parameter with the same id could never be reached, even if its name differed.
        const bool taken =
            std::any_of(parameters.begin(), parameters.end(), [&](const Parameter& q) { return q.Id == p.Id; });
        if (p.Name.empty() || taken) {
            Log::Error("{}: parameter '{}' is unnamed or defined twice; it is left out", source, p.Name);
            continue;
        }
        parameters.push_back(std::move(p));
    }
    Parameters = std::move(parameters);

    for (size_t i = 0; i < States.size(); ++i) {
        State& s = States[i];
        // FindState returns the first match, so a result other than i means an earlier state has
        // this name. The later one stays in States, where no lookup by name finds it.
        if (FindState(s.Name) != static_cast<int>(i))
            Log::Error("{}: state '{}' is defined twice; the first one is used", source, s.Name);
        // Zero is accepted; NaN, infinity and negative values become 1.
        if (!std::isfinite(s.Speed) || s.Speed < 0.0f) {
            Log::Error("{}: state '{}' has speed {}; using 1", source, s.Name, s.Speed);
            s.Speed = 1.0f;
        }
        s.ClipIndex = s.Clip.empty() ? -1 : findClip(s.Clip);
        if (!s.Clip.empty() && s.ClipIndex < 0)
            Log::Error("{}: state '{}' plays clip '{}', which is not in the file; it holds no pose", source, s.Name,
                       s.Clip);
    }

    // After the fallback to state 0, the index is -1 only for a controller without states.
    m_DefaultIndex = FindState(DefaultState);
    if (m_DefaultIndex < 0 && !States.empty()) {
        Log::Error("{}: default state '{}' does not exist; starting in '{}'", source, DefaultState, States[0].Name);
        m_DefaultIndex = 0;
    } else if (States.empty()) {
        Log::Error("{}: the controller has no states", source);
    }

    std::erase_if(Transitions, [&](Transition& t) {
        // In FromIndex, -1 stands for any state but is also what FindState returns for an unknown
        // name. The check below therefore looks at From as well; without it, a misspelled From
        // would match every state.
        t.FromIndex = t.From == c_AnyState ? -1 : FindState(t.From);
        t.ToIndex = FindState(t.To);
        const auto drop = [&](std::string_view why) {
            Log::Error("{}: transition '{}' -> '{}' {}; it is left out", source, t.From, t.To, why);
            return true;
        };
        if (t.ToIndex < 0) return drop(fmt::format("goes to an unknown state '{}'", t.To));
        if (t.From != c_AnyState && t.FromIndex < 0)
            return drop(fmt::format("comes from an unknown state '{}'", t.From));
        // This applies even when HasExitTime is false, so a bad ExitTime always costs the
        // transition.
        if (!std::isfinite(t.ExitTime) || t.ExitTime < 0.0f) return drop(fmt::format("has exit time {}", t.ExitTime));
        if (t.Conditions.empty() && !t.HasExitTime) return drop("has neither conditions nor an exit time");
        for (Condition& c : t.Conditions) {
            // One unknown parameter drops the whole transition. Skipping just that condition would
            // let the transition fire more easily than its data asks.
            c.ParameterIndex = FindParameter(AnimatorParameterId(c.Parameter));
            if (c.ParameterIndex < 0) return drop(fmt::format("tests an unknown parameter '{}'", c.Parameter));
        }
        return false;
    });
}

}  // namespace engine
