#pragma once
// The states, parameters and transitions an Animator runs, with the clips its states play. Content keeps one
// per .json file (resource kind "animator"):
//
//     {"DefaultState": "Idle",
//      "Parameters": [{"Name": "Open", "Type": "Trigger"}, {"Name": "Floor", "Type": "Bool", "Default": false}],
//      "States": [{"Name": "Idle", "Clip": "IdleBob"}, {"Name": "Open", "Clip": "Open", "Speed": 1.5}],
//      "Transitions": [
//        {"From": "Idle", "To": "Open", "Conditions": [{"Parameter": "Open"}]},
//        {"From": "Open", "To": "Idle", "HasExitTime": true, "ExitTime": 1},
//        {"From": "*", "To": "Idle", "Conditions": [{"Parameter": "Floor", "Value": false}]}],
//      "Clips": [{"Name": "IdleBob", "Loop": true, "Tracks": [...]}, {"Name": "Open", "Tracks": [...]}]}
//
// A transition is taken when all its conditions hold (a trigger is set; a bool has Value, true by default) and,
// with HasExitTime, once the state has played ExitTime of its clip (1 = one full play; loops count on). "*" as
// From is any state other than To. Transitions from the current state are tried first in file order, then
// those from any state; one transition per frame, and the triggers it used are cleared. A state without a
// clip holds no pose and counts as played through at once.
//
// Bad data is logged (naming the file and the piece) and left out: unknown states, clips or parameters, a
// missing default state (the first state is used), duplicate names (the first one counts).

#include "engine/animation/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The id of a parameter name (FNV-1a), computable once, even at compile time:
//     static constexpr uint32_t c_Open = AnimatorParameterId("Open");
constexpr uint32_t AnimatorParameterId(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

struct AnimatorController {
    enum class ParameterType { Trigger, Bool };

    struct Parameter {
        std::string Name;
        std::string Type = "Trigger";  // "Trigger" or "Bool"
        bool Default = false;

        ParameterType Kind = ParameterType::Trigger;  // set by Prepare
        uint32_t Id = 0;                              // AnimatorParameterId(Name), set by Prepare

        template <class V>
        void Visit(V& v) {
            v.Field("Name", Name);
            v.Field("Type", Type);
            v.Field("Default", Default);
        }
    };

    struct Condition {
        std::string Parameter;
        bool Value = true;  // for bools; a trigger condition holds while the trigger is set

        int ParameterIndex = -1;  // set by Prepare

        template <class V>
        void Visit(V& v) {
            v.Field("Parameter", Parameter);
            v.Field("Value", Value);
        }
    };

    struct Transition {
        std::string From;
        std::string To;
        std::vector<Condition> Conditions;
        bool HasExitTime = false;
        float ExitTime = 1.0f;

        int FromIndex = -1;  // -1 is any state; set by Prepare
        int ToIndex = -1;

        template <class V>
        void Visit(V& v) {
            v.Field("From", From);
            v.Field("To", To);
            v.Field("Conditions", Conditions);
            v.Field("HasExitTime", HasExitTime);
            v.Field("ExitTime", ExitTime);
        }
    };

    struct State {
        std::string Name;
        std::string Clip;  // the name of one of Clips; empty for none
        float Speed = 1.0f;

        int ClipIndex = -1;  // set by Prepare

        template <class V>
        void Visit(V& v) {
            v.Field("Name", Name);
            v.Field("Clip", Clip);
            v.Field("Speed", Speed);
        }
    };

    static constexpr std::string_view c_AnyState = "*";

    std::string DefaultState;
    std::vector<Parameter> Parameters;
    std::vector<State> States;
    std::vector<Transition> Transitions;
    std::vector<AnimationClip> Clips;

    template <class V>
    void Visit(V& v) {
        v.Field("DefaultState", DefaultState);
        v.Field("Parameters", Parameters);
        v.Field("States", States);
        v.Field("Transitions", Transitions);
        v.Field("Clips", Clips);
    }

    // Reads and prepares a controller. Text that is not JSON gives none; anything else gives a controller
    // with the bad pieces left out (see the header comment), every problem logged under `source`.
    static std::shared_ptr<AnimatorController> Parse(std::string_view text, std::string_view source);
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, std::string_view source);

    // Checks the data and resolves names to indices; call after filling a controller in code.
    void Prepare(std::string_view source);

    int FindState(std::string_view name) const;
    int FindParameter(uint32_t id) const;
    int DefaultStateIndex() const { return m_DefaultIndex; }

private:
    int m_DefaultIndex = -1;
};

}  // namespace engine
