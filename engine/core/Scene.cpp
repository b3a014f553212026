/*
 * Keeps the world's scenes and decides which one is active. Both Load forms, and asynchronous
 * loads once their frames have passed, end in LoadNow, which creates the scene and lets the
 * installed loader fill it. Unload marks a scene and destroys its root objects, but the Scene
 * itself stays in m_Scenes until PurgeUnloaded. The persistent scene lives outside that list, so
 * single loads, counting and purging pass it by.
 */
#include "engine/core/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

SceneManager::SceneManager(World& world) : m_World(world) {
    m_Persistent = std::make_unique<Scene>();
    m_Persistent->Id = m_NextId++;
    m_Persistent->Name = "DontDestroyOnLoad";
    m_Persistent->IsLoaded = true;
    // Makes a scene active from the start, so objects can be created before anything is loaded.
    Create("Untitled");
}

SceneManager::~SceneManager() = default;

Scene& SceneManager::Create(std::string name) {
    auto scene = std::make_unique<Scene>();
    scene->Id = m_NextId++;
    scene->Name = std::move(name);
    // -1 when the name is not in the build list, as for scenes built in code.
    scene->BuildIndex = IndexOf(scene->Name);
    scene->IsLoaded = true;
    m_Scenes.push_back(std::move(scene));
    // An active scene that is still loaded keeps its place; the new one steps in just when there
    // is none.
    if (!m_Active || !m_Active->IsLoaded) m_Active = m_Scenes.back().get();
    return *m_Scenes.back();
}

// A repeated name yields its first position: in {A, B, A}, A is 0.
int SceneManager::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < m_BuildList.size(); ++i)
        if (m_BuildList[i] == name) return static_cast<int>(i);
    return -1;
}

Scene* SceneManager::Load(std::string_view name, LoadMode mode) { return LoadNow(name, mode); }

Scene* SceneManager::Load(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_BuildList.size())) {
        Log::Error("Scene build index {} is outside the build list ({} scenes)", buildIndex, m_BuildList.size());
        return nullptr;
    }
    return LoadNow(m_BuildList[static_cast<size_t>(buildIndex)], mode);
}

Scene* SceneManager::LoadNow(std::string_view name, LoadMode mode) {
    // Looked up before anything is unloaded, so an unknown name leaves the current scenes as they
    // are.
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene '{}' is not in the build list", name);
        return nullptr;
    }
    if (mode == LoadMode::Single) {
        for (auto& s : m_Scenes)
            if (s->IsLoaded) Unload(*s);
    }
    auto scene = std::make_unique<Scene>();
    scene->Id = m_NextId++;
    scene->Name = std::string(name);
    scene->BuildIndex = index;
    scene->IsLoaded = true;
    Scene& ref = *scene;
    m_Scenes.push_back(std::move(scene));
    Scene* previousActive = m_Active;
    m_Active = &ref;  // objects the loader creates belong to the new scene
    if (m_Loader && !m_Loader(m_World, ref)) {
        Log::Error("Scene '{}' could not be loaded", name);
    }
    // An additive load gives the active role back once the loader has run, unless the previous
    // scene was unloaded in the meantime. After a single load the new scene keeps it.
    if (mode == LoadMode::Additive && previousActive && previousActive->IsLoaded) m_Active = previousActive;
    OnLoaded.Raise(ref, mode);
    return &ref;
}

// The name is not checked until the load comes due; an unknown one then finishes with a null
// Result.
std::shared_ptr<SceneLoad> SceneManager::LoadAsync(std::string_view name, LoadMode mode) {
    auto load = std::make_shared<SceneLoad>();
    load->m_Name = std::string(name);
    load->m_Mode = mode;
    load->m_Frames = m_AsyncFrames;
    load->m_FramesLeft = m_AsyncFrames;
    m_Pending.push_back(load);
    return load;
}

std::shared_ptr<SceneLoad> SceneManager::LoadAsync(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_BuildList.size())) {
        Log::Error("Scene build index {} is outside the build list ({} scenes)", buildIndex, m_BuildList.size());
        // Callers get a finished load with a null Result instead of a null pointer. It never
        // enters m_Pending, so OnCompleted is not raised for it.
        auto failed = std::make_shared<SceneLoad>();
        failed->m_Done = true;
        failed->m_Progress = 1.0f;
        return failed;
    }
    return LoadAsync(m_BuildList[static_cast<size_t>(buildIndex)], mode);
}

void SceneManager::AdvanceLoads() {
    if (m_Pending.empty()) return;
    // One load completes per frame, in request order.
    for (size_t i = 0; i < m_Pending.size(); ++i) {
        SceneLoad& load = *m_Pending[i];
        // With 3 frames, progress reads 0.3, then 0.6, and the third call loads the scene. Of two
        // loads requested together, the second comes due one call later, because the return below
        // skips its countdown.
        if (--load.m_FramesLeft > 0) {
            load.m_Progress = 0.9f * static_cast<float>(load.m_Frames - load.m_FramesLeft) / load.m_Frames;
            continue;
        }
        // Holds the load alive: the pending list may have had the last reference, and load is used
        // to the end of this block.
        std::shared_ptr<SceneLoad> keep = m_Pending[i];
        // Removed before loading, since the loader or a listener may request another load and
        // change m_Pending.
        m_Pending.erase(m_Pending.begin() + static_cast<std::ptrdiff_t>(i));
        load.m_Result = LoadNow(load.m_Name, load.m_Mode);
        load.m_Progress = 1.0f;
        load.m_Done = true;
        load.OnCompleted.Raise(load);
        return;
    }
}

void SceneManager::Unload(Scene& scene) {
    if (&scene == m_Persistent.get() || !scene.IsLoaded) return;
    // Cleared first, so an Unload of the same scene from within the calls below returns at once
    // and the search for a new active scene passes it over.
    scene.IsLoaded = false;
    for (size_t i = 0; i < scene.Roots.size(); ++i) m_World.Destroy(&scene.Roots[i]->GetObject());
    if (m_Active == &scene) {
        m_Active = nullptr;
        for (auto& s : m_Scenes)
            if (s->IsLoaded) {
                m_Active = s.get();
                break;
            }
    }
    OnUnloaded.Raise(scene);
}

void SceneManager::CompactRoots() {
    auto compact = [](Scene& s) {
        if (!s.HasDestroyedRoots) return;
        std::erase_if(s.Roots, [](Transform* t) { return t->GetObject().IsDestroyed(); });
        s.HasDestroyedRoots = false;
    };
    for (auto& s : m_Scenes) compact(*s);
    compact(*m_Persistent);
}

void SceneManager::PurgeUnloaded() {
    // The active scene is spared so m_Active cannot dangle. Other pointers to a purged scene, such
    // as a SceneLoad's Result, end here.
    std::erase_if(m_Scenes, [this](const std::unique_ptr<Scene>& s) { return !s->IsLoaded && s.get() != m_Active; });
}

// Repairs m_Active when its scene is gone: the last loaded scene in the list takes over, or a new
// empty one is created, so the reference is valid in every case.
Scene& SceneManager::Active() {
    if (!m_Active || !m_Active->IsLoaded) {
        m_Active = nullptr;
        for (auto& s : m_Scenes)
            if (s->IsLoaded) m_Active = s.get();
        if (!m_Active) return Create("Untitled");
    }
    return *m_Active;
}

void SceneManager::SetActive(Scene& scene) {
    if (scene.IsLoaded && &scene != m_Persistent.get()) m_Active = &scene;
}

Scene* SceneManager::Find(std::string_view name) {
    for (auto& s : m_Scenes)
        if (s->IsLoaded && s->Name == name) return s.get();
    if (name == m_Persistent->Name) return m_Persistent.get();
    return nullptr;
}

size_t SceneManager::LoadedCount() const {
    size_t n = 0;
    for (const auto& s : m_Scenes) n += s->IsLoaded ? 1 : 0;
    return n;
}

Scene* SceneManager::LoadedAt(size_t index) {
    // The index drops just for loaded scenes, as && skips the decrement otherwise. With loaded,
    // unloaded, loaded, index 1 finds the third.
    for (auto& s : m_Scenes)
        if (s->IsLoaded && index-- == 0) return s.get();
    return nullptr;
}

}  // namespace engine
