// Heap allocations of settings writes; this binary links engine_diagnostics, which replaces the global
// operator new to count them (harmlessly for every other test in it).

#include "engine/diagnostics/AllocationCounter.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SettingsStore.h"
#include "tests/engine/storage/TempFolder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using diagnostics::AllocationScope;

// The bonus level's case: a setting changes every few frames and the frame end writes it.
TEST(SettingsAllocation, FlushesOfAWarmedStoreAllocateNothing) {
    test::TempFolder folder;
    SettingsStore store(folder / "settings.json");
    store.SetInt("Level", 4);
    store.SetFloat("MusicVolume", 0.8f);
    store.SetString("Debug_Cohort", "b \"quoted\"\n");
    store.SetInt("Credits", 100);
    ASSERT_TRUE(store.Flush());  // grows the text buffer to the file's size

    size_t allocations = 0;
    {
        AllocationScope counter;
        for (int i = 0; i < 50; ++i) {
            store.SetInt("Credits", 101 + i);
            store.SetFloat("MusicVolume", 0.5f + 0.01f * static_cast<float>(i));
            if (!store.Flush()) break;
            store.SetInt("Credits", 200 + i);
            store.FlushAtFrameEnd(static_cast<double>(i));
        }
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(SettingsStore(folder / "settings.json").GetInt("Credits"), 249);
}

TEST(SettingsAllocation, RepeatedWritesOfOneFileAllocateNothing) {
    test::TempFolder folder;
    AtomicFileWriter writer(folder / "save.json");
    ASSERT_TRUE(writer.Write("first"));
    size_t allocations = 0;
    {
        AllocationScope counter;
        for (int i = 0; i < 20; ++i) writer.Write("again");
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(test::ReadText(folder / "save.json"), "again");
}

TEST(SettingsAllocation, CounterSeesAllocations) {
    AllocationScope counter;
    int* volatile p = new int(3);
    delete p;
    EXPECT_EQ(counter.Count(), 1u);
}

}  // namespace
}  // namespace engine
