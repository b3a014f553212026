#pragma once
// Short messages that fade in over the whole game, stay a few seconds and fade out by themselves:
//
//     ToastManager::NewToast("Video not ready yet");
//
// Toasts are drawn on an overlay canvas of their own ("ToastCanvas"), made on first use and kept across
// scene loads (and made again should it be gone). Their look comes from the resource "ToastData". Several
// toasts may be on screen at once; they overlap in the same place.

#include "engine/core/Handle.h"
#include "game/foundation/Toast/Toast.h"
#include "game/foundation/Toast/ToastData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Canvas;
}

namespace OstrelPackages::Tool {

class ToastManager {
public:
    static constexpr std::string_view c_ToastDataResource = "ToastData";
    static constexpr int c_UiLayer = 5;

    // Shows a toast; without the look resource, logs an error and shows nothing.
    static void NewToast(std::string_view message);

    // The look, loaded on first use; none (with an error) when it cannot be loaded.
    static const ToastData* GetToastData();
    // The toast canvas, made when there is none.
    static engine::Canvas& Canvas();
    // The toasts on screen, oldest first.
    static std::vector<Toast*> Toasts();

    // Forgets the canvas, the toasts and the look (tests, or a content reload).
    static void Reset();

private:
    static void ForgetHiddenToasts();
    static engine::Canvas& SetupCanvas(int orderInLayer);
    static Toast& SetupToast(engine::Canvas& canvas, std::string_view message, const ToastData& data);

    static inline engine::Handle<engine::Canvas> s_Canvas;
    static inline std::vector<engine::Handle<Toast>> s_Toasts;
    static inline std::optional<ToastData> s_ToastData;
};

}  // namespace OstrelPackages::Tool
