/*
 * Gathers the game's shared helpers. The easing calls attach a component to the target's object,
 * fill in its timing and goal and return it; the component then does the work over later frames.
 * Goals given relative to a reference are converted once, at the call, into the space of the
 * object's parent. The relative calls look up the latest pending animation before attaching their
 * own, so chained calls add up. The other helpers format numbers, keep integer lists in the
 * settings store, and handle clicks, colours, interpolation and pointer positions.
 */
#include "game/core/Helpers/MyLib.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Settings.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/core/Helpers/ChangeCameraColorComponent.h"
#include "game/core/Helpers/ChangeImageColorComponent.h"
#include "game/core/Helpers/ChangeMeshColorComponent.h"
#include "game/core/Helpers/ChangeSizeComponent.h"
#include "game/core/Helpers/ChangeSpriteRendererColorComponent.h"
#include "game/core/Helpers/ChangeTextColorComponent.h"
#include "game/core/Helpers/ConstantRotationComponent.h"
#include "game/core/Helpers/MoveObjectComponent.h"
#include "game/core/Helpers/PressedClickedComponent.h"
#include "game/core/Helpers/RotateObjectComponent.h"
#include "game/core/Helpers/ScaleObjectComponent.h"
#include "game/core/Helpers/StartSizeOscillationsComponent.h"
#include "game/screens/Anchors.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// A point given in the reference's local space, as a local position under the object's parent.
Vector3 PointInParentSpace(const Transform& object, const Vector3& point, const Transform* referentiel) {
    // Without a reference the point is taken as a world position; without a parent, world and
    // local positions are the same.
    const Vector3 world = referentiel ? referentiel->TransformPoint(point) : point;
    const Transform* parent = object.Parent();
    return parent ? parent->InverseTransformPoint(world) : world;
}

// A rotation given under the reference, as local euler angles under the object's parent, each in [0, 360).
Vector3 EulerInParentSpace(const Transform& object, const Vector3& euler, const Transform* referentiel) {
    // The identity rotation stands in for a missing reference, so euler is then read as a world
    // rotation.
    const Quaternion reference = referentiel ? referentiel->Rotation() : Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    const Quaternion world = reference * engine::Math::FromEuler(euler);
    const Transform* parent = object.Parent();
    // Solves parent * local = world for local, hence the inverse on the left; swapping the factors
    // would give another rotation.
    const Quaternion local = parent ? glm::inverse(parent->Rotation()) * world : world;
    // Rounding in the products can move the quaternion off unit length, so it is normalised before
    // the angles are extracted.
    return engine::Math::ToEuler(glm::normalize(local));
}

// The latest pending component of type T on the object (added before this call), or null.
template <class T>
T* Latest(const Transform& object) {
    T* latest = nullptr;
    const engine::Object& owner = object.GetObject();
    // Each match overwrites the one before, so the last in component order wins. Components
    // already marked destroyed are skipped, since their goal no longer counts.
    for (size_t i = 0; i < owner.ComponentCount(); ++i)
        if (auto* component = dynamic_cast<T*>(owner.ComponentAt(i)); component && !component->IsDestroyed())
            latest = component;
    return latest;
}

// Adds a new component on every call, even when one of the same type is present. Callers set the
// goal afterwards, because creation may give it a starting value, as MoveObjectComponent::Awake
// does with Destination.
template <class T>
T& Attach(Transform& object, float smoothTime, float delay) {
    T& component = object.GetObject().AddComponent<T>();
    component.SmoothTime = smoothTime;
    component.Delay = delay;
    return component;
}

std::string GroupDigits(uint64_t value, std::string_view separator) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3 * separator.size());
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever the number of digits left is a multiple of three: "1234567"
        // gets one before index 1 (6 left) and index 4 (3 left). The i > 0 test keeps "123456"
        // from starting with a separator.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

// Bounds the reads and the allocation in GetStoredList when the stored count is implausibly large.
constexpr int c_MaxStoredListLength = 100000;

}  // namespace

MoveObjectComponent& MyLib::MoveObject(Transform& Object, const Vector3& Destination, const Transform* Referentiel,
                                       float SmoothTime, float Delay) {
    // Computed once: if the reference or the parent moves later, the stored local goal does not
    // follow.
    const Vector3 target = PointInParentSpace(Object, Destination, Referentiel);
    MoveObjectComponent& move = Attach<MoveObjectComponent>(Object, SmoothTime, Delay);
    move.Destination = target;
    return move;
}

MoveObjectComponent& MyLib::MoveObjectFrom(Transform& Object, const Vector3& Translation,
                                           const Transform* Referentiel, float SmoothTime, float Delay) {
    // Subtracting the converted origin cancels the positions of reference and parent and leaves a
    // pure displacement. With an unrotated, unscaled parent at x = 10 and no reference, a
    // translation of 4 gives (4 - 10) - (0 - 10) = 4.
    const Vector3 converted = PointInParentSpace(Object, Translation, Referentiel) -
                              PointInParentSpace(Object, Vector3(0.0f), Referentiel);
    // Must run before Attach, or the new component would be found as its own predecessor.
    const MoveObjectComponent* previous = Latest<MoveObjectComponent>(Object);
    // Starting from the pending goal makes calls add up: from x = 0, two moves of 3 in a row aim
    // at 3 and then 6, however far the first has got.
    const Vector3 base = previous ? previous->Destination : Object.LocalPosition();
    MoveObjectComponent& move = Attach<MoveObjectComponent>(Object, SmoothTime, Delay);
    move.Destination = base + converted;
    return move;
}

RotateObjectComponent& MyLib::RotateObjet(Transform& Object, const Vector3& Orientation, const Transform* Referentiel,
                                          float SmoothTime, float Delay) {
    const Vector3 target = EulerInParentSpace(Object, Orientation, Referentiel);
    RotateObjectComponent& rotate = Attach<RotateObjectComponent>(Object, SmoothTime, Delay);
    rotate.Orientation = target;
    return rotate;
}

RotateObjectComponent& MyLib::RotateObjetFrom(Transform& Object, const Vector3& Rotation,
                                              const Transform* Referentiel, float SmoothTime, float Delay) {
    // Each converted angle lies in [0, 360), so a component of the difference lies strictly
    // between -360 and 360. The sum with base is stored without wrapping.
    const Vector3 converted = EulerInParentSpace(Object, Rotation, Referentiel) -
                              EulerInParentSpace(Object, Vector3(0.0f), Referentiel);
    // As in MoveObjectFrom, the pending goal is read before the new component exists, so that
    // successive rotations build on each other.
    const RotateObjectComponent* previous = Latest<RotateObjectComponent>(Object);
    const Vector3 base = previous ? previous->Orientation : Object.LocalEulerAngles();
    RotateObjectComponent& rotate = Attach<RotateObjectComponent>(Object, SmoothTime, Delay);
    rotate.Orientation = base + converted;
    return rotate;
}

// NewScale is used as the local goal as it stands; no reference is involved, unlike for moves and
// rotations.
ScaleObjectComponent& MyLib::ScaleObject(Transform& Object, const Vector3& NewScale, float SmoothTime, float Delay) {
    ScaleObjectComponent& scale = Attach<ScaleObjectComponent>(Object, SmoothTime, Delay);
    scale.NewScale = NewScale;
    return scale;
}

ChangeSizeComponent& MyLib::ChangeSize(engine::UiRect& Object, const engine::Vector2& NewSize, float SmoothTime,
                                       float Delay) {
    // Attached to the rectangle's own object, because ChangeSizeComponent::Advance measures the
    // rectangle of the object it sits on.
    ChangeSizeComponent& size = Attach<ChangeSizeComponent>(Object.GetTransform(), SmoothTime, Delay);
    size.RectT = &Object;
    size.NewSize = NewSize;
    return size;
}

// This and the other ChangeColor overloads store only the target and the goal; the starting colour
// is not read here but when the component begins to act, so a delayed change starts from the
// colour shown at that time.
ChangeImageColorComponent& MyLib::ChangeColor(engine::UiImage& Object, const engine::Color& NewColor, float SmoothTime,
                                              float Delay) {
    auto& change = Attach<ChangeImageColorComponent>(Object.GetTransform(), SmoothTime, Delay);
    change.ImageComponent = &Object;
    change.NewColor = NewColor;
    return change;
}

ChangeCameraColorComponent& MyLib::ChangeColor(engine::Camera& Object, const engine::Color& NewColor, float SmoothTime,
                                               float Delay, bool ChangeFog) {
    auto& change = Attach<ChangeCameraColorComponent>(Object.GetTransform(), SmoothTime, Delay);
    change.CameraComponent = &Object;
    change.NewColor = NewColor;
    change.ChangeFog = ChangeFog;
    return change;
}

ChangeTextColorComponent& MyLib::ChangeColor(engine::UiText& Object, const engine::Color& NewColor, float SmoothTime,
                                             float Delay) {
    auto& change = Attach<ChangeTextColorComponent>(Object.GetTransform(), SmoothTime, Delay);
    change.TextComponent = &Object;
    change.NewColor = NewColor;
    return change;
}

ChangeMeshColorComponent& MyLib::ChangeColor(engine::MeshRenderer& Object, const engine::Color& NewColor,
                                             float SmoothTime, float Delay) {
    auto& change = Attach<ChangeMeshColorComponent>(Object.GetTransform(), SmoothTime, Delay);
    change.MeshRendererComponent = &Object;
    change.NewColor = NewColor;
    return change;
}

ChangeSpriteRendererColorComponent& MyLib::ChangeColor(engine::SpriteRenderer& Object, const engine::Color& NewColor,
                                                       float SmoothTime, float Delay) {
    auto& change = Attach<ChangeSpriteRendererColorComponent>(Object.GetTransform(), SmoothTime, Delay);
    change.SpriteRendererComponent = &Object;
    change.NewColor = NewColor;
    return change;
}

// The red, green and blue read at the call become goals as well. If another change has the image
// at r = 0.5 at that moment, this one aims at r = 0.5 with the new alpha.
ChangeImageColorComponent& MyLib::ChangeTransparency(engine::UiImage& Object, float Transparency, float SmoothTime,
                                                     float Delay) {
    return ChangeColor(Object, Object.GetColor().WithAlpha(Transparency), SmoothTime, Delay);
}

ChangeTextColorComponent& MyLib::ChangeTransparency(engine::UiText& Object, float Transparency, float SmoothTime,
                                                    float Delay) {
    return ChangeColor(Object, Object.GetColor().WithAlpha(Transparency), SmoothTime, Delay);
}

ChangeMeshColorComponent& MyLib::ChangeTransparency(engine::MeshRenderer& Object, float Transparency, float SmoothTime,
                                                    float Delay) {
    // Needs a renderer with a first material. That material's red, green and blue become the goal
    // for every material of the renderer.
    return ChangeColor(Object, Object.GetMaterial()->GetColor().WithAlpha(Transparency), SmoothTime, Delay);
}

ChangeSpriteRendererColorComponent& MyLib::ChangeTransparency(engine::SpriteRenderer& Object, float Transparency,
                                                              float SmoothTime, float Delay) {
    return ChangeColor(Object, Object.GetColor().WithAlpha(Transparency), SmoothTime, Delay);
}

// Reuses an oscillation already on the object, so a second call retunes it instead of stacking
// another on top.
StartSizeOscillationsComponent& MyLib::StartSizeOscillations(Transform& Object, float Frequence, float Amplitude,
                                                             float DephasageDegres) {
    auto& oscillation = Object.GetObject().GetOrAddComponent<StartSizeOscillationsComponent>();
    oscillation.Frequence = Frequence;
    oscillation.Amplitude = Amplitude;
    oscillation.DephasageDegres = DephasageDegres;
    return oscillation;
}

void MyLib::StopSizeOscillations(Transform& Object) {
    auto* oscillation = Object.GetObject().GetComponent<StartSizeOscillationsComponent>();
    if (!oscillation) return;
    // A quarter period; a frequency of 0 or less has none, so the scale returns at once.
    const float quarter = oscillation->Frequence > 0.0f ? 1.0f / (4.0f * oscillation->Frequence) : 0.0f;
    // InitScale is read from the oscillation, so this comes before its destruction. A frequency of
    // 2 gives 1 / (4 * 2) = 0.125 s of smoothing back to that scale.
    ScaleObject(Object, oscillation->InitScale, quarter, 0.0f);
    Object.GetObject().GetWorld().Destroy(oscillation);
}

// One component per object: calling again replaces the speed and does not add to it.
ConstantRotationComponent& MyLib::StartConstantRotation(Transform& Object, const Vector3& Speed) {
    auto& rotation = Object.GetObject().GetOrAddComponent<ConstantRotationComponent>();
    rotation.Speed = Speed;
    return rotation;
}

// Leaves the object at the angle it has reached, whereas StopSizeOscillations eases back to the
// initial scale.
void MyLib::StopConstantRotation(Transform& Object) {
    if (auto* rotation = Object.GetObject().GetComponent<ConstantRotationComponent>())
        Object.GetObject().GetWorld().Destroy(rotation);
}

// The first call only installs the component that tracks the pointer and returns false, so callers
// have to poll repeatedly to see a click.
bool MyLib::IsClicked(Transform& Object) {
    if (auto* flags = Object.GetObject().GetComponent<PressedClickedComponent>()) return flags->IsClicked();
    Object.GetObject().AddComponent<PressedClickedComponent>();
    return false;
}

// Shares its component with IsClicked; whichever is called first installs it for both.
bool MyLib::IsPressed(Transform& Object) {
    if (auto* flags = Object.GetObject().GetComponent<PressedClickedComponent>()) return flags->IsPressed();
    Object.GetObject().AddComponent<PressedClickedComponent>();
    return false;
}

std::string MyLib::NormalizeNumber(double Nombre, int NbrChiffresApresVirgule, std::string_view Virgule,
                                   std::string_view Separateur) {
    // Infinity and NaN have no integer value, and converting them to int64_t would be undefined.
    if (!std::isfinite(Nombre)) return "0";
    // Beyond 2^63 an integer part has no exact 64-bit form; such scores do not occur.
    constexpr double c_Limit = 9.2e18;
    // The limit lies just under 2^63 (about 9.223e18), which keeps the conversion to int64_t in
    // range.
    Nombre = std::clamp(Nombre, -c_Limit, c_Limit);
    const double whole = std::floor(Nombre);
    int64_t integer = static_cast<int64_t>(whole);
    std::string fraction;
    // With no decimals requested the fraction is dropped, not rounded: 2.9 gives "2".
    if (NbrChiffresApresVirgule > 0) {
        // At most 15 decimals: 10^15 is below 2^53, so a double holds every whole number up to
        // that scale exactly.
        const int digits = std::min(NbrChiffresApresVirgule, 15);
        const double scale = std::pow(10.0, digits);
        double rounded = engine::Math::Round((Nombre - whole) * scale);
        // Rounding up to a whole unit carries into the integer part.
        if (rounded >= scale) {
            rounded = 0.0;
            ++integer;
        }
        // Zero padding keeps the place value: 3.05 with two decimals has a fraction of 5, which
        // must be written "05".
        fraction = fmt::format("{}{:0{}}", Virgule, static_cast<int64_t>(rounded), digits);
    }
    std::string text(integer < 0 ? "-" : "");
    // The clamp above keeps the magnitude under 2^63, so the negation cannot overflow.
    text += GroupDigits(static_cast<uint64_t>(integer < 0 ? -integer : integer), Separateur);
    text += fraction;
    return text;
}

// Writes one key for the count and one per index, such as "ScoreHistorycount" and "ScoreHistory0".
// Entries left over from a longer list are not erased, but the smaller count keeps them from being
// read.
void MyLib::SetStoredList(std::string_view Key, const std::vector<int>& List) {
    engine::SettingsStore& store = engine::Settings::Instance();
    store.SetInt(fmt::format("{}count", Key), static_cast<int>(List.size()));
    for (size_t i = 0; i < List.size(); ++i) store.SetInt(fmt::format("{}{}", Key, i), List[i]);
}

std::vector<int> MyLib::GetStoredList(std::string_view Key) {
    const engine::SettingsStore& store = engine::Settings::Instance();
    // A key that was never written counts as an empty list.
    int count = store.GetInt(fmt::format("{}count", Key), 0);
    if (count > c_MaxStoredListLength) {
        engine::Log::Error("The stored list '{}' claims {} entries; only the first {} are read", Key, count,
                           c_MaxStoredListLength);
        count = c_MaxStoredListLength;
    }
    std::vector<int> list;
    // A negative count must become 0 before the cast, which would otherwise turn it into a huge
    // size; the loop then runs zero times.
    list.reserve(static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) list.push_back(store.GetInt(fmt::format("{}{}", Key, i), 0));
    return list;
}

void MyLib::AddInScoreHistory(int _Value, int _HistoryMaxLenght) {
    std::vector<int> history = GetStoredList("ScoreHistory");
    history.push_back(_Value);
    // The oldest score is at the front: with a maximum of 3, adding 9 to 5, 8, 2 leaves 8, 2, 9.
    // One removal per addition holds the length steady.
    if (static_cast<int>(history.size()) > _HistoryMaxLenght) history.erase(history.begin());
    SetStoredList("ScoreHistory", history);
}

bool MyLib::IsSameColor(const engine::Color& C1, const engine::Color& C2, float tolerance) {
    // The tolerance is in percent of the 0 to 1 channel range, so 1 allows a difference of 0.01.
    // Alpha must match as well.
    const float t = tolerance / 100.0f;
    const auto within = [t](float reference, float value) { return value >= reference - t && value <= reference + t; };
    return within(C1.r, C2.r) && within(C1.g, C2.g) && within(C1.b, C2.b) && within(C1.a, C2.a);
}

bool MyLib::RandomBoolean(float Probability_True) { return engine::Random::Value() < Probability_True; }

float MyLib::MyLerp(float X1, float X2, float Y1, float Y2, float x) {
    // Clamping keeps the result between Y1 and Y2: mapping 10..20 to 0..100, 15 gives 50 and 25
    // gives 100. Equal X1 and X2 would divide by zero, so they yield Y1.
    const float t = X1 == X2 ? 0.0f : engine::Math::Clamp01((x - X1) / (X2 - X1));
    return Y1 + (Y2 - Y1) * t;
}

int MyLib::MaxOfList(const std::vector<int>& List) {
    // An empty list has no element to dereference; the 0 returned looks like a real maximum, so
    // callers who care must test for emptiness first.
    if (List.empty()) {
        engine::Log::Error("MaxOfList of an empty list");
        return 0;
    }
    return *std::max_element(List.begin(), List.end());
}

float MyLib::MaxOfList(const std::vector<float>& List) {
    if (List.empty()) {
        engine::Log::Error("MaxOfList of an empty list");
        return 0.0f;
    }
    return *std::max_element(List.begin(), List.end());
}

// Maps the whole screen onto the rectangle with the origin at its centre, so it fits a rectangle
// that fills the screen. For a 1080 wide one on a 540 pixel screen, pointer x = 270 gives 270 *
// 1080 / 540 - 540 = 0.
engine::Vector2 MyLib::GetLocalMousePos(const engine::UiRect& EspaceLocal) {
    const float w = EspaceLocal.Width();
    const float h = EspaceLocal.Height();
    const engine::Vector2 pointer = engine::Input::PointerPosition();
    const float screenWidth = static_cast<float>(engine::Screen::Width());
    const float screenHeight = static_cast<float>(engine::Screen::Height());
    return {pointer.x * w / screenWidth - w / 2.0f, pointer.y * h / screenHeight - h / 2.0f};
}

engine::Vector2 MyLib::GetSizeDeltaFromAnchors(const Ostrel::Helper::Anchors& _Anchors) {
    const engine::Vector2 size = _Anchors.Size();
    // The factors are fixed and do not follow the actual screen: a size of (0.5, 0.25) gives (540,
    // 480).
    return {size.x * 1080.0f, size.y * 1920.0f};
}

// Groups sampled pixels into clusters of similar colour and returns the mean of each large one,
// with its share in percent as the fourth component. An empty result means unreadable pixels or no
// cluster large enough.
std::vector<engine::Vector4> MyLib::GetMainColors(const engine::Sprite& InputImage, float Tolerance, float TailleMin) {
    struct Cluster {
        float R = 0.0f, G = 0.0f, B = 0.0f;
        int Count = 0;
    };
    std::vector<engine::Vector4> colors;
    const auto& texture = InputImage.GetTexture();
    if (!texture || !texture->HasPixels()) {
        engine::Log::Error("GetMainColors needs a texture whose pixels are kept in memory");
        return colors;
    }
    const int width = texture->Width();
    const int height = texture->Height();
    // Textures narrower than 100 pixels are sampled at every pixel.
    const int step = std::max(1, width / 100);
    std::vector<Cluster> clusters;
    for (int x = 0; x < width; x += step) {
        for (int y = 0; y < height; y += step) {
            const engine::Color sample = texture->GetPixel(x, y);
            // Mostly transparent pixels are left out, as their colour hardly shows.
            if (sample.a <= 0.5f) continue;
            bool joined = false;
            for (Cluster& cluster : clusters) {
                // R, G and B hold sums, so the mean shifts as samples join. Count starts at 1,
                // which rules out a division by zero.
                const engine::Color mean{cluster.R / cluster.Count, cluster.G / cluster.Count,
                                         cluster.B / cluster.Count, 1.0f};
                if (!IsSameColor(sample, mean, Tolerance)) continue;
                cluster.R += sample.r;
                cluster.G += sample.g;
                cluster.B += sample.b;
                ++cluster.Count;
                joined = true;
                // A sample joins the first cluster that fits, not the nearest, so the result
                // depends on the scan order.
                break;
            }
            if (!joined) clusters.push_back({sample.r, sample.g, sample.b, 1});
        }
    }
    // TailleMin is a percentage of the sampling grid, skipped pixels included: for 512 by 512 the
    // grid counts 102 * 102 = 10404, so 5 asks for more than 520.2 samples.
    const float threshold = static_cast<float>((width / step) * (height / step)) * TailleMin / 100.0f;
    int total = 0;
    for (const Cluster& cluster : clusters)
        if (static_cast<float>(cluster.Count) > threshold) total += cluster.Count;
    // Also prevents the division by zero in the share below, for instance when every sample was
    // transparent.
    if (total == 0) return colors;
    for (const Cluster& cluster : clusters) {
        // Relative to the samples of the clusters over the threshold, not to the whole image: 300
        // out of a total of 1200 is 25.
        const float share = static_cast<float>(cluster.Count) / static_cast<float>(total) * 100.0f;
        if (share > TailleMin)
            colors.emplace_back(cluster.R / cluster.Count, cluster.G / cluster.Count, cluster.B / cluster.Count, share);
    }
    return colors;
}
