/*
 * Checks a key-value store that holds values in a table in memory and keeps one file per key on
 * disk. Setters change only the table; losing focus or ForceSave writes it out, and a successful
 * save drops it, so later reads go back to the files. Most tests follow that path: set, save,
 * relaunch, read. Dropping the table before a save would lose the new values. The table and the
 * current data folder are shared by the whole process. Failures show up as logged errors and
 * default values, which is why many tests capture the log.
 */
#include "game/foundation/Prefs/BinaryPrefs.h"
#include "game/foundation/Prefs/BinaryUtility.h"
#include "tests/game/foundation/FoundationFixture.h"
#include "tests/support/BadFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace {

using OstrelPackages::Tech::BinaryEncoding;
using OstrelPackages::Tech::BinaryPrefs;
using OstrelPackages::Tech::BinaryUtility;
using OstrelPackages::Tech::BinaryValue;

// A record that can be saved: Visit names its fields one by one. It mixes a number, a 64-bit
// number, a list and text so that one round trip covers them together.
struct RefillState {
    int energy = 0;
    long long lastRefill = 0;
    std::vector<float> rates;
    std::string zone = "none";
    template <class V>
    void Visit(V& v) {
        v.Field("energy", energy);
        v.Field("lastRefill", lastRefill);
        v.Field("rates", rates);
        v.Field("zone", zone);
    }
    // Compares every member, so a field lost on the way to disk or back fails the round trip.
    bool operator==(const RefillState&) const = default;
};

// Shares the field name "energy" with RefillState but has a different default, so a value read
// across the two classes would be noticed.
struct Other {
    int energy = 1;
    template <class V>
    void Visit(V& v) {
        v.Field("energy", energy);
    }
};

// Has no Visit, which makes it a class the store must refuse.
struct NotARecord {
    int value = 0;
};

class BinaryPrefsTest : public foundation_test::FoundationTest {
protected:
    // As a new process: nothing in memory, everything read from the files.
    void Relaunch() { BinaryPrefs::DropTable(); }
    // The key itself is the file name, with the extension added.
    std::filesystem::path FileOf(const char* key) const { return DataPath(std::string(key) + ".ostrelsave"); }
};

TEST_F(BinaryPrefsTest, EveryValueKindSurvivesAFocusLossAndARelaunch) {
    // The time is too large for 32 bits, so a narrowing anywhere in the round trip would show.
    const RefillState state{4, 1'700'000'000'123LL, {0.5f, 2.25f}, "forest"};
    BinaryPrefs::SetString("Debug_Cohort", "ScrapeAgain");
    BinaryPrefs::SetInt("Current_Energy", -3);
    BinaryPrefs::SetBool("Muted", true);
    // 0.1 has no exact binary form, yet it is compared exactly after the relaunch: the stored
    // float must come back unchanged.
    BinaryPrefs::SetFloat("Volume", 0.1f);
    BinaryPrefs::SetDouble("TimeManager_LastDay", 45361.75);
    BinaryPrefs::SetDouble("Largest", std::numeric_limits<double>::max());
    BinaryPrefs::SetClass("Refill", state);
    // With true as the second argument HasKey looks at the disk alone; with false it also counts
    // the table.
    EXPECT_FALSE(BinaryPrefs::HasKey("Current_Energy", true)) << "nothing on disk before the focus loss";
    EXPECT_TRUE(BinaryPrefs::HasKey("Current_Energy", false));

    BinaryPrefs::OnFocusChanged(true);
    EXPECT_FALSE(std::filesystem::exists(FileOf("Volume"))) << "gaining focus saves nothing";
    BinaryPrefs::OnFocusChanged(false);
    EXPECT_TRUE(BinaryPrefs::HasKey("Current_Energy", true));
    Relaunch();

    EXPECT_EQ(BinaryPrefs::GetString("Debug_Cohort", "Control"), "ScrapeAgain");
    EXPECT_EQ(BinaryPrefs::GetInt("Current_Energy", 0), -3);
    EXPECT_TRUE(BinaryPrefs::GetBool("Muted", false));
    EXPECT_EQ(BinaryPrefs::GetFloat("Volume", 0.0f), 0.1f);
    EXPECT_EQ(BinaryPrefs::GetDouble("TimeManager_LastDay", 0.0), 45361.75);
    EXPECT_EQ(BinaryPrefs::GetDouble("Largest", 0.0), std::numeric_limits<double>::max());
    EXPECT_EQ(BinaryPrefs::GetClass<RefillState>("Refill"), state);
    EXPECT_EQ(BinaryPrefs::GetString("Missing", "Control"), "Control");
}

TEST_F(BinaryPrefsTest, WrongTypeReadLogsAndGivesTheDefault) {
    BinaryPrefs::SetInt("A", 5);
    BinaryPrefs::SetClass("Refill", RefillState{});
    engine::LogCapture capture;
    EXPECT_EQ(BinaryPrefs::GetString("A", "x"), "x");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "The type saved on this key doesn't match."));
    EXPECT_EQ(BinaryPrefs::GetFloat("A", 1.5f), 1.5f) << "no widening from int";
    // The fallback's 9 differs from the class default of 0, so the check shows that the caller's
    // own object comes back.
    RefillState fallback;
    fallback.energy = 9;
    EXPECT_EQ(BinaryPrefs::GetClass<RefillState>("A", fallback).energy, 9);
    // The saved record holds energy 0. Getting 1, the default of Other, shows that the matching
    // field name was not enough to read it.
    EXPECT_EQ(BinaryPrefs::GetClass<Other>("Refill", Other{}).energy, 1) << "another record class";
    EXPECT_EQ(BinaryPrefs::GetInt("A", 0), 5) << "the stored value is unchanged";
    // One error for each of the four mismatched reads; the correct GetInt adds none.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 4);
}

TEST_F(BinaryPrefsTest, ClassesThatCannotBeSavedAreRefused) {
    engine::LogCapture capture;
    // Any class compiles here; the refusal happens at run time, as a logged error with nothing
    // stored.
    BinaryPrefs::SetClass("Plain", NotARecord{3});
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "You're class must be serializable to be saved"));
    EXPECT_FALSE(BinaryPrefs::HasKey("Plain"));
}

TEST_F(BinaryPrefsTest, EmptyTableWritesNothingAndSaveDropsTheTable) {
    // Nothing has been set, so the save must not create any file.
    BinaryPrefs::OnFocusChanged(false);
    EXPECT_TRUE(engine::DataFolder::Current()->ListFiles(".ostrelsave").empty());

    BinaryPrefs::SetInt("A", 5);
    BinaryPrefs::OnFocusChanged(false);
    // The table is read again from the files: a file changed behind its back is seen.
    BinaryPrefs::SetObject("A", BinaryValue::Int32(8));
    // The save dropped the table, so this read finds the 8 in the file. A table kept in memory
    // would still answer 5.
    EXPECT_EQ(BinaryPrefs::GetInt("A", 0), 8);
}

TEST_F(BinaryPrefsTest, SetObjectWritesAtOnceAndTheTableWinsAtTheNextSave) {
    BinaryPrefs::SetInt("A", 1);
    // Writes 2 to the file straight away and leaves the table's unsaved 1 alone. Reads prefer the
    // table, and the next save puts its 1 over the 2.
    EXPECT_TRUE(BinaryPrefs::SetObject("A", BinaryValue::Int32(2)));
    EXPECT_TRUE(BinaryPrefs::HasKey("A", true));
    EXPECT_EQ(BinaryPrefs::GetObject("A")->AsInt32(), 1) << "the table still holds its own value";
    BinaryPrefs::OnFocusChanged(false);
    Relaunch();
    EXPECT_EQ(BinaryPrefs::GetInt("A", 0), 1);
}

TEST_F(BinaryPrefsTest, DeleteKeyAndDeleteAll) {
    BinaryPrefs::SetInt("OnDisk", 1);
    BinaryPrefs::OnFocusChanged(false);
    BinaryPrefs::SetInt("InTable", 2);
    BinaryPrefs::DeleteKey("InTable");  // only in the table
    EXPECT_FALSE(BinaryPrefs::HasKey("InTable"));
    // The earlier save wrote this key to a file, so deleting it must remove the file too, or the
    // value would return at the next read.
    BinaryPrefs::DeleteKey("OnDisk");
    EXPECT_FALSE(BinaryPrefs::HasKey("OnDisk", true));
    EXPECT_FALSE(BinaryPrefs::HasKey("OnDisk"));

    BinaryPrefs::SetInt("B", 1);
    BinaryPrefs::OnFocusChanged(false);
    engine::LogCapture capture;
    BinaryPrefs::DeleteAll();
    EXPECT_TRUE(capture.Contains("Binary Prefs deleted"));
    EXPECT_FALSE(BinaryPrefs::HasKey("B", true));
    EXPECT_FALSE(BinaryPrefs::HasKey("B"));
}

TEST_F(BinaryPrefsTest, GarbledFileIsSetAsideAndReadsAsAbsent) {
    BinaryPrefs::SetInt("Current_Energy", 3);
    BinaryPrefs::SetInt("Unlock_Index", 2);
    BinaryPrefs::OnFocusChanged(false);
    // Replaces one good file after the save; the second key shows that the damage stays with its
    // own file.
    foundation_test::WriteText(FileOf("Current_Energy"), "OSTB\x01\x02\x05");  // cut short
    Relaunch();
    engine::LogCapture capture;
    EXPECT_EQ(BinaryPrefs::GetInt("Current_Energy", 5), 5);
    EXPECT_EQ(BinaryPrefs::GetInt("Unlock_Index", 0), 2) << "the other keys are unaffected";
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "Failed to deserialize. Reason : "));
    EXPECT_TRUE(std::filesystem::exists(FileOf("Current_Energy").string() + ".corrupt"));
    // With the bad file moved out of the way, the key can be saved and read again as usual.
    BinaryPrefs::SetInt("Current_Energy", 4);
    BinaryPrefs::OnFocusChanged(false);
    Relaunch();
    EXPECT_EQ(BinaryPrefs::GetInt("Current_Energy", 5), 4);
}

// The worst a disk holds in place of a preference file, at two launches: a file that was read and refused is
// set aside and the next save writes the key again; one that cannot be read is never saved over.
TEST_F(BinaryPrefsTest, BadFilesAreSetAsideOrLeftAloneAndTheOtherKeysKept) {
    // The good encoding of 70 is passed in to build the bad files from. No read below may return
    // 70: that would mean a bad file had been accepted.
    for (const testing_support::BadFile& bad :
         testing_support::BadFiles(engine::c_ReadSmallSave.MaxBytes, BinaryEncoding::Encode(BinaryValue::Int32(70)))) {
        SCOPED_TRACE(bad.Name);
        // A new folder for each case keeps set-aside files from one case out of the next.
        testing_support::TempDir data;
        engine::DataFolder::SetCurrent(engine::DataFolder::Open(data.Path()));
        const std::filesystem::path coins = data.Path() / "Coins.ostrelsave";
        BinaryPrefs::SetInt("Level", 12);
        BinaryPrefs::OnFocusChanged(false);
        // Put in place after the save, which would otherwise have nothing bad to meet at the first
        // launch.
        bad.Make(coins);
        for (int launch = 0; launch < 2; ++launch) {
            Relaunch();
            engine::LogCapture capture;
            EXPECT_EQ(BinaryPrefs::GetInt("Level", 1), 12) << "the player's other keys";
            // The first launch always gets the default -1. The second gets the 80 saved by the
            // first if the bad file was set aside, but still -1 if it could not be read, because
            // that save was refused.
            EXPECT_EQ(BinaryPrefs::GetInt("Coins", -1), launch == 1 && !bad.Unreadable ? 80 : -1);
            BinaryPrefs::SetInt("Coins", 80 + launch);
            EXPECT_EQ(BinaryPrefs::ForceSave(), !bad.Unreadable);
            if (launch == 0) {
                EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, coins.string()));
            }
            // A refused save keeps its values in the table, so they are dropped here to stop them
            // from reaching the next launch or case.
            BinaryPrefs::DropTable();
        }
        if (bad.Unreadable)
            EXPECT_TRUE(testing_support::LeftInPlace(bad, coins));
        else
            EXPECT_TRUE(testing_support::SetAside(coins));
    }
}

TEST_F(BinaryPrefsTest, MissingFileReadIsAnError) {
    engine::LogCapture capture;
    // GetObject takes no default, so a missing key gives an empty optional along with the error.
    EXPECT_FALSE(BinaryPrefs::GetObject("Nothing").has_value());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "You're trying to load data from a not exiting file"));
}

TEST_F(BinaryPrefsTest, KeysThatAreNotPlainFileNamesAreRefused) {
    engine::LogCapture capture;
    // Keys become file names, so a separator, an empty key or ".." could point outside the data
    // folder or at no file.
    for (const char* key : {"../escape", "a/b", "", ".."}) {
        BinaryPrefs::SetInt(key, 1);
        EXPECT_FALSE(BinaryPrefs::HasKey(key)) << key;
    }
    // One error per key, from SetInt; asking HasKey about a refused key logs nothing more.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 4);
    BinaryPrefs::OnFocusChanged(false);
    // This is where "../escape" would have landed if it had been joined to the folder's path.
    EXPECT_FALSE(std::filesystem::exists(m_Data.Path().parent_path() / "escape.ostrelsave"));
}

TEST_F(BinaryPrefsTest, FailedSaveKeepsTheValues) {
    BinaryPrefs::SetInt("A", 5);
    engine::DataFolder::SetCurrent(std::nullopt);  // nowhere to write
    engine::LogCapture capture;
    // Unlike a successful save, a failed one must keep the table, so the 5 can still be written
    // once a folder is open again.
    EXPECT_FALSE(BinaryPrefs::ForceSave());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Failed to serialize. Reason : "));
    OpenDataFolder();
    EXPECT_TRUE(BinaryPrefs::ForceSave()) << "the table was kept for the next save";
    Relaunch();
    EXPECT_EQ(BinaryPrefs::GetInt("A", 0), 5);
}

TEST_F(BinaryPrefsTest, WorldFocusLossSavesThroughRunOnStart) {
    // Ties saving to the world's own focus events. The test never calls OnFocusChanged itself, so
    // the file can only come from the shutdown.
    BinaryPrefs::RunOnStart(World);
    BinaryPrefs::SetInt("Current_Energy", 2);
    World.Shutdown();  // focus lost, pause, quit
    EXPECT_TRUE(std::filesystem::exists(FileOf("Current_Energy")));
}

}  // namespace
