/*
 * Keeps a running average of unscaled frame time and writes its reciprocal, as whole frames per
 * second, into a text label. Start claims the static s_Current handle and seeds the average;
 * Update then folds in the new step, rebuilds the label if it is gone, and calls ShowRate, which
 * touches the text only when the rounded rate changes. CreateDisplay may find no canvas, in which
 * case the next Update tries again.
 */
#include "game/dev_aids/PrintFPSscript.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {
constexpr std::string_view c_Prefix = "FPS : ";
constexpr float c_Height = 100.0f;
}  // namespace

float PrintFPSscript::Smooth(float average, float frameTime) {
    if (!std::isfinite(frameTime) || frameTime <= 0.0f) return average;
    // The first usable step becomes the average outright, so the rate does not have to settle from
    // zero.
    if (!std::isfinite(average) || average <= 0.0f) return frameTime;
    // With an average of 0.02 s, one slow frame of 0.12 s gives (1.98 + 0.12) / 100 = 0.021 s, so
    // the rate shown drops only from 50 to 48.
    return (average * 99.0f + frameTime) / 100.0f;
}

int PrintFPSscript::Rate(float average) {
    if (!std::isfinite(average) || average <= 0.0f) return 0;
    // 1 / a tiny average is infinite; converting that to an int would be undefined.
    return static_cast<int>(std::lround(std::clamp(1.0f / average, 0.0f, c_MaxRate)));
}

engine::Canvas* PrintFPSscript::SceneCanvas() {
    for (engine::Canvas* canvas : engine::Canvas::All()) {
        if (!canvas->IsRoot()) continue;
        const engine::Scene* scene = canvas->GetObject().GetScene();
        if (scene && scene != &canvas->GetWorld().Scenes().Persistent()) return canvas;
    }
    return nullptr;
}

void PrintFPSscript::Start() {
    // One overlay per process: a second FPSscript asking for it (another scene's) leaves the first in place.
    if (PrintFPSscript* current = s_Current.Get(); current && current != this) {
        SetEnabled(false);
        return;
    }
    s_Current = this;
    if (!GetObject().Parent()) GetWorld().DontDestroyOnLoad(GetObject());
    // An average of 0 makes Smooth return the step itself, or leave 0 when the step is unusable.
    AverageDelta = Smooth(0.0f, engine::Time::UnscaledDeltaTime());
    CreateDisplay();
}

void PrintFPSscript::OnDestroy() {
    // An overlay that Start turned away is not s_Current, so destroying it leaves the first one's
    // claim alone.
    if (s_Current.Get() == this) s_Current = nullptr;
    // The label hangs under the canvas, not under this object, so it has to be destroyed
    // separately.
    if (engine::Object* display = FPS_Text.Get() ? &FPS_Text.Get()->GetObject() : nullptr) GetWorld().Destroy(display);
}

void PrintFPSscript::CreateDisplay() {
    engine::Canvas* canvas = SceneCanvas();
    if (!canvas) return;
    CanvasObject = &canvas->GetObject();
    engine::Object& display = GetWorld().CreateObject(c_DisplayName, &canvas->GetTransform());
    engine::UiRect& rect = display.AddComponent<engine::UiRect>();
    rect.SetAnchors(engine::Vector2(0.5f), engine::Vector2(0.5f));
    rect.SetSizeDelta(engine::Vector2(600.0f, c_Height));
    // Just above the middle of the screen: one label's height up.
    rect.SetAnchoredPosition(engine::Vector2(0.0f, c_Height));
    display.GetTransform().SetLocalScale(engine::Vector3(1.0f));
    engine::UiText& text = display.AddComponent<engine::UiText>();
    text.SetFontSize(60.0f);
    text.SetAlignment(engine::UiAlignment::Center);
    text.SetOverflow(engine::TextOverflow::Overflow);
    text.SetColor(engine::Color::White());
    text.SetRaycastTarget(false);
    FPS_Text = &text;
    // -1 lies outside Rate's range, so ShowRate fills the new label even when the rate has not
    // changed.
    m_Shown = -1;
    ShowRate();
}

void PrintFPSscript::Update() {
    AverageDelta = Smooth(AverageDelta, engine::Time::UnscaledDeltaTime());
    // A scene load took the label with its canvas: the next scene's canvas gets a new one.
    if (!FPS_Text.Get()) CreateDisplay();
    ShowRate();
}

void PrintFPSscript::ShowRate() {
    engine::UiText* text = FPS_Text.Get();
    const int rate = Rate(AverageDelta);
    if (!text || rate == m_Shown) return;
    m_Shown = rate;
    std::memcpy(m_Buffer.data(), c_Prefix.data(), c_Prefix.size());
    // Six prefix characters and at most four digits fit the 24-byte buffer, so the conversion
    // cannot run out of room; the view carries the length, so no terminator is written.
    char* end = std::to_chars(m_Buffer.data() + c_Prefix.size(), m_Buffer.data() + m_Buffer.size(), rate).ptr;
    text->SetText(std::string_view(m_Buffer.data(), static_cast<size_t>(end - m_Buffer.data())));
}
