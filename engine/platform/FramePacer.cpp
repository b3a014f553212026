/*
 * Sleeps until a due time that moves on by one period per call, then measures the time since the
 * previous call.
 */
#include "engine/platform/FramePacer.h"

#include <algorithm>
#include <thread>

namespace engine {

FramePacer::FramePacer(int targetFramesPerSecond) : m_Previous(Clock::now()) {
    SetTarget(targetFramesPerSecond);
    m_NextDue = m_Previous + m_Period;
}

void FramePacer::SetTarget(int framesPerSecond) {
    m_Target = framesPerSecond > 0 ? framesPerSecond : 0;
    // A target of 60 gives about 16.67 ms, cut to whole clock ticks.
    m_Period = m_Target > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / m_Target))
                            : Clock::duration::zero();
}

float FramePacer::Wait() {
    if (m_Target > 0) {
        const Clock::time_point now = Clock::now();
        if (now < m_NextDue) std::this_thread::sleep_until(m_NextDue);
        // After a long stall, start afresh rather than racing to catch up.
        m_NextDue = std::max(m_NextDue + m_Period, Clock::now());
    }
    // Read again after the sleep, so the result includes the time slept.
    const Clock::time_point now = Clock::now();
    const float seconds = std::chrono::duration<float>(now - m_Previous).count();
    m_Previous = now;
    return seconds;
}

}  // namespace engine
