#pragma once
// What the row's two kinds of box (LootBoxScript, PassiveBoxScript) share: the four flags, the depth, the row
// they stand in, the finish row's rule (closed before FINISH), the pending win and the scrape-again offer.
//
// The pending win counts down in scaled game time, so a slowed finish (the scrape-again offer runs under slow
// motion) does not end the level under the offer; a change of the game state to PLAY (a revive, a retry)
// cancels it. It goes through Objective::NotifyWin like every win, and the level manager takes one per run.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "game/carving/ReusablePart.h"
#include "game/core/Flow/GameState.h"
#include "game/course/LootBoxes/IBox.h"

#include <memory>

class LootBoxPatternScript;

class BoxBase : public engine::Component, public IBox, public ReusablePart {
public:
    bool IsOpenable = true;
    bool IsAnimable = true;
    bool IsJackpot = false;
    bool IsDeadly = false;
    float BoxDepth = 1.0f;
    // The row, taken from the parent when the box starts.
    engine::Handle<LootBoxPatternScript> Pattern;

    // IBox: a box of a FINISH_LINE row answers false outside FINISH.
    bool Openable() const override;
    void SetOpenable(bool value) override { IsOpenable = value; }
    bool Animable() const override;
    void SetAnimable(bool value) override { IsAnimable = value; }
    bool Jackpot() const override { return IsJackpot; }
    void SetJackpot(bool value) override { IsJackpot = value; }
    bool Deadly() const override { return IsDeadly; }
    void SetDeadly(bool value) override { IsDeadly = value; }
    float Depth() const override { return BoxDepth; }
    void SetDepth(float value) override { BoxDepth = value; }
    engine::Transform& BoxTransform() const override { return GetTransform(); }
    engine::Vector3 StartPosition() const override { return engine::Vector3(0.0f); }
    engine::Vector3 EndPosition() const override;
    void LockBox() override;

    // On a finish row, not a jackpot, a rewarded video available and the cohort "ScrapeAgain": the game
    // switches to SCRAPE_AGAIN (a retry of the finish by video).
    void ScrapeAgainABtest();
    // The box stands in a FINISH_LINE row.
    bool OnFinishRow() const;
    // Seconds until the pending win, below 0 when none is pending.
    float PendingWin() const { return m_PendingWin; }

    void ResetForReuse() override;

protected:
    // The four flags, first among both kinds' fields.
    template <class V>
    void VisitFlags(V& v) {
        v.Field("IsOpenable", IsOpenable);
        v.Field("IsAnimable", IsAnimable);
        v.Field("IsJackpot", IsJackpot);
        v.Field("IsDeadly", IsDeadly);
    }
    // A box's own material: `material`'s shader and properties, tinted `color`; none without a material.
    static std::shared_ptr<engine::Material> MakeTint(const std::shared_ptr<engine::Material>& material,
                                                      const engine::Color& color);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Takes the row from the parent; call from Start.
    void FindPattern();
    void ScheduleWin(float delay) { m_PendingWin = delay; }
    // The camera follows the box (smoothing 0.5 s, no transition).
    void TrackWithCamera();
    // The row locks its boxes; this one is locked in any case.
    void LockRowAndSelf();
    // What play changed, back as built: the flags and depth as designed, no pending win.
    struct Built {
        bool Openable = true, Animable = true, Jackpot = false, Deadly = false;
        float Depth = 1.0f;
    };
    void NoteBuilt();
    const Built& BuiltState() const { return m_Built; }

private:
    void OnGameStateChanged(GameState state);

    float m_PendingWin = -1.0f;
    Built m_Built;
    bool m_BuiltNoted = false;
};
