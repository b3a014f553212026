#pragma once
// The loading scene (build index 0): where every run starts. Its LoadingScene loads "Preload" on top of itself
// on its first frame and shows the progress of whatever it loads on its LoadingCustomSlider; the start-up
// loader in "Preload" then has it load "Main", which replaces both scenes.
//
// The bar creeps: every frame it moves 0.01 towards the fraction to reach while it lags by 0.1 or more, and
// jumps back at once when the fraction to reach falls below it. What it shows stays within [0.23, 0.95].

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiRect.h"
#include "game/core/Flow/SingletonMB.h"

#include <memory>
#include <string_view>

class LoadingCustomSlider : public engine::Component {
public:
    static constexpr float c_Min = 0.23f;
    static constexpr float c_Max = 0.95f;

    // The filled part (scaled from its left edge), the empty part (scaled from its right edge) and the knob
    // between them (its horizontal anchors follow the fraction).
    engine::Handle<engine::UiRect> m_LoadingRight;
    engine::Handle<engine::UiRect> m_LoadingLeft;
    engine::Handle<engine::UiRect> m_LoadingCenter;

    float m_CurrentProgress = c_Min;
    float m_DesiredProgress = c_Min;

    // The fraction to reach, clamped to [c_Min, c_Max].
    void SetProgressAt(float _Percent01);
    // Draws the bar at a fraction (clamped to [c_Min, c_Max]).
    void SetLoadingBarAt(float _Percent01);
    // One frame of the creep (Update).
    void Step();

    template <class V>
    void Visit(V& v) {
        v.Field("m_LoadingRight", m_LoadingRight);
        v.Field("m_LoadingLeft", m_LoadingLeft);
        v.Field("m_LoadingCenter", m_LoadingCenter);
    }

protected:
    void Awake() override { SetLoadingBarAt(m_CurrentProgress); }
    void Update() override { Step(); }
};

class LoadingScene : public SingletonMB<LoadingScene> {
public:
    // False at process start; true once a LoadingScene has been created.
    static inline bool loaded = false;

    engine::Handle<LoadingCustomSlider> m_Slider;
    std::shared_ptr<engine::SceneLoad> m_LoadSceneAsync;

    // Starts loading the scene asynchronously and shows its progress. A scene that cannot be loaded fails
    // start-up (exit code 1).
    void Load(std::string_view _SceneName, engine::LoadMode _LoadSceneMode);

protected:
    void AwakeSpecific() override;
    void Start() override;
    void Update() override;

private:
    float m_Elapsed = 0.0f;
};
