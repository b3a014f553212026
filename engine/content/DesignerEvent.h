#pragma once
// A designer event: a list of component operations a template names, run in order when the game raises the
// event (a passive box's opening, a trigger's relay). Each call names its target like a reference, the
// operation by name and, for an operation that takes one, its argument:
//
//     "ActionOpenable": [
//         {"ref": "Confetti", "component": "ConfettiCanonScript", "call": "InstantFire"},
//         {"ref": "", "component": "CoinGift", "call": "Give", "argument": 20}
//     ]
//
// Operations are the methods a component type registers for content (ComponentRegistry::RegisterMethod).
// Everything is resolved when the template is read: an unknown component type, an operation the type does
// not have, or an argument that is missing, superfluous or of the wrong kind refuses the template, naming
// the file and the field. Raising an event looks nothing up and allocates nothing; a call whose target is
// gone by then is skipped.

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace engine {

struct DesignerCall {
    Handle<Component> Target;
    const ComponentMethod* Method = nullptr;
    MethodArgument Argument;

    // For the handle walks (templates, copies); the call's other members are plain values.
    template <class V>
    void Visit(V& v) {
        v.Field("Target", Target);
    }
};

class DesignerEvent {
public:
    std::vector<DesignerCall> Calls;

    bool Empty() const { return Calls.empty(); }
    // Runs every call in order; a target destroyed since is skipped.
    void Invoke() const;

    template <class V>
    void Visit(V& v) {
        v.Field("Calls", Calls);
    }
};

// The event's JSON is its list of calls.
template <>
struct JsonValueTraits<DesignerEvent> {
    template <class Reader>
    static bool Read(const nlohmann::json& json, DesignerEvent& event, Reader& reader) {
        event.Calls.clear();
        if (json.is_null()) return true;
        if (!json.is_array()) return reader.Fail("expected a list of calls");
        bool ok = true;
        for (size_t i = 0; i < json.size(); ++i) {
            const auto scope = reader.EnterIndex(i);
            DesignerCall& call = event.Calls.emplace_back();
            ok = ReadCall(json[i], call, reader) && ok;
        }
        return ok;
    }

    template <class Writer>
    static nlohmann::ordered_json Write(const DesignerEvent& event, Writer& writer) {
        nlohmann::ordered_json calls = nlohmann::ordered_json::array();
        for (const DesignerCall& call : event.Calls) {
            nlohmann::ordered_json entry = writer.WriteValue(call.Target);
            if (!entry.is_object()) entry = nlohmann::ordered_json::object({{"ref", entry}});
            if (call.Method) {
                entry["call"] = call.Method->Name;
                if (call.Method->Kind != MethodArgument::Kind::None) entry["argument"] = WriteArgument(call);
            }
            calls.push_back(std::move(entry));
        }
        return calls;
    }

private:
    template <class Reader>
    static bool ReadCall(const nlohmann::json& json, DesignerCall& call, Reader& reader) {
        if (!json.is_object()) {
            // The call's handle still counts, so the ordinals of later references stay right.
            reader.ReadValue(nlohmann::json(nullptr), call.Target);
            return reader.Fail(R"(expected a call {"ref": "path", "component": "Type", "call": "Operation"})");
        }
        bool ok = true;
        nlohmann::json target = nlohmann::json::object();
        for (const auto& [key, value] : json.items()) {
            if (key == "ref" || key == "component") {
                target[key] = value;
            } else if (key != "call" && key != "argument") {
                const auto scope = reader.EnterField(key);
                ok = reader.Fail("unknown key of a call");
            }
        }
        ok = reader.ReadValue(target, call.Target) && ok;
        const auto component = json.find("component");
        if (component == json.end() || !component->is_string()) {
            const auto scope = reader.EnterField("component");
            return reader.Fail("a call names the component type whose operation it runs");
        }
        const std::string& typeName = component->get_ref<const std::string&>();
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) {
            const auto scope = reader.EnterField("component");
            return reader.Fail(fmt::format("unknown component type '{}'", typeName));
        }
        const auto name = json.find("call");
        if (name == json.end() || !name->is_string()) {
            const auto scope = reader.EnterField("call");
            return reader.Fail("expected the operation's name");
        }
        {
            const auto scope = reader.EnterField("call");
            call.Method = ComponentRegistry::FindMethod(*type, name->get_ref<const std::string&>());
            if (!call.Method)
                return reader.Fail(fmt::format("unknown operation '{}' of {}", name->get_ref<const std::string&>(),
                                               typeName));
        }
        const auto argument = json.find("argument");
        const auto scope = reader.EnterField("argument");
        call.Argument.Type = call.Method->Kind;
        switch (call.Method->Kind) {
            case MethodArgument::Kind::None:
                if (argument != json.end())
                    return reader.Fail(fmt::format("{}.{} takes no argument", typeName, call.Method->Name));
                return ok;
            default:
                if (argument == json.end())
                    return reader.Fail(fmt::format("{}.{} needs an argument", typeName, call.Method->Name));
                break;
        }
        switch (call.Method->Kind) {
            case MethodArgument::Kind::Bool: return reader.ReadValue(*argument, call.Argument.Bool) && ok;
            case MethodArgument::Kind::Int: return reader.ReadValue(*argument, call.Argument.Int) && ok;
            case MethodArgument::Kind::Float: return reader.ReadValue(*argument, call.Argument.Float) && ok;
            case MethodArgument::Kind::String: return reader.ReadValue(*argument, call.Argument.String) && ok;
            case MethodArgument::Kind::None: break;
        }
        return ok;
    }

    static nlohmann::ordered_json WriteArgument(const DesignerCall& call) {
        switch (call.Method->Kind) {
            case MethodArgument::Kind::Bool: return call.Argument.Bool;
            case MethodArgument::Kind::Int: return call.Argument.Int;
            case MethodArgument::Kind::Float: return call.Argument.Float;
            case MethodArgument::Kind::String: return call.Argument.String;
            case MethodArgument::Kind::None: break;
        }
        return nullptr;
    }
};

}  // namespace engine
