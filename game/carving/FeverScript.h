#pragma once
// The on-screen fever gauge: a button in a panel with a logo, a charge bar and background images. Hidden, it
// sits out of the panel to the left; shown, it peeks in (minimised) or, once full, slides in with its logo
// pulsing (maximised) and a click raises FeverClickEvent. The game keeps it hidden.
//
// It is put out of sight at once when it starts: it starts hidden, so a first HideFever would do nothing and
// leave it wherever the template put it.

#include "engine/content/DesignerEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"

#include <vector>

namespace engine {
class UiImage;
class UiRect;
}  // namespace engine

class FeverScript : public engine::Component {
public:
    static FeverScript* Instance() { return s_Instance.Get(); }

    engine::Color MinimiseColor = engine::Color::White();
    engine::Color MaximiseColor = engine::Color::White();
    float SmoothTimePosition = 0.2f;
    float SmoothTimeColor = 0.2f;
    float SmoothTimeLoadingBar = 0.2f;
    engine::Handle<engine::UiImage> LogoImage;
    engine::Handle<engine::UiImage> LoadingBarBackground;
    engine::Handle<engine::UiImage> LoadingBar;
    std::vector<engine::Handle<engine::UiImage>> BackGroundImages;
    engine::DesignerEvent FeverClickEvent;

    bool IsHidden = true;
    float FeverValue = 0.0f;

    void HideFever();
    void ShowFever();
    void MinimiseFever();
    void MaximiseFever();
    void SetFeverValue(float Value) { SetFeverValue(Value, SmoothTimeLoadingBar); }
    // Value is kept within [0, 1].
    void SetFeverValue(float Value, float SmoothTime);
    void AddToFever(float Value) { SetFeverValue(FeverValue + Value, SmoothTimeLoadingBar); }
    float GetFeverValue() const { return FeverValue; }
    void UpdateLoadingBar(float Value, float SmoothTime);
    void ChangeBackgroundcolor(const engine::Color& NewColor);
    void FeverButtonClick();

    template <class V>
    void Visit(V& v) {
        v.Field("MinimiseColor", MinimiseColor);
        v.Field("MaximiseColor", MaximiseColor);
        v.Field("SmoothTimePosition", SmoothTimePosition);
        v.Field("SmoothTimeColor", SmoothTimeColor);
        v.Field("SmoothTimeLoadingBar", SmoothTimeLoadingBar);
        v.Field("LogoImage", LogoImage);
        v.Field("LoadingBarBackground", LoadingBarBackground);
        v.Field("LoadingBar", LoadingBar);
        v.Field("BackGroundImages", BackGroundImages);
        v.Field("FeverClickEvent", FeverClickEvent);
    }

protected:
    void Awake() override { s_Instance = this; }
    void Start() override;
    void OnDestroy() override;

private:
    // Slides to local x (keeping local y and world z); at once when smoothTime is 0.
    void MoveTo(float x, float smoothTime);
    void SetBarAlpha(float alpha);
    float OwnWidth() const;
    float ParentWidth() const;

    static inline engine::Handle<FeverScript> s_Instance;
};
