#include "game/sdk_bridge/AnalyticsController.h"

#include "game/core/Score/ScoreManager.h"
#include "game/course/BackgroundLoop.h"
#include "game/sdk_bridge/AnalyticsStorageHelper.h"

void AnalyticsController::Send(std::string_view name, const EventProperties& properties) {
    OstrelVeyra::TrackCustomEvent(name, properties, OstrelVeyra::c_CustomEventType, providers);
}

void AnalyticsController::MainView(int energyCount) {
    Send("main_view", {{"energy_count", energyCount}, {"game_count", AnalyticsStorageHelper::GetGameCount()}});
}

void AnalyticsController::OnGameFinished(bool win, float score) {
    EventProperties properties{{"accumulated_score", ScoreManager::Current()}};
    const BackgroundLoop* background = BackgroundLoop::Instance();
    const ZoningData* zone = background ? background->CurrentZone() : nullptr;
    properties["map_name"] = zone ? zone->m_ZoneName : std::string();
    OstrelVeyra::OnGameFinished(win, score, properties);
}

void AnalyticsController::MapUnlocked(std::string_view name, double cost, std::string_view location) {
    Send("map_unlocked", {{"game_count", AnalyticsStorageHelper::GetGameCount()},
                          {"name", std::string(name)},
                          {"cost", cost},
                          {"location", std::string(location)}});
}

void AnalyticsController::SkinUsed() { Send("skin_used", NoEventProperties()); }
