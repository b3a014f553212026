#pragma once
// How fast the game asks to run: the target frame rate the frame loop paces itself to, and whether the window
// waits for the display's refresh. The game sets them (a scene component at start-up); the app reads them every
// frame, so a change takes effect at the next one.
//
//     engine::FramePacing::SetVSyncCount(0);
//     engine::FramePacing::SetTargetFrameRate(60);

namespace engine {

class FramePacing {
public:
    static constexpr int c_DefaultFrameRate = 60;

    // Frames a second; 0 or below: the default.
    static int TargetFrameRate() { return s_TargetFrameRate > 0 ? s_TargetFrameRate : c_DefaultFrameRate; }
    static void SetTargetFrameRate(int framesPerSecond) { s_TargetFrameRate = framesPerSecond; }

    // 0: no vsync; 1 or more: vsync; below 0 (the start): as the window was opened.
    static int VSyncCount() { return s_VSyncCount; }
    static void SetVSyncCount(int count) { s_VSyncCount = count; }

private:
    static inline int s_TargetFrameRate = c_DefaultFrameRate;
    static inline int s_VSyncCount = -1;
};

}  // namespace engine
