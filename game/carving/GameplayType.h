/*
 * Numbers the gameplay modes explicitly and turns a mode into its name, at compile time if wanted.
 */
#pragma once
// The gameplay mode a run is in.

#include <cstdint>
#include <string_view>

enum class GameplayType : int32_t { DEFAULT = 0, FEVER = 1, FLYING = 2, TURNING_LOG = 3, BOXING_GLOVE = 4 };

constexpr std::string_view GameplayTypeName(GameplayType type) {
    switch (type) {
        case GameplayType::DEFAULT: return "DEFAULT";
        case GameplayType::FEVER: return "FEVER";
        case GameplayType::FLYING: return "FLYING";
        case GameplayType::TURNING_LOG: return "TURNING_LOG";
        case GameplayType::BOXING_GLOVE: return "BOXING_GLOVE";
    }
    // Reached by a value outside the enumerators, such as a cast 7.
    return "UNKNOWN";
}
