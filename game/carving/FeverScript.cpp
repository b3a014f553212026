/*
 * Keeps a sliding gauge in step with two pieces of state, FeverValue and IsHidden. SetFeverValue
 * clamps and stores the value, maximises the gauge if it is full and shown, then resizes the bar.
 * ShowFever picks the maximised or minimised look from the stored value, so the value can change
 * while the gauge is hidden. Position, colours and bar size are eased through MyLib, and a zero
 * time applies position and bar size at once.
 */
#include "game/carving/FeverScript.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/core/Helpers/ChangeSizeComponent.h"
#include "game/core/Helpers/MyLib.h"

#include <algorithm>

void FeverScript::Start() {
    // With a parent 1000 wide and a gauge 200 wide, hidden is x = -700, minimised -500 and
    // maximised -300.
    MoveTo(-0.5f * ParentWidth() - OwnWidth(), 0.0f);
    // Has an effect only if ShowFever ran before Start; it then brings the flag, colours and logo
    // back to the hidden state.
    HideFever();
    UpdateLoadingBar(0.0f, 0.0f);
    if (auto* button = GetComponent<engine::UiButton>()) button->OnClick.Add<&FeverScript::FeverButtonClick>(this);
}

void FeverScript::OnDestroy() {
    // Undoes the binding made in Start, so the button does not call into a destroyed component.
    if (auto* button = GetComponent<engine::UiButton>()) button->OnClick.Remove<&FeverScript::FeverButtonClick>(this);
}

float FeverScript::OwnWidth() const {
    const auto* rect = GetComponent<engine::UiRect>();
    return rect ? rect->Width() : 0.0f;
}

float FeverScript::ParentWidth() const {
    const auto* rect = GetComponent<engine::UiRect>();
    return rect ? rect->ParentRect().Width : 0.0f;
}

void FeverScript::MoveTo(float x, float smoothTime) {
    engine::Transform& transform = GetTransform();
    const engine::Vector3 local = transform.LocalPosition();
    engine::Vector3 target(x, local.y, local.z);
    if (const engine::Transform* parent = transform.Parent()) {
        // The world z is kept: find the local z that gives it.
        const engine::Vector3 world = parent->TransformPoint(target);
        target.z = parent->InverseTransformPoint(engine::Vector3(world.x, world.y, transform.Position().z)).z;
    }
    if (smoothTime <= 0.0f) {
        transform.SetLocalPosition(target);
        return;
    }
    MyLib::MoveObject(transform, target, transform.Parent(), smoothTime, 0.0f);
}

void FeverScript::SetBarAlpha(float alpha) {
    for (engine::UiImage* image : {LoadingBar.Get(), LoadingBarBackground.Get()})
        if (image) MyLib::ChangeTransparency(*image, alpha, SmoothTimeColor, 0.0f);
}

void FeverScript::HideFever() {
    if (IsHidden) return;
    IsHidden = true;
    MoveTo(-0.5f * ParentWidth() - OwnWidth(), SmoothTimePosition);
    ChangeBackgroundcolor(MinimiseColor);
    SetBarAlpha(1.0f);
    if (engine::UiImage* logo = LogoImage.Get()) MyLib::StopSizeOscillations(logo->GetTransform());
}

void FeverScript::ShowFever() {
    if (!IsHidden) return;
    IsHidden = false;
    // The value may have filled up while hidden, when SetFeverValue does not maximise, so the look
    // is chosen here.
    if (FeverValue >= 1.0f)
        MaximiseFever();
    else
        MinimiseFever();
}

void FeverScript::MinimiseFever() {
    MoveTo(-0.5f * ParentWidth(), SmoothTimePosition);
    ChangeBackgroundcolor(MinimiseColor);
    SetBarAlpha(1.0f);
    if (engine::UiImage* logo = LogoImage.Get()) MyLib::StopSizeOscillations(logo->GetTransform());
}

void FeverScript::MaximiseFever() {
    MoveTo(OwnWidth() - 0.5f * ParentWidth(), SmoothTimePosition);
    ChangeBackgroundcolor(MaximiseColor);
    SetBarAlpha(0.0f);
    if (engine::UiImage* logo = LogoImage.Get()) MyLib::StartSizeOscillations(logo->GetTransform(), 1.0f, 0.08f, 0.0f);
}

void FeverScript::SetFeverValue(float Value, float SmoothTime) {
    // An overshoot ends at exactly 1: adding 0.3 to 0.9 gives 1, which the full tests here, in
    // ShowFever and in FeverButtonClick rely on.
    FeverValue = std::clamp(Value, 0.0f, 1.0f);
    // Runs on each call made at full while shown, not just on the one that first reaches 1.
    if (FeverValue >= 1.0f && !IsHidden) MaximiseFever();
    UpdateLoadingBar(FeverValue, SmoothTime);
}

void FeverScript::UpdateLoadingBar(float Value, float SmoothTime) {
    engine::UiImage* bar = LoadingBar.Get();
    engine::UiImage* background = LoadingBarBackground.Get();
    if (!bar || !background) return;
    auto* barRect = bar->GetComponent<engine::UiRect>();
    const auto* backgroundRect = background->GetComponent<engine::UiRect>();
    if (!barRect || !backgroundRect) return;
    // The height is the filled share of the background: 0.25 of a background 400 high gives 100.
    const engine::Vector2 size(0.0f, Value * backgroundRect->Height());
    if (SmoothTime != 0.0f) {
        MyLib::ChangeSize(*barRect, size, SmoothTime, 0.0f);
        return;
    }
    // An easing still under way would go on changing the size after it is set here, so leftovers
    // are removed first.
    for (ChangeSizeComponent* easing : barRect->GetObject().GetComponents<ChangeSizeComponent>()) GetWorld().Destroy(easing);
    barRect->SetSizeDelta(size);
}

void FeverScript::ChangeBackgroundcolor(const engine::Color& NewColor) {
    for (const engine::Handle<engine::UiImage>& handle : BackGroundImages)
        if (engine::UiImage* image = handle.Get()) MyLib::ChangeColor(*image, NewColor, SmoothTimeColor, 0.0f);
}

void FeverScript::FeverButtonClick() {
    // Clicks below full are ignored. The event leaves FeverValue as it is; emptying the gauge is
    // up to the listeners.
    if (FeverValue >= 1.0f) FeverClickEvent.Invoke();
}
