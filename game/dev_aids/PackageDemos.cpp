/*
 * Small components that each drive one package through its manager. CountDown configures a delay
 * and shows its events on a label; PoolGenerator creates a pool in Awake and draws from it in
 * Update; the toast script forwards messages; the mission script pushes progress in and logs the
 * rewards that come back. DemoButton turns a UI click into its designer event, which is how the
 * scene reaches the others' operations. The mission script and DemoButton drop their subscriptions
 * when destroyed.
 */
#include "game/dev_aids/PackageDemos.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/foundation/Delay/DelayManager.h"
#include "game/foundation/Pool/PoolManager.h"
#include "game/foundation/Toast/ToastManager.h"
#include "game/meta_packages/Missions/MissionManager.h"

#include <fmt/format.h>

using OstrelPackages::Tool::Delay;
using OstrelPackages::Tool::DelayManager;
using OstrelPackages::Tool::MissionManager;
using OstrelPackages::Tool::PoolManager;
using OstrelPackages::Tool::Reward;

// ---- CountDown ---------------------------------------------------------------------------------------------

void CountDown::Awake() { m_Timer = GetComponentInChildren<engine::UiText>(true); }

void CountDown::Start() {
    Delay& delay = DelayManager::CreateDelayer(c_Seconds)
                       .Frequency(1.0f)
                       .Timescale(OstrelPackages::Tool::TimeScale::Scaled)
                       .SkipIf([] { return engine::Input::PointerDown(); });
    // The handlers are added before Begin, so nothing the delay reports from its start on is
    // missed.
    delay.OnDelayRunning.Add<&CountDown::OnTick>(this);
    delay.OnDelaySkipped.Add<&CountDown::OnSkipped>(this);
    delay.OnDelayCompleted.Add<&CountDown::OnTimeUp>(this);
    m_Delay = &delay;
    delay.Begin();
}

// Shown without decimals and rounded: 8.9 remaining reads "9", with the skip hint on the line
// below.
void CountDown::OnTick(float remaining) { DisplayTimer(fmt::format("{:.0f}{}", remaining, c_SkipLine)); }

// Changes the colour only, to yellow; the label keeps the text of the last tick.
void CountDown::OnSkipped() { ColorTimer(engine::Color(1.0f, 0.92f, 0.016f, 1.0f)); }

void CountDown::OnTimeUp() { DisplayTimer(c_TimeUp); }

void CountDown::DisplayTimer(std::string_view text) {
    if (engine::UiText* label = m_Timer.Get()) label->SetText(text);
}

void CountDown::ColorTimer(const engine::Color& color) {
    if (engine::UiText* label = m_Timer.Get()) label->SetColor(color);
}

// ---- PoolGenerator -----------------------------------------------------------------------------------------

void PoolGenerator::Awake() {
    // A manager wired in content wins; the shared instance is only the fallback.
    if (!m_PoolManager.Get()) m_PoolManager = PoolManager::Instance();
    PoolManager* pools = m_PoolManager.Get();
    if (!pools) {
        engine::Log::Error("PoolGenerator '{}' has no pool manager", GetObject().Name());
        // No pool is made, and Update takes no copies while the handle stays empty.
        return;
    }
    pools->CreatePool(c_PoolName, m_PoolObject, c_PoolSize, m_isLimited);
}

void PoolGenerator::Update() {
    const float now = engine::Time::GameTime();
    // With the last copy at 3.0, a frame at 3.1 returns here and one at 3.25 goes on and stores
    // 3.25. The wait then counts from that frame, so a late frame is not made up by extra copies.
    if (now - m_GenerationTime <= c_Interval) return;
    PoolManager* pools = m_PoolManager.Get();
    engine::Object* copy = pools ? pools->GetInstance(c_PoolName) : nullptr;
    // The time is not advanced when no copy was given, so the next frame tries again instead of
    // waiting another interval.
    if (!copy) return;
    m_GenerationTime = now;
    const engine::Object* at = m_Transform.Get() ? m_Transform.Get() : &GetObject();
    copy->GetTransform().SetPosition(at->GetTransform().Position());
}

// ---- Toast_DemoScript --------------------------------------------------------------------------------------

void Toast_DemoScript::NewToast(std::string_view message) { OstrelPackages::Tool::ToastManager::NewToast(message); }

void Toast_DemoScript::NewToast(const engine::UiText* label) {
    // The explicit string_view picks the other overload; a null label shows no toast.
    if (label) NewToast(std::string_view(label->Text()));
}

// ---- TemporaryMission_DemoScript ---------------------------------------------------------------------------

void TemporaryMission_DemoScript::Start() {
    if (!missionManager.Get()) missionManager = MissionManager::Instance();
    if (MissionManager* missions = missionManager.Get()) {
        missions->OnRewardCollect.Add<&TemporaryMission_DemoScript::CollectRewards>(this);
        // Remembers that the handler was really added, so OnDestroy removes it only then, for
        // instance not when the object is destroyed before Start.
        m_Subscribed = true;
    } else {
        engine::Log::Error("TemporaryMission_DemoScript '{}' has no mission manager", GetObject().Name());
    }
}

void TemporaryMission_DemoScript::OnDestroy() {
    if (MissionManager* missions = missionManager.Get(); missions && m_Subscribed)
        missions->OnRewardCollect.Remove<&TemporaryMission_DemoScript::CollectRewards>(this);
}

void TemporaryMission_DemoScript::CollectRewards(const std::vector<Reward>& rewards, engine::Transform*) {
    // A reward without a type is still logged, with its value and an empty id.
    for (const Reward& reward : rewards)
        engine::Log::Info("+ {} {}", reward.value, reward.rewardType ? reward.rewardType->id : std::string());
}

void TemporaryMission_DemoScript::Add(std::string_view id, int quantity) {
    // Without a manager the progress is dropped, not kept for later.
    if (MissionManager* missions = missionManager.Get()) missions->IncrementValue(id, quantity);
}

void TemporaryMission_DemoScript::OnCoinHit() { Add("COIN", 10); }
void TemporaryMission_DemoScript::OnLandSuccess() { Add("JUMP", 1); }
void TemporaryMission_DemoScript::OnEjectSuccess() { Add("EJECT", 1); }
void TemporaryMission_DemoScript::OnTravelSuccess() { Add("TRAVEL", 5); }

// ---- DemoButton --------------------------------------------------------------------------------------------

void DemoButton::Awake() {
    m_Button = GetComponentInChildren<engine::UiButton>(true);
    if (engine::UiButton* button = m_Button.Get()) button->OnClick.Add<&DemoButton::Clicked>(this);
}

void DemoButton::OnDestroy() {
    if (engine::UiButton* button = m_Button.Get()) button->OnClick.Remove<&DemoButton::Clicked>(this);
}
