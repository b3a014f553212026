#pragma once
// The worst a disk holds in place of a file the game reads: one table, run against every reader.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct BadFile {
    std::string Name;
    // A file that cannot be read at all (not a regular file, or a link in the data folder): a save reader
    // must leave it where and as it is. The others are read and refused: a save reader sets them aside.
    bool Unreadable = false;
    // For the link to a file holding good bytes, those bytes: content (whose links are followed) reads them.
    std::string LinkedBytes;
    std::function<void(const std::filesystem::path&)> Make;
};

// Garbled text, a number beyond the double range, nesting 10,000 deep, an empty file, a file one byte larger
// than `limit`, a FIFO, a link to a file holding `goodBytes` (beside the data folder's file), a link to an
// endless file, and a folder.
std::vector<BadFile> BadFiles(std::size_t limit, std::string goodBytes);

// Whether what `bad.Make` put at `path` is still there untouched (for the unreadable ones).
::testing::AssertionResult LeftInPlace(const BadFile& bad, const std::filesystem::path& path);

// Whether `path` was set aside as "<path>.corrupt" and nothing is left at `path` but what was saved since.
::testing::AssertionResult SetAside(const std::filesystem::path& path);

}  // namespace testing_support
