/*
 * Decides whether an interstitial request reaches the SDK: a refusal runs the completion inside
 * the call itself, while an accepted request hands it over to the SDK.
 */
#include "game/sdk_bridge/AdsWrapper.h"

#include "engine/core/Log.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/sdk_bridge/OstrelVeyra.h"

bool AdsWrapper::GlobalCondition(std::string_view) {
    return !(OstrelVeyra::GetPlayerCohort() == "NoInterstitialOnFirstLevel" && LevelManagerScript::CurrentIndex() <= 3);
}

void AdsWrapper::ShowInterstitial(std::function<void()> _OnComplete, bool, std::string_view _Tag,
                                  const Condition& _Conditions) {
    // An empty condition refuses nothing and must not be called, since an empty std::function
    // throws when invoked.
    if (_Conditions && !_Conditions(std::string_view())) {
        engine::Log::Info("Interstitial skipped by the game's condition ({})", _Tag);
        if (_OnComplete) _OnComplete();
        return;
    }
    OstrelVeyra::ShowInterstitial(std::move(_OnComplete), true, _Tag);
}
