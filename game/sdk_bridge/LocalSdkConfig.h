#pragma once
// How the local SDK stand-in behaves: the shipped defaults are content/sdk/local.json; a file
// "sdk-local.json" in the data folder overrides any of its members (merged member by member), and the app's
// `--cohort NAME` overrides the cohort (OstrelVeyra::SetCohortOverride).
//
//     {
//       "Cohort": "Control",
//       "InitDelaySeconds": 0.5,                  // negative: the SDK never reports readiness
//       "RewardedVideo": {"Available": true, "Seconds": 3, "Completes": true},
//       "Interstitial": {"Available": true, "Seconds": 2, "PacingSeconds": 0},
//       "ConsentSeconds": 2,
//       "InitialGameCount": 0, "InitialAppLaunchCount": 0,
//       "Records": {"GeneralConfig": {"ShowBeforeCompleteScreen": false}},
//       "CohortRecords": {"Energy": {"EnergyConfig": {"UseEnergy": true}}}
//     }

#include <nlohmann/json.hpp>

#include <map>
#include <string>

struct LocalAdSettings {
    bool Available = true;
    // How long the overlay counts down before it closes on its own (real seconds).
    float Seconds = 3.0f;
    // Whether a countdown that runs out counts as a completed view (false: as if the player skipped it).
    bool Completes = true;
    // Interstitials asked without ignoring conditions are refused when the last one closed less than this ago.
    float PacingSeconds = 0.0f;

    template <class V>
    void Visit(V& v) {
        v.Field("Available", Available);
        v.Field("Seconds", Seconds);
        v.Field("Completes", Completes);
        v.Field("PacingSeconds", PacingSeconds);
    }
};

struct LocalSdkConfig {
    std::string Cohort = "Control";
    float InitDelaySeconds = 0.5f;
    LocalAdSettings RewardedVideo;
    LocalAdSettings Interstitial{true, 2.0f, true, 0.0f};
    float ConsentSeconds = 2.0f;
    int InitialGameCount = 0;
    int InitialAppLaunchCount = 0;
    // Remote records by record name: {"GeneralConfig": {"FieldName": value, ...}}.
    nlohmann::json Records = nlohmann::json::object();
    // Per cohort, records (or some of their members) that replace those of Records for players of that cohort.
    std::map<std::string, nlohmann::json> CohortRecords;

    template <class V>
    void Visit(V& v) {
        v.Field("Cohort", Cohort);
        v.Field("InitDelaySeconds", InitDelaySeconds);
        v.Field("RewardedVideo", RewardedVideo);
        v.Field("Interstitial", Interstitial);
        v.Field("ConsentSeconds", ConsentSeconds);
        v.Field("InitialGameCount", InitialGameCount);
        v.Field("InitialAppLaunchCount", InitialAppLaunchCount);
        v.Field("Records", Records);
        v.Field("CohortRecords", CohortRecords);
    }
};
