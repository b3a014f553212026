/*
 * Plays a timed charge, then a burst, using a fixed pool of rings made in Awake.
 * StartLoadingEffect resets the clocks and sets Run; from then on Update advances them, feeds
 * rings and particles and shakes the camera. The burst is separate: ExplosionEffect schedules it
 * as a routine with its own delay, so the caller lines it up with the charge. Reaching TimeForLoad
 * does not clear Run, which takes a call to StopLoadingEffect. Rings go out through TakeRing and
 * come back through RetireRings, which Update runs even when no charge is on.
 */
#include "game/carving/FeverEffectScript.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/carving/CircleScript.h"
#include "game/core/Camera/CameraScript.h"

#include <cmath>

namespace {

void ShakeCamera(float duration, float amplitude, float frequency) {
    if (CameraScript* camera = CameraScript::Instance()) camera->ShakeCamera(duration, amplitude, frequency, 0.05f);
}

}  // namespace

void FeverEffectScript::Awake() {
    if (engine::ParticleSystem* particles = ConvergingParticles.Get()) particles->Stop();
    if (engine::ParticleSystem* particles = ElectricityExplosionParticles.Get()) particles->Stop();
    if (!LineCircleRef) {
        engine::Log::Warning("The fever effect {} has no ring template: it charges without rings", GetObject().Name());
        return;
    }
    m_Rings.reserve(c_RingsKept);
    for (int i = 0; i < c_RingsKept; ++i) {
        engine::Object* made = engine::Instantiate(LineCircleRef, &GetTransform());
        CircleScript* circle = made ? made->GetComponent<CircleScript>() : nullptr;
        if (!circle) {
            engine::Log::Warning("The fever effect's ring template has no CircleScript: no rings are drawn");
            // The copy is useless without its script, and further copies of the same template
            // would fail the same way, so the loop ends here.
            if (made) GetWorld().Destroy(made);
            break;
        }
        made->SetActive(false);
        m_Rings.push_back({circle, 0.0, false});
    }
}

void FeverEffectScript::StartLoadingEffect(float NewTimeForLoad) {
    // An explosion still waiting from an earlier charge would otherwise go off in the middle of
    // this one.
    StopRoutine(ExplosionTask);
    ExplosionTask = {};
    RetireRings(true);
    if (engine::ParticleSystem* burst = ElectricityExplosionParticles.Get()) burst->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    Run = true;
    Temps = 0.0f;
    TempsCircle = 0.0f;
    TimeForLoad = NewTimeForLoad;
    LoadingFactor = 0.0f;
    if (engine::ParticleSystem* particles = ConvergingParticles.Get()) {
        particles->RateOverTime = MinEmission;
        particles->Play();
    }
}

void FeverEffectScript::StopLoadingEffect() {
    Run = false;
    if (engine::ParticleSystem* particles = ConvergingParticles.Get()) particles->Stop();
    StopRoutine(ExplosionTask);
    ExplosionTask = {};
}

void FeverEffectScript::ExplosionEffect(float Delay) {
    // A second call replaces a burst that is still waiting, so at most one is pending and the
    // newest delay counts.
    StopRoutine(ExplosionTask);
    ExplosionTask = StartRoutine(Explosion(Delay));
}

engine::Routine FeverEffectScript::Explosion(float Delay) {
    co_await engine::WaitSeconds{Delay};
    // The wait is over, so the handle is dropped: from here on StopLoadingEffect no longer cancels
    // this burst.
    ExplosionTask = {};
    if (CircleScript* ring = TakeRing(3.0f)) {
        ring->SetRadius(0.0f);
        ring->SetWidth(0.0f);
        ring->SetTransparency(1.0f);
        ring->ChangeRadius(30.0f, 0.2f);
        ring->ChangeWidth(5.0f, 0.2f);
        ring->ChangeTransparency(0.0f, 0.2f);
    }
    if (engine::ParticleSystem* burst = ElectricityExplosionParticles.Get()) burst->Play();
    ShakeCamera(0.5f, 1.0f, 20.0f);
}

void FeverEffectScript::Update() {
    RetireRings(false);
    if (!Run) return;
    const float dt = engine::Time::DeltaTime();
    engine::Transform& transform = GetTransform();
    const engine::Vector3 position = transform.Position();
    // While a charge runs, x and z keep following the chisel, but height and rotation are
    // overwritten each frame so its tilt does not show.
    transform.SetPosition(engine::Vector3(position.x, 0.05f, position.z));
    transform.SetRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));

    Temps += dt;
    // A charge no longer than the advance (a remote delay that short) has no converging phase at all.
    const float converging = TimeForLoad - AdvanceTime;
    // With TimeForLoad 2 and AdvanceTime 0.5 the converging phase lasts 1.5 s: the factor is 0.5
    // at 0.75 s and 1 at 1.5 s, and the last 0.5 s has only the growing shake.
    LoadingFactor = converging > 0.0f ? Temps / converging : 1.0f;
    // A quotient that is not finite counts as a finished converging phase, which keeps it out of
    // the Lerp calls below.
    if (!std::isfinite(LoadingFactor)) LoadingFactor = 1.0f;

    engine::ParticleSystem* particles = ConvergingParticles.Get();
    if (LoadingFactor < 1.0f) {
        TempsCircle += dt;
        const float frequency = engine::Math::Lerp(MinFrequency, MaxFrequency, LoadingFactor);
        if (frequency > 0.0f && TempsCircle >= 1.0f / frequency) {
            // Only one interval is taken off, so the remainder carries over and the rhythm does
            // not drift with the frame rate. At factor 0.5 the default frequency is 6, an interval
            // of about 0.167 s. At most one ring is made per frame.
            TempsCircle -= 1.0f / frequency;
            CreateConvergingRing();
        }
        if (particles) particles->RateOverTime = engine::Math::Lerp(MinEmission, MaxEmission, LoadingFactor);
    } else if (particles && particles->IsEmitting()) {
        particles->Stop();
    }

    // Each frame renews a short 0.1 s shake, so it dies out soon after the charge time. With the
    // default factor 0.5 and a 2 s charge, the amplitude is 0.25 after 1 s. The test also rules
    // out dividing by a zero TimeForLoad.
    if (Temps < TimeForLoad) ShakeCamera(0.1f, FacteurAmplitudeCamera * Temps / TimeForLoad, 40.0f);
}

void FeverEffectScript::CreateConvergingRing() {
    // The easing takes 0.3 s but the ring is held for 2 s. At the default peak of 10 rings a
    // second that is about 20 out at once, within the 24 kept.
    CircleScript* ring = TakeRing(2.0f);
    if (!ring) return;
    ring->SetRadius(10.0f);
    ring->SetWidth(0.0f);
    ring->SetTransparency(0.0f);
    ring->ChangeRadius(0.0f, 0.3f);
    ring->ChangeWidth(1.0f, 0.3f);
    ring->ChangeTransparency(1.0f, 0.3f);
}

CircleScript* FeverEffectScript::TakeRing(float lifetime) {
    Ring* chosen = nullptr;
    for (Ring& ring : m_Rings) {
        if (!ring.Circle) continue;
        if (!ring.Showing) {
            chosen = &ring;
            break;
        }
        // No free ring so far: remember the one due to retire first, to be reused early if the
        // whole pool is showing.
        if (!chosen || ring.RetireAt < chosen->RetireAt) chosen = &ring;
    }
    if (!chosen) return nullptr;
    CircleScript* circle = chosen->Circle.Get();
    // A reused ring may still be easing from its last use, and those easings would work against
    // the values the caller sets next.
    circle->ResetEasing();
    engine::Transform& transform = circle->GetTransform();
    // The template's pose comes first because the fixed local position below must replace the one
    // it brings.
    if (LineCircleRef) LineCircleRef->ApplyRootPose(transform);
    transform.SetLocalPosition(engine::Vector3(0.0f, 0.01f, 0.0f));
    circle->GetObject().SetActive(true);
    chosen->Showing = true;
    ++RingsCreated;
    chosen->RetireAt = engine::Time::GameTime() + lifetime;
    return circle;
}

void FeverEffectScript::RetireRings(bool all) {
    const double now = engine::Time::GameTime();
    for (Ring& ring : m_Rings) {
        // With `all` set the due time is ignored, which lets a new charge clear rings still on
        // show.
        if (!ring.Showing || (!all && now < ring.RetireAt)) continue;
        ring.Showing = false;
        if (CircleScript* circle = ring.Circle.Get()) circle->GetObject().SetActive(false);
    }
}

int FeverEffectScript::ActiveRingCount() const {
    int count = 0;
    for (const Ring& ring : m_Rings) count += ring.Showing ? 1 : 0;
    return count;
}
