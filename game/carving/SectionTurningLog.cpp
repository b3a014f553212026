/*
 * Runs a spinning log that the chisel turns down as on a lathe. Awake works out the usable length,
 * Start builds one uncut cylinder, and Update spins the part that carries it. AddDigPoint then
 * replaces that cylinder from its start onward with uncut rings, thinner cores and ramps;
 * DugLenght marks how far the work has come, and NewDigging tells that the next contact starts
 * fresh pieces. Positions along the fixed frame's z are reused as the rotating part's local y, so
 * those axes must line up. m_Pieces records what was placed, for ResetForReuse to take back.
 */
#include "game/carving/SectionTurningLog.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/GameplayManager.h"
#include "game/carving/TurningLogTextureTiling.h"
#include "game/course/PathElementScript.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::Vector3;

// The ramps' pose in the log's fixed frame: along the log, turned to where the ramp meshes expect the cut.
const Vector3 c_RampEulerAngles(180.0f, -90.0f, -90.0f);

}  // namespace

engine::Transform* SectionTurningLog::TurningLogSection::transform() const {
    engine::Object* object = gameObject.Get();
    return object ? &object->GetTransform() : nullptr;
}

void SectionTurningLog::Awake() {
    c_Concept2 = OstrelVeyra::GetPlayerCohort() == "TurningLog_Concept2";
    TypeOfSection = SectionType::TURNING_LOG;
    LogLenght = Lenght - StartOffset - EndOffset;
}

engine::Transform* SectionTurningLog::FixedFrame() const {
    const engine::Object* rotating = RotatingPart.Get();
    return rotating ? rotating->GetTransform().Parent() : nullptr;
}

void SectionTurningLog::Start() {
    PathElementParent = GetComponentInParent<PathElementScript>(true);
    engine::Object* rotating = RotatingPart.Get();
    if (!rotating || !FixedFrame()) {
        engine::Log::Warning("Turning log '{}' has no rotating part inside a fixed frame: it is not built",
                             GetObject().Name());
        return;
    }
    if (!(LogRadius > 0.0f) || !(LogLenght > 0.0f)) {
        engine::Log::Warning("Turning log '{}' has a radius of {} and {} left for the log ({} long, offsets {} and "
                             "{}): it is not built",
                             GetObject().Name(), LogRadius, LogLenght, Lenght, StartOffset, EndOffset);
        return;
    }
    m_Built = true;
    // Taken before Update turns the part, so a reused log starts from the same angle.
    m_InitRotation = rotating->GetTransform().LocalRotation();
    BuildMainLog();
    engine::Transform& fixed = *FixedFrame();
    // The uncut log moves along as a descendant of this frame. The supports come after the shift
    // because they read the rotating part's position.
    fixed.SetPosition(fixed.Position() + Vector3(0.0f, 0.0f, 1.0f) * StartOffset);
    AddSupportSTART();
    AddSupportEND();
}

void SectionTurningLog::BuildMainLog() {
    MainLog = AddLogSection(OutCylinder, 0.0f, LogLenght, LogRadius);
    if (!MainLog)
        engine::Log::Warning("Turning log '{}' ({} long, radius {}) has no uncut log", GetObject().Name(), LogLenght,
                             LogRadius);
}

void SectionTurningLog::AddSupportSTART() {
    engine::Object* rotating = RotatingPart.Get();
    if (!SupportSTARTref || SupportSTART || !rotating) return;
    // Parented to the section, not to the rotating part, so the support does not spin.
    SupportSTART = engine::Instantiate(SupportSTARTref, &GetTransform());
    if (engine::Object* support = SupportSTART.Get())
        support->GetTransform().SetPosition(rotating->GetTransform().Position());
}

void SectionTurningLog::AddSupportEND() {
    engine::Object* rotating = RotatingPart.Get();
    if (!SupportENDref || SupportEND || !rotating) return;
    SupportEND = engine::Instantiate(SupportENDref, &GetTransform());
    const engine::Transform& part = rotating->GetTransform();
    if (engine::Object* support = SupportEND.Get())
        support->GetTransform().SetPosition(part.Position() + part.Up() * LogLenght);
}

void SectionTurningLog::Update() {
    if (!m_Built) return;
    RotateLog(RotationSpeed * engine::Time::DeltaTime());
    const engine::Transform* rotating = &RotatingPart->GetTransform();
    if (TurningLogTextureTiling* tiling = MainLog ? MainLog.TextureTiling.Get() : nullptr)
        tiling->RefreshTexture(rotating);
    if (TurningLogTextureTiling* tiling = LastRampOutGoing ? LastRampOutGoing.TextureTiling.Get() : nullptr)
        tiling->RefreshTexture(rotating);
}

void SectionTurningLog::RotateLog(float Degree) {
    if (engine::Object* rotating = RotatingPart.Get())
        rotating->GetTransform().Rotate(Vector3(0.0f, 1.0f, 0.0f), -Degree, engine::Space::Self);
}

// Height of the log's top: with the axis at y 2.5, a radius of 1.5 and the element at y 1, the
// result is 3.
float SectionTurningLog::GetDiggingHeight() const {
    const engine::Object* rotating = RotatingPart.Get();
    const float axis = rotating ? rotating->GetTransform().Position().y : GetTransform().Position().y;
    const PathElementScript* element = PathElementParent.Get();
    return axis + LogRadius - (element ? element->GetTransform().Position().y : 0.0f);
}

// The circumference, 2π times the radius: about 9.42 for a radius of 1.5.
float SectionTurningLog::GetSpiralFormingFactor() const { return 6.2831855f * LogRadius; }

// The order defines the kind numbers that index m_Spares, and ReserveForReuse counts on
// OutCylinder being kind 0.
std::array<const std::shared_ptr<engine::Template>*, 4> SectionTurningLog::Templates() {
    return {&OutCylinder, &InCylinder, &RampCylinderEnterring, &RampCylinderOutgoing};
}

int SectionTurningLog::KindOf(const std::shared_ptr<engine::Template>& ref) {
    const auto templates = Templates();
    for (size_t i = 0; i < templates.size(); ++i)
        if (*templates[i] == ref) return static_cast<int>(i);
    return -1;
}

SectionTurningLog::TurningLogSection SectionTurningLog::AddLogSection(
    const std::shared_ptr<engine::Template>& LogSectionRef, float PosZ, float LogSectionLenght, float Radius) {
    engine::Object* rotating = RotatingPart.Get();
    if (!rotating || !LogSectionRef) return {};
    // The part before the log's start is cut off: PosZ -0.5 with a length of 2 becomes 1.5 from 0.
    if (PosZ < 0.0f) LogSectionLenght += PosZ;
    // Written as a product so that a radius-0 piece (an invisible ramp) is still made when it has a length.
    if (!(LogSectionLenght > c_MinLenghtPerRadius * Radius)) return {};

    engine::Transform& parent = rotating->GetTransform();
    const int kind = KindOf(LogSectionRef);
    engine::Object* piece = nullptr;
    if (kind >= 0 && !m_Spares[static_cast<size_t>(kind)].empty()) {
        auto& spares = m_Spares[static_cast<size_t>(kind)];
        piece = spares.back().Get();
        spares.pop_back();
        if (piece) {
            piece->GetTransform().SetParent(&parent, false);
            piece->SetActive(true);
        }
    }
    if (!piece) piece = engine::Instantiate(LogSectionRef, &parent);
    if (!piece) return {};
    // Recorded here because callers may drop their own handle, and ResetForReuse must still find
    // the piece.
    m_Pieces.push_back({piece, kind});

    engine::Transform& t = piece->GetTransform();
    t.SetLocalPosition({0.0f, std::max(PosZ, 0.0f), 0.0f});
    t.SetLocalEulerAngles(Vector3(0.0f));
    // The scale doubles as the record of size: y is the length and x the diameter, which
    // GetLogRadius and AddDigPoint read back.
    t.SetLocalScale({2.0f * Radius, LogSectionLenght, 2.0f * Radius});

    TurningLogTextureTiling* tiling = piece->GetComponent<TurningLogTextureTiling>();
    if (!tiling) tiling = &piece->AddComponent<TurningLogTextureTiling>();
    tiling->RefreshTexture(&parent);
    return {piece, tiling};
}

void SectionTurningLog::SetLogLenght(const TurningLogSection& Log, float LogLenght) {
    engine::Transform* t = Log.transform();
    if (!t) return;
    const Vector3 scale = t->LocalScale();
    t->SetLocalScale({scale.x, std::max(LogLenght, 0.0f), scale.z});
}

void SectionTurningLog::SetLogRadius(const TurningLogSection& Log, float Radius) {
    engine::Transform* t = Log.transform();
    if (!t) return;
    const float diameter = 2.0f * std::max(Radius, 0.0f);
    t->SetLocalScale({diameter, t->LocalScale().y, diameter});
}

float SectionTurningLog::GetLogRadius(const TurningLogSection& Log) {
    const engine::Transform* t = Log.transform();
    return t ? t->LocalScale().x / 2.0f : 0.0f;
}

// Moves the ramp to the fixed frame before setting the angles, which are local to the parent;
// under the rotating part the result would depend on how far the log has spun.
void SectionTurningLog::TurnLikeARamp(const TurningLogSection& ramp) const {
    engine::Transform* t = ramp.transform();
    engine::Transform* fixed = FixedFrame();
    if (!t || !fixed) return;
    t->SetParent(fixed, true);
    t->SetLocalEulerAngles(c_RampEulerAngles);
}

// Leaves the front ramp in the wood: it joins the rotating part where it stands, and clearing the
// handle stops later dig points from moving it.
void SectionTurningLog::EndCut() {
    NewDigging = true;
    if (engine::Transform* ramp = LastRampOutGoing.transform())
        ramp->SetParent(&RotatingPart->GetTransform(), true);
    LastRampOutGoing = {};
}

void SectionTurningLog::AddDigPoint(const engine::Vector3& DiggerPosition) {
    engine::Transform* fixed = FixedFrame();
    if (!m_Built || !fixed) return;
    const Vector3 p = fixed->InverseTransformPoint(DiggerPosition);
    // Back and front edges of the groove: a point at z 5 with Width 1 covers 4.5 to 5.5.
    const float PosZ = p.z - Width / 2.0f;
    const float m = p.z + Width / 2.0f;

    // Tested before contact with the wood, so it also ends the turning while the chisel is above
    // the log. There is no return: a point still within the log is cut below.
    if (m > LogLenght - c_EndMargin) {
        if (ChiselScript* chisel = ChiselScript::CurrentChisel()) {
            chisel->BreakSpiral();
            if (GameplayManager* gameplay = GameplayManager::Instance();
                gameplay && gameplay->CurrentGameplay() == GameplayType::TURNING_LOG)
                gameplay->ChangeGameplay(GameplayType::DEFAULT);
            float speed = chisel->GetSpeed();
            if (!(speed >= ChiselScript::c_MinimumSpeed)) {
                if (!m_WarnedSlowChisel)
                    engine::Log::Warning("Turning log '{}': the chisel leaves it at a speed of {}; its press lock "
                                         "is reckoned at {}",
                                         GetObject().Name(), speed, ChiselScript::c_MinimumSpeed);
                m_WarnedSlowChisel = true;
                speed = ChiselScript::c_MinimumSpeed;
            }
            // The time needed to cross the end offset: 6 units at speed 4 give 1.5. The floor on
            // speed keeps a slow chisel from stretching it.
            chisel->ChiselUp(std::max(EndOffset, 0.0f) / speed, 0.5f);
        }
    }

    const float r = std::sqrt(p.x * p.x + p.y * p.y);
    // The distance from the axis is the radius the cut would leave: with LogRadius 2 and MaxDepth
    // 1.19, it must be at least 1.19 and below 2. A groove whose front edge lies behind DugLenght
    // is refused as well, so the front does not move back.
    if (r >= LogRadius || PosZ <= 0.0f || r < MaxDepth || m > LogLenght || m < DugLenght) {
        EndCut();
        return;
    }

    if (engine::Transform* main = MainLog.transform()) {
        // The uncut log gives up what the groove has reached: with LogLenght 20 and m at 5.5, 14.5
        // remain.
        main->SetLocalPosition({0.0f, m, 0.0f});
        SetLogLenght(MainLog, LogLenght - m);
    }

    if (NewDigging) {
        // Wood skipped since the last cut becomes its own ring: from DugLenght 2 to PosZ 4.5 it is
        // 2.5 long. An overlap gives a negative length and no piece.
        AddLogSection(OutCylinder, DugLenght, PosZ - DugLenght, LogRadius);
        LastLogSectionIN = AddLogSection(InCylinder, PosZ, m - PosZ, r);
        const float rampRadius = c_Concept2 ? 0.0f : r;
        if (TurningLogSection entry = AddLogSection(RampCylinderEnterring, PosZ, m - PosZ, rampRadius)) {
            TurnLikeARamp(entry);
            // The entry ramp spins with the wood from here on, unlike the outgoing one, which
            // stays in the fixed frame and follows the chisel.
            entry.transform()->SetParent(&RotatingPart->GetTransform(), true);
            if (TurningLogTextureTiling* tiling = entry.TextureTiling.Get()) tiling->RefreshTexture(&RotatingPart->GetTransform());
        }
        LastRampOutGoing = AddLogSection(RampCylinderOutgoing, PosZ, m - PosZ, rampRadius);
        TurnLikeARamp(LastRampOutGoing);
    }

    if (engine::Transform* core = LastLogSectionIN.transform()) {
        SetLogLenght(LastLogSectionIN, m - core->LocalPosition().y);
        // The core only gets thinner: successive radii of 1.6, 1.4 and 1.8 leave it at 1.4.
        if (r < GetLogRadius(LastLogSectionIN)) SetLogRadius(LastLogSectionIN, r);
    }

    if (engine::Transform* ramp = LastRampOutGoing.transform()) {
        const Vector3 at = ramp->LocalPosition();
        // Keeps the ramp's far end at the groove's front: a length of 1 and m at 5.5 put its start
        // at 4.5.
        ramp->SetLocalPosition({at.x, at.y, m - ramp->LocalScale().y});
        if (TurningLogTextureTiling* tiling = LastRampOutGoing.TextureTiling.Get())
            tiling->RefreshTexture(&RotatingPart->GetTransform());
    }

    NewDigging = false;
    // Updated last, because a new cut needs the old value for the ring above.
    DugLenght = m;
}

void SectionTurningLog::ReserveForReuse() {
    // Enough room that the cuts of a run, and the reset after it, add nothing to the lists.
    const size_t room = 1 + 4 * static_cast<size_t>(c_CutsKept) * 4;
    m_Pieces.reserve(room);
    for (auto& spares : m_Spares) spares.reserve(room);
    engine::Object* rotating = RotatingPart.Get();
    if (!rotating) return;
    // The fixed frame holds the front ramp and the entry ramp being turned, besides the spinning part.
    if (engine::Transform* fixed = FixedFrame()) fixed->ReserveChildren(fixed->ChildCount() + 2);
    const auto templates = Templates();
    for (size_t kind = 0; kind < templates.size(); ++kind) {
        const std::shared_ptr<engine::Template>& ref = *templates[kind];
        if (!ref) continue;
        // A cut can use one piece of each kind, and the uncut log takes one more OutCylinder.
        const int count = c_CutsKept + (kind == 0 ? 1 : 0);
        for (int i = 0; i < count; ++i) {
            engine::Object* piece = engine::Instantiate(ref, &rotating->GetTransform());
            if (!piece) break;
            if (!piece->GetComponent<TurningLogTextureTiling>()) piece->AddComponent<TurningLogTextureTiling>();
            piece->SetActive(false);
            m_Spares[kind].emplace_back(piece);
        }
    }
}

void SectionTurningLog::ResetForReuse() {
    engine::Object* rotating = RotatingPart.Get();
    for (const Piece& piece : m_Pieces) {
        engine::Object* object = piece.Object.Get();
        if (!object) continue;
        object->SetActive(false);
        if (piece.Kind < 0 || !rotating) {
            GetWorld().Destroy(object);
            continue;
        }
        object->GetTransform().SetParent(&rotating->GetTransform(), false);
        m_Spares[static_cast<size_t>(piece.Kind)].emplace_back(object);
    }
    m_Pieces.clear();
    MainLog = {};
    LastLogSectionIN = {};
    LastRampOutGoing = {};
    DugLenght = 0.0f;
    NewDigging = true;
    if (!m_Built) return;
    // The angle comes back first, because placing a piece refreshes its texture against the
    // rotating part. The shift by StartOffset and the supports made in Start are still in place,
    // so they are not repeated.
    rotating->GetTransform().SetLocalRotation(m_InitRotation);
    BuildMainLog();
}
