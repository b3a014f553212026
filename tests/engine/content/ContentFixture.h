#pragma once
// A content folder made by the test: files are written, then the resource index is opened on it.

#include "engine/content/Resources.h"
#include "tests/support/TestWorld.h"

#include <filesystem>
#include <fstream>
#include <string_view>

namespace content_test {

class ContentTest : public testing_support::WorldTest {
protected:
    std::filesystem::path Root() const { return m_Folder.Path() / "content"; }

    void Write(std::string_view relativePath, std::string_view text) {
        const std::filesystem::path file = Root() / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    void Open() { ASSERT_TRUE(engine::Resources::Open(Root())); }

    void TearDown() override { engine::Resources::Close(); }

    testing_support::TempDir m_Folder;
};

}  // namespace content_test
