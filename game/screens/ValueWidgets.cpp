/*
 * Keeps the value labels and key icons in step with the game. The score, credits, level and key
 * widgets subscribe to a static event in Awake and unsubscribe in OnDestroy, while the best score
 * is filled only on request. For the labels, a notification and an explicit update end in the same
 * Changed method, so both write the same text. The credits counter is also a landing target for
 * flying coins, with a fractional balance behind the rounded number. The key counter slides in,
 * waits and slides out.
 */
#include "game/screens/ValueWidgets.h"

#include "engine/content/Phrases.h"
#include "engine/core/Object.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Helpers/MyLib.h"
#include "game/core/Score/ScoreManager.h"
#include "game/foundation/Delay/DelayManager.h"
#include "game/progression/CurrencyHelper.h"
#include "game/screens/TweenHelper.h"
#include "engine/ui/UiGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace ScreenText {

std::string Score(int value) { return MyLib::NormalizeNumber(value, 0, ".", " "); }

std::string Fill(std::string_view phrase, std::string_view value) {
    constexpr std::string_view c_Placeholder = "{X}";
    std::string text;
    size_t from = 0;
    // The search resumes behind each placeholder in `phrase`, not in the built text, so a value
    // that itself holds "{X}" is not expanded again. "Best {X}!" with "1 000": the match is at 5,
    // "Best " and the value are appended, `from` becomes 8 and the tail "!" closes the text.
    for (size_t at = phrase.find(c_Placeholder); at != std::string_view::npos;
         at = phrase.find(c_Placeholder, from)) {
        text.append(phrase.substr(from, at - from)).append(value);
        from = at + c_Placeholder.size();
    }
    return text.append(phrase.substr(from));
}

}  // namespace ScreenText

namespace {

void SetLabel(const engine::Handle<engine::UiText>& label, std::string_view text) {
    if (engine::UiText* target = label.Get()) target->SetText(text);
}

}  // namespace

// ---- Score ----

void ViewScore::Awake() {
    ViewComponent::Awake();
    m_Text = GetComponentInChildren<engine::UiText>();
    ScoreManager::OnScoreChanged.Add<&ViewScore::ScoreChanged>(this);
}

void ViewScore::OnDestroy() { ScoreManager::OnScoreChanged.Remove<&ViewScore::ScoreChanged>(this); }

void ViewScore::ScoreChanged(int _NewScore) { SetLabel(m_Text, ScreenText::Score(_NewScore)); }

void ViewScore::UpdateScore() { ScoreChanged(ScoreManager::Current()); }

void ViewBestScore::Awake() {
    ViewComponent::Awake();
    m_Text = GetComponentInChildren<engine::UiText>();
}

void ViewBestScore::ScoreChanged(int _NewScore) {
    SetLabel(m_Text, ScreenText::Fill(engine::Phrases::Get("BEST_SCORE"), ScreenText::Score(_NewScore)));
}

void ViewBestScore::UpdateScore() {
    ScoreManager* scores = ScoreManager::Instance();
    ScoreChanged(scores ? scores->BestScore() : 0);
}

// ---- Credits and level ----

void ViewCurrency::Awake() {
    ViewComponent::Awake();
    m_CurrencyText = GetComponentInChildren<engine::UiText>();
    GameScript::OnCreditsChanged.Add<&ViewCurrency::CreditsChanged>(this);
}

void ViewCurrency::OnDestroy() { GameScript::OnCreditsChanged.Remove<&ViewCurrency::CreditsChanged>(this); }

void ViewCurrency::OnEnable() { Attach(); }

void ViewCurrency::OnDisable() {
    if (auto* service = m_Fx.Get()) service->DettachTarget(*this);
    m_Attached = false;
}

void ViewCurrency::Update() {
    // The effect service comes with the data layer, which may be ready after the counter, or be replaced.
    if (!m_Attached || !m_Fx.Get()) Attach();
}

void ViewCurrency::Attach() {
    // Cleared first, so a failed lookup leaves the flag down and Update tries again on the next
    // frame until the service turns up.
    m_Attached = false;
    if (auto* service = m_Fx.Find()) {
        service->AttachTarget(*this);
        m_Attached = true;
    }
}

int ViewCurrency::CollectibleObserved() const {
    GameScript* game = GameScript::Instance();
    const CurrencyHelper* currency = game ? game->GetCurrencyHelper() : nullptr;
    return currency ? currency->id : 1;  // the helper's own default
}

bool ViewCurrency::IsCandidateForCollectible(const OstrelPackages::Meta::Collectibles::ICollectible& collectible) const {
    if (collectible.Id() != CollectibleObserved() || !GetObject().ActiveInHierarchy()) return false;
    const engine::UiGroup::Effect effect = engine::UiGroup::EffectAt(GetObject());
    return effect.Interactable && effect.Alpha > 0.0f;
}

void ViewCurrency::RefreshAmount(double delta) {
    // std::max(0.0, NaN) yields 0.0, which would wipe the balance, so a NaN share is dropped
    // before the sum.
    if (std::isnan(delta)) return;
    // Shares add up on the unrounded amount; only the label rounds. From 100, four coins of 2.5
    // show 103, 105, 108 and 110, with nothing lost on the way. A negative share cannot take the
    // balance below 0.
    Display(std::max(0.0, m_Amount + delta));
}

void ViewCurrency::CreditsChanged(int _Credits) { Display(_Credits); }

void ViewCurrency::Display(double amount) {
    m_Amount = amount;
    // Capped before the cast, since converting a double beyond int's range is undefined.
    const int shown = static_cast<int>(std::min(std::round(amount), static_cast<double>(std::numeric_limits<int>::max())));
    // m_Shown starts at -1, so a first balance of 0 is still written. m_Amount is already stored
    // by now, so small shares keep adding up even while the text stays the same.
    if (shown == m_Shown) return;
    m_Shown = shown;
    // Ten characters of sprite tag and at most eleven for an int fit in 32. The text has no
    // terminator, so its end comes from `end.out`.
    char text[32];
    const auto end = fmt::format_to_n(text, sizeof text, "<sprite=0>{}", shown);
    SetLabel(m_CurrencyText, std::string_view(text, end.out));
}

void ViewCurrency::UpdateCredits() {
    const GameScript* game = GameScript::Instance();
    CreditsChanged(game ? game->Credits() : 0);
}

void ViewCurrentLevel::Awake() {
    ViewComponent::Awake();
    m_LevelTxt = GetComponentInChildren<engine::UiText>();
    LevelManagerScript::OnLevelChanged.Add<&ViewCurrentLevel::LevelChanged>(this);
}

void ViewCurrentLevel::OnDestroy() { LevelManagerScript::OnLevelChanged.Remove<&ViewCurrentLevel::LevelChanged>(this); }

void ViewCurrentLevel::LevelChanged(int _NewLevel) {
    SetLabel(m_LevelTxt, ScreenText::Fill(engine::Phrases::Get("LEVEL"), std::to_string(_NewLevel)));
}

void ViewCurrentLevel::UpdateLevel() { LevelChanged(LevelManagerScript::CurrentIndex()); }

// ---- Keys ----

void ViewKeyCounter::Awake() {
    ViewComponent::Awake();
    if (engine::Object* container = m_KeyContainer.Get()) {
        std::vector<engine::UiImage*> images;
        container->GetComponentsInChildren(images);
        m_KeyVisuals.assign(images.begin(), images.end());
    }
    m_Anim = engine::Sequence::Create();
    GameScript::OnKeyCollected.Add<&ViewKeyCounter::KeyCollected>(this);
}

void ViewKeyCounter::OnDestroy() { GameScript::OnKeyCollected.Remove<&ViewKeyCounter::KeyCollected>(this); }

void ViewKeyCounter::KeyCollected(int _NbKeyCollected) {
    // The count is a total, not an increment: with three icons and 2 collected, icons 0 and 1 turn
    // white and icon 2 black. A total above the number of icons lights them all.
    for (size_t i = 0; i < m_KeyVisuals.size(); ++i)
        if (engine::UiImage* key = m_KeyVisuals[i].Get())
            key->SetColor(static_cast<int>(i) < _NbKeyCollected ? engine::Color(1, 1, 1, 1) : engine::Color(0, 0, 0, 1));
    Show();
    // The counter may be gone by the time the delay ends (a reload of the scene).
    engine::Handle<ViewKeyCounter> self = this;
    OstrelPackages::Tool::DelayManager::CreateDelayer(
        [self] {
            if (ViewKeyCounter* counter = self.Get()) counter->Hide(1.0f);
        },
        c_StayTime)
        .Begin();
}

void ViewKeyCounter::Show() {
    using namespace Ostrel::Helper;
    engine::UiRect* rect = Rect();
    if (!rect) return;
    // Each slide gets a sequence of its own, so the one asked for last plays from where the widget stands.
    m_Anim.Kill();
    m_Anim = engine::Sequence::Create();
    TweenHelper::TranslateAnchors(m_Anim, *rect, 1.0f, InitAnchors(), InitAnchors().GetOffScreenAnchors(Edge::RIGHT),
                                  0.0f, engine::Ease::OutExpo);
}

void ViewKeyCounter::Hide(float _AnimaDuration) {
    using namespace Ostrel::Helper;
    engine::UiRect* rect = Rect();
    if (!rect) return;
    m_Anim.Kill();
    m_Anim = engine::Sequence::Create();
    const Anchors away = InitAnchors().GetOffScreenAnchors(Edge::RIGHT);
    // Put away at once means at once, not at the next frame's tween pass.
    if (_AnimaDuration <= 0.0f) rect->SetAnchors(away.Min(), away.Max());
    // No start anchors are passed here, unlike in Show, so a slide-in cut short by the Kill goes
    // back out from where it had got to.
    TweenHelper::TranslateAnchors(m_Anim, *rect, _AnimaDuration, away, 0.0f, engine::Ease::OutExpo);
}
