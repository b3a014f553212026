/*
 * Builds toasts and tracks them in static state shared by the whole program. NewToast fetches the
 * look, gets or makes the canvas, builds a toast under it and keeps a handle to it. The toast then
 * runs by itself, and its hide event comes back here to sweep the list. The look has to be loaded
 * before the canvas is made, or the canvas gets sorting order 0.
 */
#include "game/foundation/Toast/ToastManager.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/foundation/Utility/RectTransformExtended.h"

#include <algorithm>

namespace OstrelPackages::Tool {

void ToastManager::NewToast(std::string_view message) {
    const ToastData* data = GetToastData();
    if (!data) {
        engine::Log::Error(
            "ToastData is missing, generate a new one here : OstrelPackages/ToastManager/CreateToastData");
        return;
    }
    Toast& toast = SetupToast(Canvas(), message, *data);
    s_Toasts.emplace_back(&toast);
    // The handler is static and is not told which toast ended, so it sweeps the whole list by
    // state.
    toast.OnToastHide.Add<&ToastManager::ForgetHiddenToasts>();
}

// Also drops handles whose toast was destroyed before it finished fading.
void ToastManager::ForgetHiddenToasts() {
    std::erase_if(s_Toasts, [](const engine::Handle<Toast>& t) { return !t.Get() || t->IsHidden(); });
}

// Only a successful load is cached: the record is read into a local first, so after a failure the
// next call tries, and logs, again. The pointer aims into s_ToastData and is invalid after Reset.
const ToastData* ToastManager::GetToastData() {
    if (s_ToastData) return &*s_ToastData;
    ToastData data;
    if (!engine::Resources::Exists(c_ToastDataResource) || !engine::Resources::LoadRecord(c_ToastDataResource, data)) {
        engine::Log::Error("ToastData is missing, generate a new one here : OstrelPackages/Toast/Create Toast Data");
        return nullptr;
    }
    s_ToastData = std::move(data);
    return &*s_ToastData;
}

engine::Canvas& ToastManager::Canvas() {
    if (engine::Canvas* canvas = s_Canvas.Get()) return *canvas;
    // Gone with its world or destroyed: the toasts it held went with it.
    s_Toasts.clear();
    // Reads the cache directly, so asking for the canvas neither loads the look nor logs. An order
    // of 0 chosen here stays for as long as this canvas is reused.
    const ToastData* data = s_ToastData ? &*s_ToastData : nullptr;
    engine::Canvas& canvas = SetupCanvas(data ? data->m_OrderInLayer : 0);
    s_Canvas = &canvas;
    return canvas;
}

// Sweeping first guarantees that no returned pointer is null.
std::vector<Toast*> ToastManager::Toasts() {
    ForgetHiddenToasts();
    std::vector<Toast*> toasts;
    for (const auto& t : s_Toasts) toasts.push_back(t.Get());
    return toasts;
}

// Destroys nothing: toasts on the old canvas finish their fades, while the next NewToast makes
// another canvas.
void ToastManager::Reset() {
    s_Canvas = nullptr;
    s_Toasts.clear();
    s_ToastData.reset();
}

engine::Canvas& ToastManager::SetupCanvas(int orderInLayer) {
    engine::World& world = engine::World::Current();
    engine::Object& object = world.CreateObject("ToastCanvas");
    object.SetLayer(c_UiLayer);
    // Toasts are shown across scene changes (the start-up loader shows some before the game scene loads).
    world.DontDestroyOnLoad(object);
    engine::Canvas& canvas = object.AddComponent<engine::Canvas>();
    canvas.SetSortOrder(orderInLayer);
    canvas.SetReceivesPointer(true);
    canvas.SetReferenceResolution(engine::Vector2(1080.0f, 1920.0f));
    canvas.SetMatchWidthOrHeight(1.0f);
    return canvas;
}

Toast& ToastManager::SetupToast(engine::Canvas& canvas, std::string_view message, const ToastData& data) {
    engine::World& world = engine::World::Current();
    engine::Object& object = world.CreateObject("Toast | " + std::string(message), &canvas.GetTransform());
    object.SetLayer(c_UiLayer);
    engine::UiRect& rect = object.AddComponent<engine::UiRect>();
    // The anchors span 0.6 of the parent's width and 0.1 of its height, which is 648 by 192 on a
    // 1080 by 1920 parent.
    rect.SetAnchors(engine::Vector2(0.2f, 0.75f), engine::Vector2(0.8f, 0.85f));
    RectTransformExtended::Reset(rect);

    engine::UiImage& image = object.AddComponent<engine::UiImage>();
    image.SetSprite(data.m_BackgroundImage);
    image.SetColor(data.m_BackgroundColor);
    image.SetType(engine::ImageType::Sliced);

    engine::Object& messageObject = world.CreateObject("Message", &object.GetTransform());
    messageObject.SetLayer(c_UiLayer);
    engine::UiRect& messageRect = messageObject.AddComponent<engine::UiRect>();
    messageRect.SetAnchors(engine::Vector2(0.05f, 0.1f), engine::Vector2(0.95f, 0.9f));
    RectTransformExtended::Reset(messageRect);
    engine::UiText& text = messageObject.AddComponent<engine::UiText>();
    text.SetAlignment(engine::UiAlignment::Center);
    text.SetBestFit(true);
    text.SetBestFitSizes(30.0f, 50.0f);
    text.SetFont(data.m_FontAsset);
    text.SetColor(data.m_FontColor);
    text.SetText(message);

    engine::UiGroup& group = object.AddComponent<engine::UiGroup>();
    Toast& toast = object.AddComponent<Toast>();
    // Comes last because Init needs both the group and the text, and at once starts the fade from
    // opacity 0.
    toast.Init(group, text, data.m_Duration);
    return toast;
}

}  // namespace OstrelPackages::Tool
