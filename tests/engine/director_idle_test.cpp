// A window draws only what changed: the Director tells when anything is live
// (actions, fades, every-frame timers, touches, new scenes, queued work), when
// the next timer or the end of a wait falls due, whether only endless loops
// move (ambient motion), and draws a frame only when it may look different.
#include <atomic>
#include <cmath>
#include <thread>

#include "EngineFixture.h"
#include "engine/actions/Action.h"

namespace enginetest {
namespace {

// Counts a frame whenever the Director begins one, after passing the call on to the recording
// renderer. In these tests "drawn" means that beginFrame was called, whatever was drawn in it.
class CountingRenderer : public RecordingRenderer {
public:
    int frames = 0;
    void beginFrame(const Color4B& c) override {
        RecordingRenderer::beginFrame(c);
        ++frames;
    }
};

// Starts each test from a still scene with frame saving on, so any frame counted later comes from
// what the test itself did.
class DirectorIdle : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director()->setRenderer(&renderer);
        director()->setDrawOnlyChanges(true);
        settle();
    }
    // The frames a new scene draws are over.
    void settle() {
        // Setting up the scene and the renderer leaves frames still to be drawn; the ticks use
        // them up before the count goes back to 0.
        for (int i = 0; i < 3; ++i) director()->tick(1 / 60.f);
        renderer.frames = 0;
    }
    // Frames drawn in `n` ticks of 1/60 s.
    int framesIn(int n) {
        // Takes the difference from the count before, so calls can follow one another without a
        // reset.
        int before = renderer.frames;
        for (int i = 0; i < n; ++i) director()->tick(1 / 60.f);
        return renderer.frames - before;
    }
    CountingRenderer renderer;
};

// Infinity is the answer for "no timer at all", which a caller has to tell apart from a long wait.
TEST_F(DirectorIdle, AStillSceneDrawsNothingAndHasNoTimerDue) {
    Node* n = Node::create();
    scene->addChild(n);
    director()->setNeedsRedraw();
    EXPECT_EQ(framesIn(1), 1) << "a redraw asked for";
    EXPECT_EQ(framesIn(30), 0);
    EXPECT_FALSE(director()->isLive());
    EXPECT_TRUE(std::isinf(director()->secondsToNextTimer()));
}

TEST_F(DirectorIdle, EveryTickDrawsWhenNotAskedToSaveFrames) {
    director()->setDrawOnlyChanges(false);
    EXPECT_EQ(framesIn(5), 5);
}

TEST_F(DirectorIdle, AnActionIsLiveAndDrawnUntilItEnds) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(0.5f, {100, 0}));
    EXPECT_TRUE(director()->isLive()) << "live from the start, before its first step";
    EXPECT_EQ(framesIn(30), 30);
    // The 30 ticks above add up to the action's 0.5 s. The bound allows for rounding, which may
    // leave the last step to one more tick.
    EXPECT_LE(framesIn(2), 1) << "the frame of its last step, then nothing";
    EXPECT_FALSE(director()->isLive());
    EXPECT_EQ(framesIn(10), 0);
}

TEST_F(DirectorIdle, AWaitInASequenceSleepsUntilWhatFollowsIt) {
    Node* n = Node::create();
    scene->addChild(n);
    // After two ticks of 0.5 s, 2 s of the 3 s wait are left. The tick of 2 s ends the wait, and
    // the fade's 1 s then takes 60 ticks, each of them drawn.
    n->runAction(Sequence::create({DelayTime::create(3), FadeOut::create(1)}));
    director()->tick(0.5f);
    director()->tick(0.5f);  // the frame after the one that added it
    EXPECT_FALSE(director()->isLive());
    EXPECT_NEAR(director()->secondsToNextTimer(), 2.0, 1e-6);
    renderer.frames = 0;
    director()->tick(2.0f);
    EXPECT_TRUE(director()->isLive()) << "the fade runs";
    EXPECT_FALSE(director()->isOnlyAmbient());
    EXPECT_EQ(framesIn(60), 60);
    EXPECT_EQ(n->getOpacity(), 0);
}

// Ambient means that everything live is an endless loop. A single action with an end switches it
// off at once, before any tick, and 40 ticks (0.67 s) outlast the 0.5 s move and bring it back.
TEST_F(DirectorIdle, EndlessLoopsAloneAreAmbient) {
    Node* shine = Node::create();
    scene->addChild(shine);
    shine->runAction(RepeatForever::create(RotateBy::create(36, 360)));
    director()->tick(1 / 60.f);
    EXPECT_TRUE(director()->isLive());
    EXPECT_TRUE(director()->isOnlyAmbient());
    Node* mover = Node::create();
    scene->addChild(mover);
    mover->runAction(MoveBy::create(0.5f, {10, 0}));
    EXPECT_FALSE(director()->isOnlyAmbient()) << "an ending move is drawn at the full rate";
    framesIn(40);
    EXPECT_TRUE(director()->isOnlyAmbient());
}

// A timer with an interval does not make the Director live; it only sets the time to wake. A tick
// of 0.25 s leaves 0.75 s of the 1 s interval, and a tick of just that length makes the call,
// draws one frame and starts a new interval.
TEST_F(DirectorIdle, ASlowTimerSleepsUntilItIsDueAndItsCallIsDrawn) {
    int calls = 0;
    scene->schedule("clock", [&](float) { ++calls; }, 1.0f);
    director()->tick(0.25f);
    EXPECT_FALSE(director()->isLive());
    EXPECT_NEAR(director()->secondsToNextTimer(), 0.75, 1e-6);
    renderer.frames = 0;
    director()->tick(0.75f);  // as a window waking when it falls due
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(renderer.frames, 1);
    EXPECT_NEAR(director()->secondsToNextTimer(), 1.0, 1e-6);
    EXPECT_EQ(framesIn(30), 0) << "half a second with nothing due";
}

// Of the 2.5 s delay, 0.5 s passes in the first tick and the rest in the second.
TEST_F(DirectorIdle, ATimerWithADelayIsDueAfterTheDelay) {
    scene->scheduleOnce("later", [](float) {}, 2.5f);
    director()->tick(0.5f);
    EXPECT_NEAR(director()->secondsToNextTimer(), 2.0, 1e-6);
    director()->tick(2.0f);
    EXPECT_TRUE(std::isinf(director()->secondsToNextTimer())) << "a one-shot timer is gone once called";
}

// An interval of 0 means a call in every frame, so the next one is due immediately and no tick may
// be skipped.
TEST_F(DirectorIdle, AnEveryFrameTimerIsLive) {
    scene->schedule("particles", [](float) {}, 0);
    director()->tick(1 / 60.f);
    EXPECT_TRUE(director()->isLive());
    EXPECT_EQ(director()->secondsToNextTimer(), 0);
    EXPECT_EQ(framesIn(10), 10);
}

// The count of 12 is the 2 ticks before and the 10 that drew nothing: a tick still runs the
// scheduler when it draws no frame. Once the callback moves the node, the change itself causes the
// drawing.
TEST_F(DirectorIdle, AWatchKeepsNothingAwakeAndIsDrawnOnlyWhenItChangesANode) {
    Node* n = Node::create();
    scene->addChild(n);
    int calls = 0;
    bool move = false;
    scene->scheduleWatch("watch", [&](float) {
        ++calls;
        if (move) n->setPositionX(n->getPositionX() + 1);
    });
    framesIn(2);
    EXPECT_FALSE(director()->isLive());
    EXPECT_TRUE(std::isinf(director()->secondsToNextTimer()));
    EXPECT_EQ(framesIn(10), 0);
    EXPECT_EQ(calls, 12) << "it runs in every frame that runs";
    move = true;
    EXPECT_EQ(framesIn(3), 3);
}

// A change shows as live before the next tick, so a loop that is asleep knows to run. The first
// tick draws it, the second only confirms that nothing followed, and then the scene is still
// again.
TEST_F(DirectorIdle, ANodeChangedBetweenFramesIsLiveAndDrawn) {
    Node* n = Node::create();
    scene->addChild(n);
    framesIn(2);
    ASSERT_FALSE(director()->isLive());
    n->setVisible(false);  // as a host's overlay does after a frame
    EXPECT_TRUE(director()->isLive());
    EXPECT_EQ(framesIn(1), 1);
    EXPECT_TRUE(director()->isLive()) << "one more frame after a change";
    EXPECT_EQ(framesIn(1), 0);
    EXPECT_FALSE(director()->isLive());
    n->setVisible(false);  // the same value again is no change
    EXPECT_FALSE(director()->isLive());
}

// A node that reports its own motion through keepsMoving, with no action or timer for the Director
// to see. It never really moves: speed only switches the answer.
class Coasting : public Node {
public:
    static Coasting* create() {
        auto* c = new Coasting();
        c->autorelease();
        return c;
    }
    bool keepsMoving() const override { return speed > 0; }
    float speed = 0;
};

// The Director has to ask the node each time, since setting the plain field speed notifies nobody.
TEST_F(DirectorIdle, ANodeMovingByItselfIsLive) {
    Coasting* c = Coasting::create();
    scene->addChild(c);
    framesIn(2);
    EXPECT_FALSE(director()->isLive());
    c->speed = 100;
    EXPECT_TRUE(director()->isLive());
    EXPECT_EQ(framesIn(5), 5);
}

TEST_F(DirectorIdle, TouchesAreDrawnAndATouchInProgressIsLive) {
    auto* l = EventListenerTouchOneByOne::create();
    // Returning true claims the touch, which then stays in progress until its end is delivered.
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    touches()->addListenerWithSceneGraphPriority(l, scene);
    // A queued touch is handled in the next tick, which is why one tick follows each queue call
    // before the state is checked.
    touches()->queueTouchBegan(0, {10, 10});
    EXPECT_EQ(framesIn(1), 1);
    EXPECT_TRUE(director()->isLive()) << "held down";
    touches()->queueTouchEnded(0, {10, 10});
    EXPECT_EQ(framesIn(1), 1);
    EXPECT_EQ(framesIn(1), 0);
    EXPECT_FALSE(director()->isLive());
}

// The 30 ticks cover the fade's 0.5 s. The new scene then gets three ticks to draw its first
// frames, as in settle.
TEST_F(DirectorIdle, AFadeIsLiveAndDrawnToItsEndThenTheNewSceneSettles) {
    director()->replaceSceneWithFade(ProbeScene::create(), 0.5f);
    EXPECT_TRUE(director()->isLive());
    EXPECT_EQ(framesIn(30), 30);
    EXPECT_FALSE(director()->isInTransition());
    framesIn(3);
    EXPECT_FALSE(director()->isLive());
    EXPECT_EQ(framesIn(10), 0);
}

TEST_F(DirectorIdle, ANewSceneIsDrawn) {
    director()->replaceScene(ProbeScene::create());
    EXPECT_TRUE(director()->isLive());
    // Only the first frame is required here; how many more a new scene needs to settle is left
    // open, as long as it is still after three ticks.
    EXPECT_GE(framesIn(3), 1);
    EXPECT_EQ(framesIn(10), 0);
}

using DirectorIdleThreads = DirectorIdle;

// The join makes sure the work is queued before anything is checked. The counter is atomic because
// the wake handler may run on the other thread, while ran is a plain bool because the queued work
// runs in the tick, on the test's own thread.
TEST_F(DirectorIdleThreads, WorkFromAnotherThreadWakesTheLoopAndIsDrawn) {
    std::atomic<int> wakes{0};
    director()->setWakeHandler([&] { ++wakes; });
    bool ran = false;
    std::thread([&] { director()->performInMainThread([&] { ran = true; }); }).join();
    EXPECT_EQ(wakes.load(), 1);
    EXPECT_TRUE(director()->isLive());
    EXPECT_EQ(framesIn(1), 1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(framesIn(1), 0);
    EXPECT_FALSE(director()->isLive());
}

}  // namespace
}  // namespace enginetest
