/*
 * Loads the remote configuration records and takes the game from launch to its first scene. Two
 * signals race, the SDK's readiness event and the DefaultLoad timer; the first to come cancels the
 * other and runs LoadAllConfigs, then LoadScene. That switches on the database objects and waits
 * for the data layer, whose callback loads the scene, while a second timer reports a failure if it
 * stays silent. m_ConfigsLoaded, m_SceneLoading and m_MainRequested let each stage run only once
 * per loader.
 */
#include "game/sdk_bridge/ABTestLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/core/StartUp/LoadingScene.h"
#include "game/core/StartUp/StartUpGuards.h"
#include "game/core/StartUp/StartUpSteps.h"
#include "game/foundation/Data/Database.h"
#include "game/foundation/Prefs/BinaryPrefs.h"
#include "game/foundation/Toast/ToastManager.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <utility>

namespace {

// The records in force when no loader exists.
template <class R>
R& DefaultRecord() {
    // One record per type, made on first use and kept until the program ends. Changes to it do not
    // carry over to a loader that appears later, and a reference taken before then goes on
    // pointing here.
    static R s_Default;
    return s_Default;
}

template <class R, class F>
R& RecordOf(F field) {
    if (ABTestLoader* loader = ABTestLoader::Instance()) return field(*loader);
    return DefaultRecord<R>();
}

}  // namespace

GeneralConfig& ABTestLoader::General() {
    // The lambda must name its reference return type: left to deduction it would return a copy,
    // which cannot bind to the reference RecordOf returns.
    return RecordOf<GeneralConfig>([](ABTestLoader& l) -> GeneralConfig& { return l.generalConfig; });
}
EnergyConfig& ABTestLoader::Energy() {
    return RecordOf<EnergyConfig>([](ABTestLoader& l) -> EnergyConfig& { return l.energyConfig; });
}
CurrencyConfig& ABTestLoader::Currency() {
    return RecordOf<CurrencyConfig>([](ABTestLoader& l) -> CurrencyConfig& { return l.currencyConfig; });
}
WheelOfFortuneConfig& ABTestLoader::Wheel() {
    return RecordOf<WheelOfFortuneConfig>([](ABTestLoader& l) -> WheelOfFortuneConfig& { return l.wheelConfig; });
}
SecondFSTrigger& ABTestLoader::SecondFS() {
    return RecordOf<SecondFSTrigger>([](ABTestLoader& l) -> SecondFSTrigger& { return l.secondFSTrigger; });
}

// ---- Start-up ----

void ABTestLoader::AwakeSpecific() {
    // The loader has to outlive the Single scene load it asks for. Only the current instance is
    // kept, and only if its object has no parent.
    if (Instance() == this && !GetObject().Parent()) GetWorld().DontDestroyOnLoad(GetObject());
}

void ABTestLoader::Start() {
    if (Instance() != this) return;
    // The timer starts before the subscription, so that if readiness were reported during that
    // call, the handler would find the timer and stop it.
    m_DefaultLoad = StartRoutine(DefaultLoad());
    OstrelVeyra::SubscribeOnInitFinishedEvent<&ABTestLoader::OnOstrelVeyraInitFinished>(this);
}

// After a timeout the listener has been removed already, so this call must cope with one that is
// not registered.
void ABTestLoader::OnDestroySpecific() { OstrelVeyra::UnSubscribeOnInitFinishedEvent<&ABTestLoader::OnOstrelVeyraInitFinished>(this); }

engine::Routine ABTestLoader::DefaultLoad() {
    co_await engine::WaitRealSeconds(DefaultStartDelay);
    // The routine is past its wait, so its handle is dropped: there is no longer a timer to stop.
    m_DefaultLoad = {};
    // From here a late readiness event is ignored, and the records do not change under a running
    // game.
    OstrelVeyra::UnSubscribeOnInitFinishedEvent<&ABTestLoader::OnOstrelVeyraInitFinished>(this);
    engine::Log::Info("Start-up: the SDK did not report readiness within {} s; going on without it", DefaultStartDelay);
    LoadAllConfigs();
    LoadScene();
}

void ABTestLoader::OnOstrelVeyraInitFinished() {
    if (m_DefaultLoad) {
        StopRoutine(m_DefaultLoad);
        m_DefaultLoad = {};
    }
    LoadAllConfigs();
    LoadScene();
}

void ABTestLoader::LoadAllConfigs() {
    // A second pass would overwrite records already in use and run GameStarted and SetupListeners
    // again.
    if (m_ConfigsLoaded) return;
    m_ConfigsLoaded = true;
    energyConfig = OstrelVeyra::GetItemOrDefault<EnergyConfig>();
    energyConfig.Validate();
    generalConfig = OstrelVeyra::GetItemOrDefault<GeneralConfig>();
    generalConfig.Validate();
    currencyConfig = OstrelVeyra::GetItemOrDefault<CurrencyConfig>();
    currencyConfig.Validate();
    wheelConfig = OstrelVeyra::GetItemOrDefault<WheelOfFortuneConfig>();
    secondFSTrigger = OstrelVeyra::GetItemOrDefault<SecondFSTrigger>();
    secondFSTrigger.GameStarted();
    energyConfig.CalculateCurrentBalance();
    energyConfig.SetupListeners();
    engine::Log::Info("Start-up: remote records loaded (cohort '{}')", OstrelVeyra::GetPlayerCohort());
}

void ABTestLoader::LoadScene() {
    if (m_SceneLoading) return;
    m_SceneLoading = true;
    for (const engine::Handle<engine::Object>& handle : databaseObjects)
        if (engine::Object* object = handle.Get()) object->SetActive(true);
    // Started before Subscribe, so that if the data layer answered during that call,
    // OnDataLayerReady could stop the watch.
    m_DataLayerWatch = StartRoutine(WatchDataLayer());
    const engine::Handle<ABTestLoader> self(this);
    // The callback holds a handle, so an answer that comes after the loader is destroyed does
    // nothing.
    OstrelPackages::Tech::Database::Subscribe([self] {
        if (ABTestLoader* loader = self.Get()) loader->OnDataLayerReady();
    });
}

engine::Routine ABTestLoader::WatchDataLayer() {
    co_await engine::WaitRealSeconds(c_DataLayerTimeout);
    m_DataLayerWatch = {};
    if (!m_MainRequested)
        StartUp::Fail(GetWorld(), "the data layer",
                      fmt::format("not ready {} s after its objects were switched on", c_DataLayerTimeout));
}

void ABTestLoader::OnDataLayerReady() {
    if (m_MainRequested) return;
    m_MainRequested = true;
    if (m_DataLayerWatch) {
        StopRoutine(m_DataLayerWatch);
        m_DataLayerWatch = {};
    }
    // The game scene the run was started in ("Main" unless a scene like it forced start-up).
    const std::string_view scene = ForcePreload::SceneAfterStartUp();
    if (LoadingScene* loading = LoadingScene::Instance()) {
        loading->Load(scene, engine::LoadMode::Single);
        return;
    }
    // A start forced from the game scene has no loading scene.
    engine::Log::Info("Start-up: no loading scene; loading '{}' directly", scene);
    StartUp::LoadScene(GetWorld(), scene, engine::LoadMode::Single, fmt::format("loading '{}'", scene));
}

// ---- Debug cohorts ----

std::string ABTestLoader::Cohort() {
    return OstrelPackages::Tech::BinaryPrefs::GetString(c_CohortKey, std::string(c_DefaultCohort));
}

void ABTestLoader::SetCohort(std::string cohort) {
    // Logged before the move below, after which the string's content is unspecified. Only the
    // stored choice changes here; the records stay as they are.
    engine::Log::Info("Debug cohort set to '{}'", cohort);
    OstrelPackages::Tech::BinaryPrefs::SetString(c_CohortKey, std::move(cohort));
}

// Works as an overlay: fields a cohort does not name keep the values passed in, and an unknown
// cohort changes nothing.
void ABTestLoader::ApplyFakeConfigs(std::string_view cohort, GeneralConfig& general, EnergyConfig& energy,
                                    CurrencyConfig& currency, WheelOfFortuneConfig& wheel) {
    auto useWheel = [&wheel](bool onGameComplete, bool wheel3D) {
        wheel.UseWOF = true;
        wheel.ShowOnGameComplete = onGameComplete;
        // Only ever switched on. "WOFEnd" therefore keeps a 3D wheel if the record already asks
        // for one.
        if (wheel3D) wheel.Use3DWheel = true;
    };
    if (cohort == "Lives" || cohort == "Energy") {
        energy.UseEnergy = true;
        // "Lives" and "Energy" both turn UseEnergy on, and this flag alone tells them apart.
        energy.Lives = cohort == "Lives";
    } else if (cohort == "WOFIngame") {
        useWheel(false, false);
    } else if (cohort == "WOFEnd") {
        useWheel(true, false);
    } else if (cohort == "WOF3DStart") {
        useWheel(false, true);
    } else if (cohort == "WOF3DEndGame") {
        useWheel(true, true);
    } else if (cohort == "AdvancedLootBoxes") {
        general.UseEndGameMultipliers = true;
        general.EndGameMultiplier = 2;
    } else if (cohort == "AutoUnlock" || cohort == "AutoUnlockX5") {
        currency.UseGradualUnlocks = true;
        general.CoinMultiplier = 5;
        // Both cohorts set the multiplier to 5, but plain "AutoUnlock" turns MultiplyCoins off,
        // even if the record had it on.
        general.MultiplyCoins = cohort == "AutoUnlockX5";
    } else if (cohort == "DoubleCoinRV") {
        // CoinMultiplier stays as loaded here.
        general.MultiplyCoins = true;
    } else if (cohort == "ReduceFeverPoint") {
        general.FeverTriggerDelay = 3.0f;
        general.FeverTriggerLength = 15.0f;
    } else if (cohort == "AdBeforeEnd") {
        general.ShowBeforeCompleteScreen = true;
    } else if (cohort == "FasterGame") {
        general.ChiselAcceleration = 3.0f;
        general.ChiselSpeedMax = 20.0f;
        general.ChiselSpeedMin = 14.0f;
    }
}

#ifdef SHAVINGS_DEBUG_BUILD
void ABTestLoader::LoadFakeConfigs() {
    // Has to follow LoadAllConfigs, which assigns whole records and would wipe out these changes.
    const std::string cohort = Cohort();
    engine::Log::Info("Debug cohort '{}' applied to the records", cohort);
    ApplyFakeConfigs(cohort, generalConfig, energyConfig, currencyConfig, wheelConfig);
}
#endif

void ABTestLoader::ShowDebugMessages(float delay, std::vector<std::string> texts) {
    // The texts are passed by value and moved, so the routine owns them; a reference would dangle
    // once this call returns.
    StartRoutine(ToastMessages(delay, std::move(texts)));
}

engine::Routine ABTestLoader::ToastMessages(float delay, std::vector<std::string> texts) {
    co_await engine::WaitSeconds(delay);
    // With a delay of 2 and three texts, the toasts come at 2, 4 and 6 seconds.
    for (const std::string& text : texts) {
        OstrelPackages::Tool::ToastManager::NewToast(text);
        co_await engine::WaitSeconds(delay);
    }
}
