// Timers and action sequences on the virtual clock: whatever the frame
// length, calls fall due at the same virtual times and never drift.
#include <cmath>

#include "EngineFixture.h"
#include "engine/actions/Action.h"

namespace enginetest {
namespace {

class TimingTest : public EngineTest, public ::testing::WithParamInterface<float> {};

// Calls that should have happened by virtual time t for calls at
// first, first + step, ... (count of them).
int dueBy(double t, double first, double step, int count) {
    if (t + 1e-6 < first) return 0;
    return std::min(count, int(std::floor((t - first) / step + 1e-6)) + 1);
}

TEST_P(TimingTest, CallAndWaitSequenceRepeatedFiresWithoutDrift) {
    const float frame = GetParam();
    const int n = 20;
    int calls = 0;
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(Repeat::create(
        Sequence::create({CallFunc::create([&] { ++calls; }), DelayTime::create(0.06f)}), n + 1));
    // Frame by frame the count matches calls at 0, 0.06, 0.12 ...
    for (int i = 0; i < int(2.0f / frame); ++i) {
        director()->tick(frame);
        ASSERT_EQ(calls, dueBy(director()->getTotalTime(), 0, 0.06, n + 1)) << "at " << director()->getTotalTime();
    }
    EXPECT_EQ(calls, n + 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_P(TimingTest, TimersHonourIntervalRunsAndDelay) {
    const float frame = GetParam();
    struct Case {
        float interval;
        int runs;
        float delay;
        double first;  // virtual time of the first call
    };
    const Case cases[] = {
        {0.06f, Node::kForever, 0, 0.06},  // first call one interval after scheduling
        {0.2f, 6, 0.5f, 0.5},              // first after the delay, then every interval
        {0.05f, 4, 0.1f, 0.1},
        {1.0f, 3, 0, 1.0},
    };
    int calls[4] = {};
    Node* node = Node::create();
    scene->addChild(node);
    for (int i = 0; i < 4; ++i)
        node->schedule("t" + std::to_string(i), [&, i](float dt) {
            EXPECT_FLOAT_EQ(dt, cases[i].interval);
            ++calls[i];
        }, cases[i].interval, cases[i].runs, cases[i].delay);

    for (int f = 0; f < int(4.0f / frame); ++f) {
        director()->tick(frame);
        double t = director()->getTotalTime();
        for (int i = 0; i < 4; ++i) {
            int count = cases[i].runs == Node::kForever ? 1 << 20 : cases[i].runs;
            ASSERT_EQ(calls[i], dueBy(t, cases[i].first, cases[i].interval, count)) << "timer " << i << " at " << t;
        }
    }
    EXPECT_TRUE(node->isScheduled("t0"));
    EXPECT_FALSE(node->isScheduled("t1"));  // done after its runs
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, TimingTest, ::testing::Values(1.0f / 60, 1.0f / 7));

TEST_F(EngineTest, ScheduleOnceFiresOnceAfterItsDelay) {
    int calls = 0;
    Node* node = Node::create();
    scene->addChild(node);
    node->scheduleOnce("once", [&](float) { ++calls; }, 0.5f);
    advance(0.49, 1.0f / 60);
    EXPECT_EQ(calls, 0);
    advance(2.0, 1.0f / 60);
    EXPECT_EQ(calls, 1);
}

TEST_F(EngineTest, TimerCanUnscheduleAndRescheduleItselfFromItsCall) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<std::string> log;
    node->schedule("a", [&](float) {
        log.push_back("a");
        node->unschedule("a");
        node->schedule("b", [&](float) { log.push_back("b"); }, 0.1f, 2);
    }, 0.1f);
    advance(1.0, 1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(EngineTest, ReschedulingAKeyReplacesTheTimer) {
    Node* node = Node::create();
    scene->addChild(node);
    int first = 0, second = 0;
    node->schedule("k", [&](float) { ++first; }, 0.1f);
    node->schedule("k", [&](float) { ++second; }, 0.1f);
    advance(0.55, 1.0f / 60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 5);
}

TEST_F(EngineTest, TimersAndActionsWaitWhileTheNodeIsNotInTheRunningScene) {
    int timer = 0, action = 0;
    Node* node = Node::create();
    node->retain();
    node->schedule("t", [&](float) { ++timer; }, 0.1f);
    node->runAction(Sequence::create({DelayTime::create(0.15f), CallFunc::create([&] { ++action; })}));
    advance(1.0, 1.0f / 60);  // not in a scene yet
    EXPECT_EQ(timer + action, 0);

    scene->addChild(node);
    advance(0.25, 1.0f / 60);
    EXPECT_EQ(timer, 2);
    EXPECT_EQ(action, 1);

    scene->removeChild(node, false);  // leaves without cleanup: paused
    advance(1.0, 1.0f / 60);
    EXPECT_EQ(timer, 2);
    scene->addChild(node);
    advance(0.1, 1.0f / 60);
    EXPECT_EQ(timer, 3);
    node->release();
}

TEST_F(EngineTest, RemovingANodeWithCleanupStopsItsActionsAndTimersForGood) {
    int calls = 0;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    child->schedule("t", [&](float) { ++calls; }, 0.1f);
    child->runAction(Sequence::create({DelayTime::create(0.3f), CallFunc::create([&] { ++calls; })}));
    Ptr<Node> keep(parent);
    parent->removeFromParent();
    EXPECT_FALSE(child->isScheduled("t"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0);
    scene->addChild(parent);
    advance(1.0, 1.0f / 60);
    EXPECT_EQ(calls, 0);
}

TEST_F(EngineTest, ActionsAndTimersStartedDuringAFrameBeginWithTheNextFrame) {
    // A call-back that starts a move: the move takes its first step in the
    // next frame, so it ends exactly one duration after the call.
    Node* node = Node::create();
    scene->addChild(node);
    node->scheduleOnce("start", [&](float) { node->runAction(MoveBy::create(0.5f, {100, 0})); }, 0.1f);
    advance(0.1, 0.05f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    advance(0.25, 0.05f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    advance(0.25, 0.05f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
}

}  // namespace
}  // namespace enginetest
