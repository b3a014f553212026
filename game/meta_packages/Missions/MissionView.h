#pragma once
// The missions on the end-of-run screen: the list's rows take this run's progress after a delay in real time
// (the defeat screen gives 3 s), each row filling from where the run began to where it ended and collecting a
// goal it reached. Missions that did not move show where they stand at once. The screen hides the panel as it
// shows; the panel fades itself back in with the screen's other widgets.

#include "engine/core/Handle.h"
#include "game/meta_packages/Missions/MissionTypes.h"
#include "game/screens/ViewComponent.h"

#include <vector>

namespace OstrelPackages::Tool {
class MissionItemDisplayer;
class MissionManager;
}  // namespace OstrelPackages::Tool

class MissionView : public ViewComponent {
public:
    static constexpr float c_FadeInDelay = 2.0f;
    static constexpr float c_FadeInDuration = 0.5f;

    engine::Handle<OstrelPackages::Tool::MissionItemDisplayer> m_ItemDisplayer;
    engine::Handle<OstrelPackages::Tool::MissionManager> m_MissionManager;

    static bool IsMissionOnProgress(const std::vector<OstrelPackages::Tool::MissionProgression>& _MissionProgress,
                                    const OstrelPackages::Tool::Mission& _Mission);
    void UpdateMissionProgressViews(float _Delay);
    void UpdateMissionView(const std::shared_ptr<OstrelPackages::Tool::Mission>& _Mission);
    void UpdateMissionProgressView(const OstrelPackages::Tool::MissionProgression& _MissionProgression);
    // The delayed step is still to come.
    bool Waiting() const;

    template <class V>
    void Visit(V& v) {
        v.Field("m_ItemDisplayer", m_ItemDisplayer);
    }

protected:
    void Awake() override;

private:
    engine::Routine AfterDelay(float _Delay, std::vector<OstrelPackages::Tool::MissionProgression> _Progress);
    engine::RoutineHandle m_Delayed;
};

// The mission widgets' components and the operations content may call on them.
void RegisterMissionWidgets();
