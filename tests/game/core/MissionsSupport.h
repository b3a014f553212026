#pragma once
// Mission settings holding one mission of each id the run tracker reports, with goals no test reaches, so every
// report lands in the manager's per-run tally.

#include "game/core/Score/Constant.h"
#include "game/meta_packages/Missions/MissionTypes.h"

#include <memory>
#include <string>

namespace game_testing {

inline std::shared_ptr<OstrelPackages::Tool::MissionSettings> EveryTrackerIdMissions() {
    using namespace OstrelPackages::Tool;
    auto settings = std::make_shared<MissionSettings>();
    for (std::string_view id : {Constant::MISSION::c_BREAK_WALL, Constant::MISSION::c_BREAK_SAW,
                                Constant::MISSION::c_COLLECT_COINS, Constant::MISSION::c_HIT_JACKPOT,
                                Constant::MISSION::c_HIT_LootBox, Constant::MISSION::c_SCORE_POINT}) {
        auto type = std::make_shared<MissionType>();
        type->id = std::string(id);
        type->valueMin = type->valueMax = 1'000'000;
        settings->missionTypes.push_back(type);
    }
    settings->maxActiveMission = static_cast<int>(settings->missionTypes.size());
    return settings;
}

}  // namespace game_testing
