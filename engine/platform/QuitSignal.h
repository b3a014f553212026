#pragma once
// SIGTERM and SIGINT as a polite request to close: the handler only raises a flag, and the main loop ends
// the frame, shuts the world down (focus lost, pause, quit) and exits normally, so settings are saved.
// The window polls the same flag, so a terminated windowed run and a headless one close the same way.

namespace engine {

class QuitSignal {
public:
    // Installs the handlers once; calling again is harmless. A handler installed before keeps being called.
    static void Install();
    static bool Requested();
    static void Request();
    static void Reset();
};

}  // namespace engine
