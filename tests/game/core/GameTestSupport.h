#pragma once
// Shared set-up for the game core's tests: a world stepped at a fixed rate, a temporary data folder with the
// settings store opened on it, the SDK facade on a fake backend, and what the game keeps for the whole process
// put back as a fresh process has it, so each test runs as if it were the only one.

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Settings.h"
#include "game/core/StartUp/LoadingScene.h"
#include "game/core/StartUp/StartUpGuards.h"
#include "game/course/CourseProps/BonusPlateScript.h"
#include "game/course/PathScript.h"
#include "game/sdk_bridge/FakeOstrelVeyraBackend.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game_testing {

class GameTest : public testing_support::WorldTest {
protected:
    GameTest() {
        m_Folder = engine::DataFolder::Open(m_Data.Path());
        engine::Settings::Open(*m_Folder);
        engine::DataFolder::SetCurrent(m_Folder);
        Sdk = std::make_shared<FakeOstrelVeyraBackend>();
        OstrelVeyra::SetBackend(Sdk);
        OstrelVeyra::SetCohortOverride({});
        // No course made yet: the first one starts on the starting element.
        PathScript::PathCreatedID = -1;
        // Start-up has not run yet.
        LoadingScene::loaded = false;
        ForcePreload::ResetProcessState();
        // No bonus plate has survived yet.
        BonusPlateScript::LastCallTime = 0.0f;
        BonusPlateScript::TimeBetweenCalls = 0.0f;
    }
    ~GameTest() override {
        World.Shutdown();
        OstrelVeyra::SetBackend(nullptr);
        engine::Settings::Close();
        engine::DataFolder::SetCurrent(std::nullopt);
    }

    template <class T>
    T& Make(const std::string& name) {
        return World.CreateObject(name).AddComponent<T>();
    }

    engine::SettingsStore& Store() { return engine::Settings::Instance(); }

    std::shared_ptr<FakeOstrelVeyraBackend> Sdk;

private:
    testing_support::TempDir m_Data;
    std::optional<engine::DataFolder> m_Folder;
};

}  // namespace game_testing
