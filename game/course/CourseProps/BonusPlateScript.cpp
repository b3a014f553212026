/*
 * Shows a plate on the course now and then, and rewards or punishes the chisel by where it digs
 * under it. Awake repairs the fields, lays out the three blocks, records their poses and builds a
 * ring of outline copies. The first Update asks TakeTurn whether the plate may appear; later ones
 * judge the chisel's position and pulse the outlines. A verdict ends the updates and hides the
 * plate after a delay, and ResetForReuse brings back the recorded state.
 */
#include "game/course/CourseProps/BonusPlateScript.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/WorldText.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Effects/VibrationsScript.h"
#include "game/core/Helpers/ChangeMeshColorComponent.h"
#include "game/core/Helpers/MoveObjectComponent.h"
#include "game/core/Helpers/MyLib.h"
#include "game/core/Helpers/RotateObjectComponent.h"
#include "game/core/Helpers/ScaleObjectComponent.h"
#include "game/core/Motion/SquareLineScript.h"
#include "game/course/LootBoxes/ConfettiCanonScript.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr std::string_view c_Cohort = "BonusPlate";
}

// The parameters bear the same names as the fields and hide them in this body, so the limits used
// are the ones passed in.
bool BonusPlateScript::TakeTurn(float MinTimeBetweenCalls, float MaxTimeBetweenCalls) {
    // Tested first, so a player of another cohort uses up no turn.
    if (OstrelVeyra::GetPlayerCohort() != c_Cohort) return false;
    // Zero means that no wait has been drawn yet.
    if (TimeBetweenCalls == 0.0f) TimeBetweenCalls = engine::Random::Range(MinTimeBetweenCalls, MaxTimeBetweenCalls);
    const float now = engine::Time::GameTime();
    // With the last turn at 30 s and a wait of 20 s, a plate at 45 s is refused and one at 50 s is
    // accepted. A refusal leaves the time alone, so it does not lengthen the wait.
    if (now < LastCallTime + TimeBetweenCalls) return false;
    LastCallTime = now;
    TimeBetweenCalls = engine::Random::Range(MinTimeBetweenCalls, MaxTimeBetweenCalls);
    return true;
}

void BonusPlateScript::Awake() {
    const std::string& name = GetObject().Name();
    if (MinTimeBetweenCalls > MaxTimeBetweenCalls) {
        engine::Log::Warning("Bonus plate '{}': MinTimeBetweenCalls {} is above MaxTimeBetweenCalls {}; they are swapped",
                             name, MinTimeBetweenCalls, MaxTimeBetweenCalls);
        std::swap(MinTimeBetweenCalls, MaxTimeBetweenCalls);
    }
    // Written as a negation so that NaN fails too. Update divides by this value to get the pulse
    // period.
    if (!(SquareLineFrequence > 0.0f)) {
        engine::Log::Warning("Bonus plate '{}': SquareLineFrequence {} is not above 0; it pulses at {} a second", name,
                             SquareLineFrequence, c_DefaultSquareLineFrequence);
        SquareLineFrequence = c_DefaultSquareLineFrequence;
    }
    if (!(CenterOcupation >= 0.0f && CenterOcupation <= 1.0f)) {
        engine::Log::Warning("Bonus plate '{}': CenterOcupation {} is outside [0, 1]; it is clamped", name,
                             CenterOcupation);
        // Clamping cannot mend NaN, so a value that is not finite becomes 0.5; 1.4 becomes 1.
        CenterOcupation = std::isfinite(CenterOcupation) ? std::clamp(CenterOcupation, 0.0f, 1.0f) : 0.5f;
    }
    // Must come before the poses are noted below: a reset restores what was noted, which has to be
    // the laid-out blocks.
    LayOut();
    m_Parts.clear();
    auto note = [this](engine::Object* object, engine::MeshRenderer* renderer) {
        if (!object) return;
        Part part;
        part.Object = object;
        part.Position = object->GetTransform().LocalPosition();
        part.Rotation = object->GetTransform().LocalRotation();
        part.Scale = object->GetTransform().LocalScale();
        // The renderer's own materials, made now: the fades write to them, and a reset restores them.
        if (renderer) part.Color = renderer->GetMaterial() ? renderer->GetMaterial()->GetColor() : part.Color;
        m_Parts.push_back(part);
    };
    for (const auto* handle : {&StartMR, &CenterMR, &EndMR})
        if (engine::MeshRenderer* renderer = handle->Get()) {
            renderer->GetMaterials();
            note(&renderer->GetObject(), renderer);
        }
    if (engine::WorldText* text = PerfectText.Get()) note(&text->GetObject(), nullptr);
    MakeOutlines();
}

void BonusPlateScript::LayOut() {
    // What the centre leaves is split between the two ends. With Lenght 10 and CenterOcupation
    // 0.4, side is 3: for blocks of unit size, start is centred at -3.5 and covers -5 to -2, the
    // centre covers -2 to 2, and end covers 2 to 5.
    const float side = (Lenght - Lenght * CenterOcupation) / 2.0f;
    if (engine::MeshRenderer* start = StartMR.Get()) {
        start->GetTransform().SetLocalScale({Width, Thickness, side});
        // Raising a block by half its thickness rests its underside on the plate's origin.
        start->GetTransform().SetLocalPosition({0.0f, Thickness / 2.0f, (side - Lenght) / 2.0f});
    }
    if (engine::MeshRenderer* end = EndMR.Get()) {
        end->GetTransform().SetLocalScale({Width, Thickness, side});
        end->GetTransform().SetLocalPosition({0.0f, Thickness / 2.0f, -(side - Lenght) / 2.0f});
    }
    if (engine::MeshRenderer* center = CenterMR.Get()) {
        center->GetTransform().SetLocalScale({Width, Thickness, Lenght * CenterOcupation});
        center->GetTransform().SetLocalPosition({0.0f, Thickness / 2.0f, 0.0f});
    }
}

void BonusPlateScript::MakeOutlines() {
    m_Outlines.clear();
    m_NextOutline = 0;
    if (!SquareLineRef) return;
    for (int i = 0; i < c_Outlines; ++i) {
        engine::Object* copy = engine::Instantiate(*SquareLineRef, &GetTransform());
        // Copies already made are kept, and PulseOutline works with however many there are.
        if (!copy) break;
        auto* line = copy->GetComponent<SquareLineScript>();
        if (!line) {
            engine::Log::Error("Bonus plate '{}': SquareLineRef has no SquareLineScript", GetObject().Name());
            GetWorld().Destroy(copy);
            break;
        }
        line->Recycled = true;
        copy->GetTransform().SetLocalPosition({0.0f, 0.01f, 0.0f});
        // Woken once so that its first pulse creates nothing.
        copy->SetActive(false);
        m_Outlines.emplace_back(line);
    }
}

BonusPlateScript::Verdict BonusPlateScript::Judge(const engine::Vector3& body) const {
    const engine::Transform& transform = GetTransform();
    const engine::Vector3 plate = transform.Position();
    // Height and sideways distance are taken in world axes: the chisel counts while it is below
    // the plate's origin and within the half width.
    if (!(body.y < plate.y) || std::abs(body.x - plate.x) > c_JudgeHalfWidth) return Verdict::Outside;
    // Local z follows the plate's own direction and scale, so it can be compared with Lenght.
    const float d = transform.InverseTransformPoint(body).z;
    const float half = Lenght / 2.0f;
    if (!(d > -half && d < half)) return Verdict::Outside;
    const float h = Lenght * CenterOcupation / 2.0f;
    // With Lenght 10 and CenterOcupation 0.4, h is 2: a depth of 3 is WrongDig, 1 is Bonus, and
    // exactly 2 falls through to Border.
    if (d < -h || d > h) return Verdict::WrongDig;
    if (d > -h && d < h) return Verdict::Bonus;
    return Verdict::Border;
}

void BonusPlateScript::Update() {
    // Asked in the first Update rather than in Awake, which lets a reused plate ask again:
    // ResetForReuse clears the flag.
    if (!m_Judged) {
        m_Judged = true;
        if (!TakeTurn(MinTimeBetweenCalls, MaxTimeBetweenCalls)) {
            GetObject().SetActive(false);
            return;
        }
        engine::Log::Info("Bonus plate at {:.1f} is laid; the next one after {:.1f} s", GetTransform().Position().z,
                          TimeBetweenCalls);
    }
    ChiselScript* chisel = ChiselScript::CurrentChisel();
    const engine::Object* body = chisel ? chisel->Chisel.Get() : nullptr;
    // Without a chisel or its body the verdict is Outside and the plate goes on pulsing. Any other
    // verdict implies a chisel, so the pointer needs no further test below.
    if (const Verdict verdict = body ? Judge(body->GetTransform().Position()) : Verdict::Outside;
        verdict != Verdict::Outside) {
        // Border matches neither branch: the plate is finished with no penalty and no bonus.
        if (verdict == Verdict::WrongDig) {
            engine::Log::Info("Bonus plate at {:.1f}: dug at its end", GetTransform().Position().z);
            chisel->WrongDigging();
        } else if (verdict == Verdict::Bonus) {
            engine::Log::Info("Bonus plate at {:.1f}: dug through its centre", GetTransform().Position().z);
            Bonus();
        }
        m_Acted = true;
        // Ends the updates, so one pass of the chisel gives one verdict. The routine started next
        // has to outlast this, as it does the hiding.
        SetEnabled(false);
        StartRoutine(PutAwayLater());
        return;
    }
    SquareLineTimer += engine::Time::DeltaTime();
    const float period = 1.0f / SquareLineFrequence;
    if (SquareLineTimer >= period) {
        // Subtracting the period keeps the remainder, so the rhythm does not drift: at a period of
        // 0.5 s, a timer of 0.52 leaves 0.02.
        SquareLineTimer -= period;
        PulseOutline();
    }
}

void BonusPlateScript::PulseOutline() {
    if (m_Outlines.empty()) return;
    // The oldest copy goes again when every copy is still fading.
    SquareLineScript* line = m_Outlines[m_NextOutline].Get();
    // Advanced before the handle is tested, so a copy that is gone costs one pulse and does not
    // block the ring.
    m_NextOutline = (m_NextOutline + 1) % m_Outlines.size();
    if (!line) return;
    // Half the plate's size: Width 4 and Lenght 10 give (2, 5).
    line->Shape = engine::Vector2(Width, Lenght) / 2.0f;
    line->Restart();
}

void BonusPlateScript::Bonus() {
    engine::Transform& plate = GetTransform();
    // The start block gets this offset and the end block its opposite, so they part along the
    // plate.
    const engine::Vector3 back(0.0f, 0.0f, -20.0f);
    if (engine::MeshRenderer* start = StartMR.Get()) {
        MyLib::MoveObjectFrom(start->GetTransform(), back, &plate, 0.4f, 0.0f);
        MyLib::ChangeTransparency(*start, 0.0f, 0.1f, 0.75f);
    }
    if (engine::MeshRenderer* end = EndMR.Get()) {
        MyLib::MoveObjectFrom(end->GetTransform(), -back, &plate, 0.4f, 0.0f);
        MyLib::ChangeTransparency(*end, 0.0f, 0.1f, 0.75f);
    }
    if (engine::MeshRenderer* center = CenterMR.Get()) {
        // The centre is scaled to the end block's size; without an end block it gets its own scale
        // as the target and keeps its size.
        const engine::Vector3 to = EndMR ? EndMR->GetTransform().LocalScale() : center->GetTransform().LocalScale();
        MyLib::ScaleObject(center->GetTransform(), to, 0.2f, 0.0f);
        MyLib::ChangeTransparency(*center, 0.0f, 0.1f, 0.0f);
    }
    VibrationsScript::Vibrate(HapticTypes::Success, 0.5f);
    if (ChiselScript* chisel = ChiselScript::CurrentChisel()) chisel->StartLoadingFever();
    if (engine::WorldText* text = PerfectText.Get()) {
        engine::Transform& t = text->GetTransform();
        MyLib::ScaleObject(t, engine::Vector3(1.0f), 0.2f, 0.0f);
        MyLib::MoveObjectFrom(t, {0.0f, 5.0f, 25.0f}, &plate, 0.4f, 0.0f);
        MyLib::RotateObjetFrom(t, {0.0f, 0.0f, 15.0f}, &plate, 0.5f, 0.0f);
    }
    for (const auto* canon : {&Canon1, &Canon2})
        if (ConfettiCanonScript* c = canon->Get()) c->Fire();
}

engine::Routine BonusPlateScript::PutAwayLater() {
    co_await engine::WaitSeconds{c_PutAwayDelay};
    // Hidden rather than destroyed: its element may be reused.
    GetObject().SetActive(false);
}

void BonusPlateScript::ResetForReuse() {
    // A pending PutAwayLater would otherwise hide the plate after it has been put back in use.
    StopAllRoutines();
    for (const Part& part : m_Parts) {
        engine::Object* object = part.Object.Get();
        if (!object) continue;
        // Eases still running would write over the pose and colour restored below, so they are
        // stopped first.
        obstacles::StopEases<MoveObjectComponent>(*object);
        obstacles::StopEases<ScaleObjectComponent>(*object);
        obstacles::StopEases<RotateObjectComponent>(*object);
        obstacles::StopEases<ChangeMeshColorComponent>(*object);
        engine::Transform& t = object->GetTransform();
        t.SetLocalPosition(part.Position);
        t.SetLocalRotation(part.Rotation);
        t.SetLocalScale(part.Scale);
        if (auto* renderer = object->GetComponent<engine::MeshRenderer>())
            for (const auto& material : renderer->GetMaterials())
                if (material) material->SetColor(part.Color);
    }
    // The copies are hidden but kept, so the next use needs no new ones.
    for (const auto& handle : m_Outlines)
        if (SquareLineScript* line = handle.Get()) line->GetObject().SetActive(false);
    m_NextOutline = 0;
    SquareLineTimer = 0.0f;
    m_Judged = false;
    m_Acted = false;
    // Undoes both ways a plate is put away: disabled by a verdict, and deactivated by the delay or
    // a refused turn.
    SetEnabled(true);
    GetObject().SetActive(true);
}
