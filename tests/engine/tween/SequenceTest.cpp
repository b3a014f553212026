/*
 * Plays sequences, which place tweens, callbacks and pauses on one timeline, through a test world
 * in fixed steps of 1/8 s. A test builds its sequence, advances some frames, then compares
 * positions with values worked out by hand. Callbacks made by Note add their name and frame number
 * to Events, so one comparison checks what ran, when and in which order. An event at time x shows
 * up in frame x * 8, counted from the frame after the sequence was made.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Steps of 1/8 s are exact in binary: frame n ends at n / 8 seconds.
constexpr float c_Step = 0.125f;

// Gives each test a fresh world and its own event list. The callbacks from Note point back at the
// fixture, so they must not run after it is gone.
class SequenceTest : public testing_support::WorldTest {
protected:
    Transform& Make(const char* name) { return World.CreateObject(name).GetTransform(); }
    void Play(int frames) { Step(frames, c_Step); }

    // Records what happened and in which frame.
    std::function<void()> Note(std::string what) {
        // The frame number is read when the callback runs, not when Note is called. The text is
        // copied into the callback, so a temporary string is fine.
        return [this, what] { Events.push_back(what + "@" + std::to_string(Time::FrameCount())); };
    }
    // Linear, so the position is simply the share of the time passed: a slide to 1 over 0.5 s
    // moves 0.25 per frame.
    static Tween Slide(Transform& t, float x, float seconds) {
        return Tween::MoveLocal(t, {x, 0, 0}, seconds).SetEase(Ease::Linear);
    }

    std::vector<std::string> Events;
};

// Compares orientations rather than Euler numbers, so 735 and 15 degrees count as the same.
float AngleTo(const Transform& t, float zDegrees) {
    return Math::Angle(t.LocalRotation(), Math::FromEuler({0, 0, zDegrees}));
}

}  // namespace

TEST_F(SequenceTest, ItemsAndCallbacksRunAtExactTimes) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    Sequence s = Sequence::Create();
    s.Append(Slide(a, 1, 0.5f).OnStart(Note("a-start")).OnComplete(Note("a-done")))  // 0 .. 0.5
        .AppendCallback(Note("half"))                                                 // 0.5
        .Insert(0.25f, Slide(b, 1, 0.5f).OnStart(Note("b-start")).OnComplete(Note("b-done")))  // 0.25 .. 0.75
        .AppendInterval(0.5f)
        .AppendCallback(Note("last"))  // 1.25
        .OnStart(Note("start"))
        .OnComplete(Note("done"));
    // The inserted slide moves the end from 0.5 to 0.75, and the interval is counted from there:
    // 0.75 + 0.5 = 1.25.
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);

    Play(3);  // 0.375 s
    EXPECT_FLOAT_EQ(a.LocalPosition().x, 0.75f);
    // This slide began at 0.25, so it has played 0.125 of its 0.5 s.
    EXPECT_FLOAT_EQ(b.LocalPosition().x, 0.25f);
    Play(7);
    // Within one frame the order follows the timeline: a tween ending at 0.5 reports before the
    // callback appended after it. The sequence's own start comes before its first item and its own
    // completion after its last.
    EXPECT_EQ(Events, (std::vector<std::string>{"start@1", "a-start@1", "b-start@2", "a-done@4", "half@4",
                                                "b-done@6", "last@10", "done@10"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweensCaptureTheirStartWhenTheHeadReachesThem) {
    Transform& box = Make("Box");
    Sequence s = Sequence::Create();
    s.Append(Slide(box, 10, 0.5f))
        .Append(Slide(box, 4, 0.5f))
        .Join(Tween::Scale(box, 3.0f, 0.5f).SetEase(Ease::Linear));
    Play(6);  // 0.75 s: halfway through the second slide, which began at 10
    // Had the second slide read its start when it was made, it would run from 0 to 4 and stand at
    // 2 here.
    EXPECT_FLOAT_EQ(box.LocalPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(box.LocalScale().x, 2.0f);  // joined: began with the second slide
}

TEST_F(SequenceTest, OneEaseBendsTheWholeTimeline) {
    Transform& box = Make("Box");
    Sequence::Create().Append(Slide(box, 1, 0.5f)).Append(Slide(box, 2, 0.5f)).SetEase(Ease::OutQuad);
    Play(2);  // 0.25 s: the head is at OutQuad(0.25) = 0.4375 s
    // The sequence lasts 1 s, so its progress equals its time. The slides stay linear under the
    // bent head: 0.4375 of 0.5 s is 0.875 of the first one.
    EXPECT_FLOAT_EQ(box.LocalPosition().x, 0.875f);
    Play(2);  // 0.5 s: the head is at 0.75 s
    // OutQuad(0.5) is 0.75, which is halfway through the second slide, from 1 to 2.
    EXPECT_FLOAT_EQ(box.LocalPosition().x, 1.5f);
    Play(4);
    EXPECT_EQ(box.LocalPosition().x, 2.0f);
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheCapturedStarts) {
    Transform& button = Make("Button");
    int beats = 0;
    int atZero = 0;
    Sequence pulse = Sequence::Create();
    pulse.Append(Tween::Scale(button, 1.5f, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::Scale(button, 1.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++beats; })
        .InsertCallback(0.0f, [&] { ++atZero; })
        .SetLoops(-1);
    Play(10);  // 1.25 s
    // A quarter second into the second cycle, so halfway from 1 to 1.5. The first scale starts
    // again from the 1 it captured in the first cycle.
    EXPECT_FLOAT_EQ(button.LocalScale().x, 1.25f);
    EXPECT_EQ(beats, 1);
    // Once in the first frame and once when the second cycle began at 1 s.
    EXPECT_EQ(atZero, 2);
    Play(6);  // 2 s: the second beat, then back to the start
    EXPECT_EQ(beats, 2);
    // Frame 16 ends the second cycle and opens the third, so the callbacks at the end and at time
    // 0 both run in it.
    EXPECT_EQ(atZero, 3);
    EXPECT_FLOAT_EQ(button.LocalScale().x, 1.0f);
    EXPECT_TRUE(pulse.IsActive());
    // An endless sequence doesn't finish by itself, and its callbacks hold references to this
    // test's locals.
    pulse.Kill();
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(SequenceTest, YoyoPlaysBackRunningCallbacksBothWays) {
    Transform& box = Make("Box");
    int passes = 0;
    int completes = 0;
    Sequence::Create()
        .Append(Slide(box, 1, 0.5f))
        .InsertCallback(0.25f, [&] { ++passes; })
        .SetLoops(2, LoopMode::Yoyo)
        .OnComplete([&] { ++completes; });
    Play(5);  // 0.625 s: on the way back
    // The turn is at 0.5 s; 0.125 s of the way back takes off a quarter.
    EXPECT_FLOAT_EQ(box.LocalPosition().x, 0.75f);
    EXPECT_EQ(passes, 1);
    Play(3);
    EXPECT_EQ(box.LocalPosition().x, 0.0f);
    // The head crosses 0.25 a second time on its way back, at 0.5 + 0.25 = 0.75 s.
    EXPECT_EQ(passes, 2);
    // The way out and the way back are two loops of one sequence, so completion is reported once,
    // at 1 s.
    EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTest, KillLeavesEverythingWhereItIsKillCompletePlaysItOut) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    Transform& c = Make("C");
    Transform& d = Make("D");
    Tween first = Slide(a, 1, 0.5f);
    // This callback is there to prove that it stays silent: its name must not appear in the events
    // below.
    Tween second = Slide(b, 1, 0.5f).OnKill(Note("nested-kill"));
    Sequence stopped = Sequence::Create();
    stopped.Append(first).AppendCallback(Note("stopped-cb")).Append(second).OnComplete(Note("stopped-done")).OnKill(
        Note("stopped-kill"));
    Sequence finished = Sequence::Create();
    finished.Append(Slide(c, 1, 0.5f))
        .AppendCallback(Note("finished-cb"))
        .Append(Slide(d, 1, 0.5f).OnComplete(Note("d-done")))
        .OnComplete(Note("finished-done"))
        .OnKill(Note("finished-kill"));

    Play(2);
    // At 0.25 s the first slide is halfway and the second hasn't begun, so a stays at 0.5 and b at
    // 0.
    stopped.Kill();
    // Runs the rest at once, without another frame: both slides land on their ends, and the notes
    // carry frame 2. The completion callback comes before the kill callback.
    finished.Kill(true);
    EXPECT_FLOAT_EQ(a.LocalPosition().x, 0.5f);
    EXPECT_EQ(b.LocalPosition().x, 0.0f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(c.LocalPosition().x, 1.0f);
    EXPECT_EQ(d.LocalPosition().x, 1.0f);
    // Nested tweens go silently with their sequence; what was still ahead of the completed one ran, in order.
    EXPECT_EQ(Events, (std::vector<std::string>{"stopped-kill@2", "finished-cb@2", "d-done@2", "finished-done@2",
                                                "finished-kill@2"}));
    // Goes well past the old end of both sequences, to show that nothing runs late or twice.
    Play(8);
    EXPECT_EQ(Events.size(), 5u);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(SequenceTest, RawRotationsZeroLengthTweensAndIntervals) {
    Transform& wheel = Make("Wheel");
    int updates = 0;
    Sequence spin = Sequence::Create();
    spin.Append(Tween::RotateLocal(wheel, Vector3(0, 0, -15), 0.5f, RotationPath::Raw).SetEase(Ease::Linear))
        .Append(Tween::RotateLocal(wheel, Vector3(0, 0, 735), 1.0f, RotationPath::Raw)
                    .SetEase(Ease::OutQuart)
                    .OnComplete(Note("selected")))
        .AppendInterval(1.0f)
        .Append(Tween::RotateLocal(wheel, Vector3(0, 0, 450), 0.0f, RotationPath::Raw).OnComplete(Note("snapped")))
        .AppendCallback(Note("end"))
        .OnUpdate([&] { ++updates; });
    // The zero-length turn adds nothing: 0.5 + 1 + 1 + 0.
    EXPECT_FLOAT_EQ(spin.Duration(), 2.5f);

    Play(4);
    EXPECT_LT(AngleTo(wheel, -15), 0.01f);
    Play(4);  // halfway: the spin read its start as 345 and has covered OutQuart(0.5) of the 390 degrees to 735
    // The start matters here: from -15 the way to 735 would be 750 degrees, putting the wheel at
    // 688.125 instead of 710.625.
    EXPECT_LT(AngleTo(wheel, 345 + 390 * 0.9375f), 0.01f);
    Play(4);
    EXPECT_LT(AngleTo(wheel, 735), 0.01f);
    Play(8);
    EXPECT_LT(AngleTo(wheel, 450), 0.01f);
    // The second turn ends at 1.5 s, frame 12. The snap and the callback share 2.5 s and keep the
    // order in which they were appended.
    EXPECT_EQ(Events, (std::vector<std::string>{"selected@12", "snapped@20", "end@20"}));
    // One update for each frame, those of the interval included.
    EXPECT_EQ(updates, 20);
    EXPECT_FALSE(spin.IsActive());
}

TEST_F(SequenceTest, RefusesTweensThatCannotJoin) {
    Transform& box = Make("Box");
    Transform& other = Make("Other");
    Tween playing = Slide(box, 1, 1.0f);
    // One frame is enough to make this tween one that has already started, which a sequence
    // doesn't take.
    Play(1);
    Sequence s = Sequence::Create();
    Sequence t = Sequence::Create();
    Tween shared = Slide(other, 1, 0.5f);
    Tween endless = Tween::Scale(other, 2.0f, 0.5f).SetLoops(-1, LoopMode::Yoyo);

    LogCapture capture;
    // Of these five appends just the first one of shared is taken. A started tween, the sequence
    // itself, a tween that already belongs to another sequence and an empty handle leave the
    // timeline as it was.
    s.Append(playing);
    s.Append(s);
    s.Append(shared);
    t.Append(shared);
    s.Append(Tween{});
    EXPECT_EQ(capture.Count(LogLevel::Error), 3);
    s.Join(endless);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "plays once"));

    // The endless tween counts as a single cycle of 0.5 s beside the shared one, so the duration
    // stays finite.
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Play(3);
    EXPECT_FLOAT_EQ(box.LocalPosition().x, 0.5f);  // kept playing on its own
    // The fourth frame since s was made: 0.5 s, its end. The joined tween finishes with it
    // although it was set to loop forever.
    Play(1);
    EXPECT_FALSE(endless.IsActive());
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, EmptySequenceCompletesAtItsFirstFrame) {
    Sequence s = Sequence::Create().OnStart(Note("start")).OnComplete(Note("done"));
    // With no length it is still alive until a frame runs it, which leaves time to add items after
    // creating it.
    EXPECT_TRUE(s.IsActive());
    Play(1);
    EXPECT_EQ(Events, (std::vector<std::string>{"start@1", "done@1"}));
    EXPECT_FALSE(s.IsActive());
    s.Append(Slide(Make("Late"), 1, 0.5f));  // a finished sequence takes nothing more
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, DestroyedTargetsInsideAndOfASequence) {
    Object& a = World.CreateObject("A");
    Object& b = World.CreateObject("B");
    Object& owner = World.CreateObject("Owner");
    Sequence survives = Sequence::Create();
    survives.Append(Slide(a.GetTransform(), 1, 0.5f).OnComplete(Note("a-done")))
        .Append(Slide(b.GetTransform(), 1, 0.5f))
        .AppendCallback(Note("cb"))
        .OnComplete(Note("done"));
    Sequence dies = Sequence::Create();
    dies.Append(Slide(b.GetTransform(), 2, 0.5f)).AppendCallback(Note("dies-cb")).SetTarget(&owner).OnKill(
        Note("dies-kill"));

    // Both sequences move b or a in this frame: dies takes b to 0.5 on its way to 2.
    Play(1);
    World.Destroy(&a);
    World.Destroy(&owner);
    // The target set on the sequence decides its life, though b, which it moves, still exists. It
    // goes without its kill callback.
    EXPECT_FALSE(dies.IsActive());
    Play(8);
    EXPECT_FALSE(survives.IsActive());
    EXPECT_EQ(b.GetTransform().LocalPosition().x, 1.0f);
    // The slide of the destroyed object is dropped without its completion callback but keeps its
    // time slot: the callback after both slides still runs at 1 s, frame 8.
    EXPECT_EQ(Events, (std::vector<std::string>{"cb@8", "done@8"}));
}

TEST_F(SequenceTest, ItemsAddedWhilePlayingStartAtThePlayHead) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    Sequence s = Sequence::Create();
    // The callback runs at 0.25 s and appends at the current end, 1 s, hence frame 8 below. It
    // reaches the sequence through the handle s, so s has to stay in scope while it plays.
    s.Append(Slide(a, 1, 1.0f)).InsertCallback(0.25f, [&] { s.AppendCallback(Note("added-from-callback")); });
    // A callback added by the last one, at the very end, still runs before its sequence completes.
    Sequence tail = Sequence::Create();
    // The slide ends in frame 2, and the callback there adds another at that same time. The
    // sequence stays open for one more frame to run it, so both of its notes say 3.
    tail.Append(Slide(Make("C"), 1, 0.25f))
        .AppendCallback([&] { tail.AppendCallback(Note("after-the-end")); })
        .OnComplete(Note("tail-done"));
    Play(4);
    // Time 0 has passed: these play from the head, at 0.5.
    s.Insert(0.0f, Slide(b, 1, 0.5f));
    // Doesn't run on the spot but in the next frame, 5.
    s.InsertCallback(0.0f, Note("overdue"));
    Play(2);
    // Moved to begin at 0.5 s, the slide is halfway at 0.75 s and ends together with a's slide at
    // 1 s.
    EXPECT_FLOAT_EQ(b.LocalPosition().x, 0.5f);
    Play(2);
    EXPECT_EQ(b.LocalPosition().x, 1.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(tail.IsActive());
    EXPECT_EQ(Events, (std::vector<std::string>{"after-the-end@3", "tail-done@3", "overdue@5",
                                                "added-from-callback@8"}));
}

TEST_F(SequenceTest, DelayedSequenceKilledBeforeItStarts) {
    Transform& button = Make("Button");
    int starts = 0;
    Sequence s = Sequence::Create();
    s.SetDelay(3.0f).Append(Tween::Scale(button, 2.0f, 0.5f)).OnStart([&] { ++starts; });
    Play(8);
    // Waiting out the delay counts as playing: 1 s of 3 s has passed.
    EXPECT_TRUE(s.IsPlaying());
    s.Kill();
    // Reaches 4.75 s in total, past the moment when the delay and the tween would have ended.
    Play(30);
    EXPECT_EQ(button.LocalScale(), Vector3(1.0f));
    EXPECT_EQ(starts, 0);
}

TEST_F(SequenceTest, NestedSequencesAndPrependedIntervals) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    Sequence inner = Sequence::Create();
    inner.Append(Slide(b, 1, 0.5f)).AppendCallback(Note("inner-end"));
    Sequence outer = Sequence::Create();
    outer.Append(Slide(a, 1, 0.5f)).Append(inner).PrependInterval(0.25f).OnComplete(Note("outer-end"));
    // The prepended interval shifts what was already there: a moves from 0.25 to 0.75 and the
    // inner sequence plays from 0.75 to 1.25.
    EXPECT_FLOAT_EQ(outer.Duration(), 1.25f);
    Play(2);
    EXPECT_EQ(a.LocalPosition().x, 0.0f);
    Play(6);  // 1 s: the inner sequence is halfway
    EXPECT_FLOAT_EQ(b.LocalPosition().x, 0.5f);
    // Pausing a nested sequence has no effect; if it did, the inner end would be missing from
    // frame 10.
    inner.Pause();  // follows its sequence
    Play(2);
    EXPECT_EQ(Events, (std::vector<std::string>{"inner-end@10", "outer-end@10"}));
}

TEST_F(SequenceTest, CompletingFromItsOwnCallbackRunsEverythingOnce) {
    Transform& box = Make("Box");
    Sequence s = Sequence::Create();
    s.Append(Slide(box, 1, 0.5f))
        .InsertCallback(0.25f, [&] {
            Events.push_back("early");
            // Called from inside the sequence's own playback, at 0.25 s. The remaining items must
            // run once, not again when the interrupted pass goes on.
            s.Complete();
        })
        .AppendCallback(Note("late"))
        .OnComplete(Note("done"));
    Play(4);
    EXPECT_EQ(box.LocalPosition().x, 1.0f);
    // What was due at 0.5 s is pulled into frame 2, and the two frames after it add nothing.
    EXPECT_EQ(Events, (std::vector<std::string>{"early", "late@2", "done@2"}));
    EXPECT_FALSE(s.IsActive());
}
