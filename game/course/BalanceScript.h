#pragma once
// The end-of-level balance: a scale with a plate of shavings on one side and a gold plate on the other. The
// better the level's score, the more coins the player may pour and the fewer shavings stay on the wooden
// plate; each coin weighs the shavings' total over the coins allowed, so a full pour balances the scale.
//
// The chisel stops at the balance's own trigger (its object's collider) and the balance arms: while the finger
// is held, coins rain onto the gold plate (at most one a frame), each counted on the balance's counter a second
// after it lands. When every coin allowed is poured the game controller shows its claim button; claiming flies
// the coins one by one to the screen's "CoinsTarget", one credit each, and after the last one the level is won
// through Objective::NotifyWin, so the victory follows and the level advances once. The balance registers
// itself as GameScript::CurrentBalance when it comes into play.
//
// Designer values that would divide by zero or make massless coins are corrected with a warning when the
// balance starts. On a pooled element it is a ReusablePart: coins are made once, kept under the balance and
// switched off; shavings removed are hidden and shown again.

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/carving/ReusablePart.h"
#include "game/course/Obstacles/ObstacleFx.h"

#include <memory>
#include <vector>

class BalanceScript;

// One pending count of the balance's counter: every frame the frame time comes off Delay; once it is out the
// value goes to the counter and the count is over (the component switches off and waits for the next one).
class AddToCounterWithDelay : public engine::Component {
public:
    engine::Handle<BalanceScript> Balance;
    int ValueToAdd = 0;
    float Delay = 0.0f;

    template <class V>
    void Visit(V&) {}

protected:
    void Update() override;
};

class BalanceScript : public engine::Component, public ReusablePart {
public:
    // How long a collected coin stays before it is switched off.
    static constexpr float c_CollectedCoinLifetime = 2.0f;
    // The least a poured coin weighs, when there is no shaving to balance.
    static constexpr float c_MinCoinMass = 0.05f;

    // Designer fields.
    std::shared_ptr<engine::Template> CoinRef;
    engine::Handle<engine::Object> PlateGold;
    engine::Handle<engine::Object> SpiralsParent;
    engine::Handle<engine::WorldText> CounterText;
    engine::Handle<engine::SpriteRenderer> CounterLight;
    float CoinsRate = 20.0f;
    float SpawnHeight = 3.0f;
    float RandomPositionFactor = 0.3f;
    float RandomOrientationFactor = 30.0f;
    float RecoveryTime = 1.5f;
    float SpawnVelocity = 2.0f;
    int ScoreForMaxCoins = 100;
    int ScoreForMinCoins = 10;
    int MaxCoins = 30;
    int MinCoins = 10;
    int CoinsForSpiralPlateFull = 30;
    // The beam carrying both plates, tilted about its z axis by the weights on them, up to MaxTilt degrees.
    engine::Handle<engine::Object> Beam;
    float MaxTilt = 14.0f;
    // Where the camera's rig goes once the chisel arrives, in the balance's own space.
    engine::Vector3 CameraFocus{0.0f, 0.0f, -2.0f};

    // Play state.
    std::vector<engine::Handle<engine::Object>> Coins;  // poured, oldest first
    std::vector<engine::Handle<engine::RigidBody>> Spirals;  // the shaving pieces left
    engine::Handle<engine::Object> CoinsTarget;
    bool MustCreateCoins = false;
    bool MustRecoverCoins = false;
    float TimerSpawn = 0.0f;
    float TimerRecovery = 0.0f;
    float RecoveryRate = 0.0f;
    float SpiralsMass = 0.0f;
    int CoinsToCreate = 0;
    int ExtraCoins = 0;
    bool StopCreate = false;
    bool StopRecover = false;
    int CoinCounter = 0;

    // The coins allowed for a score per level, with the ramp's bounds as the designer left them.
    static int CoinsForScore(int scorePerLevel, int scoreForMinCoins, int scoreForMaxCoins, int minCoins,
                             int maxCoins);

    void StartCreateCoins();
    void StopCreateCoins();
    void RecoverCoins();
    void AddToCounter(int Value);
    void AddToCounter(int Value, float Delay);
    void SetCounter(int Value);

    // The balance has computed its coins and shavings (the first frame it is in play).
    bool Begun() const { return m_Begun; }
    // The chisel reached the balance: the finger pours.
    bool Armed() const { return m_Armed; }
    void Arm();
    // Coins poured so far this time.
    int Poured() const { return m_Poured; }

    void OnTriggerEnter(engine::Collider& other) override;

    void ReserveForReuse() override;
    void OnReturnedToPool() override;
    void ResetForReuse() override;

    template <class V>
    void Visit(V& v) {
        v.Field("CoinRef", CoinRef);
        v.Field("PlateGold", PlateGold);
        v.Field("SpiralsParent", SpiralsParent);
        v.Field("CounterText", CounterText);
        v.Field("CounterLight", CounterLight);
        v.Field("CoinsRate", CoinsRate);
        v.Field("SpawnHeight", SpawnHeight);
        v.Field("RandomPositionFactor", RandomPositionFactor);
        v.Field("RandomOrientationFactor", RandomOrientationFactor);
        v.Field("RecoveryTime", RecoveryTime);
        v.Field("SpawnVelocity", SpawnVelocity);
        v.Field("ScoreForMaxCoins", ScoreForMaxCoins);
        v.Field("ScoreForMinCoins", ScoreForMinCoins);
        v.Field("MaxCoins", MaxCoins);
        v.Field("MinCoins", MinCoins);
        v.Field("CoinsForSpiralPlateFull", CoinsForSpiralPlateFull);
        v.Field("Beam", Beam);
        v.Field("MaxTilt", MaxTilt);
        v.Field("CameraFocus", CameraFocus);
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Collected {
        engine::Handle<engine::Object> Coin;
        float Left = 0.0f;
    };

    // Start: the target, the shavings, the coins allowed, the removal, the plate's turn, the mass.
    void Begin();
    // The designer values play cannot run on, corrected with a warning.
    void ValidateTuning();
    void RemoveShavings();
    void CreateCoin();
    void EndPouring();
    void ExposeCounter(float delay);
    void RecoverOneCoin();
    void EndRecovery();
    engine::Object* TakeCoin();
    void MakeSpareCoins(int count);
    void TickCollected(float dt);
    void Tilt(float dt);
    void SetCollidersEnabled(engine::Object& coin, bool enabled);
    // What grows in and shrinks away: the coin's "Model" child, else the coin. Growing a model leaves the
    // collider its size, so the simulation does not rebuild the coin's shape frame after frame.
    static engine::Transform& GrowPart(engine::Object& coin);

    bool m_Begun = false;
    bool m_Armed = false;
    int m_Poured = 0;
    std::vector<engine::Handle<engine::Object>> m_Spare;  // made, not poured, switched off
    std::vector<engine::Handle<engine::Object>> m_AllCoins;
    std::vector<Collected> m_Collected;
    std::vector<engine::Handle<AddToCounterWithDelay>> m_Counts;
    std::vector<engine::Handle<engine::RigidBody>> m_AllSpirals;
    std::vector<engine::Collider*> m_CoinColliders;  // one coin's, refilled each time: no list made per coin
    obstacles::BuiltPoses m_Built;
    engine::Vector3 m_CounterScale{1.0f};
    engine::Vector3 m_CoinScale{1.0f};
    engine::Color m_LightColor = engine::Color::White();
    bool m_SpareMade = false;
    float m_CoinMass = 0.0f;
    float m_TiltVelocity = 0.0f;
};
