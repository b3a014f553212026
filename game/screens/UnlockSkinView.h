#pragma once
// The unlock-skin mission on the victory screen: a progress widget (the skin's icon filling up, "83%") at each
// counted win, then, at the sixth, the pop-up offering the skin for a rewarded video. Both stay hidden outside the
// cohort "InGameRVUnlockSkin" and on wins that count toward no skin.

#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/screens/ViewComponent.h"

#include <functional>

class UnlockSkinMission;

namespace OstrelPackages::Meta::Collectibles {
class ICollectible;
}

class ViewUnlockSkinProgress : public ViewComponent {
public:
    using ICollectible = OstrelPackages::Meta::Collectibles::ICollectible;
    static constexpr float c_FillDuration = 0.8f;

    engine::Handle<engine::UiImage> m_PreviewProgress;
    engine::Handle<engine::UiImage> m_PreviewBackground;
    engine::Handle<engine::UiText> m_ProgressText;

    // Fills from the step before this win to `_Progress` in 0.8 s; `_OnComplete` runs after a full fill.
    void Refresh(float _Progress, ICollectible& _Skin, std::function<void()> _OnComplete);
    bool Filling() const { return m_Tween.IsActive(); }

    template <class V>
    void Visit(V& v) {
        v.Field("m_PreviewProgress", m_PreviewProgress);
        v.Field("m_PreviewBackground", m_PreviewBackground);
        v.Field("m_ProgressText", m_ProgressText);
    }

protected:
    void OnDestroy() override { m_Tween.Kill(); }

private:
    void Show(float _Value);
    engine::Tween m_Tween;
};

class ViewUnlockSkinPopUp : public ViewComponent {
public:
    using ICollectible = OstrelPackages::Meta::Collectibles::ICollectible;
    static constexpr std::string_view c_VideoNotReady = "Video not ready yet";
    static constexpr std::string_view c_UnlockLocation = "PopUp";

    engine::Handle<engine::UiImage> m_Preview;
    engine::Handle<engine::UiButton> m_WatchButton;
    engine::Handle<engine::UiButton> m_CloseButton;

    void Refresh(ICollectible& _Skin);
    void WatchRV();
    void ClosePopUp();
    ICollectible* Collectible() const { return m_Collectible; }

    template <class V>
    void Visit(V& v) {
        v.Field("m_Preview", m_Preview);
        v.Field("m_WatchButton", m_WatchButton);
        v.Field("m_CloseButton", m_CloseButton);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnVideoCompleted(bool _Watched);
    ICollectible* m_Collectible = nullptr;
    bool m_VideoPending = false;
};

class UnlockSkinView : public ViewComponent {
public:
    using ICollectible = OstrelPackages::Meta::Collectibles::ICollectible;

    void Init();
    void OnMissionProgress(float _Progress, ICollectible& _Skin);
    void OnMissionComplete(ICollectible& _Skin);

    ViewUnlockSkinProgress* ProgressWidget() const { return m_Progress.Get(); }
    ViewUnlockSkinPopUp* PopUp() const { return m_PopUp.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Handle<ViewUnlockSkinProgress> m_Progress;
    engine::Handle<ViewUnlockSkinPopUp> m_PopUp;
    engine::Handle<UnlockSkinMission> m_Mission;
    bool m_Updated = false;
};

void RegisterUnlockSkinComponents();
