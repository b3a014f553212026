#pragma once
// Scenes: named groups of root objects. A build list orders them (index 0 = the loading scene); loads are single
// (every loaded scene is unloaded first, objects kept with DontDestroyOnLoad stay) or additive. What a scene
// contains comes from a loader the content layer installs.

#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class Transform;

struct Scene {
    uint32_t Id = 0;
    std::string Name;
    int BuildIndex = -1;
    bool IsLoaded = false;
    // In sibling order. Until the end of the frame it may still hold roots destroyed during the frame.
    std::vector<Transform*> Roots;
    bool HasDestroyedRoots = false;
};

enum class LoadMode { Single, Additive };

// Progress of an asynchronous load: 0 at the request, 1 once the scene is loaded (which happens in a later frame).
class SceneLoad {
public:
    float Progress() const { return m_Progress; }
    bool IsDone() const { return m_Done; }
    Scene* Result() const { return m_Result; }
    Event<SceneLoad&> OnCompleted;

private:
    friend class SceneManager;
    std::string m_Name;
    LoadMode m_Mode = LoadMode::Single;
    int m_FramesLeft = 0;
    int m_Frames = 1;
    float m_Progress = 0.0f;
    bool m_Done = false;
    Scene* m_Result = nullptr;
};

class SceneManager {
public:
    // Fills a freshly created scene; returns false when there is no such scene.
    using Loader = std::function<bool(World&, Scene&)>;

    explicit SceneManager(World& world);
    ~SceneManager();

    void SetBuildList(std::vector<std::string> names) { m_BuildList = std::move(names); }
    const std::vector<std::string>& BuildList() const { return m_BuildList; }
    void SetLoader(Loader loader) { m_Loader = std::move(loader); }
    // Frames an asynchronous load takes, so a progress bar can be seen moving.
    void SetAsyncFrames(int frames) { m_AsyncFrames = frames < 1 ? 1 : frames; }

    Scene* Load(std::string_view name, LoadMode mode = LoadMode::Single);
    Scene* Load(int buildIndex, LoadMode mode = LoadMode::Single);
    std::shared_ptr<SceneLoad> LoadAsync(std::string_view name, LoadMode mode = LoadMode::Single);
    std::shared_ptr<SceneLoad> LoadAsync(int buildIndex, LoadMode mode = LoadMode::Single);
    void Unload(Scene& scene);

    // Creates an empty loaded scene (for tests and code-built scenes).
    Scene& Create(std::string name);

    Scene& Active();
    void SetActive(Scene& scene);
    Scene& Persistent() { return *m_Persistent; }
    Scene* Find(std::string_view name);
    size_t LoadedCount() const;
    Scene* LoadedAt(size_t index);
    // Every loaded scene with the persistent one last.
    template <class F> void ForEachLoaded(F&& f) {
        for (auto& s : m_Scenes)
            if (s->IsLoaded) f(*s);
        f(*m_Persistent);
    }

    Event<Scene&, LoadMode> OnLoaded;
    Event<Scene&> OnUnloaded;

    void AdvanceLoads();   // called once a frame by the world
    void PurgeUnloaded();  // drops unloaded scenes once their objects are freed
    void CompactRoots();   // drops destroyed roots, before their objects are freed

private:
    Scene* LoadNow(std::string_view name, LoadMode mode);
    int IndexOf(std::string_view name) const;

    World& m_World;
    std::vector<std::string> m_BuildList;
    Loader m_Loader;
    std::vector<std::unique_ptr<Scene>> m_Scenes;
    std::unique_ptr<Scene> m_Persistent;
    Scene* m_Active = nullptr;
    std::vector<std::shared_ptr<SceneLoad>> m_Pending;
    uint32_t m_NextId = 1;
    int m_AsyncFrames = 3;
};

}  // namespace engine
