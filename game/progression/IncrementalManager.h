#pragma once
// The upgrade tracks bought with coins (or a video) on the victory screen of the two upgrade cohorts. Each
// track's level starts at 1 and lives in the settings store; carving, the course and the offline earnings read
// the multiplier a level gives. Players of other cohorts keep the neutral multipliers.

#include "game/core/Flow/SingletonMB.h"

#include <array>
#include <string_view>

enum class IncrementalType { SPEED = 0, OFFLINE_EARNINGS = 1, SPIRAL_SIZE = 2, SPIRAL_THROW_SPEED = 3, UNLOCK_OBSTACLES = 4 };

class IncrementalManager : public SingletonMB<IncrementalManager> {
public:
    // Levels at which a track's multiplier reaches its top (the obstacle track's is its highest level).
    int SPEED_LevelMax = 20;
    int OFFLINE_EARNINGS_LevelMax = 20;
    int SPIRAL_SIZE_LevelMax = 20;
    int SPIRAL_THROW_SPEED_LevelMax = 20;
    int UNLOCK_OBSTACLES_LevelMax = 20;

    static constexpr std::string_view c_SpeedLevelKey = "SpeedLevel";
    static constexpr std::string_view c_OfflineEarningsLevelKey = "OfflineEarningsLevel";
    static constexpr std::string_view c_SpiralSizeLevelKey = "SpiralSizeLevel";
    static constexpr std::string_view c_SpiralThrowSpeedLevelKey = "SpiralThrowSpeedLevel";
    static constexpr std::string_view c_UnlockObstaclesLevelKey = "UnlockObstaclesLevel";

    // The player's cohort, fixed when the manager wakes up.
    bool FIRST_Incremental_AB = false;
    bool SECOND_Incremental_AB = false;

    // The level of a track, from 1; 0 for a value that is no track. The first read writes the key.
    int GetLevel(IncrementalType type) const;
    void SetLevel(IncrementalType type, int level);
    // The highest level a button sells.
    int GetLevelMax(IncrementalType type) const;
    // The coins the next level costs.
    int GetPrice(IncrementalType type) const;
    // One level more, written at once; a new obstacle level that unlocks a kind presents it.
    void LevelUp(IncrementalType type);
    // What the track's level gives the game (see the table in docs/economy.md).
    float GetMultiplicator(IncrementalType type) const;

    // GetMultiplicator of the scene's manager; without one, what a player of no upgrade cohort gets.
    static float Multiplicator(IncrementalType type) {
        const IncrementalManager* upgrades = Instance();
        return upgrades ? upgrades->GetMultiplicator(type) : NeutralMultiplicator(type);
    }
    static float NeutralMultiplicator(IncrementalType type) {
        return type == IncrementalType::SPIRAL_SIZE || type == IncrementalType::SPIRAL_THROW_SPEED ? 1.0f : 0.0f;
    }

    template <class V>
    void Visit(V& v) {
        v.Field("SPEED_LevelMax", SPEED_LevelMax);
        v.Field("OFFLINE_EARNINGS_LevelMax", OFFLINE_EARNINGS_LevelMax);
        v.Field("SPIRAL_SIZE_LevelMax", SPIRAL_SIZE_LevelMax);
        v.Field("SPIRAL_THROW_SPEED_LevelMax", SPIRAL_THROW_SPEED_LevelMax);
        v.Field("UNLOCK_OBSTACLES_LevelMax", UNLOCK_OBSTACLES_LevelMax);
    }

protected:
    void AwakeSpecific() override;

private:
    static constexpr size_t c_TrackCount = 5;
    static bool IsTrack(IncrementalType type) {
        return static_cast<int>(type) >= 0 && static_cast<size_t>(type) < c_TrackCount;
    }
    static std::string_view Key(IncrementalType type);

    // Cached levels; 0 or less means not read yet.
    mutable std::array<int, c_TrackCount> m_Levels{-1, -1, -1, -1, -1};
};
