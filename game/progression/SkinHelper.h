#pragma once
// The game's interface to the chisel skins; it sits on the same object as GameScript.

#include "engine/core/Component.h"

class SkinHelper : public engine::Component {};
