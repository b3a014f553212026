/*
 * Exercises quit signals, display size, vibration requests and frame pacing without a window or a
 * motor. QuitSignal, Display and Haptics are reached through static calls whose state outlasts the
 * call, so tests reset it where they need a known start, and the check of the default display size
 * needs a process in which no size was set before.
 */
#include "engine/platform/FramePacer.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/QuitSignal.h"
#include "engine/platform/Display.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <csignal>
#include <span>

namespace {

using namespace engine;

TEST(QuitSignalTest, TerminationBecomesAQuitRequest) {
    QuitSignal::Install();
    QuitSignal::Install();  // twice is harmless
    EXPECT_FALSE(QuitSignal::Requested());
    // raise returns after the handler has run, so the flag can be read at once without waiting.
    std::raise(SIGTERM);  // the process goes on: the handler only raises the flag
    EXPECT_TRUE(QuitSignal::Requested());
    // Clears the flag so that SIGINT has to set it again by itself.
    QuitSignal::Reset();
    std::raise(SIGINT);
    EXPECT_TRUE(QuitSignal::Requested());
}

// A signal handler may write this type. The plain assignment below avoids ++ on a volatile, which
// C++20 deprecates.
volatile std::sig_atomic_t g_EarlierHandlerCalls = 0;
extern "C" void EarlierHandler(int) { g_EarlierHandlerCalls = g_EarlierHandlerCalls + 1; }

TEST(QuitSignalTest, AHandlerInstalledBeforeStillHearsTheSignal) {
    struct sigaction earlier = {};
    earlier.sa_handler = &EarlierHandler;
    sigemptyset(&earlier.sa_mask);
    // Must come before Install, which has to find this handler in place to pass the signal on to
    // it.
    sigaction(SIGTERM, &earlier, nullptr);
    QuitSignal::Reset();
    QuitSignal::Install();
    std::raise(SIGTERM);
    EXPECT_TRUE(QuitSignal::Requested());
    EXPECT_EQ(g_EarlierHandlerCalls, 1);
}

TEST(DisplayTest, PortraitByDefaultAndNeverEmpty) {
    EXPECT_EQ(Display::Width(), 540);
    EXPECT_EQ(Display::Height(), 960);
    // Zero and negative sizes become 1, so the aspect ratio never divides by zero.
    Display::SetSize(0, -5);
    EXPECT_EQ(Display::Width(), 1);
    EXPECT_EQ(Display::Height(), 1);
    EXPECT_FLOAT_EQ(Display::Aspect(), 1.0f);
}

TEST(HapticsTest, CountsEachKindAndRefusesMalformedWaveforms) {
    Haptics::ResetCounts();
    Haptics::Pulse(20, 40);
    const int64_t timings[] = {0, 20, 20, 80};
    const int amplitudes[] = {0, 40, 0, 255};
    Haptics::Waveform(timings, amplitudes);
    Haptics::Waveform({}, {});
    Haptics::Waveform(timings, std::span(amplitudes).first(3));  // one amplitude short
    // Four timings have indices 0 to 3, so a repeat index of 4 becomes -1. Leaving out the
    // amplitudes altogether is allowed, unlike giving too few.
    Haptics::Waveform(timings, {}, 4);                           // loops back past its end: plays once
    EXPECT_EQ(Haptics::LastRequest().Repeat, -1);
    EXPECT_FALSE(Haptics::LastRequest().WithAmplitudes);
    Haptics::DefaultVibration();
    Haptics::Cancel();
    EXPECT_EQ(Haptics::Count(HapticKind::Pulse), 1);
    // Of the four waveform calls, the empty one and the one with a missing amplitude are refused.
    EXPECT_EQ(Haptics::Count(HapticKind::Waveform), 2);
    EXPECT_EQ(Haptics::Count(HapticKind::Default), 1);
    EXPECT_EQ(Haptics::Count(HapticKind::Cancel), 1);
    // One pulse, two waveforms and one default make 4; a cancel is not counted as a request.
    EXPECT_EQ(Haptics::RequestCount(), 4);
}

TEST(HapticsTest, AMotorWithoutAmplitudeControlPlaysAtItsOwnStrength) {
    LogCapture log;
    const int64_t timings[] = {0, 20, 20, 80};
    const int amplitudes[] = {0, 40, 0, 255};
    Haptics::Waveform(timings, amplitudes);
    // The total is the sum of the timings: 0 + 20 + 20 + 80 = 120 ms.
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "Haptics: waveform 0/20/20/80 ms (120 ms), amplitudes 0/40/0/255"));
    for (const bool control : {false, true}) {
        Haptics::SetAmplitudeControl(control);
        // The first pass has a high enough API level but no control, the second has control but a
        // level one too low.
        Haptics::SetApiLevel(control ? 25 : 26);  // either lack leaves the motor at one strength
        // Without this, the second pass could match the message of the first.
        log.Clear();
        Haptics::Pulse(20, 40);
        EXPECT_TRUE(log.Contains(LogLevel::Debug, "Haptics: pulse 20 ms, device strength"));
        EXPECT_TRUE(Haptics::LastRequest().WithAmplitudes);  // what was asked is still on record
    }
    // The loop ends with amplitude control on, so the API level is all that needs putting back.
    Haptics::SetApiLevel(Haptics::c_AmplitudeApiLevel);
}

TEST(FramePacerTest, HoldsFramesToTheTargetRate) {
    FramePacer pacer(100);
    // The first wait gives the pacer its starting point and is left out of the total.
    pacer.Wait();
    float total = 0.0f;
    for (int i = 0; i < 3; ++i) total += pacer.Wait();
    // At 100 frames a second three waits take about 30 ms; the bound leaves 5 ms of slack. There
    // is no upper bound, as a busy machine may run late.
    EXPECT_GE(total, 0.025f);
    FramePacer unlimited;
    EXPECT_LT(unlimited.Wait(), 0.05f);
}

}  // namespace
