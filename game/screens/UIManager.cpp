/*
 * Maps game states to screens and builds each screen from a template on first need. A state change
 * runs GameStateChanged, GetViewForState and GetView, which goes on to CreateView and GetTemplate
 * for a type not yet in m_Views. Showing the screen raises View::OnBeforeShow, where the old
 * screen is hidden and m_CurrentView moves to the new one. Init sets up both subscriptions and
 * OnDestroySpecific takes them down, so state changes are followed only between the two.
 */
#include "game/screens/UIManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/content/TypeName.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "game/screens/DefeatView.h"
#include "game/screens/EnergyUsedView.h"
#include "game/screens/GameView.h"
#include "game/screens/MainMenuView.h"
#include "game/screens/ScrapeAgainView.h"
#include "game/screens/ShopHolderView.h"
#include "game/screens/Variant.h"
#include "game/screens/VictoryView.h"
#include "game/screens/WOF2DView.h"

#include <algorithm>
#include <chrono>

namespace {

// "UI/Screens/MainMenuView" and "UI/Screens/MainMenuView.Compact" serve MainMenuView.
bool ServesScreen(const std::string& path, const std::string& name) {
    const size_t slash = path.find_last_of('/');
    const std::string_view file = slash == std::string::npos ? std::string_view(path)
                                                             : std::string_view(path).substr(slash + 1);
    if (!file.starts_with(name)) return false;
    // The name must end the file name or be followed by a dot: "GameView.Compact" serves GameView,
    // while "GameViewOld" starts the same way but is refused at the 'O'. The size test comes
    // first, so the index is read only when that character exists.
    return file.size() == name.size() || file[name.size()] == '.';
}

}  // namespace

std::string UIManager::ScreenName(const View& view) {
    if (const engine::ComponentType* registered = engine::ComponentRegistry::Of(view)) return registered->Name;
    // View is polymorphic, so typeid gives the actual screen class behind the reference, not View.
    return engine::TypeName(typeid(view));
}

void UIManager::Init() {
    // A second pass would subscribe both handlers again.
    if (m_Initialised) return;
    m_Initialised = true;
    m_Canvas = GetComponentInChildren<engine::Canvas>();
    View::OnBeforeShow.Add<&UIManager::OnBeforeShow>(this);
    GameStateManager::OnGameStateChanged.Add<&UIManager::GameStateChanged>(this);
}

void UIManager::OnDestroySpecific() {
    if (!m_Initialised) return;
    View::OnBeforeShow.Remove<&UIManager::OnBeforeShow>(this);
    GameStateManager::OnGameStateChanged.Remove<&UIManager::GameStateChanged>(this);
}

void UIManager::GameStateChanged(GameState _NewState) {
    // A state that yields no view changes nothing: the present screen stays up. CurrentView() is
    // still the outgoing screen when it is passed here.
    if (View* view = GetViewForState(_NewState)) view->Show(CurrentView());
}

View* UIManager::GetViewForState(GameState _NewState) {
    switch (_NewState) {
        // States that share a screen get the same object, so going from START to IDLE calls Show()
        // again on one MainMenuView.
        case GameState::START:
        case GameState::MAINMENU:
        case GameState::IDLE:
            return GetView<MainMenuView>();
        case GameState::PLAY:
        case GameState::FINISH:
            return GetView<GameView>();
        case GameState::WIN:
            return GetView<VictoryView>();
        case GameState::LOSE:
            return GetView<DefeatView>();
        case GameState::SCRAPE_AGAIN:
            return GetView<ScrapeAgainView>();
        case GameState::SHOP:
            return GetView<ShopHolderView>();
        case GameState::WOF2D:
            return GetView<WOF2DView>();
        case GameState::ENERGYUSED:
            return GetView<EnergyUsedView>();
    }
    return nullptr;
}

void UIManager::OnBeforeShow(View& _NewCurrentView) {
    View* current = CurrentView();
    engine::Log::Info("Screen {} -> {}", current ? ScreenName(*current) : std::string("none"),
                      ScreenName(_NewCurrentView));
    if (current) current->Hide(&_NewCurrentView);
    m_CurrentView = &_NewCurrentView;
}

void UIManager::HideAllViews() {
    View* next = CurrentView();
    // The loop goes by index because a Hide() that led to GetView() could append to m_Views, which
    // may invalidate iterators but not an index.
    for (size_t i = 0; i < m_Views.size(); ++i)
        if (View* view = m_Views[i].second.Get()) view->Hide(next);
}

// ScreenType carries T as its type_info and two function pointers, which lets the search and the
// creation stay outside the header's template.
View* UIManager::GetView(const ScreenType& type) {
    // The match is on the type alone: an entry with an empty handle is returned as null and no new
    // attempt is made.
    for (const auto& [kind, view] : m_Views)
        if (kind == type.Info) return view.Get();
    View* made = CreateView(type);
    m_Views.emplace_back(type.Info, made);
    return made;
}

View* UIManager::CreateView(const ScreenType& type) {
    const engine::ComponentType* registered = engine::ComponentRegistry::Find(std::type_index(type.Info));
    const std::string name = registered ? registered->Name : engine::TypeName(type.Info);
    // Looked up again in case Init() has not run or found no canvas.
    if (!m_Canvas) m_Canvas = GetComponentInChildren<engine::Canvas>();
    engine::Canvas* canvas = m_Canvas.Get();
    if (!canvas) {
        engine::Log::Error("The screen manager '{}' has no canvas on or below it: {} cannot be shown",
                           GetObject().Name(), name);
        return nullptr;
    }
    const auto start = std::chrono::steady_clock::now();
    std::shared_ptr<engine::Template> source = GetTemplate(type, name);
    if (!source) return nullptr;
    engine::Object* copy = engine::Instantiate(source, &canvas->GetTransform());
    if (!copy) return nullptr;
    // Take() looks for the component on the copy's root object, the same place GetTemplate()
    // checks through the prototypes.
    View* view = type.Take(*copy);
    if (!view) engine::Log::Error("Screen template '{}' made no {}: its state shows nothing", source->Source(), name);
    // A screen is made in the frame its state first comes: what that frame costs is worth seeing.
    engine::Log::Debug("Screen {} made in {:.2f} ms", name,
                       std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    return view;
}

std::shared_ptr<engine::Template> UIManager::GetTemplate(const ScreenType& type, const std::string& name) {
    struct Candidate {
        std::shared_ptr<engine::Template> Source;
        // Points into a prototype owned by the template, so it is valid while Source holds that
        // template.
        const Variant* Tag = nullptr;
    };
    std::vector<Candidate> candidates;
    std::string missing;
    for (const std::string& path : ViewTemplates) {
        if (!ServesScreen(path, name)) continue;
        if (!engine::Resources::Exists(path)) {
            missing += missing.empty() ? "'" + path + "'" : ", '" + path + "'";
            continue;
        }
        // A refused template has had its problems logged by the loader.
        std::shared_ptr<engine::Template> source = engine::Resources::Load<engine::Template>(path);
        if (!source || source->Nodes().empty()) continue;
        Candidate candidate{source, nullptr};
        bool ofType = false;
        // The front node is the root. The walk does two jobs: it proves that the root carries the
        // screen type and picks up the first Variant found there.
        for (const engine::Template::ComponentEntry& entry : source->Nodes().front().Components) {
            if (!entry.Prototype) continue;
            ofType = ofType || type.IsOfType(*entry.Prototype);
            if (!candidate.Tag) candidate.Tag = dynamic_cast<const Variant*>(entry.Prototype.get());
        }
        if (!ofType) {
            engine::Log::Error("Screen template '{}' is listed for {} but its root carries no {}", path, name, name);
            continue;
        }
        candidates.push_back(std::move(candidate));
    }

    const bool anyTagged =
        std::any_of(candidates.begin(), candidates.end(), [](const Candidate& c) { return c.Tag != nullptr; });
    // The cohort is asked for only when some candidate is tagged.
    if (anyTagged) {
        const std::string cohort = OstrelVeyra::GetPlayerCohort();
        // A tagged match beats an untagged template even when it is listed later. With a plain
        // template first and one tagged "B" second, a player in "B" gets the second and a player
        // in "C" falls through to the plain one. Among several matches the earliest in
        // ViewTemplates wins, as candidates keep that order.
        for (const Candidate& c : candidates)
            if (c.Tag && std::find(c.Tag->CurrentCohorts.begin(), c.Tag->CurrentCohorts.end(), cohort) !=
                             c.Tag->CurrentCohorts.end())
                return c.Source;
    }
    for (const Candidate& c : candidates)
        if (!c.Tag) return c.Source;

    // A missing file is reported ahead of the other causes, even if other templates were loaded
    // and none suited the cohort.
    if (!missing.empty())
        engine::Log::Error("Screen template {} for {} is missing: its state shows nothing", missing, name);
    else if (candidates.empty())
        engine::Log::Error("No screen template for {} is listed in '{}': its state shows nothing", name,
                           GetObject().Name());
    else
        engine::Log::Error("No screen template for {} serves the cohort '{}' and none is untagged: its state shows "
                           "nothing",
                           name, OstrelVeyra::GetPlayerCohort());
    return nullptr;
}
