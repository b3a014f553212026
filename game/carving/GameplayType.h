#pragma once
// The gameplay mode a run is in.

#include <cstdint>

enum class GameplayType : int32_t { DEFAULT = 0, FEVER = 1, FLYING = 2, TURNING_LOG = 3, BOXING_GLOVE = 4 };
