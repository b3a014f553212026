/*
 * Plays the SDK's part without showing anything: it logs calls in order, keeps events for
 * inspection and answers ads as its public switches say. An ad request is either answered inside
 * the call or parked until CompleteRewardedVideo or CloseInterstitial delivers the answer. Each
 * kind of ad has one parking slot. Game starts, finishes and custom events are recorded twice, as
 * a call and as an event with its properties.
 */
#include "game/sdk_bridge/FakeOstrelVeyraBackend.h"

#include <utility>

void FakeOstrelVeyraBackend::Record(std::string operation, std::string_view argument) {
    m_Calls.push_back({std::move(operation), std::string(argument)});
}

int FakeOstrelVeyraBackend::CountOf(std::string_view operation) const {
    int count = 0;
    for (const Call& call : m_Calls) count += call.Operation == operation ? 1 : 0;
    return count;
}

// `seen` is the caller's cursor into the call log: only calls from that position on are returned,
// then it moves to the end. With 5 calls logged and `seen` at 3, entries 3 and 4 are examined and
// `seen` becomes 5. The prefix test also catches "ShowInterstitial(ignoreConditions)".
std::vector<std::string> FakeOstrelVeyraBackend::TakeAdCalls(size_t& seen) const {
    std::vector<std::string> ads;
    for (size_t i = seen; i < m_Calls.size(); ++i)
        if (m_Calls[i].Operation.starts_with("ShowRewardedVideo") || m_Calls[i].Operation.starts_with("ShowInterstitial"))
            ads.push_back(m_Calls[i].Operation + " " + m_Calls[i].Argument);
    seen = m_Calls.size();
    return ads;
}

std::vector<FakeOstrelVeyraBackend::RecordedEvent> FakeOstrelVeyraBackend::EventsNamed(std::string_view name) const {
    std::vector<RecordedEvent> found;
    for (const RecordedEvent& event : m_Events)
        if (event.Name == name) found.push_back(event);
    return found;
}

void FakeOstrelVeyraBackend::ShowRewardedVideo(std::function<void(bool)> onComplete, std::string_view rewardedType) {
    Record("ShowRewardedVideo", rewardedType);
    // Unavailability wins over a prepared answer: the request is then reported as not watched, at
    // once.
    if (!RewardedVideoAvailable) {
        onComplete(false);
        return;
    }
    // Tests whether an answer is set, not what it is; a set `false` also answers at once, as not
    // watched.
    if (AnswerRewardedVideoAtOnce) {
        onComplete(*AnswerRewardedVideoAtOnce);
        return;
    }
    m_PendingRewarded = std::move(onComplete);
}

bool FakeOstrelVeyraBackend::CompleteRewardedVideo(bool watched) {
    if (!m_PendingRewarded) return false;
    // The slot is emptied before the callback runs, so a callback that asks for another video can
    // park its request without it being cleared afterwards.
    std::function<void(bool)> done = std::exchange(m_PendingRewarded, nullptr);
    done(watched);
    return true;
}

void FakeOstrelVeyraBackend::OnRewardedVideoButtonShown(std::string_view rewardedType) {
    Record("OnRewardedVideoButtonShown", rewardedType);
}

void FakeOstrelVeyraBackend::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                              std::string_view interstitialType) {
    // The flag becomes part of the operation name, so CountOf, which compares whole names, counts
    // the two forms separately.
    Record(ignoreConditions ? "ShowInterstitial(ignoreConditions)" : "ShowInterstitial", interstitialType);
    // With no ad available the completion still runs, so the caller's flow continues.
    if (!InterstitialAvailable || AnswerInterstitialAtOnce) {
        onComplete();
        return;
    }
    m_PendingInterstitial = std::move(onComplete);
}

bool FakeOstrelVeyraBackend::CloseInterstitial() {
    if (!m_PendingInterstitial) return false;
    // Emptied first for the same reason as the rewarded slot: the completion may request the next
    // interstitial.
    std::function<void()> done = std::exchange(m_PendingInterstitial, nullptr);
    done();
    return true;
}

void FakeOstrelVeyraBackend::ShowBanner(std::function<void()> onBannerDisplayed) {
    Record("ShowBanner");
    BannerShown = true;
    if (onBannerDisplayed) onBannerDisplayed();
}

// Success is the only outcome played here; the second callback is ignored.
void FakeOstrelVeyraBackend::ShowCrossPromo(std::function<void()> onSuccess, std::function<void()>) {
    Record("ShowCrossPromo");
    CrossPromoShown = true;
    if (onSuccess) onSuccess();
}

void FakeOstrelVeyraBackend::HideCrossPromo() {
    Record("HideCrossPromo");
    CrossPromoShown = false;
}

void FakeOstrelVeyraBackend::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
    Record("ShowGDPRSettings");
    if (onSettingsClosed) onSettingsClosed();
}

void FakeOstrelVeyraBackend::ShowCohortDebugMenu() { Record("ShowCohortDebugMenu"); }

void FakeOstrelVeyraBackend::OnGameStarted(std::string_view levelNumber, const EventProperties& eventProperties) {
    Record("OnGameStarted", levelNumber);
    EventProperties properties{{"level_number", std::string(levelNumber)}};
    // Members passed by the caller are merged last, so one named "level_number" replaces the value
    // set above. Null or any other non-object adds nothing.
    if (eventProperties.is_object()) properties.update(eventProperties);
    m_Events.push_back({"game_started", std::move(properties), {}});
}

void FakeOstrelVeyraBackend::OnGameFinished(bool levelComplete, double score, const EventProperties& eventProperties) {
    Record("OnGameFinished", levelComplete ? "win" : "lose");
    EventProperties properties{{"level_complete", levelComplete}, {"score", score}};
    if (eventProperties.is_object()) properties.update(eventProperties);
    m_Events.push_back({"game_finished", std::move(properties), {}});
}

void FakeOstrelVeyraBackend::TrackCustomEvent(std::string_view eventName, const EventProperties& eventProperties,
                                              std::string_view type, const std::vector<AnalyticsProvider>&) {
    Record("TrackCustomEvent", eventName);
    // Custom properties are stored exactly as given, with no merging, and the providers are not
    // recorded.
    m_Events.push_back({std::string(eventName), eventProperties, std::string(type)});
}

// The second argument has no influence. The pointer leads into `Records`, so it must not be kept
// across changes to them; an unknown name or a record that is not an object gives null.
const nlohmann::json* FakeOstrelVeyraBackend::RemoteRecord(std::string_view name, std::string_view) const {
    auto it = Records.find(std::string(name));
    return it == Records.end() || !it->is_object() ? nullptr : &*it;
}
