#pragma once
// The frame-rate overlay that FPSscript adds when its PrintFPS flag is set: "FPS : " and the smoothed rate on
// the scene's canvas, in the default font. The rate is averaged over real (unscaled) frame time, so slow
// motion or a stopped clock neither fakes nor breaks it: zero steps are skipped, and the rate shown is clamped.
// It carries the average across scene loads and puts its label on each new scene's canvas.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <array>

namespace engine {
class Canvas;
class Object;
class UiText;
}  // namespace engine

class PrintFPSscript : public engine::Component {
public:
    static constexpr const char* c_DisplayName = "FPS Display";
    static constexpr float c_MaxRate = 9999.0f;

    engine::Handle<engine::Object> CanvasObject;
    engine::Handle<engine::UiText> FPS_Text;
    // Seconds; 0 until a frame with time in it has passed.
    float AverageDelta = 0.0f;

    // A hundredth of the new step goes into the average; a step that took no time (or no real number) is skipped.
    static float Smooth(float average, float frameTime);
    // round(1 / average), within [0, c_MaxRate]; 0 while there is no average.
    static int Rate(float average);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The first root canvas of a loaded scene (not of the objects kept across loads), or null.
    static engine::Canvas* SceneCanvas();
    void CreateDisplay();
    void ShowRate();

    int m_Shown = -1;
    std::array<char, 24> m_Buffer{};
    static inline engine::Handle<PrintFPSscript> s_Current;
};
