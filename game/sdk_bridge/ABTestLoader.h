#pragma once
// The start-up loader of "Preload", and afterwards the holder of the remote configuration records in force.
//
// Start-up: it waits for the SDK to report readiness, but never longer than DefaultStartDelay (3.1 s of real
// time); whichever comes first loads the records and the scene, and disarms the other. Loading the scene
// switches on `databaseObjects` (the inactive objects that carry the data layer and the publisher's
// structure) and, once the data layer is ready, has the loading scene load "Main" (or loads it directly when
// there is no loading scene, after a forced start in "Main"). A data layer still not ready 10 s after its
// objects were switched on ends the run with exit code 1.
//
// Records read with the wrong type keep their defaults (logged with record and field); values that break the
// game are corrected with a warning (GeneralConfig::Validate). Everything reads the records through the static
// accessors, which answer default records when no loader exists (a scene started on its own).

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/core/Flow/SingletonMB.h"
#include "game/core/StartUp/GeneralConfig.h"
#include "game/progression/CurrencyConfig.h"
#include "game/progression/EnergyConfig.h"
#include "game/progression/WheelOfFortuneConfig.h"
#include "game/sdk_bridge/SecondFSTrigger.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Object;
}

class ABTestLoader : public SingletonMB<ABTestLoader> {
public:
    static constexpr std::string_view c_CohortKey = "Debug_Cohort";
    static constexpr std::string_view c_DefaultCohort = "Control";
    // How long the data layer may take once its objects are switched on (real seconds).
    static constexpr float c_DataLayerTimeout = 10.0f;

    float DefaultStartDelay = 3.1f;
    GeneralConfig generalConfig;
    EnergyConfig energyConfig;
    CurrencyConfig currencyConfig;
    WheelOfFortuneConfig wheelConfig;
    SecondFSTrigger secondFSTrigger;
    std::vector<engine::Handle<engine::Object>> databaseObjects;

    // The records of the loader, or default records when there is none.
    static GeneralConfig& General();
    static EnergyConfig& Energy();
    static CurrencyConfig& Currency();
    static WheelOfFortuneConfig& Wheel();
    static SecondFSTrigger& SecondFS();

    // The tester-chosen debug cohort (typed preferences, "Debug_Cohort"); "Control" by default.
    static std::string Cohort();
    static void SetCohort(std::string cohort);

    // Overwrites fields of the records as the debug cohort `cohort` wants ("Control" and unknown names: none).
    static void ApplyFakeConfigs(std::string_view cohort, GeneralConfig& general, EnergyConfig& energy,
                                 CurrencyConfig& currency, WheelOfFortuneConfig& wheel);

    void LoadAllConfigs();
    void LoadScene();
    bool ConfigsLoaded() const { return m_ConfigsLoaded; }

    // Toasts each text in turn, `delay` seconds apart (and `delay` seconds before the first).
    void ShowDebugMessages(float delay, std::vector<std::string> texts);

#ifdef SHAVINGS_DEBUG_BUILD
    // The testers' cohort buttons and the button that applies the stored cohort to the records in force.
    void LoadFakeConfigs();
    void CALLBACK_FasterGame() { SetCohort("FasterGame"); }
    void CALLBACK_DoubleCoinsRV() { SetCohort("DoubleCoinRV"); }
    void CALLBACK_ReducedFeverPoint() { SetCohort("ReduceFeverPoint"); }
    void CALLBACK_Control() { SetCohort("Control"); }
    void CALLBACK_Energy() { SetCohort("Energy"); }
    void CALLBACK_Lives() { SetCohort("Lives"); }
    void CALLBACK_AutoUnlock() { SetCohort("AutoUnlock"); }
    void CALLBACK_WOFEnd() { SetCohort("WOFEnd"); }
    void CALLBACK_WOFStart() { SetCohort("WOFIngame"); }
    void CALLBACK_WOF3DEnd() { SetCohort("WOF3DEndGame"); }
    void CALLBACK_WOF3DStart() { SetCohort("WOF3DStart"); }
    void CALLBACK_AutoUnlockX5() { SetCohort("AutoUnlockX5"); }
    void CALLBACK_AdvancedLootboxes() { SetCohort("AdvancedLootBoxes"); }
    void CALLBACK_AdbeforeEnd() { SetCohort("AdBeforeEnd"); }
#endif

    template <class V>
    void Visit(V& v) {
        v.Field("DefaultStartDelay", DefaultStartDelay);
        v.Field("databaseObjects", databaseObjects);
    }

protected:
    void AwakeSpecific() override;
    void Start() override;
    void OnDestroySpecific() override;

private:
    engine::Routine DefaultLoad();
    engine::Routine WatchDataLayer();
    engine::Routine ToastMessages(float delay, std::vector<std::string> texts);
    void OnOstrelVeyraInitFinished();
    void OnDataLayerReady();

    engine::RoutineHandle m_DefaultLoad;
    engine::RoutineHandle m_DataLayerWatch;
    bool m_ConfigsLoaded = false;
    bool m_SceneLoading = false;
    bool m_MainRequested = false;
};
