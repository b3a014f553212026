#pragma once
// The demo scripts that come with the publisher's packages, gathered in the scene "Demos" (`--scene Demos`):
// a skippable countdown (delays), a generator taking copies from a pool, toasts, and mission progress with its
// rewards logged. DemoButton runs content operations on a click, so the scene's buttons reach them.

#include "engine/content/DesignerEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Object;
class Template;
class Transform;
class UiButton;
class UiText;
}  // namespace engine
namespace OstrelPackages::Tool {
class Delay;
class MissionManager;
class PoolManager;
struct Reward;
}  // namespace OstrelPackages::Tool

// A 10 s countdown in scaled time, ticking every second, that a press skips.
class CountDown : public engine::Component {
public:
    static constexpr float c_Seconds = 10.0f;
    static constexpr std::string_view c_SkipLine = "\ntap to skip";
    static constexpr std::string_view c_TimeUp = "TIME'S UP";

    engine::Handle<engine::UiText> m_Timer;

    void DisplayTimer(std::string_view text);
    void ColorTimer(const engine::Color& color);

protected:
    void Awake() override;
    void Start() override;

private:
    void OnTick(float remaining);
    void OnSkipped();
    void OnTimeUp();

    engine::Handle<OstrelPackages::Tool::Delay> m_Delay;
};

// Takes a copy from the pool "TestPool" every 0.2 s and puts it at the generator. A limited pool takes back
// its oldest copy when all four are out.
class PoolGenerator : public engine::Component {
public:
    static constexpr std::string_view c_PoolName = "TestPool";
    static constexpr int c_PoolSize = 4;
    static constexpr float c_Interval = 0.2f;

    std::shared_ptr<engine::Template> m_PoolObject;
    bool m_isLimited = true;
    // Game time of the last copy taken.
    float m_GenerationTime = 0.0f;
    engine::Handle<engine::Object> m_Transform;  // where copies go; the generator's own object when unset
    engine::Handle<OstrelPackages::Tool::PoolManager> m_PoolManager;

    template <class V>
    void Visit(V& v) {
        v.Field("m_PoolObject", m_PoolObject);
        v.Field("m_isLimited", m_isLimited);
        v.Field("m_Transform", m_Transform);
        v.Field("m_PoolManager", m_PoolManager);
    }

protected:
    void Awake() override;
    void Update() override;
};

class Toast_DemoScript : public engine::Component {
public:
    void NewToast(std::string_view message);
    // The label's text, when there is a label.
    void NewToast(const engine::UiText* label);
    // Content's form of NewToast(string).
    void NewToastFromContent(std::string message) { NewToast(std::string_view(message)); }
};

class TemporaryMission_DemoScript : public engine::Component {
public:
    engine::Handle<OstrelPackages::Tool::MissionManager> missionManager;

    template <class V>
    void Visit(V& v) {
        v.Field("missionManager", missionManager);
    }

    void CollectRewards(const std::vector<OstrelPackages::Tool::Reward>& rewards, engine::Transform* origin);
    void OnCoinHit();
    void OnLandSuccess();
    void OnEjectSuccess();
    void OnTravelSuccess();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Add(std::string_view id, int quantity);
    bool m_Subscribed = false;
};

// A demo scene's button: a click on the button on its object or among its children runs OnClick.
class DemoButton : public engine::Component {
public:
    engine::DesignerEvent OnClick;

    template <class V>
    void Visit(V& v) {
        v.Field("OnClick", OnClick);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Clicked() { OnClick.Invoke(); }
    engine::Handle<engine::UiButton> m_Button;
};
