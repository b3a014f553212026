/*
 * Forwards the game's SDK calls to one replaceable backend and adds the guarantees that backends
 * need not give. Completion callbacks are wrapped before they are passed on, so a backend that
 * answers twice cannot run game code twice. In the other direction, the backend reports readiness
 * and video availability here, and repeats are filtered out before subscribers hear of them.
 * Backend, cohort override and report state live in one shared object without locking, which is
 * why everything must stay on the main thread.
 */
#include "game/sdk_bridge/OstrelVeyra.h"

#include "engine/core/Log.h"
#include "game/sdk_bridge/AnalyticsStorageHelper.h"
#include "game/sdk_bridge/LocalOstrelVeyraBackend.h"

#include <memory>
#include <utility>

namespace {

// LastAvailability means something only while AvailabilityKnown is true. An empty CohortOverride
// means there is none.
struct FacadeState {
    std::shared_ptr<IOstrelVeyraBackend> Backend;
    std::string CohortOverride;
    bool InitReported = false;
    bool LastAvailability = false;
    bool AvailabilityKnown = false;
};

FacadeState& State() {
    // Built on first use, so code running during static initialisation of other files can already
    // call the facade.
    static FacadeState state;
    return state;
}

// Wraps a completion so that it runs at most once; a second call is logged and ignored.
template <class... A>
std::function<void(A...)> Once(std::function<void(A...)> fn, std::string_view what) {
    // Shared by all copies of the returned function, since std::function is copyable and a flag
    // per copy would let each copy fire once.
    auto fired = std::make_shared<bool>(false);
    // The label is copied into a string because the callback may run long after the view's source
    // is gone.
    return [fn = std::move(fn), fired, what = std::string(what)](A... args) {
        if (*fired) {
            engine::Log::Warning("The SDK called back '{}' a second time; ignored", what);
            return;
        }
        *fired = true;
        // The flag is already set here, so a call back from inside `fn` counts as the second one.
        // An empty `fn` is accepted, so backends can call the wrapper without a null check.
        if (fn) fn(args...);
    };
}

}  // namespace

engine::Event<bool>& OstrelVeyra::RewardedVideoLoaded() {
    static engine::Event<bool> event;
    return event;
}

engine::Event<>& OstrelVeyra::InitFinished() {
    static engine::Event<> event;
    return event;
}

IOstrelVeyraBackend& OstrelVeyra::Backend() {
    FacadeState& state = State();
    // Creating the local backend also counts an application launch, so the first facade call that
    // needs a backend has that effect. The returned reference must not be kept across SetBackend.
    if (!state.Backend) state.Backend = std::make_shared<LocalOstrelVeyraBackend>();
    return *state.Backend;
}

void OstrelVeyra::SetBackend(std::shared_ptr<IOstrelVeyraBackend> backend) {
    FacadeState& state = State();
    // The cohort override survives the switch. Subscribers do not and must subscribe again, after
    // this call.
    state.Backend = std::move(backend);
    state.InitReported = false;
    state.AvailabilityKnown = false;
    RewardedVideoLoaded().Clear();
    InitFinished().Clear();
}

void OstrelVeyra::Tick(float realDeltaSeconds) {
    FacadeState& state = State();
    // Does not go through Backend(), so ticking alone never creates one.
    if (state.Backend) state.Backend->Tick(realDeltaSeconds);
}

void OstrelVeyra::ReportInitFinished() {
    FacadeState& state = State();
    if (state.InitReported) return;
    // Set before raising: a handler that subscribes during the event then finds the SDK
    // initialised and is run at once, instead of being added to a list that is about to be
    // cleared.
    state.InitReported = true;
    engine::Log::Info("OstrelVeyra initialised (cohort '{}')", GetPlayerCohort());
    InitFinished().Raise();
    InitFinished().Clear();
}

void OstrelVeyra::ReportRewardedVideoAvailability(bool available) {
    FacadeState& state = State();
    // The first report after a backend change always goes out; after that only changes do. Reports
    // of false, false, true raise the event twice.
    if (state.AvailabilityKnown && state.LastAvailability == available) return;
    state.AvailabilityKnown = true;
    state.LastAvailability = available;
    RewardedVideoLoaded().Raise(available);
}

// The backend is asked as well because it can be ready before its first Tick has reported it.
bool OstrelVeyra::IsInitialized() { return State().InitReported || Backend().IsInitialized(); }

void OstrelVeyra::ShowRewardedVideo(std::function<void(bool)> onComplete, std::string_view rewardedType) {
    engine::Log::Info("Rewarded video requested ({})", rewardedType);
    Backend().ShowRewardedVideo(Once(std::move(onComplete), "rewarded video"), rewardedType);
}

bool OstrelVeyra::IsRewardedVideoAvailable() { return Backend().IsRewardedVideoAvailable(); }

void OstrelVeyra::OnRewardedVideoButtonShown(std::string_view rewardedType) {
    Backend().OnRewardedVideoButtonShown(rewardedType);
}

void OstrelVeyra::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                   std::string_view interstitialType) {
    engine::Log::Info("Interstitial requested ({})", interstitialType);
    Backend().ShowInterstitial(Once(std::move(onComplete), "interstitial"), ignoreConditions, interstitialType);
}

bool OstrelVeyra::IsInterstitialAvailable() { return Backend().IsInterstitialAvailable(); }

void OstrelVeyra::ShowBanner(std::function<void()> onBannerDisplayed) {
    Backend().ShowBanner(Once(std::move(onBannerDisplayed), "banner"));
}

void OstrelVeyra::ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) {
    // One of the two answers, once.
    auto answered = std::make_shared<bool>(false);
    auto wrap = [answered](std::function<void()> fn) {
        return [fn = std::move(fn), answered] {
            if (*answered) return;
            *answered = true;
            if (fn) fn();
        };
    };
    Backend().ShowCrossPromo(wrap(std::move(onSuccess)), wrap(std::move(onFailure)));
}

void OstrelVeyra::HideCrossPromo() { Backend().HideCrossPromo(); }

void OstrelVeyra::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
    Backend().ShowGDPRSettings(Once(std::move(onSettingsClosed), "consent settings"));
}

void OstrelVeyra::ShowCohortDebugMenu() { Backend().ShowCohortDebugMenu(); }

std::string OstrelVeyra::GetPlayerCohort() {
    const FacadeState& state = State();
    // Returns before touching the backend, so an override works without creating one.
    if (!state.CohortOverride.empty()) return state.CohortOverride;
    return Backend().GetPlayerCohort();
}

void OstrelVeyra::SetCohortOverride(std::string cohort) {
    if (!cohort.empty()) engine::Log::Info("Player cohort set to '{}'", cohort);
    State().CohortOverride = std::move(cohort);
}

void OstrelVeyra::OnGameStarted(std::string_view levelNumber, const EventProperties& eventProperties) {
    // Counted here rather than in the backend, so the counter advances whichever backend is
    // installed.
    AnalyticsStorageHelper::IncrementGameCount();
    Backend().OnGameStarted(levelNumber, eventProperties);
}

void OstrelVeyra::OnGameFinished(bool levelComplete, double score, const EventProperties& eventProperties) {
    Backend().OnGameFinished(levelComplete, score, eventProperties);
}

void OstrelVeyra::TrackCustomEvent(std::string_view eventName, const EventProperties& eventProperties,
                                   std::string_view type, const std::vector<AnalyticsProvider>& providers) {
    Backend().TrackCustomEvent(eventName, eventProperties, type, providers);
}

const nlohmann::json* OstrelVeyra::RemoteRecord(std::string_view name) {
    // The cohort is looked up on every call, so a new override applies to the next read. Records
    // already copied out by GetItemOrDefault do not change.
    return Backend().RemoteRecord(name, GetPlayerCohort());
}

std::string OstrelVeyra::RecordName(const std::type_info& type) {
    std::string name = engine::TypeName(type);
    // Template arguments are not part of a record's name; namespaces neither.
    if (const size_t angle = name.find('<'); angle != std::string::npos) name.resize(angle);
    // Runs after the cut at '<' because template arguments can contain "::" themselves.
    // "game::Box<game::Item>" becomes "game::Box" and then "Box"; in the other order it would end
    // as "Item>".
    if (const size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}
