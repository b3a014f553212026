#pragma once
// Holds the main loop to a target frame rate (on top of, or instead of, vsync) and measures real frame time.

#include <chrono>

namespace engine {

class FramePacer {
public:
    // 0 or less: no limit, Wait only measures.
    explicit FramePacer(int targetFramesPerSecond = 0);

    void SetTarget(int framesPerSecond);
    int Target() const { return m_Target; }

    // Sleeps until the next frame is due and returns the real seconds since the previous call (since
    // construction for the first call).
    float Wait();

private:
    using Clock = std::chrono::steady_clock;
    int m_Target = 0;
    Clock::duration m_Period{};
    Clock::time_point m_Previous;
    Clock::time_point m_NextDue;
};

}  // namespace engine
