/*
 * Shows a bar while scenes load and gives up on start-up when that takes too long. LoadingScene
 * starts a load and on each frame hands its progress to LoadingCustomSlider as a target, which the
 * slider's own Step then follows. Load can be called again, and the bar then follows the newest
 * load.
 */
#include "game/core/StartUp/LoadingScene.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/StartUp/StartUpSteps.h"

#include <algorithm>
#include <string>

// ---- LoadingCustomSlider ----

void LoadingCustomSlider::SetProgressAt(float _Percent01) {
    m_DesiredProgress = std::clamp(_Percent01, c_Min, c_Max);
}

// With a target of 0.95 the bar climbs from 0.23 by 0.01 a frame and rests near 0.85, where the
// lag drops under 0.1. If a new load then reports 0, the target becomes 0.23 and the bar falls
// there in one step.
void LoadingCustomSlider::Step() {
    const float lag = m_DesiredProgress - m_CurrentProgress;
    if (lag >= 0.1f) {
        m_CurrentProgress += 0.01f;
    } else if (lag <= -0.01f) {
        m_CurrentProgress = m_DesiredProgress;
    } else {
        return;
    }
    SetLoadingBarAt(m_CurrentProgress);
}

void LoadingCustomSlider::SetLoadingBarAt(float _Percent01) {
    const float p = std::clamp(_Percent01, c_Min, c_Max);
    if (engine::UiRect* left = m_LoadingLeft.Get()) left->GetTransform().SetLocalScale({p, 1.0f, 1.0f});
    if (engine::UiRect* right = m_LoadingRight.Get()) right->GetTransform().SetLocalScale({1.0f - p, 1.0f, 1.0f});
    if (engine::UiRect* center = m_LoadingCenter.Get())
        center->SetAnchors({p, center->AnchorMin().y}, {p, center->AnchorMax().y});
}

// ---- LoadingScene ----

void LoadingScene::AwakeSpecific() {
    // Static, so it stays true after this scene is gone; the start-up guards rely on that.
    loaded = true;
    m_Slider = GetComponentInChildren<LoadingCustomSlider>(true);
    if (!m_Slider) engine::Log::Warning("The loading scene has no loading bar");
}

void LoadingScene::Start() { Load(StartUp::c_PreloadScene, engine::LoadMode::Additive); }

void LoadingScene::Load(std::string_view _SceneName, engine::LoadMode _LoadSceneMode) {
    const std::string step = fmt::format("loading '{}'", _SceneName);
    m_LoadSceneAsync = StartUp::LoadScene(GetWorld(), _SceneName, _LoadSceneMode, step);
}

void LoadingScene::Update() {
    if (m_LoadSceneAsync)
        if (LoadingCustomSlider* slider = m_Slider.Get()) slider->SetProgressAt(m_LoadSceneAsync->Progress());
    // Whatever step hangs (a "Preload" without its loader, say), the bar never spins for ever.
    m_Elapsed += engine::Time::UnscaledDeltaTime();
    // The QuitRequested test keeps Fail from being repeated on each later frame once a quit is
    // pending.
    if (m_Elapsed > StartUp::c_StartUpTimeout && !GetWorld().QuitRequested())
        StartUp::Fail(GetWorld(), "reaching 'Main'",
                      fmt::format("the loading screen is still up after {:.0f} s", StartUp::c_StartUpTimeout));
}
