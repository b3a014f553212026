#include "engine/core/Event.h"
#include "tests/support/TestWorld.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> g_Log;

struct Listener {
    std::string Name;
    Event<int>* Source = nullptr;
    void OnValue(int v) { g_Log.push_back(Name + ":" + std::to_string(v)); }
    void RemoveSelf(int v) {
        g_Log.push_back(Name + "-once:" + std::to_string(v));
        Source->Remove<&Listener::RemoveSelf>(this);
    }
};

void FreeHandler(int v) { g_Log.push_back("free:" + std::to_string(v)); }

struct ListeningComponent : Component {
    void OnValue(int v) { g_Log.push_back("component:" + std::to_string(v)); }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { g_Log.clear(); }
};

}  // namespace

TEST_F(EventTest, DuplicatesRunTwiceAndRemoveTakesOneCopy) {
    Event<int> e;
    Listener a{"a"};
    e.Add<&Listener::OnValue>(&a);
    e.Add<&Listener::OnValue>(&a);
    e.Add<&FreeHandler>();
    e.Raise(1);
    e.Remove<&Listener::OnValue>(&a);
    e.Remove<&FreeHandler>();
    e.Raise(2);
    EXPECT_EQ(g_Log, (std::vector<std::string>{"a:1", "a:1", "free:1", "a:2"}));
}

TEST_F(EventTest, HandlersAddedDuringRaiseWaitAndRemovedOnesAreSkipped) {
    Event<int> e;
    Listener a{"a", &e}, b{"b", &e}, late{"late", &e};
    e.Add<&Listener::RemoveSelf>(&a);
    Connection adder = e.Connect([&](int) { e.Add<&Listener::OnValue>(&late); });
    Connection remover = e.Connect([&](int) { e.Remove<&Listener::OnValue>(&b); });
    e.Add<&Listener::OnValue>(&b);
    e.Raise(1);
    EXPECT_EQ(g_Log, (std::vector<std::string>{"a-once:1"}));
    g_Log.clear();
    adder.Reset();
    e.Raise(2);
    EXPECT_EQ(g_Log, (std::vector<std::string>{"late:2"}));
}

TEST_F(EventTest, ScopedConnectionDisconnectsAndSurvivesTheEvent) {
    Connection outer;
    {
        Event<int> e;
        {
            Connection c = e.Connect([](int v) { g_Log.push_back("c:" + std::to_string(v)); });
            e.Raise(1);
        }
        e.Raise(2);
        outer = e.Connect([](int) {});
        EXPECT_EQ(e.HandlerCount(), 1u);
    }
    outer.Reset();  // the event is gone; this must not touch it
    EXPECT_EQ(g_Log, (std::vector<std::string>{"c:1"}));
}

TEST_F(EventTest, HandlerOfDestroyedComponentIsSkipped) {
    World world;
    Event<int> e;
    auto& c = world.CreateObject("o").AddComponent<ListeningComponent>();
    e.Add<&ListeningComponent::OnValue>(&c);
    e.Raise(1);
    world.Destroy(&c.GetObject());
    e.Raise(2);
    world.Frame(0.02f);
    e.Raise(3);  // freed by now: a dangling call would be caught by the sanitizers
    EXPECT_EQ(g_Log, (std::vector<std::string>{"component:1"}));
}

TEST_F(EventTest, ReentrantRaiseSeesTheSameHandlers) {
    Event<int> e;
    int depth = 0;
    Connection c = e.Connect([&](int v) {
        std::string entry = "v";
        entry += std::to_string(v);
        g_Log.push_back(entry);
        if (depth++ == 0) e.Raise(v + 1);
    });
    e.Raise(1);
    EXPECT_EQ(g_Log, (std::vector<std::string>{"v1", "v2"}));
}

// An owner disposed of from its own event (a timer deleted from its Stopped): the raise ends at once, later
// handlers do not run, and the running handler may still use what it captured. The sanitizer build catches
// any read of the freed event.
TEST_F(EventTest, HandlerMayDestroyTheEventItRunsFrom) {
    struct Owner {
        Event<int> Changed;
        void Dispose(int) { delete this; }
    };
    auto* owner = new Owner;
    const std::string tag = "captured";
    Connection first = owner->Changed.Connect([&owner, tag](int v) {
        delete std::exchange(owner, nullptr);
        g_Log.push_back(tag + ":" + std::to_string(v));  // the closure outlives the event that held it
    });
    Connection second = owner->Changed.Connect([](int) { g_Log.push_back("second"); });
    EXPECT_FALSE(owner->Changed.Raise(1));
    EXPECT_EQ(owner, nullptr);
    first.Reset();  // the event is gone; this must not touch it
    second.Reset();

    auto* member = new Owner;
    member->Changed.Add<&Owner::Dispose>(member);
    Connection never = member->Changed.Connect([](int) { g_Log.push_back("never"); });
    EXPECT_FALSE(member->Changed.Raise(2));
    EXPECT_EQ(g_Log, (std::vector<std::string>{"captured:1"}));
}

TEST_F(EventTest, DestroyedInsideANestedRaise) {
    auto e = std::make_unique<Event<int>>();
    Event<int>* raw = e.get();
    const std::string tag = "outer";
    Connection reraise = raw->Connect([raw, tag](int v) {
        g_Log.push_back(tag + ":" + std::to_string(v));
        if (v != 1) return;
        if (!raw->Raise(2)) g_Log.push_back(tag + " after");  // this closure runs in both raises
    });
    Connection destroy = raw->Connect([&e](int v) {
        g_Log.push_back("destroy:" + std::to_string(v));
        if (v == 2) e.reset();
    });
    EXPECT_FALSE(raw->Raise(1));
    EXPECT_EQ(g_Log, (std::vector<std::string>{"outer:1", "outer:2", "destroy:2", "outer after"}));
}
