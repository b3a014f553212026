/*
 * Turns moments of play into named events with a JSON object of properties. The custom events meet
 * in Send, which adds the shared event type and the `providers` list; the end of a run goes to the
 * SDK's own game-finished call and takes neither. Counts, scores and run statistics are read from
 * their holders during the call, so the moment of the call decides what is reported.
 */
#include "game/sdk_bridge/AnalyticsController.h"

#include "game/core/Flow/GameScript.h"
#include "game/core/Score/ScoreManager.h"
#include "game/core/Score/TrackerManager.h"
#include "game/course/BackgroundLoop.h"
#include "game/progression/SkinHelper.h"
#include "game/sdk_bridge/AnalyticsStorageHelper.h"

// `providers` is read on each call, so a change to the list applies from the next custom event on.
void AnalyticsController::Send(std::string_view name, const EventProperties& properties) {
    OstrelVeyra::TrackCustomEvent(name, properties, OstrelVeyra::c_CustomEventType, providers);
}

void AnalyticsController::MainView(int energyCount) {
    Send("main_view", {{"energy_count", energyCount}, {"game_count", AnalyticsStorageHelper::GetGameCount()}});
}

// The view is copied into a std::string, so the properties own their text and do not depend on the
// caller's buffer.
void AnalyticsController::ShopOpened(std::string_view location) {
    Send("shop_opened", {{"game_count", AnalyticsStorageHelper::GetGameCount()}, {"location", std::string(location)}});
}

void AnalyticsController::OnGameFinished(bool win, float score) {
    const RunData& run = TrackerManager::Current();
    const GameScript* game = GameScript::Instance();
    // The game script or the background may be absent, so each pointer is tested before the next
    // one is taken from it. The report then still carries `skin_selected` and `map_name`, with
    // empty texts.
    const SkinHelper* skins = game ? game->GetSkinHelper() : nullptr;
    BackgroundLoop* background = BackgroundLoop::Instance();
    const ZoningData* zone = background ? background->CurrentZone() : nullptr;
    // Each inner pair starts with a text key, which makes the JSON library build an object and not
    // an array. `accumulated_score` comes from ScoreManager and is independent of the `score`
    // argument, which is passed on separately.
    const EventProperties properties{{"coins_collected_in_game", run.NbCoinsCollected},
                                     {"fever_used", run.FeverUsed},
                                     {"coins_collected_post_game", run.EndCoinsCollected},
                                     {"rolls_created", run.NbRollsCreated},
                                     {"largest_roll", run.LargestRoll},
                                     {"accumulated_score", ScoreManager::Current()},
                                     {"skin_selected", skins ? skins->GetCurrentSkin() : std::string()},
                                     {"map_name", zone ? zone->m_ZoneName : std::string()}};
    OstrelVeyra::OnGameFinished(win, score, properties);
}

void AnalyticsController::WOFSummary(std::string_view firstReward, std::string_view secondReward,
                                     std::string_view wheelType, std::string_view launchLocation) {
    Send("wof_summary", {{"game_count", AnalyticsStorageHelper::GetGameCount()},
                         {"first_reward", std::string(firstReward)},
                         {"second_reward", std::string(secondReward)},
                         {"wheel_type", std::string(wheelType)},
                         {"launch_location", std::string(launchLocation)}});
}

void AnalyticsController::SkinUnlocked(std::string_view name, double cost, std::string_view location) {
    Send("skin_unlocked", {{"game_count", AnalyticsStorageHelper::GetGameCount()},
                           {"name", std::string(name)},
                           {"cost", cost},
                           {"currency", "gold"},
                           {"location", std::string(location)}});
}

void AnalyticsController::MapUnlocked(std::string_view name, double cost, std::string_view location) {
    Send("map_unlocked", {{"game_count", AnalyticsStorageHelper::GetGameCount()},
                          {"name", std::string(name)},
                          {"cost", cost},
                          {"location", std::string(location)}});
}

void AnalyticsController::SkinUsed() { Send("skin_used", NoEventProperties()); }
