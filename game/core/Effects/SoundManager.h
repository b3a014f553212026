#pragma once
// One-shot sounds at a position: each call plays on its own "SoundPlayer" object, so sounds overlap, and the
// player goes away 5 s later. With the player's sound setting off ("SoundsStatus" 0) nothing is made.
//
//     if (auto* sounds = SoundManager::Instance())
//         sounds->PlaySound(Sounds::WOOD_IMPACT_LIGHT, position, 1.0f, 1.4f);
//
// The players are made once, when the manager comes alive: an ended one is deactivated and taken again by a
// later sound, so sounds played all through play create nothing. There are as many as the mixer has voices
// (c_Players); with all of them sounding, the oldest gives way, as the mixer's oldest voice would. Their 5 s
// are real seconds, like the sound itself, so slow motion does not pile them up.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "game/core/Effects/Sounds.h"
#include "game/core/Flow/SingletonMB.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class AudioSource;
class Object;
}  // namespace engine

class SoundManager : public SingletonMB<SoundManager> {
public:
    static constexpr float c_PlayerLifetime = 5.0f;
    static constexpr int c_Players = static_cast<int>(engine::AudioMixer::c_DefaultVoices);

    using Clip = std::shared_ptr<const engine::AudioClip>;
    Clip FireWorkClip, WallDestructionClip, SawDestructionClip, ChiselDestructionClip, VictoryClip, LootBoxClip,
        LootBoxJackpotClip, CoinClip, LightWoodImpactClip, MediumWoodImpactClip, HeavyWoodImpactClip, SpiralMerge;

    // Nothing with sound off; a sound without a clip is logged (once for each sound) and skipped.
    void PlaySound(Sounds Sound, const engine::Vector3& Position, float Volume, float Pitch);
    // The clip of a sound; none for a value outside Sounds.
    Clip GetClip(Sounds Sound) const;

    // Players sounding now (their object active).
    int ActivePlayers() const;
    int PlayerCount() const { return static_cast<int>(m_Players.size()); }

    template <class V>
    void Visit(V& v) {
        v.Field("FireWorkClip", FireWorkClip);
        v.Field("WallDestructionClip", WallDestructionClip);
        v.Field("SawDestructionClip", SawDestructionClip);
        v.Field("ChiselDestructionClip", ChiselDestructionClip);
        v.Field("VictoryClip", VictoryClip);
        v.Field("LootBoxClip", LootBoxClip);
        v.Field("LootBoxJackpotClip", LootBoxJackpotClip);
        v.Field("CoinClip", CoinClip);
        v.Field("LightWoodImpactClip", LightWoodImpactClip);
        v.Field("MediumWoodImpactClip", MediumWoodImpactClip);
        v.Field("HeavyWoodImpactClip", HeavyWoodImpactClip);
        v.Field("SpiralMerge", SpiralMerge);
    }

protected:
    void AwakeSpecific() override;
    void Update() override;

private:
    struct Player {
        engine::Handle<engine::Object> Object;
        engine::Handle<engine::AudioSource> Source;
        double EndsAt = 0.0;  // unscaled time
    };

    static bool SoundOn();
    // A player not sounding, else the one sounding longest; none only when every player was destroyed.
    Player* TakePlayer();
    void MakePlayer();

    std::vector<Player> m_Players;
    std::array<bool, c_SoundCount> m_ReportedMissing{};
};
