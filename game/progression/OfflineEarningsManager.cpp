/*
 * Turns the time since a stored local date into coins and offers them on a panel built from a
 * template. At scene start the manager reads the date, prices the gap and shows the panel; the
 * collect button pays into GameScript and raises the manager's ActualizeLastDate flag. That flag
 * is what allows a later pause, resume or quit to overwrite the date, so a gap that was never
 * collected survives.
 */
#include "game/progression/OfflineEarningsManager.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/storage/Settings.h"
#include "game/core/Flow/GameScript.h"
#include "game/progression/IncrementalManager.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string>

namespace {

// SetLastDate and GetLastDate pair these names with their values by index, so the order here must
// match the order in both.
constexpr std::array<std::string_view, 6> c_Fields = {"year", "month", "day", "hour", "minute", "second"};

// Each field is an integer setting of its own, such as "OfflineEarningDateyear"; changing the
// prefix or a field name would orphan dates already stored.
std::string DateKey(std::string_view field) {
    std::string key(OfflineEarningsManager::c_OfflineEarningDate);
    key += field;
    return key;
}

// True when the six values name a real moment: they survive a round trip through the calendar.
bool IsRealDate(const engine::DateTime& date) {
    // A date such as 31 February passes these ranges, which is why the round trip below is needed
    // as well.
    if (date.Month < 1 || date.Month > 12 || date.Day < 1 || date.Day > 31 || date.Hour < 0 || date.Hour > 23 ||
        date.Minute < 0 || date.Minute > 59 || date.Second < 0 || date.Second > 59)
        return false;
    const engine::DateTime back = engine::DateTime::FromUnixMilliseconds(date.ToUnixMilliseconds());
    return back.Year == date.Year && back.Month == date.Month && back.Day == date.Day;
}

}  // namespace

void OfflineEarningsPanel::Awake() {
    ViewComponent::Awake();
    m_Button = GetComponentInChildren<engine::UiButton>();
    if (engine::UiButton* button = m_Button.Get()) button->OnClick.Add<&OfflineEarningsPanel::CALLBACK_GetItButton>(this);
}

void OfflineEarningsPanel::OnDestroy() {
    // The subscription made in Awake refers to this component, so it has to go before the
    // component does; the button may already be gone.
    if (engine::UiButton* button = m_Button.Get())
        button->OnClick.Remove<&OfflineEarningsPanel::CALLBACK_GetItButton>(this);
}

void OfflineEarningsPanel::SetCoins(int CoinCount) {
    Money = CoinCount;
    if (engine::UiText* text = CoinsText.Get()) text->SetText("<sprite=0>" + std::to_string(CoinCount));
}

void OfflineEarningsPanel::CALLBACK_GetItButton() {
    if (m_Collected) return;
    m_Collected = true;
    SetInteractable(false);
    if (GameScript* game = GameScript::Instance())
        game->SetCredits(game->Credits() + Money);
    else
        engine::Log::Error("No GameScript: the {} offline coins cannot be paid", Money);
    // This writes no date yet: the old one stays stored until the next pause, resume or quit.
    if (OfflineEarningsManager* manager = OfflineEarningsManager::Instance()) manager->ActualizeLastDate = true;
    FadeTo(0.0f, 0.5f, 0.0f);
    // The destruction is delayed so that the fade has time to play.
    engine::World::Current().Destroy(&GetObject(), 0.6f);
}

void OfflineEarningsManager::SetLastDate() {
    // One reading split into six: reading the clock per field can tear across a minute, day or year boundary.
    const engine::DateTime now = engine::Clock::LocalNow();
    const std::array<int, 6> values = {now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second};
    engine::SettingsStore& store = engine::Settings::Instance();
    for (size_t i = 0; i < c_Fields.size(); ++i) store.SetInt(DateKey(c_Fields[i]), values[i]);
}

engine::DateTime OfflineEarningsManager::GetLastDate() {
    const engine::SettingsStore& store = engine::Settings::Instance();
    std::array<int, 6> values{};
    for (size_t i = 0; i < c_Fields.size(); ++i) values[i] = store.GetInt(DateKey(c_Fields[i]), 0);
    const engine::DateTime now = engine::Clock::LocalNow();
    // A missing key reads as 0, so year 0 stands for "nothing recorded". The date is then written
    // and the present returned, which gives Start a gap of almost zero.
    if (values[0] == 0) {
        SetLastDate();
        return now;
    }
    engine::DateTime last;
    last.Year = values[0];
    last.Month = values[1];
    last.Day = values[2];
    last.Hour = values[3];
    last.Minute = values[4];
    last.Second = values[5];
    // The fields must name a real date before their milliseconds are worth comparing with the
    // clock. A clock set back since the last record ends in the second branch, which spares Start
    // a negative gap.
    if (!IsRealDate(last)) {
        engine::Log::Error("The stored offline date {}-{}-{} {}:{}:{} is no date: counting starts now", last.Year,
                           last.Month, last.Day, last.Hour, last.Minute, last.Second);
    } else if (last.ToUnixMilliseconds() > now.ToUnixMilliseconds()) {
        engine::Log::Error("The stored offline date {}-{}-{} {}:{}:{} lies ahead of the clock: counting starts now",
                           last.Year, last.Month, last.Day, last.Hour, last.Minute, last.Second);
    } else {
        return last;
    }
    SetLastDate();
    return now;
}

int OfflineEarningsManager::MoneyFor(double minutes, float multiplier) const {
    // With the default settings, 300 minutes count as 120, and a multiplier of 1.5 gives 1.5 x (2
    // x 120) = 360 coins.
    const float counted = static_cast<float>(std::min(minutes, static_cast<double>(NbrMinutesMax)));
    const float money = multiplier * (MoneyPerMinutes * counted);
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const float rounded = std::nearbyint(money);
    // Written as a negation so that NaN also ends as 0, along with zero and negative amounts.
    if (!(rounded > 0.0f)) return 0;
    // As a float INT_MAX becomes 2147483648, one more than an int can hold, so that value has to
    // be caught before the cast.
    return rounded >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(rounded);
}

void OfflineEarningsManager::Start() {
    ActualizeLastDate = false;
    const engine::DateTime last = GetLastDate();
    const engine::DateTime now = engine::Clock::LocalNow();
    const double minutes = static_cast<double>(now.ToUnixMilliseconds() - last.ToUnixMilliseconds()) / 60000.0;
    // Too short a gap leaves the stored date alone, so it goes on growing until a later start.
    if (minutes < static_cast<double>(NbrMinutesMin)) return;
    const int money = MoneyFor(minutes, IncrementalManager::Multiplicator(IncrementalType::OFFLINE_EARNINGS));
    if (money > 0) ShowPanel(money);
}

void OfflineEarningsManager::ShowPanel(int Money) {
    if (Panel.Get()) return;
    if (!OfflineEarningsPanelRef) {
        engine::Log::Error("OfflineEarningsManager has no panel template: {} offline coins are not offered", Money);
        return;
    }
    engine::Object* copy = engine::Instantiate(OfflineEarningsPanelRef, &GetTransform());
    OfflineEarningsPanel* panel = copy ? copy->GetComponentInChildren<OfflineEarningsPanel>() : nullptr;
    if (!panel) {
        engine::Log::Error("The offline earnings panel template has no OfflineEarningsPanel");
        // Without this, a copy that lacks the panel component would stay under the manager with
        // nothing to close it.
        if (copy) engine::World::Current().Destroy(copy);
        return;
    }
    Panel = panel;
    panel->SetCoins(Money);
}

// Closes the panel without paying and without raising ActualizeLastDate, so the time it stood for
// is not used up.
void OfflineEarningsManager::HidePanel() {
    OfflineEarningsPanel* panel = Panel.Get();
    if (!panel) return;
    panel->FadeTo(0.0f, 0.5f, 0.0f);
    panel->SetInteractable(false);
    engine::World::Current().Destroy(&panel->GetObject(), 0.6f);
    // Emptied at once, so ShowPanel can build a new panel while the old one is still fading.
    Panel = {};
}

void OfflineEarningsManager::OnApplicationPause(bool) {
    // The resume overwrites what the pause wrote, so after a collection time in the background
    // counts only if the game ends before it resumes.
    if (ActualizeLastDate) SetLastDate();
}

void OfflineEarningsManager::OnApplicationQuit() {
    if (ActualizeLastDate) SetLastDate();
}
