#pragma once
// The game's physics layers and the content file that says which of them collide.

#include <string_view>

namespace engine {
class World;
}

class PhysicsLayers {
public:
    PhysicsLayers() = delete;

    static constexpr int c_ThrownSpiral = 8;
    static constexpr int c_BigThrownSpiral = 9;
    static constexpr int c_Chisel = 10;
    static constexpr int c_HeldSpiral = 11;
    // A breaker bounced back out of a broken pane.
    static constexpr int c_BouncedBreaker = 19;
    // The boss's hit volume: only shavings, thrown or held, meet it.
    static constexpr int c_Boss = 20;
    static constexpr std::string_view c_MatrixResource = "Config/LayerMatrix";

    // Reads the layer matrix from content and gives it to the world's physics. False, with the error logged
    // (every layer then collides with every other), when the file is missing or malformed.
    static bool Apply(engine::World& world, std::string_view resource = c_MatrixResource);
};
