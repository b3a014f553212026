#pragma once
// Shared test fixtures: a fresh world stepped at a fixed rate, and a temporary folder removed afterwards.

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_Path; }
    std::string Str() const { return m_Path.string(); }

private:
    std::filesystem::path m_Path;
};

class WorldTest : public ::testing::Test {
protected:
    static constexpr float c_Dt = 1.0f / 50.0f;  // one fixed step per frame at the default fixed rate

    void Step(int frames = 1, float dt = c_Dt) {
        for (int i = 0; i < frames; ++i) World.Frame(dt);
    }

    engine::World World;
};

}  // namespace testing_support
