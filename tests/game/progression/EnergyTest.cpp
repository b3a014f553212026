/*
 * Checks how energy points are spent, refilled over time and kept between launches, on a fake
 * clock that moves only when a test moves it. The count and the time of the last refill live in
 * BinaryPrefs, and EnergyConfig keeps a cache in front of them. A test sets a state, moves the
 * clock and calls CalculateCurrentBalance, which grants one point for each period passed and moves
 * the refill time on by whole periods. Values written straight to BinaryPrefs need the cache
 * dropped before they are sure to be read.
 */
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/foundation/Prefs/BinaryPrefs.h"
#include "game/progression/EnergyConfig.h"
#include "tests/game/foundation/FoundationFixture.h"

#include <memory>
#include <string>

namespace {

using OstrelPackages::Tech::BinaryPrefs;

constexpr int64_t c_TenOClock = 1704103200000;  // 2024-01-01 10:00:00 UTC
constexpr int64_t c_Minute = 60000;

class EnergyTest : public foundation_test::FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // A new fixture is built for each test, so each starts at ten o'clock again.
        engine::Clock::Set(Clock);
    }
    // Saves, then reads the record back as a new process would.
    void Relaunch() {
        // Saving comes first, as dropping the table would lose unsaved changes. Both the table and
        // the cache must go, or the next read could be answered from memory instead of the file.
        ASSERT_TRUE(BinaryPrefs::ForceSave());
        BinaryPrefs::DropTable();
        Energy.DropCache();
    }
    // The balance calculation logs these texts once for each point it grants, so the number of
    // matching lines is the number of refill steps taken.
    size_t Count(const engine::LogCapture& capture, std::string_view text) const {
        size_t n = 0;
        for (const auto& line : capture.Records())
            if (line.Text.find(text) != std::string::npos) ++n;
        return n;
    }

    std::shared_ptr<engine::FakeClock> Clock = std::make_shared<engine::FakeClock>(c_TenOClock);
    EnergyConfig Energy;
};

TEST_F(EnergyTest, FirstDropStartsTheClockAndAStepNeedsStrictlyMoreThanAPeriod) {
    EXPECT_EQ(Energy.CurrentEnergy(), 5);
    EXPECT_FALSE(BinaryPrefs::HasKey(EnergyConfig::c_CurrentEnergyKey));  // nothing written before a change

    // Dropping from the full 5 to 4 is what writes the refill time.
    Energy.RemoveEnergy();
    // The stored text is the binary date of 10:00:00 UTC.
    EXPECT_EQ(BinaryPrefs::GetString(EnergyConfig::c_LastRefillTimeKey), "5250083018427387904");
    // Exactly 60000 ms is not yet enough; the extra millisecond below earns the point. The refill
    // time then moves to 10:01:00.000, not to the current time, so that millisecond counts towards
    // the next period.
    Clock->Set(c_TenOClock + c_Minute);
    Energy.CalculateCurrentBalance();
    EXPECT_EQ(Energy.CurrentEnergy(), 4);
    Clock->Advance(1);
    Energy.CalculateCurrentBalance();
    EXPECT_EQ(Energy.CurrentEnergy(), 5);
    EXPECT_EQ(Energy.LastRefillUnixMilliseconds(), c_TenOClock + c_Minute);
}

TEST_F(EnergyTest, CatchUpAfterAPauseKeepsTheFraction) {
    // With 20 minutes a point, 60.5 minutes hold three whole periods: 2 + 3 = 5 points, and the
    // refill time lands half a minute before now.
    Energy.TimeTillRefill = 20;
    BinaryPrefs::SetInt(EnergyConfig::c_CurrentEnergyKey, 2);
    Energy.CurrentEnergy();
    // Last refill 60.5 minutes ago.
    BinaryPrefs::SetString(EnergyConfig::c_LastRefillTimeKey, "5250083018427387904");
    Clock->Set(c_TenOClock + 60 * c_Minute + c_Minute / 2);
    engine::LogCapture capture;
    Energy.CalculateCurrentBalance();
    EXPECT_EQ(Energy.CurrentEnergy(), 5);
    EXPECT_EQ(Energy.LastRefillUnixMilliseconds(), Clock->UtcNowMilliseconds() - c_Minute / 2);
    EXPECT_EQ(Count(capture, "1. Total Minutes Left "), 3u);
    EXPECT_EQ(Count(capture, "2. Total Minutes Left "), 3u);
}

TEST_F(EnergyTest, RelaunchReadsBackWhatWasWritten) {
    // 2 points left, the last refill 3.5 minutes before the next launch, one point a minute.
    Energy.SetCurrentEnergy(4);
    Energy.SetCurrentEnergy(2);
    Relaunch();
    // Three and a half periods give three points, from 2 to 5, and the refill time becomes 10:03.
    // The second relaunch shows that the catch-up itself was saved.
    Clock->Advance(3 * c_Minute + c_Minute / 2);
    engine::LogCapture capture;
    Energy.CalculateCurrentBalance();
    EXPECT_EQ(Count(capture, "1. Total Minutes Left "), 3u);
    EXPECT_EQ(Energy.CurrentEnergy(), 5);
    Relaunch();
    EXPECT_EQ(Energy.CurrentEnergy(), 5);
    EXPECT_EQ(Energy.LastRefillUnixMilliseconds(), c_TenOClock + 3 * c_Minute);
}

TEST_F(EnergyTest, BadSavedValuesAreReadSafely) {
    struct Case {
        const char* Name;
        int Count;
        const char* LastRefill;
        int CountAfter;
    };
    // None of these may earn a point: a negative count reads as 0, and a time that cannot be used
    // leaves the count as it was.
    const Case cases[] = {
        {"negative count", -3, "0", 0},
        {"not a number", 2, "yesterday", 2},
        {"in the future", 2, "5250093018427387904", 2},
    };
    for (const Case& c : cases) {
        BinaryPrefs::SetInt(EnergyConfig::c_CurrentEnergyKey, c.Count);
        BinaryPrefs::SetString(EnergyConfig::c_LastRefillTimeKey, c.LastRefill);
        // The values were written behind the cache, which still holds those of the previous case.
        Energy.DropCache();
        engine::LogCapture capture;
        Energy.CalculateCurrentBalance();
        EXPECT_EQ(Energy.CurrentEnergy(), c.CountAfter) << c.Name;
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "")) << c.Name;
        // Whatever was stored, the clock now runs from now: a whole period before the next point.
        EXPECT_EQ(Energy.LastRefillUnixMilliseconds(), c_TenOClock) << c.Name;
        EXPECT_EQ(Energy.TimeTillNextRefill(), std::chrono::minutes(1)) << c.Name;
    }
}

TEST_F(EnergyTest, RemoteValuesBelowOneTakeTheDefaults) {
    // Both fields are replaced separately, and each error names its own field.
    Energy.MaxEnergy = 0;
    Energy.TimeTillRefill = -4;
    engine::LogCapture capture;
    Energy.Validate();
    EXPECT_EQ(Energy.MaxEnergy, 5);
    EXPECT_EQ(Energy.TimeTillRefill, 1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "MaxEnergy"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "TimeTillRefill"));
}

TEST_F(EnergyTest, ARefillLeavesTheClockAndSpendingStopsAtZero) {
    Energy.SetCurrentEnergy(3);
    Clock->Advance(30000);
    // Filling up by hand at 10:00:30 does not touch the refill time, which stays at 10:00 from the
    // drop to 3.
    Energy.RefillEnergy();
    EXPECT_EQ(Energy.CurrentEnergy(), 5);
    EXPECT_EQ(Energy.LastRefillUnixMilliseconds(), c_TenOClock);
    // Below zero is stored as 0.
    Energy.SetCurrentEnergy(-2);
    EXPECT_EQ(Energy.CurrentEnergy(), 0);
    // The drop from full restarted the clock.
    EXPECT_EQ(Energy.LastRefillUnixMilliseconds(), c_TenOClock + 30000);
}

}  // namespace
