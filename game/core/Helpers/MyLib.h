#pragma once
// The game's toolbox of static operations.
//
// Animation entry points attach one of the self-removing components to the object and fill in its target,
// smoothing time and delay; the component does the rest (see SmoothedComponent). Several may be pending on one
// object; the one whose delay ended last acts. Times are seconds of scaled game time.
//
//     MyLib::MoveObjectFrom(button, {0, 1000, 0}, &canvas, 0.15f, 0.0f);   // slide up 1000 units
//     MyLib::StartSizeOscillations(button, 1.0f, 0.04f, 0.0f);
//     text.SetText(MyLib::NormalizeNumber(score, 0, ".", " "));         // "1 234 567"

#include "engine/core/Types.h"

#include <cmath>

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class MeshRenderer;
class Sprite;
class SpriteRenderer;
class Transform;
class UiImage;
class UiRect;
class UiText;
}  // namespace engine

namespace Ostrel::Helper {
struct Anchors;
}

class ChangeCameraColorComponent;
class ChangeImageColorComponent;
class ChangeMeshColorComponent;
class ChangeSizeComponent;
class ChangeSpriteRendererColorComponent;
class ChangeTextColorComponent;
class ConstantRotationComponent;
class MoveObjectComponent;
class RotateObjectComponent;
class ScaleObjectComponent;
class StartSizeOscillationsComponent;

class MyLib {
public:
    MyLib() = delete;

    // ---- Animation entry points ----
    // Destination is read in Referentiel's local space (world space without one) and kept in the space of
    // Object's parent.
    static MoveObjectComponent& MoveObject(engine::Transform& Object, const engine::Vector3& Destination,
                                           const engine::Transform* Referentiel, float SmoothTime, float Delay);
    // Moves by Translation (in Referentiel's axes and scale) from the target of the object's latest pending
    // move, or from where it is when none is pending, so relative moves issued together add up.
    static MoveObjectComponent& MoveObjectFrom(engine::Transform& Object, const engine::Vector3& Translation,
                                               const engine::Transform* Referentiel, float SmoothTime, float Delay);
    // Orientation (euler degrees) is read as a rotation under Referentiel (world without one) and kept as local
    // euler angles under Object's parent, each in [0, 360).
    static RotateObjectComponent& RotateObjet(engine::Transform& Object, const engine::Vector3& Orientation,
                                              const engine::Transform* Referentiel, float SmoothTime, float Delay);
    static RotateObjectComponent& RotateObjetFrom(engine::Transform& Object, const engine::Vector3& Rotation,
                                                  const engine::Transform* Referentiel, float SmoothTime, float Delay);
    static ScaleObjectComponent& ScaleObject(engine::Transform& Object, const engine::Vector3& NewScale,
                                             float SmoothTime, float Delay);
    static ChangeSizeComponent& ChangeSize(engine::UiRect& Object, const engine::Vector2& NewSize, float SmoothTime,
                                           float Delay);
    static ChangeImageColorComponent& ChangeColor(engine::UiImage& Object, const engine::Color& NewColor,
                                                  float SmoothTime, float Delay);
    static ChangeCameraColorComponent& ChangeColor(engine::Camera& Object, const engine::Color& NewColor,
                                                   float SmoothTime, float Delay, bool ChangeFog);
    static ChangeTextColorComponent& ChangeColor(engine::UiText& Object, const engine::Color& NewColor,
                                                 float SmoothTime, float Delay);
    static ChangeMeshColorComponent& ChangeColor(engine::MeshRenderer& Object, const engine::Color& NewColor,
                                                 float SmoothTime, float Delay);
    static ChangeSpriteRendererColorComponent& ChangeColor(engine::SpriteRenderer& Object,
                                                           const engine::Color& NewColor, float SmoothTime,
                                                           float Delay);
    // The object's current colour with alpha = Transparency.
    static ChangeImageColorComponent& ChangeTransparency(engine::UiImage& Object, float Transparency, float SmoothTime,
                                                         float Delay);
    static ChangeTextColorComponent& ChangeTransparency(engine::UiText& Object, float Transparency, float SmoothTime,
                                                        float Delay);
    static ChangeMeshColorComponent& ChangeTransparency(engine::MeshRenderer& Object, float Transparency,
                                                        float SmoothTime, float Delay);
    static ChangeSpriteRendererColorComponent& ChangeTransparency(engine::SpriteRenderer& Object, float Transparency,
                                                                  float SmoothTime, float Delay);

    // ---- Switched components ----
    // Reuses the object's size oscillation (keeping its elapsed time and initial scale) or adds one.
    static StartSizeOscillationsComponent& StartSizeOscillations(engine::Transform& Object, float Frequence,
                                                                 float Amplitude, float DephasageDegres);
    // Eases the scale back to the oscillation's initial scale over a quarter period and removes it; nothing
    // without one.
    static void StopSizeOscillations(engine::Transform& Object);
    static ConstantRotationComponent& StartConstantRotation(engine::Transform& Object, const engine::Vector3& Speed);
    static void StopConstantRotation(engine::Transform& Object);
    // The flags of the object's PressedClickedComponent; the call that adds it answers false.
    static bool IsClicked(engine::Transform& Object);
    static bool IsPressed(engine::Transform& Object);

    // ---- Text, lists, values ----
    // The integer part grouped by threes with Separateur, then, with decimals, Virgule and exactly that many
    // digits (rounded half to even). Whole numbers up to 2^53 keep every digit.
    static std::string NormalizeNumber(double Nombre, int NbrChiffresApresVirgule, std::string_view Virgule,
                                       std::string_view Separateur);
    // Integer lists in the settings store: Key+"count", then Key+"0", Key+"1", ...
    static void SetStoredList(std::string_view Key, const std::vector<int>& List);
    static std::vector<int> GetStoredList(std::string_view Key);
    // Appends to "ScoreHistory", dropping the oldest entry once when the list grows past the cap.
    static void AddInScoreHistory(int _Value, int _HistoryMaxLenght);

    // Every channel of C2 within tolerance / 100 of C1's, both ends included.
    static bool IsSameColor(const engine::Color& C1, const engine::Color& C2, float tolerance);
    static bool IsApproximativelyEqual(float a, float b, float tolerance) { return std::abs(a - b) <= tolerance; }
    static bool IsPair(int Nbr) { return Nbr % 2 == 0; }
    static bool RandomBoolean(float Probability_True = 0.5f);
    static bool IntToBool(int Value) { return Value != 0; }
    static int BoolToInt(bool Value) { return Value ? 1 : 0; }
    // Maps x from [X1, X2] to [Y1, Y2], clamped; Y1 when X1 equals X2.
    static float MyLerp(float X1, float X2, float Y1, float Y2, float x);
    // The largest element; an empty list is an error (logged) and gives 0.
    static int MaxOfList(const std::vector<int>& List);
    static float MaxOfList(const std::vector<float>& List);
    // The pointer in the rectangle's units, origin at its centre, for a rectangle that spans the screen.
    static engine::Vector2 GetLocalMousePos(const engine::UiRect& EspaceLocal);
    // The anchor rectangle's size on the 1080 x 1920 reference canvas.
    static engine::Vector2 GetSizeDeltaFromAnchors(const Ostrel::Helper::Anchors& _Anchors);
    // The main colours of a sprite's texture, as (r, g, b, share in percent), in order of first appearance:
    // colours that cover more than TailleMin percent of the counted samples. Needs the texture's CPU pixels;
    // empty without them.
    static std::vector<engine::Vector4> GetMainColors(const engine::Sprite& InputImage, float Tolerance,
                                                      float TailleMin);
};
