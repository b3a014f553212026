// The haptics service: each feedback type to the call the device gets, at API levels with and without
// amplitudes.

#include "engine/platform/Haptics.h"
#include "game/meta_packages/Vibrations/Vibrations.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::HapticKind;
using engine::Haptics;
using OstrelPackages::Tool::Vibrations::HapticTypes;
using OstrelPackages::Tool::Vibrations::Vibrations;

// The part of the last device request that matters for a comparison, copied so that a later
// request cannot change it.
struct Played {
    HapticKind Kind;
    std::vector<int64_t> Timings;
    std::vector<int> Amplitudes;
};

// The request says in Steps how many entries of its buffers belong to the pattern, so only those
// are copied and leftovers past them cannot fail a comparison. Without amplitudes the list stays
// empty, which lets a case tell a request that carries none from one that carries zeros.
Played LastPlayed() {
    const engine::HapticRequest& last = Haptics::LastRequest();
    Played played{last.Kind, {last.Timings.begin(), last.Timings.begin() + last.Steps}, {}};
    if (last.WithAmplitudes) played.Amplitudes.assign(last.Amplitudes.begin(), last.Amplitudes.begin() + last.Steps);
    return played;
}

class VibrationsTest : public ::testing::Test {
protected:
    // A device of the given level, not yet asked for it.
    void Device(int apiLevel) {
        Haptics::SetApiLevel(apiLevel);
        Haptics::ResetCounts();
        // The level is remembered in a static, so without this reset a test that changes the level
        // would still play at the previous one.
        Vibrations::sdkVersion = -1;
    }
    // Level and counts are static and outlive the test, so the next one is left with a device that
    // has amplitudes.
    ~VibrationsTest() override { Device(Haptics::c_AmplitudeApiLevel); }
};

TEST_F(VibrationsTest, EachTypePlaysItsPatternOnceWithAmplitudesFromLevel26) {
    struct Case {
        HapticTypes Type;
        Played Expected;
    };
    // A waveform alternates pause and buzz, beginning with a pause. Success {0, 20, 20, 80}
    // therefore starts at once, buzzes 20 ms, rests 20 ms and buzzes 80 ms, and its amplitudes are
    // 0 at each pause. Selection is the one type sent as a single pulse.
    const Case cases[] = {
        {HapticTypes::Selection, {HapticKind::Pulse, {20}, {40}}},
        {HapticTypes::Success, {HapticKind::Waveform, {0, 20, 20, 80}, {0, 40, 0, 255}}},
        {HapticTypes::Warning, {HapticKind::Waveform, {0, 80, 20, 40}, {0, 255, 0, 120}}},
        {HapticTypes::Failure,
         {HapticKind::Waveform, {0, 40, 20, 40, 20, 80, 20, 20}, {0, 120, 0, 120, 0, 255, 0, 40}}},
        {HapticTypes::LightImpact, {HapticKind::Waveform, {0, 20}, {0, 40}}},
        {HapticTypes::MediumImpact, {HapticKind::Waveform, {0, 40}, {0, 120}}},
        {HapticTypes::HeavyImpact, {HapticKind::Waveform, {0, 80}, {0, 255}}},
    };
    // 26 and 25 are the two sides of the amplitude limit.
    for (const int level : {26, 33, 25, 19}) {
        Device(level);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", type " << static_cast<int>(c.Type));
            // Counts run on across the types of one level, so each is checked by the difference.
            const int before = Haptics::RequestCount();
            Vibrations::Haptic(c.Type, false);
            EXPECT_EQ(Haptics::RequestCount(), before + 1);
            const Played played = LastPlayed();
            EXPECT_EQ(played.Kind, c.Expected.Kind);
            EXPECT_EQ(played.Timings, c.Expected.Timings);
            // Below 26 the device has no amplitudes: the same timings at its fixed strength.
            EXPECT_EQ(played.Amplitudes, level >= 26 ? c.Expected.Amplitudes : std::vector<int>{});
            // A repeat index of -1 plays the pattern once; 0 or more would loop from that step.
            EXPECT_EQ(Haptics::LastRequest().Repeat, -1);
        }
    }
}

TEST_F(VibrationsTest, TheDefaultFlagWinsAndNoneOrUnknownTypesDoNothing) {
    Device(26);
    Vibrations::Haptic(HapticTypes::HeavyImpact, true);
    EXPECT_EQ(Haptics::Count(HapticKind::Default), 1);
    EXPECT_EQ(Haptics::Count(HapticKind::Waveform), 0);
    Vibrations::Haptic(HapticTypes::None, true);  // even None gets the default buzz
    EXPECT_EQ(Haptics::Count(HapticKind::Default), 2);

    for (const int value : {7, 8, 100, -1}) Vibrations::Haptic(static_cast<HapticTypes>(value), false);
    // Still the two default buzzes from above.
    EXPECT_EQ(Haptics::RequestCount(), 2);

    Vibrations::Vibrate();  // a medium pulse at the device's strength, whatever the level
    EXPECT_EQ(LastPlayed().Kind, HapticKind::Pulse);
    EXPECT_EQ(LastPlayed().Timings, std::vector<int64_t>{40});
    EXPECT_TRUE(LastPlayed().Amplitudes.empty());

    Vibrations::ClearAllVibration();
    EXPECT_EQ(Haptics::Count(HapticKind::Cancel), 1);
}

}  // namespace
