/*
 * Feeds the storage code files and text it cannot use, and checks that each failure comes back as
 * a result or a log line. SettingsStore goes through two launches over each kind of bad file, so
 * that what the first launch saved, or could not save, shows in the second. ParseJson,
 * ReadRegularFile and RemoveStrayTemporaryFiles are then tested directly. A refused read affects
 * later writes to the same path, so the order of calls within a test matters.
 */
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonBinding.h"
#include "engine/storage/SettingsStore.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/BadFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

// The worst a disk holds in place of settings.json: nothing aborts or hangs; a file that was read and refused
// is set aside and the next save replaces it; one that cannot be read is never saved over, at any launch.
TEST(SettingsStoreBadFile, IsSetAsideOrLeftAloneAndNeverCrashesTheStart) {
    for (const testing_support::BadFile& bad : testing_support::BadFiles(c_ReadSmallSave.MaxBytes, R"({"Level": 7})")) {
        SCOPED_TRACE(bad.Name);
        TempFolder folder;
        const auto file = folder / "settings.json";
        bad.Make(file);
        // Launch 0 meets the bad file and tries to save 8. Launch 1 reads that 8 back if the file
        // was replaced, or again finds no Level if it cannot be read, then tries to save 9. The 7
        // passed to BadFiles is not accepted in either launch.
        for (int launch = 0; launch < 2; ++launch) {
            // The capture has to exist before the store, because loading happens, and logs its
            // error, in the store's constructor.
            LogCapture capture;
            SettingsStore store(file);
            if (launch == 0) {
                EXPECT_FALSE(store.HasKey("Level"));
                EXPECT_TRUE(capture.Contains(LogLevel::Error, file.string()));
            } else if (bad.Unreadable) {
                EXPECT_FALSE(store.HasKey("Level"));
            } else {
                EXPECT_EQ(store.GetInt("Level"), 8) << "the save after the bad file was read back";
            }
            store.SetInt("Level", 8 + launch);
            EXPECT_EQ(store.Flush(), !bad.Unreadable);
        }
        if (bad.Unreadable)
            EXPECT_TRUE(testing_support::LeftInPlace(bad, file));
        else
            EXPECT_TRUE(testing_support::SetAside(file));
    }
}

struct SpeedRecord {
    double Speed = 1;
    template <class V>
    void Visit(V& v) {
        v.Field("Speed", Speed);
    }
};

TEST(ParseJson, RefusesEveryWayTheParserCanFailAndNamesThePlace) {
    std::string error;
    EXPECT_FALSE(ParseJson("{\"a\": 1,\n \"Level\": [2, 1e400]}", error));
    EXPECT_EQ(error, "number overflow parsing '1e400' at line 2, column 19 in 'Level[1]'");
    EXPECT_FALSE(ParseJson("{\"a\": 1} trailing", error));
    // The brace closes at column 8 and the stray word starts at 10. Its "tr" could still begin the
    // literal true; the "a" at column 12 cannot.
    EXPECT_NE(error.find("line 1, column 12"), std::string::npos) << error;
    EXPECT_FALSE(ParseJson("", error));
    EXPECT_FALSE(error.empty());

    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(ParseJson(nested(c_JsonMaxDepth), error));
    EXPECT_FALSE(ParseJson(nested(c_JsonMaxDepth + 1), error));
    EXPECT_TRUE(error.starts_with(fmt::format("nested deeper than {} levels in '[0][0]", c_JsonMaxDepth))) << error;
    EXPECT_FALSE(ParseJson(nested(100000), error)) << "no recursion: the parse itself is safe at any depth";

    EXPECT_FALSE(ParseJson("{\"a\": 1 /* note */}", error));
    const std::optional<nlohmann::json> commented = ParseJson("{\"a\": 1 /* note */}", error, {.IgnoreComments = true});
    ASSERT_TRUE(commented);
    EXPECT_EQ((*commented)["a"], 1);

    // The record reader goes through it too: a huge number is an error at the record, not an abort.
    SpeedRecord record;
    JsonErrors errors;
    EXPECT_FALSE(ParseRecord(R"({"Speed": -1e999})", record, &errors, "Record"));
    // Speed starts at 1, so a value clamped to zero or infinity would show here.
    EXPECT_EQ(record.Speed, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].Message.find("in 'Speed'"), std::string::npos) << errors[0].Message;
}

TEST(ReadRegularFile, TellsMissingUnreadableAndTooLargeApart) {
    TempFolder folder;
    WriteText(folder / "good", "12345");
    EXPECT_EQ(ReadRegularFile(folder / "good", c_ReadSmallSave).Bytes, "12345");
    EXPECT_EQ(ReadRegularFile(folder / "absent", c_ReadSmallSave).Status, ReadStatus::Missing);
    // Five bytes against a limit of four.
    EXPECT_EQ(ReadRegularFile(folder / "good", {4, true}).Status, ReadStatus::TooLarge);
    // Content follows links, to regular files only.
    std::filesystem::create_symlink(folder / "good", folder / "link");
    std::filesystem::create_symlink("/dev/zero", folder / "endless");
    EXPECT_EQ(ReadRegularFile(folder / "link", c_ReadContent).Bytes, "12345");
    EXPECT_EQ(ReadRegularFile(folder / "endless", c_ReadContent).Status, ReadStatus::Unreadable);
    // The link that c_ReadContent followed just above is refused under c_ReadSmallSave. The
    // MayReplace check and the refused writes below rest on this read.
    EXPECT_EQ(ReadRegularFile(folder / "link", c_ReadSmallSave).Status, ReadStatus::Unreadable);
    EXPECT_FALSE(MayReplace(folder / "link")) << "an unreadable save is kept";
    EXPECT_TRUE(MayReplace(folder / "endless")) << "content read through a link is not a save";

    // A save refused once stays refused: writes, moves and the data folder's own writes alike.
    const std::optional<DataFolder> data = DataFolder::Open(folder.Path());
    ASSERT_TRUE(data);
    LogCapture capture;
    EXPECT_FALSE(data->Write("link", "new"));
    EXPECT_FALSE(data->Move("good", "link"));
    // The move has to be refused before the source is touched. A plain rename would have replaced
    // the link itself and taken "good" away.
    EXPECT_EQ(ReadText(folder / "good"), "12345");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "could not be read at start"));
}

TEST(RemoveStrayTemporaryFiles, ClearsWhatKilledWritersLeftAndKeepsTheRest) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "Database" / "Temp");
    // A pid that is surely gone: a child that has exited and been reaped.
    const pid_t gone = ::fork();
    // _exit skips the exit handlers and stream buffers the child inherited from the test program.
    // The waitpid below is needed too: an exited child keeps its pid until it is reaped.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string stray = fmt::format(".tmp-{}-3", gone);
    WriteText(folder / ("settings.json" + stray), "half");
    WriteText(folder / "Database" / "Temp" / ("Item.json" + stray), "half");
    const std::string live = fmt::format("settings.json.tmp-{}-4", ::getppid());  // a running process's
    WriteText(folder / live, "in progress");
    // Two of these nearly match the pattern: notes.tmp-x has no pid, and a.tmp-12- has no number
    // after the pid.
    for (const char* kept : {"settings.json", "notes.tmp-x", "a.tmp-12-", "shavings.log"}) WriteText(folder / kept, "keep");

    EXPECT_EQ(RemoveStrayTemporaryFiles(folder.Path()), 2);
    EXPECT_FALSE(std::filesystem::exists(folder / ("settings.json" + stray)));
    EXPECT_FALSE(std::filesystem::exists(folder / "Database" / "Temp" / ("Item.json" + stray)));
    for (const std::string& kept : {live, std::string("settings.json"), std::string("notes.tmp-x"), std::string("a.tmp-12-")})
        EXPECT_TRUE(std::filesystem::exists(folder / kept)) << kept;
}

}  // namespace
}  // namespace engine
