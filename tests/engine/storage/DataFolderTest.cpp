/*
 * Checks the folder that holds the program's data files, using real files under a temporary
 * folder. Files are reached by a key, which must be a single plain name, so that no operation can
 * step outside the root. The last two tests cover process-wide state: the environment variables
 * that decide the default root, and the current folder, which is set and cleared explicitly.
 */
#include "engine/storage/DataFolder.h"

#include "engine/core/Log.h"
#include "tests/engine/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

using test::ReadText;
using test::TempFolder;

TEST(DataFolder, FileKeysThatCouldLeaveTheFolderAreRefused) {
    // The rule is on the text of the key, not on where it would lead: "a..b" is refused although
    // it could not climb, while a leading dot or several single dots are fine. The last key
    // carries its length of 3, since without it the view would end at the NUL and test the
    // harmless "a".
    const struct {
        std::string_view Key;
        bool Safe;
    } cases[] = {
        {"settings.json", true},
        {"Level_3.ostrelsave", true},
        {".hidden", true},
        {"a.b.c", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../escape", false},
        {"a/b", false},
        {"/etc/passwd", false},
        {"a\\b", false},
        {"a..b", false},
        {std::string_view("a\0b", 3), false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeFileKey(c.Key), c.Safe) << '"' << c.Key << '"';
}

TEST(DataFolder, UnsafeKeyTouchesNothingAndIsLogged) {
    TempFolder temp;
    const auto folder = DataFolder::Open(temp / "data");
    ASSERT_TRUE(folder);
    LogCapture capture;
    EXPECT_FALSE(folder->Write("../outside.txt", "x"));
    EXPECT_FALSE(std::filesystem::exists(temp / "outside.txt"));
    // This path leaves the folder and comes back through its own name. The file does not exist, so
    // an empty result alone proves little; the count of four errors below, one per refused call,
    // shows that the key was rejected.
    EXPECT_FALSE(folder->Read("../data/../outside.txt"));
    EXPECT_FALSE(folder->Subfolder("a/b"));
    EXPECT_FALSE(folder->Delete(".."));
    EXPECT_EQ(capture.Count(LogLevel::Error), 4);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "../outside.txt"));
}

TEST(DataFolder, FileOperations) {
    TempFolder temp;
    const auto folder = DataFolder::Open(temp / "nested" / "data");
    ASSERT_TRUE(folder) << "Open creates missing parents";

    EXPECT_FALSE(folder->Exists("one.save"));
    ASSERT_TRUE(folder->Write("one.save", "1"));
    ASSERT_TRUE(folder->Write("two.save", "2"));
    ASSERT_TRUE(folder->Write("notes.txt", "n"));
    EXPECT_TRUE(folder->Exists("one.save"));
    EXPECT_EQ(folder->Read("one.save"), "1");
    // The vectors are compared in order, so the listing has to come back sorted by name, with
    // notes.txt filtered out by the suffix.
    EXPECT_EQ(folder->ListFiles(".save"), (std::vector<std::string>{"one.save", "two.save"}));

    // The target already exists: a move replaces its content and removes the source name.
    ASSERT_TRUE(folder->Move("two.save", "one.save"));
    EXPECT_EQ(folder->Read("one.save"), "2");
    EXPECT_FALSE(folder->Exists("two.save"));

    EXPECT_TRUE(folder->Delete("one.save"));
    EXPECT_TRUE(folder->Delete("one.save")) << "deleting what is gone succeeds";
    EXPECT_FALSE(folder->Exists("one.save"));

    const auto temporary = folder->Subfolder("Temp");
    ASSERT_TRUE(temporary);
    ASSERT_TRUE(temporary->Write("list.json", "[]"));
    EXPECT_EQ(ReadText(temp / "nested" / "data" / "Temp" / "list.json"), "[]");
    EXPECT_EQ(folder->ListFiles(), (std::vector<std::string>{"notes.txt"})) << "folders are not files";
}

TEST(DataFolder, OpenFailsOnAFile) {
    TempFolder temp;
    test::WriteText(temp / "file", "x");
    LogCapture capture;
    EXPECT_FALSE(DataFolder::Open(temp / "file"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "file"));
}

TEST(DataFolder, DefaultRootFollowsTheUserDataFolder) {
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(DataFolder::DefaultRoot(), std::filesystem::path("/xdg/data/shavings"));
    // A relative XDG_DATA_HOME is invalid and ignored.
    ::setenv("XDG_DATA_HOME", "relative", 1);
    // Falls back to .local/share under HOME, the same result as with the variable unset below.
    EXPECT_EQ(DataFolder::DefaultRoot(), std::filesystem::path("/home/player/.local/share/shavings"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolder::DefaultRoot(), std::filesystem::path("/home/player/.local/share/shavings"));
}

TEST(DataFolder, CurrentIsWhatTheAppSet) {
    TempFolder temp;
    EXPECT_EQ(DataFolder::Current(), nullptr);
    DataFolder::SetCurrent(DataFolder::Open(temp.Path()));
    ASSERT_NE(DataFolder::Current(), nullptr);
    EXPECT_EQ(DataFolder::Current()->Root(), temp.Path());
    // Clears the process-wide folder again, because the first check of this test relies on none
    // being set.
    DataFolder::SetCurrent(std::nullopt);
    EXPECT_EQ(DataFolder::Current(), nullptr);
}

}  // namespace
}  // namespace engine
