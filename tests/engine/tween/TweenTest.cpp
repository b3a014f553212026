/*
 * Plays single tweens through a test world and checks the values they write, the callbacks they
 * run and the moment they die. Most tests make a tween, advance frames of 1/8 s and compare with a
 * value worked out by hand; a linear ease keeps that sum simple. Tweens are held by a runner
 * belonging to a world, and a Tween is a handle to a record there, so several tests use handles
 * after their tween, target or world has gone. Final values are mostly compared exactly, values on
 * the way with a float tolerance.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Steps of 1/8 s are exact in binary, so times like 0.5 s land on a frame exactly.
constexpr float c_Step = 0.125f;

// The world comes from the base fixture; eight frames make one second of unscaled time.
class TweenTest : public testing_support::WorldTest {
protected:
    Transform& Make(const char* name = "Box") { return World.CreateObject(name).GetTransform(); }
    void Play(int frames) { Step(frames, c_Step); }
};

// A component with one plain number, to be animated through a getter and a setter.
struct Fader : Component {
    float Alpha = 1.0f;
};

}  // namespace

TEST_F(TweenTest, ReachesItsEndExactlyAndFinishesOnce) {
    Transform& box = Make();
    int completes = 0;
    int kills = 0;
    Tween t = Tween::MoveLocal(box, {4, 0, 0}, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++completes; })
                  .OnKill([&] { ++kills; });
    EXPECT_TRUE(t.IsActive());
    // Eight frames, so four take it halfway, to 2.
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);

    Play(4);
    EXPECT_FLOAT_EQ(box.LocalPosition().x, 2.0f);
    EXPECT_EQ(completes, 0);

    Play(4);
    // Compared exactly: the last frame must write the end value itself, not a sum of steps close
    // to it.
    EXPECT_EQ(box.LocalPosition(), Vector3(4, 0, 0));
    EXPECT_EQ(completes, 1);
    // The kill callback also runs when a tween ends by itself, not just after Kill.
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());

    // More frames after the end must not repeat a callback or leave a record counted as active.
    Play(4);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Transform& box = Make();
    Tween::MoveLocal(box, {1, 0, 0}, 1.0f);
    Play(4);
    // OutQuad(0.5) = 1 - 0.5 * 0.5 = 0.75, where a linear ease would give 0.5.
    EXPECT_FLOAT_EQ(box.LocalPosition().x, 0.75f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEndsNotWhenMade) {
    Transform& box = Make();
    int starts = 0;
    Tween::MoveLocal(box, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    Play(2);
    EXPECT_EQ(box.LocalPosition().x, 0.0f);
    EXPECT_EQ(starts, 0);

    // Moved while the tween is still waiting, to tell a late read of the start from an early one.
    box.SetLocalPosition({6, 0, 0});
    Play(2);
    EXPECT_EQ(starts, 1);
    // The delay ends exactly in this frame, so the tween starts with no progress yet and leaves
    // the box at 6.
    EXPECT_FLOAT_EQ(box.LocalPosition().x, 6.0f);
    Play(4);
    // Halfway from 6 to 10. With the start read at creation, 0, it would be 5.
    EXPECT_FLOAT_EQ(box.LocalPosition().x, 8.0f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, ZeroLengthTweensApplyAtTheFirstFrameInCreationOrder) {
    Transform& bar = Make();
    bar.SetLocalScale({0.6f, 1, 1});
    // Empty at once, then fill: the filling tween must start from the emptied value.
    Tween::ScaleAxis(bar, Axis::X, 0.0f, 0.0f);
    Tween::ScaleAxis(bar, Axis::X, 1.0f, 1.0f).SetEase(Ease::Linear);
    // Even a tween of no length changes nothing when it is made; it waits for the frame.
    EXPECT_FLOAT_EQ(bar.LocalScale().x, 0.6f);
    Play(1);
    // One frame of eight from 0. Had the fill started from the old 0.6, it would stand at 0.65, so
    // the tweens have to run in the order they were made.
    EXPECT_FLOAT_EQ(bar.LocalScale().x, 0.125f);

    // Even with the game paused, a zero-length tween lands at its first frame.
    Time::SetTimeScale(0.0f);
    Transform& other = Make();
    int completes = 0;
    Tween::MoveLocal(other, {1, 2, 3}, 0.0f).OnComplete([&] { ++completes; });
    // With a time scale of 0 this frame adds no scaled time, so the tween can't depend on time
    // moving on to finish.
    Play(1);
    EXPECT_EQ(other.LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, LoopsRestartYoyoAndEndless) {
    Transform& restart = Make("Restart");
    Transform& yoyo = Make("Yoyo");
    Transform& endless = Make("Endless");
    int loops = 0;
    int completes = 0;
    Tween::MoveLocal(restart, {1, 0, 0}, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnLoop([&] { ++loops; })
        .OnComplete([&] { ++completes; });
    Tween::MoveLocal(yoyo, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopMode::Yoyo);
    Tween forever = Tween::MoveLocal(endless, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopMode::Yoyo);

    Play(2);  // 0.25 s
    EXPECT_FLOAT_EQ(restart.LocalPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(yoyo.LocalPosition().x, 0.5f);
    Play(4);  // 0.75 s: the second cycle, a quarter in
    // Back to 0 at 0.5 s, then halfway again: Restart and Yoyo show the same value here but move
    // in opposite directions.
    EXPECT_FLOAT_EQ(restart.LocalPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(yoyo.LocalPosition().x, 0.5f);  // on its way back
    EXPECT_EQ(loops, 1);
    Play(2);  // 1 s
    // An even number of yoyo loops ends at the start value, not at the end value.
    EXPECT_EQ(yoyo.LocalPosition().x, 0.0f);  // there and back
    Play(4);  // 1.5 s
    EXPECT_EQ(restart.LocalPosition().x, 1.0f);
    // The end of the last cycle counts as a loop too, and the completion callback runs besides it.
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(completes, 1);

    // 82 frames in all. Twenty cycles take 10 s, and the 0.25 s left over is half of a cycle that
    // runs forward.
    Play(70);  // 10.25 s: twenty cycles and a half of the next
    EXPECT_TRUE(forever.IsActive());
    EXPECT_FLOAT_EQ(endless.LocalPosition().x, 0.5f);
    forever.Kill();
    EXPECT_FALSE(forever.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    std::vector<std::string> events;
    Tween stop = Tween::MoveLocal(a, {1, 0, 0}, 1.0f)
                     .SetEase(Ease::Linear)
                     .OnComplete([&] { events.push_back("a-complete"); })
                     .OnKill([&] { events.push_back("a-kill"); });
    Tween finish = Tween::MoveLocal(b, {1, 0, 0}, 1.0f)
                       .SetEase(Ease::Linear)
                       .OnComplete([&] { events.push_back("b-complete"); })
                       .OnKill([&] { events.push_back("b-kill"); });
    Play(2);
    stop.Kill();
    // Writes the end value and runs both callbacks within the call, without waiting for a frame.
    finish.Kill(true);
    EXPECT_FLOAT_EQ(a.LocalPosition().x, 0.25f);
    EXPECT_EQ(b.LocalPosition().x, 1.0f);
    // A plain kill skips the completion callback; a completing one runs it before the kill
    // callback.
    EXPECT_EQ(events, (std::vector<std::string>{"a-kill", "b-complete", "b-kill"}));
    EXPECT_FALSE(stop.IsActive());
    EXPECT_FALSE(finish.IsActive());
    // Runs past the 1 s both would have taken: the killed tween must not move again, nor its
    // callbacks repeat.
    Play(10);
    EXPECT_FLOAT_EQ(a.LocalPosition().x, 0.25f);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(TweenTest, CompletingBeforeTheDelayOrInAnEndlessLoop) {
    Transform& waiting = Make("Waiting");
    Transform& looping = Make("Looping");
    waiting.SetLocalPosition({2, 0, 0});
    int starts = 0;
    Tween delayed = Tween::MoveLocal(waiting, {5, 0, 0}, 1.0f).SetDelay(3.0f).OnStart([&] { ++starts; });
    Tween endless = Tween::MoveLocal(looping, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(-1);
    Play(5);  // 0.625 s: the endless one is in its second cycle
    // Skips what is left of the 3 s delay, but still starts the tween first, so the start callback
    // runs once.
    delayed.Complete();
    // An endless tween has no last cycle to jump to, so the current one serves as its end.
    endless.Complete();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(waiting.LocalPosition().x, 5.0f);
    EXPECT_EQ(looping.LocalPosition().x, 1.0f);  // the cycle it was in ends, at the end value
    EXPECT_FALSE(delayed.IsActive());
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, StaleHandlesNeverReachTheTweenThatReusesTheirRecord) {
    Transform& box = Make();
    Tween first = Tween::MoveLocal(box, {1, 0, 0}, 1.0f);
    // Frees the record before the next tween is made, so that one can take it over.
    first.Kill();
    Tween second = Tween::MoveLocal(box, {2, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // Without the shared record the rest of the test would prove nothing, so it stops here if the
    // indices differ. As the index is the same for both handles, it can't be what tells them
    // apart.
    ASSERT_EQ(first.Ref().Index, second.Ref().Index);  // the record was recycled

    // If these calls got through, the second tween would be waiting, paused or finished instead of
    // playing.
    first.SetDelay(10.0f).Pause();
    first.Kill(true);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsPlaying());
    Play(4);
    // Halfway to 2: the second tween kept its own time and end value.
    EXPECT_FLOAT_EQ(box.LocalPosition().x, 1.0f);

    // A handle that never had a tween accepts the same chain of calls and does nothing.
    Tween none;
    none.SetEase(Ease::InBack).OnComplete([] {}).Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.Duration(), 0.0f);
}

TEST_F(TweenTest, TimeFactorKeepsScaledTweensInRealTimeUnderSlowMotion) {
    Transform& scaled = Make("Scaled");
    Transform& unscaled = Make("Unscaled");
    Time::SetTimeScale(0.25f);
    // The factor undoes the slow motion: each frame gives a scaled tween 0.125 * 0.25 * 4 = 0.125
    // s.
    Tweens::SetTimeFactor(4.0f);
    Tween::MoveLocal(scaled, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tween::MoveLocal(unscaled, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUnscaled();

    Play(4);  // half a second of real time
    EXPECT_FLOAT_EQ(scaled.LocalPosition().x, 0.5f);
    // If the factor reached unscaled tweens, this one would already be at its end.
    EXPECT_FLOAT_EQ(unscaled.LocalPosition().x, 0.5f);  // real time, the factor left out

    Tweens::SetTimeFactor(1.0f);
    Play(2);  // a quarter second real, a sixteenth scaled
    // Without the factor two frames add 2 * 0.125 * 0.25 = 0.0625. The change applies to a tween
    // that is already running.
    EXPECT_FLOAT_EQ(scaled.LocalPosition().x, 0.5625f);
    EXPECT_FLOAT_EQ(unscaled.LocalPosition().x, 0.75f);

    LogCapture capture;
    // Each bad factor is refused with an error and the last good one stays. Infinity has to be
    // tested for by itself, since it passes a check for negative numbers.
    Tweens::SetTimeFactor(-1.0f);
    Tweens::SetTimeFactor(std::numeric_limits<float>::infinity());  // 1 / a time scale of 0
    Tweens::SetTimeFactor(std::nanf(""));
    EXPECT_EQ(capture.Count(LogLevel::Error), 3);
    EXPECT_EQ(Tweens::TimeFactor(), 1.0f);
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenWithoutCallbacks) {
    Object& object = World.CreateObject("Doomed");
    // A child of the doomed object, to show that tweens on objects below the destroyed one end as
    // well.
    Transform& child = World.CreateObject("Child", &object.GetTransform()).GetTransform();
    int calls = 0;
    auto count = [&] { ++calls; };
    Tween own =
        Tween::MoveLocal(object.GetTransform(), {1, 0, 0}, 1.0f).OnUpdate(count).OnComplete(count).OnKill(count);
    Tween ofChild = Tween::Scale(child, 2.0f, 1.0f).OnUpdate(count).OnComplete(count).OnKill(count);
    Play(1);
    // One update from each tween; neither has completed or been killed yet.
    EXPECT_EQ(calls, 2);

    World.Destroy(&object);
    // Checked before another frame runs: the handles must report the death at once.
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(ofChild.IsActive());
    // Made on an object that is already gone (its memory lasts until the end of the frame): nothing to play.
    EXPECT_FALSE(Tween::MoveLocal(object.GetTransform(), {1, 0, 0}, 1.0f).IsActive());
    // Killing them by hand (from the target's OnDestroy, say) stays silent too.
    own.Kill();
    // Even the completing form must not write to the target or run a callback.
    ofChild.Kill(true);

    // Goes past the 1 s the tweens would have taken; the count stays at the two updates from
    // before.
    Play(10);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, PropertyOfAComponentDiesWithTheComponent) {
    Object& object = World.CreateObject("Panel");
    Fader& fader = object.AddComponent<Fader>();
    int completes = 0;
    // The getter and setter receive the component as an argument, and its life bounds that of the
    // tween.
    Tween fade = Tween::To(
                     fader, [](Fader& f) { return f.Alpha; }, [](Fader& f, float a) { f.Alpha = a; }, 0.0f, 1.0f)
                     .SetEase(Ease::Linear)
                     .OnComplete([&] { ++completes; });
    Play(4);
    EXPECT_FLOAT_EQ(fader.Alpha, 0.5f);
    // Destroys just the component; its object stays. From here on the setter must not run, as it
    // would write to a component that is gone.
    World.Destroy(&fader);
    Play(8);
    EXPECT_FALSE(fade.IsActive());
    // The eight frames would have carried the fade past its end, so a completion would have shown
    // up here.
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, KillAllByTargetOrId) {
    Transform& box = Make("Box");
    Transform& other = Make("Other");
    Tween::MoveLocal(box, {1, 0, 0}, 1.0f);
    Tween::Scale(box, 2.0f, 1.0f);
    Tween::RotateLocal(box, Vector3(0, 90, 0), 1.0f);
    Tween survivor = Tween::MoveLocal(other, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // The id is an address, and the tween is found by comparing it; the number stored there plays
    // no part.
    int token = 0;
    Tween byId = Tween::Value(0.0f, 1.0f, 1.0f, [](float) {}).SetId(&token);

    // Returns how many tweens it killed: the move, the scale and the rotation on this object, not
    // the one on the other.
    EXPECT_EQ(Tweens::KillAll(box.GetObject()), 3);
    EXPECT_TRUE(survivor.IsActive());
    // A plain value tween has no target to be found by, so the id is the way to reach it.
    EXPECT_EQ(Tweens::KillById(&token), 1);
    EXPECT_FALSE(byId.IsActive());

    // No frame has run yet, so the tween completes straight from its beginning to its end.
    EXPECT_EQ(Tweens::KillAll(other.GetObject(), true), 1);
    EXPECT_EQ(other.LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, EulerRotationRawRunsPastFullTurnsShortestTakesTheShortArc) {
    Transform& wheel = Make("Wheel");
    Transform& dial = Make("Dial");
    // Two full turns end where they began: only a raw tween moves at all.
    Tween::RotateLocal(wheel, Vector3(0, 0, 720), 1.0f, RotationPath::Raw).SetEase(Ease::Linear);
    Tween::RotateLocal(dial, Vector3(0, 0, 350), 1.0f).SetEase(Ease::Linear);

    Play(2);
    // Raw turns the Euler numbers themselves: a quarter of 720 is 180. The shortest way between
    // equal orientations would not move.
    EXPECT_LT(Math::Angle(wheel.LocalRotation(), Math::FromEuler({0, 0, 180})), 0.01f);
    Play(1);
    EXPECT_LT(Math::Angle(wheel.LocalRotation(), Math::FromEuler({0, 0, 270})), 0.01f);
    Play(1);
    // One full turn done, which is the same orientation as at the start although the tween is just
    // halfway.
    EXPECT_LT(Math::Angle(wheel.LocalRotation(), Quaternion(1, 0, 0, 0)), 0.01f);
    EXPECT_NEAR(Math::ToEuler(dial.LocalRotation()).z, 355.0f, 1e-3f);  // -5: halfway along the short way to -10

    // 0.75 s, or 540 degrees: the second turn really is played, passing 180 again.
    Play(2);
    EXPECT_LT(Math::Angle(wheel.LocalRotation(), Math::FromEuler({0, 0, 180})), 0.01f);
    Play(2);
    EXPECT_LT(Math::Angle(wheel.LocalRotation(), Quaternion(1, 0, 0, 0)), 0.01f);
    EXPECT_LT(Math::Angle(dial.LocalRotation(), Math::FromEuler({0, 0, 350})), 0.01f);
}

TEST_F(TweenTest, RelativeEndsAndPlayingFromAValue) {
    Transform& box = Make("Box");
    Transform& icon = Make("Icon");
    Transform& arm = Make("Arm");
    box.SetLocalPosition({2, 0, 0});
    arm.SetLocalRotation(Math::AngleAxis(30, {0, 1, 0}));
    // The end is an offset from the start, so the box goes from 2 to 3, not to 1.
    Tween::MoveLocal(box, {1, 0, 0}, 0.5f).SetRelative();
    // Swaps the direction: the given 0 is where it starts, and the scale the icon has, 1, is where
    // it ends.
    Tween::Scale(icon, 0.0f, 0.5f).SetEase(Ease::Linear).SetFrom();
    // Relative rotations add up: 30 and 90 degrees about the same axis give 120.
    Tween::RotateLocal(arm, Math::AngleAxis(90, {0, 1, 0}), 0.5f).SetRelative();

    Play(1);
    EXPECT_EQ(icon.LocalScale(), Vector3(0.25f));  // from 0 up to its own scale
    Play(3);
    EXPECT_EQ(box.LocalPosition(), Vector3(3, 0, 0));
    EXPECT_EQ(icon.LocalScale(), Vector3(1.0f));
    EXPECT_LT(Math::Angle(arm.LocalRotation(), Math::AngleAxis(120, {0, 1, 0})), 0.01f);
}

TEST_F(TweenTest, PlainValuesAndAnyPropertyThroughGetterAndSetter) {
    // The callbacks write to these locals by reference, so the locals must outlive the frames
    // played below.
    std::vector<float> seen;
    Tween::Value(0.0f, 8.0f, 1.0f, [&](float x) { seen.push_back(x); }).SetEase(Ease::Linear);
    Color color = Color::White();
    Tween::To<Color>([&] { return color; }, [&](const Color& c) { color = c; }, Color::Clear(), 0.5f)
        .SetEase(Ease::Linear);
    Vector2 anchor{0.0f, 1.0f};
    Tween::To<Vector2>([&] { return anchor; }, [&](const Vector2& v) { anchor = v; }, Vector2{1.0f, 0.0f}, 0.5f)
        .SetEase(Ease::Linear);

    Play(2);
    // Each channel moves on its own, alpha like the colours: a quarter second of a half-second
    // fade is 0.5.
    EXPECT_FLOAT_EQ(color.a, 0.5f);
    EXPECT_FLOAT_EQ(color.r, 0.5f);
    EXPECT_EQ(anchor, Vector2(0.5f, 0.5f));
    Play(6);
    // One call per frame with the value reached. The start value, 0, is never passed, and the last
    // call gets exactly 8.
    EXPECT_EQ(seen, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(color, Color::Clear());
}

TEST_F(TweenTest, CurveAsEase) {
    Transform& box = Make("Box");
    Transform& plain = Make("Plain");
    // All of the way in the first half, then held.
    Tween::MoveLocal(box, {4, 0, 0}, 1.0f).SetEase(Curve::Linear(0.0f, 0.0f, 0.5f, 1.0f));
    LogCapture capture;
    Tween::MoveLocal(plain, {4, 0, 0}, 1.0f).SetEase(Curve());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "without keys"));

    Play(2);
    // The curve replaces the ease: at progress 0.25 it is at 0.5, half of the way to 4.
    EXPECT_FLOAT_EQ(box.LocalPosition().x, 2.0f);
    // A curve without keys plays as linear: 0.25 of 4 is 1. The default ease would give 1.75.
    EXPECT_FLOAT_EQ(plain.LocalPosition().x, 1.0f);
    Play(2);
    // The curve has reached 1 at half time, so the box arrives while the tween still has half a
    // second to run.
    EXPECT_FLOAT_EQ(box.LocalPosition().x, 4.0f);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    Transform& box = Make();
    Tween t = Tween::MoveLocal(box, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Play(2);
    t.Pause();
    // Paused is not finished: the handle stays alive but no longer counts as playing.
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Play(4);
    EXPECT_FLOAT_EQ(box.LocalPosition().x, 0.25f);
    t.Play();
    Play(2);
    // The four paused frames aren't made up for: 0.25 s before and 0.25 s after make a half.
    EXPECT_FLOAT_EQ(box.LocalPosition().x, 0.5f);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    Transform& box = Make("Box");
    Transform& self = Make("Self");
    Tween second;
    Tween::MoveLocal(box, {1, 0, 0}, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        // Made during the tween pass: it starts with the next frame.
        second = Tween::MoveLocal(box, {0, 0, 0}, 0.25f).SetEase(Ease::Linear);
    });
    // Declared before it is assigned, because its callback refers to the handle and uses it later,
    // during a frame.
    Tween selfKilling;
    int updates = 0;
    selfKilling = Tween::MoveLocal(self, {1, 0, 0}, 1.0f).OnUpdate([&] {
        if (++updates == 2) selfKilling.Kill();
    });

    Tween completesItself;
    int completes = 0;
    completesItself = Tween::MoveLocal(Make("Eager"), {1, 0, 0}, 1.0f)
                          .OnUpdate([&] { completesItself.Complete(); })
                          .OnComplete([&] { ++completes; });

    Play(2);
    // The first move ends in frame 2 and makes the second one there, which must not take a step in
    // that same frame.
    EXPECT_EQ(box.LocalPosition().x, 1.0f);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(completesItself.IsActive());
    Play(1);
    // The first step of the new tween, halfway from 1 back to 0.
    EXPECT_FLOAT_EQ(box.LocalPosition().x, 0.5f);
    // Killed in its second update, so the third frame brings no further one.
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(selfKilling.IsActive());
}

TEST_F(TweenTest, EachWorldHasItsOwnRunnerThatGoesWithIt) {
    TweenRunner& outer = TweenRunner::Of(World);
    // Asking again gives the same runner, not a new one.
    EXPECT_EQ(&TweenRunner::Of(World), &outer);
    Tween orphan;
    {
        // Written with its namespace because the fixture has a member called World.
        engine::World inner;
        Transform& box = inner.CreateObject("Box").GetTransform();
        orphan = Tween::MoveLocal(box, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
        // The newest world's runner is the current one, and it is where the tween above was made.
        EXPECT_EQ(&TweenRunner::Current(), &TweenRunner::Of(inner));
        EXPECT_NE(&TweenRunner::Of(inner), &outer);
        // Advances the inner world alone, so the outer runner has no part in it.
        inner.Frame(0.25f);
        EXPECT_FLOAT_EQ(box.LocalPosition().x, 0.25f);
        EXPECT_EQ(outer.ActiveCount(), 0u);
    }
    // The runner went with its world, yet the handle can still be asked, and killing through it
    // does nothing.
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill();
    // The outer world's runner takes over again once the inner world is gone.
    EXPECT_EQ(&TweenRunner::Current(), &outer);
}

TEST_F(TweenTest, BadDurationsAndDelaysAreLoggedAndZeroed) {
    Transform& box = Make();
    LogCapture capture;
    // One error for the negative duration and one for the delay that isn't a number; both become
    // 0.
    Tween t = Tween::MoveLocal(box, {1, 0, 0}, -2.0f).SetDelay(std::nanf(""));
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_EQ(t.Duration(), 0.0f);
    // With no length and no delay left, the tween lands on its end in the first frame.
    Play(1);
    EXPECT_EQ(box.LocalPosition().x, 1.0f);
}
