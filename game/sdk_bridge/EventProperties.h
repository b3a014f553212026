#pragma once
// Properties of an analytics event: a JSON object whose members keep the order they were added in, so integers,
// doubles, booleans and texts each keep their kind on their way to the analytics file.
//
//     EventProperties properties{{"levelFinished", 4}, {"victory", 1}};

#include <nlohmann/json.hpp>

using EventProperties = nlohmann::ordered_json;

// An empty object: "no properties".
inline EventProperties NoEventProperties() { return EventProperties::object(); }
