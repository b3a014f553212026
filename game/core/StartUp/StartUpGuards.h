#pragma once
// Scene components that make sure a run passes through start-up (loading scene, "Preload", "Main") whatever
// scene it was started in, the marker of "Preload", and the frame-rate setting.

#include "engine/core/Component.h"

#include <string>
#include <string_view>

namespace engine {
class World;
}

// Placed in scenes that must not run without start-up. After start-up it removes its own object; before it,
// it sends the run to the first scene of the build list. It keeps quiet while a forced start-up is under way.
class LoadLoadingScreen : public engine::Component {
protected:
    void Awake() override;
};

// Placed in "Main" (and scenes that play the game like it): a run started there (a cold start of the game scene)
// loads "Preload" in single mode, once per process, and only when start-up has not run. The loader then opens
// the scene the run was started in.
class ForcePreload : public engine::Component {
public:
    // True at process start; cleared by the first ForcePreload that is created.
    static inline bool isForced = true;

    // Whether a ForcePreload has sent this run to "Preload" (the other guards then stay quiet).
    static bool Acted() { return s_Acted; }
    // The scene start-up ends in: the one whose guard sent the run to "Preload", else "Main".
    static std::string_view SceneAfterStartUp() { return s_SceneAfterStartUp; }
    // What a ForcePreload does when it is created; later calls in the process do nothing. Other guards call it
    // first, so the order of a scene's objects does not matter. `scene` is the scene the guard stands in.
    static void Act(engine::World& world, std::string_view scene = {});
    // Back to how a new process starts (tests run many starts in one process).
    static void ResetProcessState() {
        isForced = true;
        s_Acted = false;
        s_SceneAfterStartUp = "Main";
    }

protected:
    void Awake() override;

private:
    static inline bool s_Acted = false;
    static inline std::string s_SceneAfterStartUp = "Main";
};

// Marks the scene "Preload".
class Preload : public engine::Component {};

class FPSscript : public engine::Component {
public:
    // The target frame rate.
    int FPS = 60;
    // Show the frame rate on screen.
    bool PrintFPS = false;

    template <class V>
    void Visit(V& v) {
        v.Field("FPS", FPS);
        v.Field("PrintFPS", PrintFPS);
    }

protected:
    void Awake() override;
};
