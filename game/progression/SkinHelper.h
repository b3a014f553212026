#pragma once
// The game's interface to the chisel skins; it sits on the same object as GameScript.

#include "engine/core/Component.h"

#include <string>

class SkinHelper : public engine::Component {
public:
    // The name of the skin in use; empty until the shop keeps the skins.
    std::string GetCurrentSkin() const { return {}; }
};
