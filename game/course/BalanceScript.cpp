/*
 * Runs a balance scale through one play: it works out how many coins are allowed, pours them while
 * the pointer is held, tilts the beam by the two weights and then turns the coins into credits.
 * Begin must run before anything else, so Update, Arm and RecoverCoins each call it if it has not
 * run yet. A coin's handle moves from m_Spare to Coins when poured and from Coins to m_Collected
 * when claimed, while m_AllCoins keeps the full list from which ResetForReuse refills m_Spare.
 * StopCreate and StopRecover are one-way latches that end pouring and collecting until that reset.
 * Update drives both timers, and recovery goes ahead of pouring.
 */
#include "game/course/BalanceScript.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/WorldText.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Camera/CameraScript.h"
#include "game/core/Effects/VibrationsScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Flow/Objective.h"
#include "game/core/Helpers/ChangeSpriteRendererColorComponent.h"
#include "game/core/Helpers/MoveObjectComponent.h"
#include "game/core/Helpers/MyLib.h"
#include "game/core/Helpers/ScaleObjectComponent.h"
#include "game/course/Collectables/CoinsTarget.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

using engine::Vector3;

namespace {

// These two stand in for designer values that are not above 0, since Update divides by CoinsRate
// and RecoverCoins divides by RecoveryTime.
constexpr float c_DefaultCoinsRate = 20.0f;
constexpr float c_DefaultRecoveryTime = 1.5f;
// Used both as the wait of a count and to size the list of waiting counts in MakeSpareCoins, so a
// longer delay also makes more of them.
constexpr float c_CountDelay = 1.0f;
constexpr float c_GrowTime = 0.15f;
// Longer than c_CountDelay, so the last coin has been counted before this delay runs out.
constexpr float c_ClaimButtonDelay = 2.0f;
constexpr float c_ExposeDelay = 1.0f;
constexpr float c_GetGoldTextDelay = 0.3f;

}  // namespace

// ---- The pending count ----

void AddToCounterWithDelay::Update() {
    Delay -= engine::Time::DeltaTime();
    if (Delay > 0.0f) return;
    // Being disabled is what marks this component as free for the next delayed AddToCounter. If
    // the balance is gone by now, the value is dropped.
    SetEnabled(false);
    if (BalanceScript* balance = Balance.Get()) balance->AddToCounter(ValueToAdd);
}

// ---- The ramp ----

int BalanceScript::CoinsForScore(int scorePerLevel, int scoreForMinCoins, int scoreForMaxCoins, int minCoins,
                                 int maxCoins) {
    float t;
    // Equal bounds would divide by zero below, so the ramp becomes a step at the shared score.
    if (scoreForMaxCoins == scoreForMinCoins)
        t = scorePerLevel >= scoreForMaxCoins ? 1.0f : 0.0f;
    else
        t = std::clamp(static_cast<float>(scorePerLevel - scoreForMinCoins) /
                           static_cast<float>(scoreForMaxCoins - scoreForMinCoins),
                       0.0f, 1.0f);
    // With bounds 10 and 100 and coins 10 to 30, a score of 55 gives t = 45 / 90 = 0.5 and 20
    // coins; a score of 13 gives 10.67, rounded to 11. Scores outside the bounds are clamped to
    // the nearer end. Swapped bounds work too, as both differences change sign together.
    return static_cast<int>(std::lround(static_cast<float>(minCoins) + (maxCoins - minCoins) * t));
}

// ---- Life ----

void BalanceScript::Awake() {
    // This is the full set of pieces as built. Begin copies the active ones to Spirals, and
    // removals touch only that copy, so the next use can start from the whole set again.
    m_AllSpirals.clear();
    if (engine::Object* parent = SpiralsParent.Get()) {
        m_AllSpirals = obstacles::BodiesUnder(*parent);
        m_Built.Add(*parent);
        m_Built.AddAll(m_AllSpirals);
    }
    if (engine::Object* beam = Beam.Get()) m_Built.Add(*beam);
    if (engine::SpriteRenderer* light = CounterLight.Get()) {
        // The colour and the holder's scale are kept apart from m_Built because ResetForReuse puts
        // them back itself after ExposeCounter has changed them.
        m_LightColor = light->GetColor();
        m_Built.Add(light->GetObject());
        if (engine::Transform* holder = light->GetTransform().Parent()) {
            m_Built.Add(holder->GetObject());
            m_CounterScale = holder->LocalScale();
        }
    }
    if (!CoinRef) engine::Log::Error("The balance '{}' has no coin template (CoinRef): it pours nothing", GetObject().Name());
}

void BalanceScript::ReserveForReuse() {
    // The tuning is corrected first, because the number of coins made and the number of waiting
    // counts both come from it. MinCoins may be larger than MaxCoins, so the larger of the two is
    // reserved.
    ValidateTuning();
    MakeSpareCoins(std::max(MaxCoins, MinCoins));
}

void BalanceScript::OnReturnedToPool() {
    // The reference is cleared only while it still points here; another balance may have
    // registered itself since, and its entry must stay.
    if (GameScript* game = GameScript::Instance(); game && game->CurrentBalance.Refers(this))
        game->CurrentBalance.Reset();
}

void BalanceScript::OnDestroy() { OnReturnedToPool(); }

void BalanceScript::ResetForReuse() {
    // The counter's exposing eases may still run (a pour claimed just before the element went back): stopped
    // first, they cannot carry it off its built place again.
    if (engine::Transform* holder = CounterLight ? CounterLight->GetTransform().Parent() : nullptr) {
        obstacles::StopEases<MoveObjectComponent>(holder->GetObject());
        obstacles::StopEases<ScaleObjectComponent>(holder->GetObject());
    }
    if (engine::SpriteRenderer* light = CounterLight.Get())
        obstacles::StopEases<ChangeSpriteRendererColorComponent>(light->GetObject());
    m_Built.Restore();
    if (engine::Transform* holder = CounterLight ? CounterLight->GetTransform().Parent() : nullptr)
        holder->SetLocalScale(m_CounterScale);
    if (engine::SpriteRenderer* light = CounterLight.Get()) {
        light->SetColor(m_LightColor);
        MyLib::StopConstantRotation(light->GetTransform());
    }
    // Coins may be on the plate, in flight or never used; each one still alive is switched off and
    // put back under the balance if it was moved elsewhere.
    for (const auto& handle : m_AllCoins) {
        engine::Object* coin = handle.Get();
        if (!coin) continue;
        coin->SetActive(false);
        if (coin->GetTransform().Parent() != &GetTransform()) coin->GetTransform().SetParent(&GetTransform(), false);
    }
    m_Spare = m_AllCoins;
    Coins.clear();
    m_Collected.clear();
    // A count still waiting from the last play would otherwise raise the fresh counter after it is
    // set to 0.
    for (const auto& count : m_Counts)
        if (AddToCounterWithDelay* c = count.Get()) c->SetEnabled(false);
    Spirals.clear();
    MustCreateCoins = MustRecoverCoins = StopCreate = StopRecover = false;
    TimerSpawn = TimerRecovery = RecoveryRate = SpiralsMass = 0.0f;
    CoinsToCreate = ExtraCoins = 0;
    m_Poured = 0;
    m_CoinMass = m_TiltVelocity = 0.0f;
    // Clearing m_Begun makes the next Update run Begin again. m_SpareMade stays as it is, so the
    // coins already made are used again instead of being built a second time.
    m_Begun = m_Armed = false;
    SetCounter(0);
}

void BalanceScript::ValidateTuning() {
    const std::string& name = GetObject().Name();
    // Written as a negated comparison so that NaN is caught as well as zero and negative values.
    // The field itself is overwritten, so a second call finds a good value and does not warn
    // again.
    if (!(CoinsRate > 0.0f)) {
        engine::Log::Warning("The balance '{}': CoinsRate {} is not above 0; it pours {} coins a second", name,
                             CoinsRate, c_DefaultCoinsRate);
        CoinsRate = c_DefaultCoinsRate;
    }
    if (!(RecoveryTime > 0.0f)) {
        engine::Log::Warning("The balance '{}': RecoveryTime {} is not above 0; the coins are collected in {} s", name,
                             RecoveryTime, c_DefaultRecoveryTime);
        RecoveryTime = c_DefaultRecoveryTime;
    }
    if (MinCoins < 1 || MaxCoins < 1) {
        engine::Log::Warning("The balance '{}' allows no coins (MinCoins {}, MaxCoins {}); it allows at least 1", name,
                             MinCoins, MaxCoins);
        MinCoins = std::max(1, MinCoins);
        MaxCoins = std::max(1, MaxCoins);
    }
    // Only reported, not changed: CoinsForScore has its own branch for equal bounds.
    if (ScoreForMinCoins == ScoreForMaxCoins)
        engine::Log::Warning("The balance '{}': the score bounds are both {}; a score at them allows MaxCoins, below "
                             "them MinCoins",
                             name, ScoreForMinCoins);
    // RemoveShavings divides by this value. The check comes after the coin limits are corrected,
    // so the replacement is at least 1.
    if (CoinsForSpiralPlateFull <= 0) {
        const int full = std::max(MinCoins, MaxCoins);
        engine::Log::Warning("The balance '{}': CoinsForSpiralPlateFull {} is not above 0; {} is used", name,
                             CoinsForSpiralPlateFull, full);
        CoinsForSpiralPlateFull = full;
    }
}

void BalanceScript::MakeSpareCoins(int count) {
    // The flag is set only once there is a template, so a call without one does not block a later
    // call that has it.
    if (!CoinRef || m_SpareMade) return;
    m_SpareMade = true;
    // Room is made up front so that adding coins to these lists during play does not reallocate
    // them until the count is exceeded.
    GetTransform().ReserveChildren(GetTransform().ChildCount() + static_cast<size_t>(std::max(0, count)));
    m_AllCoins.reserve(static_cast<size_t>(std::max(0, count)));
    Coins.reserve(static_cast<size_t>(std::max(0, count)));
    m_Collected.reserve(static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        engine::Object* coin = CoinRef->Build(GetWorld(), &GetTransform());
        // A failed build leaves fewer spares; TakeCoin tries to build one more when they run out.
        if (!coin) break;
        // Read before CreateCoin sets the part's scale to zero, as this is the size the coin grows
        // back to.
        m_CoinScale = GrowPart(*coin).LocalScale();
        coin->SetActive(false);
        m_AllCoins.emplace_back(coin);
    }
    m_Spare = m_AllCoins;
    // Counts pending at once: a second of pouring.
    const int counts = static_cast<int>(std::ceil(CoinsRate * c_CountDelay)) + 2;
    // At 20 coins a second and a 1 s delay this makes 20 + 2 = 22 counts. The loop starts at the
    // present size, so counts that already exist are kept.
    for (int i = static_cast<int>(m_Counts.size()); i < counts; ++i) {
        auto& pending = GetObject().AddComponent<AddToCounterWithDelay>();
        pending.SetEnabled(false);
        m_Counts.emplace_back(&pending);
    }
}

// The order matters: the tuning is corrected before it is used, the coins allowed are known before
// RemoveShavings needs them, and the mass is summed after the removal so that hidden pieces weigh
// nothing.
void BalanceScript::Begin() {
    m_Begun = true;
    ValidateTuning();
    MakeSpareCoins(std::max(MaxCoins, MinCoins));
    CoinsTarget = Collectables::FindCoinsTarget(GetWorld());
    Spirals.clear();
    for (const auto& body : m_AllSpirals)
        if (body && body->GetObject().ActiveInHierarchy()) Spirals.push_back(body);

    GameScript* game = GameScript::Instance();
    if (game) game->CurrentBalance = this;
    LevelManagerScript* levels = LevelManagerScript::Instance();
    // Held at 1 or more because the score is divided by it.
    const int level = std::max(1, levels ? levels->CurrentLevelIndex() : 1);
    const int score = game ? game->GetLevelScore() : 0;
    // The division is between integers, so a score of 250 at level 3 counts as 83 and, with bounds
    // 10 and 100 and coins 10 to 30, allows 26 coins. The floor of 1 matters because CreateCoin
    // divides the shavings' mass by this number.
    CoinsToCreate = std::max(1, CoinsForScore(score / level, ScoreForMinCoins, ScoreForMaxCoins, MinCoins, MaxCoins));

    RemoveShavings();
    if (engine::Object* parent = SpiralsParent.Get())
        parent->GetTransform().SetLocalEulerAngles(Vector3(0.0f, engine::Random::Range(0.0f, 360.0f), 0.0f));
    SpiralsMass = 0.0f;
    for (const auto& body : Spirals)
        if (const engine::RigidBody* b = body.Get()) SpiralsMass += b->Mass;
    if (Spirals.empty())
        engine::Log::Warning("The balance '{}' has no shaving on its plate: each coin weighs {}", GetObject().Name(),
                             c_MinCoinMass);
    SetCounter(0);
    engine::Log::Info("Balance: {} coins to pour for a score of {} at level {}, {} shavings left", CoinsToCreate, score,
                      level, Spirals.size());
}

void BalanceScript::RemoveShavings() {
    // With 10 shavings, 20 coins allowed and a full plate at 30, 10 * (1 - 20 / 30) = 3.33, so 3
    // go and 7 stay. At 30 coins or more the result is zero or below and nothing is removed. As at
    // least one coin is allowed, a plate that had pieces keeps at least one.
    const double left = static_cast<double>(Spirals.size()) *
                        (1.0 - static_cast<double>(CoinsToCreate) / static_cast<double>(CoinsForSpiralPlateFull));
    const int k = static_cast<int>(std::floor(std::clamp(left, 0.0, static_cast<double>(Spirals.size()))));
    for (int i = 0; i < k && !Spirals.empty(); ++i) {
        const int pick = engine::Random::Range(0, static_cast<int>(Spirals.size()));
        if (engine::RigidBody* body = Spirals[static_cast<size_t>(pick)].Get()) body->GetObject().SetActive(false);
        // Dropping the handle takes the piece out of the mass that Begin sums next, and keeps it
        // from being picked twice.
        Spirals.erase(Spirals.begin() + pick);
    }
}

// ---- The chisel arrives ----

void BalanceScript::OnTriggerEnter(engine::Collider& other) {
    // Once armed, further contacts are ignored, so the chisel is stopped here once per play.
    if (m_Armed || !Collectables::IsChisel(other.GetObject())) return;
    if (ChiselScript* chisel = ChiselScript::CurrentChisel()) chisel->Stop();
    Arm();
}

void BalanceScript::Arm() {
    if (m_Armed) return;
    // The trigger can fire before the first Update, and pouring needs the coin count and the
    // spares that Begin prepares.
    if (!m_Begun) Begin();
    m_Armed = true;
    engine::Log::Info("Balance reached");
    // The camera comes in from the stopped chisel to frame the plates and the counter.
    if (CameraScript* camera = CameraScript::Instance()) camera->Track(&GetTransform(), CameraFocus, 0.6f, 0.0f);
    if (StopCreate) return;
    if (GameScript* game = GameScript::Instance()) game->ShowGetGoldText(c_GetGoldTextDelay);
    // A finger already down when the chisel arrives pours at once.
    if (engine::Input::PointerHeld()) StartCreateCoins();
}

// ---- Every frame ----

void BalanceScript::Update() {
    if (!m_Begun) Begin();
    const float dt = engine::Time::DeltaTime();
    // These two run whether or not the balance is armed, so the beam already leans before the
    // chisel arrives and collected coins are still switched off after the win.
    TickCollected(dt);
    Tilt(dt);
    if (m_Armed) {
        if (engine::Input::PointerDown() && !StopCreate)
            StartCreateCoins();
        else if (engine::Input::PointerUp())
            StopCreateCoins();
    }
    if (MustRecoverCoins) {
        TimerRecovery += dt;
        // RecoverCoins is where MustRecoverCoins is set, and it leaves RecoveryRate above 0, so
        // this division holds.
        const float period = 1.0f / RecoveryRate;
        if (TimerRecovery >= period) {
            TimerRecovery -= period;
            RecoverOneCoin();
        }
    } else if (MustCreateCoins) {
        TimerSpawn += dt;
        const float period = 1.0f / CoinsRate;
        // The remainder stays in the timer to keep the average rate. At 20 coins a second the
        // period is 0.05 s; with 0.016 s frames the fourth frame reaches 0.064, pours a coin and
        // carries 0.014 over.
        if (TimerSpawn >= period) {
            TimerSpawn -= period;
            CreateCoin();
        }
    }
}

// ---- Pouring ----

void BalanceScript::StartCreateCoins() {
    if (StopCreate) return;
    // Set before the call, because CreateCoin may pour the last coin and end the pour, which
    // clears the flag again. The direct call gives a coin on the press itself, so even a short tap
    // pours one.
    MustCreateCoins = true;
    CreateCoin();
}

void BalanceScript::StopCreateCoins() {
    MustCreateCoins = false;
    // Without this, time left over from one press would bring the second coin of the next press
    // early.
    TimerSpawn = 0.0f;
}

// Returns null when there is no template or the build fails; CreateCoin then ends the pour, so the
// claim button is still asked for.
engine::Object* BalanceScript::TakeCoin() {
    if (m_Spare.empty()) {
        // More than the balance made room for (coins allowed beyond the ramp): one more, made now.
        engine::Object* coin = CoinRef ? CoinRef->Build(GetWorld(), &GetTransform()) : nullptr;
        if (coin) {
            m_CoinScale = GrowPart(*coin).LocalScale();
            m_AllCoins.emplace_back(coin);
        }
        return coin;
    }
    engine::Object* coin = m_Spare.back().Get();
    m_Spare.pop_back();
    return coin;
}

void BalanceScript::CreateCoin() {
    if (StopCreate) return;
    if (m_Poured >= CoinsToCreate + ExtraCoins) {
        EndPouring();
        return;
    }
    engine::Object* coin = TakeCoin();
    if (!coin) {
        EndPouring();
        return;
    }
    // m_Poured keeps the total for the limit, as Coins shrinks again when the coins are collected.
    ++m_Poured;
    Coins.emplace_back(coin);
    engine::Transform& transform = coin->GetTransform();
    const engine::Transform* plate = PlateGold ? &PlateGold->GetTransform() : &GetTransform();
    const float u1 = engine::Random::Range(-1.0f, 1.0f);
    const float u2 = engine::Random::Range(-1.0f, 1.0f);
    // The scatter is along the world's x and z, up to RandomPositionFactor each way, while the
    // height follows the plate's own up direction.
    transform.SetPosition(plate->Position() + plate->Up() * SpawnHeight +
                          Vector3(u1, 0.0f, u2) * RandomPositionFactor);
    const float u3 = engine::Random::Range(-1.0f, 1.0f);
    const float u4 = engine::Random::Range(-1.0f, 1.0f);
    const float u5 = engine::Random::Range(-1.0f, 1.0f);
    // The turn is added to the angles the coin already has, so a used coin starts from where its
    // last play left it.
    transform.SetEulerAngles(transform.EulerAngles() + Vector3(u3, u4, u5) * RandomOrientationFactor);
    engine::Transform& grown = GrowPart(*coin);
    // Shrunk to nothing before it is switched on, so it does not show at full size before the
    // growth starts.
    grown.SetLocalScale(Vector3(0.0f));
    coin->SetActive(true);
    engine::Tween::Scale(grown, m_CoinScale, c_GrowTime);
    coin->SetLayer(GetObject().Layer());
    if (auto* body = coin->GetComponent<engine::RigidBody>()) {
        // RecoverOneCoin leaves a coin kinematic with its colliders off. A coin used again needs
        // both undone, and its old motion cleared, before it can fall.
        if (body->IsKinematic) body->SetKinematic(false);
        body->SetVelocity(Vector3(0.0f));
        body->SetAngularVelocity(Vector3(0.0f));
        body->AddForce(Vector3(0.0f, -SpawnVelocity, 0.0f), engine::ForceMode::VelocityChange);
        // Shavings of mass 6 and 20 coins allowed make each coin weigh 0.3, so the twentieth evens
        // the scale. Dividing by CoinsToCreate alone means that ExtraCoins add weight beyond that
        // balance.
        m_CoinMass = std::max(c_MinCoinMass, SpiralsMass / static_cast<float>(CoinsToCreate));
        body->SetMass(m_CoinMass);
    }
    SetCollidersEnabled(*coin, true);
    AddToCounter(1, c_CountDelay);
    // The last coin ends the pour at once: a finger lifted with it leaves no pour waiting for another press.
    if (m_Poured >= CoinsToCreate + ExtraCoins) EndPouring();
}

void BalanceScript::EndPouring() {
    // CreateCoin can reach this from several places; the latch keeps the button and the counter's
    // move from being started twice.
    if (StopCreate) return;
    StopCreateCoins();
    StopCreate = true;
    engine::Log::Info("Balance poured {} coins", m_Poured);
    if (GameScript* game = GameScript::Instance()) {
        game->HideGetGoldText(0.0f);
        game->ShowClaimButton(c_ClaimButtonDelay);
    }
    ExposeCounter(c_ExposeDelay);
}

// ---- The counter ----

void BalanceScript::AddToCounter(int Value) {
    SetCounter(CoinCounter + Value);
    // Only a rise of exactly 1 is felt. RecoverOneCoin lowers the number through SetCounter
    // directly, so collecting gives no vibration from here.
    if (Value == 1) VibrationsScript::LightImpact();
}

void BalanceScript::AddToCounter(int Value, float Delay) {
    AddToCounterWithDelay* pending = nullptr;
    // Takes the first count that is switched off. When all are waiting a new one is added and kept
    // in the list, so no coin's count is lost.
    for (const auto& count : m_Counts)
        if (AddToCounterWithDelay* c = count.Get(); c && !c->Enabled()) {
            pending = c;
            break;
        }
    if (!pending) {
        pending = &GetObject().AddComponent<AddToCounterWithDelay>();
        m_Counts.emplace_back(pending);
    }
    pending->Balance = this;
    pending->ValueToAdd = Value;
    pending->Delay = Delay;
    pending->SetEnabled(true);
}

void BalanceScript::SetCounter(int Value) {
    // Collecting lowers the counter by one for each coin, and could pass below zero if some counts
    // were still waiting.
    CoinCounter = std::max(0, Value);
    engine::WorldText* text = CounterText.Get();
    if (!text) return;
    char buffer[32];
    // The prefix takes 10 characters and a non-negative int at most 10 more, so 32 is enough. The
    // text is not null-terminated, so its length is taken from the returned end.
    const auto end = fmt::format_to_n(buffer, sizeof(buffer), "<sprite=0>{}", CoinCounter);
    text->SetText(std::string_view(buffer, end.out - buffer));
}

void BalanceScript::ExposeCounter(float delay) {
    engine::SpriteRenderer* light = CounterLight.Get();
    if (!light) return;
    if (engine::Transform* holder = light->GetTransform().Parent()) {
        MyLib::MoveObjectFrom(*holder, Vector3(0.0f, 2.0f, 0.0f), &GetTransform(), 0.25f, delay);
        MyLib::ScaleObject(*holder, Vector3(1.5f), 0.5f, delay);
    }
    MyLib::ChangeTransparency(*light, 0.9f, 0.2f, delay);
    // Unlike the calls above, this one is given no delay.
    MyLib::StartConstantRotation(light->GetTransform(), Vector3(0.0f, 0.0f, 90.0f));
}

// ---- Collecting ----

void BalanceScript::RecoverCoins() {
    if (StopRecover) return;
    if (!m_Begun) Begin();
    MustRecoverCoins = true;
    // Spreads the coins over RecoveryTime: 30 coins in 1.5 s make 20 a second. With no coins the
    // rate would be 0 and Update would divide by it, so one step per RecoveryTime is used instead.
    RecoveryRate = static_cast<float>(Coins.size()) / RecoveryTime;
    if (!(RecoveryRate > 0.0f)) RecoveryRate = 1.0f / RecoveryTime;
    TimerRecovery = 0.0f;
    // The first coin leaves at once. With nothing poured this call ends the recovery straight
    // away, and the level is still won.
    RecoverOneCoin();
}

void BalanceScript::RecoverOneCoin() {
    if (StopRecover) return;
    if (Coins.empty()) {
        EndRecovery();
        return;
    }
    // Taken from the back, so the last coin poured leaves first and no other handle has to shift.
    engine::Object* coin = Coins.back().Get();
    Coins.pop_back();
    if (coin) {
        // The body is taken out of the simulation first, so that gravity and contacts do not pull
        // against the flight to the target.
        if (auto* body = coin->GetComponent<engine::RigidBody>()) body->SetKinematic(true);
        SetCollidersEnabled(*coin, false);
        engine::Transform& transform = coin->GetTransform();
        if (!CoinsTarget) CoinsTarget = Collectables::FindCoinsTarget(GetWorld());
        const engine::Object* target = CoinsTarget.Get();
        const engine::Camera* camera = engine::Camera::Main();
        Vector3 world;
        // Without a target, a camera or a usable point the coin stays where it is and just
        // shrinks; the credit below is given all the same.
        if (target && camera && Collectables::CoinsTargetWorldPoint(*target, world)) {
            MyLib::MoveObject(transform, world, nullptr, 0.25f, 0.0f);
            MyLib::RotateObjet(transform, Vector3(0.0f, 90.0f, 0.0f), &camera->GetTransform(), 0.2f, 0.0f);
        }
        // The shrinking waits 0.3 s, just past the 0.25 s flight, and is over at 0.55 s, well
        // within the 2 s before TickCollected switches the coin off.
        MyLib::ScaleObject(GrowPart(*coin), Vector3(0.0f), 0.25f, 0.3f);
        m_Collected.push_back({coin, c_CollectedCoinLifetime});
    }
    if (GameScript* game = GameScript::Instance()) game->SetCredits(game->Credits() + 1);
    SetCounter(CoinCounter - 1);
    // Ends with the last coin itself instead of waiting one more period to find the list empty.
    if (Coins.empty()) EndRecovery();
}

void BalanceScript::EndRecovery() {
    // The latch lets the win be raised once per play, even if RecoverCoins is called again.
    if (StopRecover) return;
    MustRecoverCoins = false;
    StopRecover = true;
    engine::Log::Info("Balance claimed: the coins are home");
    // The win goes through the level manager like any other: the victory screen follows and the level is
    // booked once.
    Objective::NotifyWin.Raise();
}

void BalanceScript::Tilt(float dt) {
    engine::Object* beam = Beam.Get();
    if (!beam) return;
    const float gold = m_CoinMass * static_cast<float>(Coins.size());
    // The minimum mass keeps the divisor above zero when both plates are empty.
    const float heavier = std::max({SpiralsMass, gold, c_MinCoinMass});
    // With shavings of 6 and ten coins of 0.3, (6 - 3) / 6 = 0.5, half of MaxTilt. An empty gold
    // plate gives the full tilt and equal weights give 0. Coins leave the list as they are
    // collected, so the beam tips back during the claim.
    const float target = MaxTilt * std::clamp((SpiralsMass - gold) / heavier, -1.0f, 1.0f);
    engine::Transform& transform = beam->GetTransform();
    Vector3 angles = transform.LocalEulerAngles();
    // m_TiltVelocity carries the speed from frame to frame; without it the easing would start from
    // rest each time.
    angles.z = engine::Math::SmoothDampAngle(angles.z, target, m_TiltVelocity, 0.35f, dt);
    transform.SetLocalEulerAngles(angles);
}

engine::Transform& BalanceScript::GrowPart(engine::Object& coin) {
    engine::Transform* model = coin.GetTransform().Find("Model");
    return model ? *model : coin.GetTransform();
}

void BalanceScript::SetCollidersEnabled(engine::Object& coin, bool enabled) {
    m_CoinColliders.clear();
    coin.GetComponentsInChildren(m_CoinColliders, true);
    for (engine::Collider* collider : m_CoinColliders) collider->SetEnabled(enabled);
    // Emptied again so that no raw pointer outlives the call; the vector keeps its capacity for
    // the next coin.
    m_CoinColliders.clear();
}

void BalanceScript::TickCollected(float dt) {
    for (size_t i = 0; i < m_Collected.size();) {
        Collected& entry = m_Collected[i];
        entry.Left -= dt;
        if (entry.Left > 0.0f) {
            ++i;
            continue;
        }
        if (engine::Object* coin = entry.Coin.Get()) coin->SetActive(false);
        // The last entry fills the gap, which avoids shifting the rest. The index is not advanced,
        // so the entry moved in gets its own tick in this same frame.
        m_Collected[i] = m_Collected.back();
        m_Collected.pop_back();
    }
}
