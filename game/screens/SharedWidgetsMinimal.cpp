/*
 * Fills the run's score and best score labels and registers the header's widgets by name for
 * content. ViewScore follows ScoreManager::OnScoreChanged from Awake to OnDestroy, while
 * ViewBestScore changes only when UpdateScore or ScoreChanged is called. Both look up their label
 * in Awake and leave it alone if there is none.
 */
#include "game/screens/SharedWidgetsMinimal.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Phrases.h"
#include "engine/core/Object.h"
#include "game/core/Helpers/MyLib.h"
#include "game/core/Score/ScoreManager.h"

std::string FormatScore(int _Score) { return MyLib::NormalizeNumber(_Score, 0, ".", " "); }

void ViewScore::Awake() {
    ViewComponent::Awake();
    m_Text = GetComponentInChildren<engine::UiText>();
    // Subscribing writes no text: the label waits for the next change or a call to UpdateScore.
    ScoreManager::OnScoreChanged.Add<&ViewScore::ScoreChanged>(this);
}

void ViewScore::OnDestroy() { ScoreManager::OnScoreChanged.Remove<&ViewScore::ScoreChanged>(this); }

void ViewScore::ScoreChanged(int _NewScore) {
    if (engine::UiText* text = m_Text.Get()) text->SetText(FormatScore(_NewScore));
}

void ViewScore::UpdateScore() { ScoreChanged(ScoreManager::Current()); }

void ViewBestScore::Awake() {
    ViewComponent::Awake();
    m_Text = GetComponentInChildren<engine::UiText>();
}

void ViewBestScore::ScoreChanged(int _NewScore) {
    engine::UiText* text = m_Text.Get();
    if (!text) return;
    std::string phrase(engine::Phrases::Get("BEST_SCORE"));
    const std::string value = FormatScore(_NewScore);
    // The search resumes after the inserted value, so inserted text is not scanned again. In
    // "BEST: {X}" with 1234 the mark at 6 becomes "1 234" and the search goes on from 11.
    for (size_t at = phrase.find("{X}"); at != std::string::npos; at = phrase.find("{X}", at + value.size()))
        phrase.replace(at, 3, value);
    text->SetText(phrase);
}

void ViewBestScore::UpdateScore() {
    ScoreManager* scores = ScoreManager::Instance();
    // Without a ScoreManager the best score shows as 0.
    ScoreChanged(scores ? scores->BestScore() : 0);
}

void ViewBackground::Awake() {
    ViewComponent::Awake();
    m_Image = GetComponentInChildren<engine::UiImage>();
}

void RegisterSharedWidgetsMinimal() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<ViewScore>("ViewScore");
    ComponentRegistry::Register<ViewBestScore>("ViewBestScore");
    ComponentRegistry::Register<ViewBackground>("ViewBackground");
    ComponentRegistry::Register<ViewSettings>("ViewSettings");
    ComponentRegistry::Register<ViewTitle>("ViewTitle");
    ComponentRegistry::Register<ViewReviveButton>("ViewReviveButton");
    ComponentRegistry::Register<ViewMegaRevive>("ViewMegaRevive");
    ComponentRegistry::Register<ViewShopButton>("ViewShopButton");
}
