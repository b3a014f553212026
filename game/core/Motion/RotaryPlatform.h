#pragma once
// Marks the rotary platforms of the course.

#include "engine/core/Component.h"

class RotaryPlatform : public engine::Component {};
