#include "game/foundation/Time/AutomationDate.h"
#include "game/foundation/Time/TimeManager.h"
#include "tests/game/foundation/FoundationFixture.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>

#include <cmath>
#include <memory>

namespace {

using OstrelPackages::Tech::AutomationDate;
using OstrelPackages::Tech::BinaryPrefs;
using OstrelPackages::Tech::TimeManager;

class DayCountTest : public foundation_test::FoundationTest {
protected:
    // One launch: the manager counts when it is created; its values reach their files on the next focus loss.
    void Launch() {
        engine::Object& object = World.CreateObject("Time");
        object.AddComponent<TimeManager>();
        BinaryPrefs::OnFocusChanged(false);
        World.Destroy(&object);
        Step();
    }
    struct Counts {
        int Day, Session, Daily;
        bool operator==(const Counts&) const = default;
    };
    Counts Read() { return {TimeManager::DayCount(), TimeManager::SessionCount(), TimeManager::DailySessionCount()}; }

    std::shared_ptr<engine::FakeClock> m_Clock = std::make_shared<engine::FakeClock>();
};

TEST_F(DayCountTest, CountsDaysAndSessionsAcrossADayBoundary) {
    // 2024-03-09 23:30 local time, in a zone two hours ahead of UTC.
    m_Clock->Set(engine::DateTime{2024, 3, 9, 21, 30, 0, 0}.ToUnixMilliseconds());
    m_Clock->SetOffsetMinutes(120);
    engine::Clock::Set(m_Clock);

    EXPECT_EQ(TimeManager::DayCount(), 1) << "the day count reads 1 before any launch";
    Launch();
    EXPECT_EQ(Read(), (Counts{1, 1, 1}));
    EXPECT_TRUE(BinaryPrefs::HasKey(TimeManager::c_DayCountKey, true)) << "written on focus loss";

    m_Clock->Advance(20 * 60 * 1000);  // 23:50, the same local day
    Launch();
    EXPECT_EQ(Read(), (Counts{1, 2, 2}));

    m_Clock->Advance(20 * 60 * 1000);  // 00:10 on the next local day (still the 9th in UTC)
    Launch();
    EXPECT_EQ(Read(), (Counts{2, 3, 1}));

    const double lastDay = BinaryPrefs::GetDouble(TimeManager::c_LastDayKey);
    EXPECT_TRUE(AutomationDate::SameDay(lastDay, engine::DateTime{2024, 3, 10}));
}

// The save writes one file at a time; a kill between two of them keeps the files written before it. The
// folder's rename events give the order the files were written in.
TEST_F(DayCountTest, TheSessionTotalIsWrittenBeforeTheDailyCount) {
    engine::Clock::Set(m_Clock);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, DataPath("").c_str(), IN_MOVED_TO), 0);
    Launch();
    std::vector<std::string> written;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t size; (size = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0) written.emplace_back(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    const auto position = [&](std::string_view key) {
        return std::find(written.begin(), written.end(), std::string(key) + ".ostrelsave") - written.begin();
    };
    ASSERT_LT(position(TimeManager::c_DailySessionCountKey), static_cast<std::ptrdiff_t>(written.size()));
    EXPECT_LT(position(TimeManager::c_SessionCountKey), position(TimeManager::c_DailySessionCountKey));
}

TEST(AutomationDate, CountsDaysFromTheEndOf1899) {
    EXPECT_DOUBLE_EQ(AutomationDate::FromDateTime({1970, 1, 1}), 25569.0);
    EXPECT_DOUBLE_EQ(AutomationDate::FromDateTime({2024, 3, 10, 18, 0, 0, 0}), 45361.75);
    EXPECT_FALSE(AutomationDate::SameDay(std::nan(""), {1970, 1, 1})) << "a garbled value is some other day";
}

}  // namespace
