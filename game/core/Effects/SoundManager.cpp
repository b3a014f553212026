/*
 * Plays positioned sounds through a fixed set of child objects, each with its own audio source,
 * created on awake. PlaySound checks the sound setting, finds the clip, borrows a player and
 * stamps its end time; Update later switches that player off and drops its clip. An active object
 * marks a busy player, so that state and EndsAt together decide which one is taken next.
 */
#include "game/core/Effects/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/storage/Settings.h"
#include "game/core/Flow/GameScript.h"

void SoundManager::AwakeSpecific() {
    m_Players.reserve(c_Players);
    for (int i = 0; i < c_Players; ++i) MakePlayer();
}

bool SoundManager::SoundOn() {
    if (GameScript* game = GameScript::Instance()) return game->Sound();
    // Before a GameScript exists the stored setting is read directly, and an absent value counts
    // as on.
    return engine::Settings::Instance().GetInt(GameScript::c_SoundKey, 1) != 0;
}

SoundManager::Clip SoundManager::GetClip(Sounds Sound) const {
    switch (Sound) {
        case Sounds::FIREWORKS: return FireWorkClip;
        case Sounds::WALL_DESTRUCTION: return WallDestructionClip;
        case Sounds::SAW_DESTRUCTION: return SawDestructionClip;
        case Sounds::CHISEL_DESTRUCTION: return ChiselDestructionClip;
        case Sounds::VICTORY: return VictoryClip;
        case Sounds::LOOTBOX: return LootBoxClip;
        case Sounds::LOOTBOX_JACKPOT: return LootBoxJackpotClip;
        case Sounds::COIN: return CoinClip;
        case Sounds::WOOD_IMPACT_LIGHT: return LightWoodImpactClip;
        case Sounds::WOOD_IMPACT_MEDIUM: return MediumWoodImpactClip;
        case Sounds::WOOD_IMPACT_HEAVY: return HeavyWoodImpactClip;
        case Sounds::SPIRAL_MERGE: return SpiralMerge;
    }
    // Reached by a value outside the listed sounds; PlaySound treats it like a clip that was never
    // assigned.
    return nullptr;
}

void SoundManager::PlaySound(Sounds Sound, const engine::Vector3& Position, float Volume, float Pitch) {
    if (!SoundOn()) return;
    Clip clip = GetClip(Sound);
    if (!clip) {
        const int index = static_cast<int>(Sound);
        const bool known = index >= 0 && index < c_SoundCount;
        // A known sound without a clip is logged once, then skipped quietly. An index out of range
        // has no slot to remember it, so it is logged each time.
        if (!known || !m_ReportedMissing[static_cast<size_t>(index)]) {
            engine::Log::Error("SoundManager: no clip for the sound {}: it is not played", index);
            if (known) m_ReportedMissing[static_cast<size_t>(index)] = true;
        }
        return;
    }
    Player* player = TakePlayer();
    if (!player) return;
    engine::Object& object = *player->Object;
    object.GetTransform().SetPosition(Position);
    object.SetActive(true);
    engine::AudioSource& source = *player->Source;
    source.SetClip(std::move(clip));
    source.SetPitch(Pitch);
    source.SetVolume(Volume);
    source.Play();
    // Unscaled time keeps slow motion from holding players longer. The lifetime is the same
    // whatever the clip's length or pitch.
    player->EndsAt = engine::Time::State().UnscaledTime + c_PlayerLifetime;
}

void SoundManager::Update() {
    const double now = engine::Time::State().UnscaledTime;
    for (Player& player : m_Players) {
        engine::Object* object = player.Object.Get();
        if (object && object->ActiveSelf() && now >= player.EndsAt) {
            object->SetActive(false);
            if (engine::AudioSource* source = player.Source.Get()) source->SetClip(nullptr);
        }
    }
}

int SoundManager::ActivePlayers() const {
    int count = 0;
    for (const Player& player : m_Players)
        if (const engine::Object* object = player.Object.Get(); object && object->ActiveSelf()) ++count;
    return count;
}

SoundManager::Player* SoundManager::TakePlayer() {
    Player* oldest = nullptr;
    for (Player& player : m_Players) {
        engine::Object* object = player.Object.Get();
        if (!object || !player.Source) continue;  // destroyed by someone else
        if (!object->ActiveSelf()) return &player;
        // When all are busy, the one due to end first is reused and its sound cut off: with end
        // times 12, 9 and 15, the second is taken.
        if (!oldest || player.EndsAt < oldest->EndsAt) oldest = &player;
    }
    return oldest;
}

void SoundManager::MakePlayer() {
    engine::Object& object = GetWorld().CreateObject("SoundPlayer", &GetTransform());
    Player& player = m_Players.emplace_back();
    player.Object = &object;
    player.Source = &object.AddComponent<engine::AudioSource>();
    // Starts inactive because TakePlayer reads an active object as busy.
    object.SetActive(false);
}
