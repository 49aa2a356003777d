// The Director: resolution policy, the frame loop switch, scene changes at
// once and through a fade, and work handed over from other threads.
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/Action.h"
#include "engine/platform/GLView.h"

namespace enginetest {
namespace {

// A headless view whose frame size the test chooses. A resize only stores the new size and
// notifies nobody, so the director can learn of it only by asking getFrameSize again.
class FixedView : public GLView {
public:
    // The view comes back autoreleased, so no test deletes it. A raw pointer to it is good only
    // while something else holds a reference.
    static FixedView* create(Size frame) {
        auto* v = new FixedView(frame);
        v->autorelease();
        return v;
    }
    Size getFrameSize() const override { return frame_; }
    const std::string& getTitle() const override { return title_; }
    bool isHeadless() const override { return true; }
    void resize(Size frame) { frame_ = frame; }  // as a window being resized

private:
    explicit FixedView(Size frame) : frame_(frame) {}
    Size frame_;
    std::string title_ = "test";
};

using DirectorTest = EngineTest;

// The design width of 1000 is kept and the scale is the frame width over it. For 1080 x 1920 that
// gives a scale of 1.08 and a visible height of 1920 / 1.08 = 1777.78. The design height of 2000
// shows up in none of the results.
TEST_F(DirectorTest, FixedWidthPolicyKeepsTheWidthAndFollowsTheAspectRatio) {
    struct Case {
        Size frame;
        float visibleHeight, scale;
    };
    for (Case c : {Case{{1080, 1920}, 1777.78f, 1.08f}, Case{{1536, 2048}, 1333.33f, 1.536f},
                   Case{{1000, 1000}, 1000, 1}}) {
        director()->setOpenGLView(FixedView::create(c.frame));
        director()->setDesignResolutionSize(1000, 2000);
        director()->replaceScene(Scene::create());  // laid out for this frame
        EXPECT_FLOAT_EQ(director()->getVisibleSize().width, 1000);
        EXPECT_NEAR(director()->getVisibleSize().height, c.visibleHeight, 0.01);
        EXPECT_FLOAT_EQ(director()->getContentScale(), c.scale);
        EXPECT_EQ(director()->getFrameSize(), c.frame);
    }
}

// A scene that notes the size its layout code is given while it is built.
class LayoutScene : public Scene {
public:
    // init runs inside create, so builtFor is already filled when the caller gets the scene.
    static LayoutScene* create() {
        auto* s = new LayoutScene();
        s->init();
        s->autorelease();
        return s;
    }
    bool init() override {
        if (!Scene::init()) return false;
        // Read after the base init, at the point where a real scene would begin to lay out its
        // children.
        builtFor = Director::getInstance()->getVisibleSize();
        return true;
    }
    Size builtFor;
};

TEST_F(DirectorTest, AResizedFrameReachesTheNextSceneWhileTheRunningOneKeepsItsSize) {
    FixedView* view = FixedView::create({1000, 1778});
    director()->setOpenGLView(view);
    director()->setDesignResolutionSize(1000, 2000);
    LayoutScene* menu = LayoutScene::create();
    director()->replaceScene(menu);
    const Size tall = menu->getContentSize();
    EXPECT_NEAR(tall.height, 1778, 0.01);

    view->resize({768, 1024});
    // Frames must pass before the check, or a director that picked up the new frame size on a tick
    // would go unnoticed.
    advance(0.1, 1.0f / 60);
    EXPECT_EQ(director()->getVisibleSize(), tall) << "the menu keeps its layout";
    // Created without a size, the layer takes the visible size of the moment, which has to be the
    // menu's and not the resized window's.
    LayerColor* dim = LayerColor::create({0, 0, 0, 128});
    menu->addChild(dim);
    EXPECT_EQ(dim->getContentSize(), tall) << "a dialog on the menu covers all of it";

    // A scene built and dropped within a frame leaves the menu its size.
    menu->scheduleOnce("peek", [](float) { LayoutScene::create(); }, 0);
    // The peek handler runs within these frames. Nothing retains the scene it builds, so that
    // scene goes when the pool drains and the visible size must be back at 1778.
    advance(0.1, 1.0f / 60);
    EXPECT_EQ(director()->getVisibleSize(), tall);

    LayoutScene* game = LayoutScene::create();
    EXPECT_NEAR(game->builtFor.height, 1333.33, 0.01) << "the next scene is laid out for the new frame";
    EXPECT_EQ(game->getContentSize(), game->builtFor);
    director()->replaceSceneWithFade(game, 0.5f);
    // The visible size switches to the new scene as soon as the fade starts, while the shown scene
    // switches only half way through.
    EXPECT_EQ(director()->getVisibleSize(), game->builtFor);
    EXPECT_EQ(director()->getShownScene(), menu) << "the window still letterboxes the menu as it darkens";
    // 0.3 s is past the middle of the 0.5 s fade, where the shown scene changes.
    advance(0.3, 1.0f / 60);
    EXPECT_EQ(director()->getShownScene(), game);
    // Runs well past the end of the fade, to show that letting the menu go does not bring its size
    // back.
    advance(1.0, 1.0f / 60);
    EXPECT_EQ(director()->getVisibleSize(), game->builtFor);
    EXPECT_EQ(LayerColor::create({0, 0, 0, 128})->getContentSize(), game->builtFor);
}

TEST_F(DirectorTest, TheFrameChangeListenerRunsWhenASceneIsBuiltForAResizedFrame) {
    FixedView* view = FixedView::create({1080, 1920});
    director()->setOpenGLView(view);
    std::vector<Size> seen;
    director()->setFrameChangeListener([&](const Size& frame) { seen.push_back(frame); });
    director()->replaceScene(LayoutScene::create());
    EXPECT_TRUE(seen.empty()) << "same frame as when the listener was set";

    view->resize({1536, 2048});
    advance(0.1, 1.0f / 60);
    EXPECT_TRUE(seen.empty()) << "a resize alone changes nothing until a scene is built";
    LayoutScene::create();
    LayoutScene::create();
    // An assert, because the next line reads seen[0]. The first scene built reports the new frame
    // and the second finds it unchanged.
    ASSERT_EQ(seen.size(), 1u) << "once per new frame size";
    EXPECT_EQ(seen[0], Size(1536, 2048));
}

TEST_F(DirectorTest, StoppedAnimationFreezesTheClock) {
    int calls = 0;
    scene->schedule("t", [&](float) { ++calls; }, 0.1f);
    director()->stopAnimation();
    // 60 frames of 1/60 s make a full second, in which a running clock would have called the 0.1 s
    // timer 10 times.
    for (int i = 0; i < 60; ++i) director()->tick(1.0f / 60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(director()->getTotalTime(), 0);
    director()->startAnimation();
    advance(1.0, 1.0f / 60);
    // 10 and not 20: the second spent stopped is not made up afterwards.
    EXPECT_EQ(calls, 10);
}

TEST_F(DirectorTest, ReplaceSceneAtOnceReleasesTheOldSceneAndItsDelayedCalls) {
    bool oldGone = false;
    int fired = 0;
    auto* first = ProbeScene::create(&oldGone);
    director()->replaceScene(first);
    // Due at 0.5 s, but the scene is replaced after 0.2 s. The further second run below would pass
    // that moment if the action had outlived its scene.
    first->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++fired; })}));
    advance(0.2, 1.0f / 60);
    auto* second = ProbeScene::create();
    director()->replaceScene(second);
    EXPECT_TRUE(oldGone);  // outside a frame: at once
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_TRUE(second->isRunning());
    advance(1.0, 1.0f / 60);
    EXPECT_EQ(fired, 0);
}

TEST_F(DirectorTest, ReplaceSceneFromAHandlerKeepsTheOldSceneAliveUntilTheFrameEnds) {
    bool oldGone = false;
    auto* first = ProbeScene::create(&oldGone);
    director()->replaceScene(first);
    bool aliveAfterReplace = false;
    first->scheduleOnce("go", [&, first](float) {
        director()->replaceScene(ProbeScene::create());
        // The order matters: oldGone is tested first, so first is not touched if the replacement
        // has already destroyed it. The result is stored because first may be gone by the time the
        // checks run.
        aliveAfterReplace = !oldGone && !first->isRunning();
    }, 0.1f);
    advance(0.2, 1.0f / 60);
    EXPECT_TRUE(aliveAfterReplace);
    EXPECT_TRUE(oldGone);
}

TEST_F(DirectorTest, FadeRunsBothScenesThenReleasesTheOldOne) {
    bool oldGone = false;
    auto* oldScene = ProbeScene::create(&oldGone);
    director()->replaceScene(oldScene);
    int oldTicks = 0, newTicks = 0, lateCall = 0;
    // The old scene is 0.05 s old when the fade starts, so the fade ends at 0.55 s on its clock,
    // just before the late call at 0.6 s.
    oldScene->schedule("tick", [&](float) { ++oldTicks; }, 0.1f);
    oldScene->scheduleOnce("late", [&](float) { ++lateCall; }, 0.6f);  // due after the fade
    advance(0.05, 0.05f);

    auto* newScene = ProbeScene::create();
    newScene->schedule("tick", [&](float) { ++newTicks; }, 0.1f);
    director()->replaceSceneWithFade(newScene, 0.5f);
    EXPECT_TRUE(newScene->isRunning());  // entered when the fade starts
    EXPECT_TRUE(oldScene->isRunning());
    EXPECT_TRUE(director()->isInTransition());
    EXPECT_EQ(director()->getRunningScene(), newScene);

    advance(0.45, 0.05f);
    EXPECT_TRUE(director()->isInTransition());
    // The old scene has run 0.05 + 0.45 = 0.5 s, which is 5 ticks, and the new one 0.45 s, which
    // is 4.
    EXPECT_EQ(oldTicks, 5);  // kept running under the fade
    EXPECT_EQ(newTicks, 4);
    advance(0.05, 0.05f);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_TRUE(oldGone);
    advance(1.0, 0.05f);
    EXPECT_EQ(lateCall, 0);
    // The new scene has run 0.45 + 0.05 + 1.0 = 1.5 s since the fade began, with no break in its
    // timer when the fade ended.
    EXPECT_EQ(newTicks, 15);
}

TEST_F(DirectorTest, FadeDrawsTheOldSceneDarkeningThenTheNewOneBrightening) {
    RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    scene->addChild(LayerColor::create({10, 10, 10, 255}));
    auto* next = ProbeScene::create();
    next->addChild(LayerColor::create({20, 20, 20, 255}));
    director()->replaceSceneWithFade(next, 0.5f);
    std::vector<std::pair<int, int>> seen;  // (scene colour, black alpha)
    for (int i = 0; i < 5; ++i) {
        director()->tick(0.1f);
        // During the fade a frame has two draw calls, the scene's layer and then the black cover.
        // The fifth frame ends the fade and has no cover. The assert protects the indexing below.
        ASSERT_EQ(renderer.calls.size(), i < 4 ? 2u : 1u);
        int black = i < 4 ? renderer.calls[1].vertices[0].color.a : 0;
        seen.emplace_back(renderer.calls[0].vertices[0].color.r, black);
    }
    // Each half lasts 0.25 s. At 0.1 s the cover is at 0.1 / 0.25 of 255 = 102 and at 0.2 s at
    // 204. At 0.3 s the new scene is 0.05 s into its half, so the cover is back at 204, then 102.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{10, 102}, {10, 204}, {20, 204}, {20, 102}, {20, 0}}));
}

TEST_F(DirectorTest, SecondFadeDuringAFadeFinishesTheFirst) {
    bool firstGone = false;
    auto* a = ProbeScene::create(&firstGone);
    director()->replaceScene(a);
    bool secondGone = false;
    auto* b = ProbeScene::create(&secondGone);
    director()->replaceSceneWithFade(b);
    advance(0.2, 1.0f / 60);
    auto* c = ProbeScene::create();
    director()->replaceSceneWithFade(c);
    // No frame runs between the second call and this check, so the call itself must finish the
    // first fade and release its old scene.
    EXPECT_TRUE(firstGone);
    EXPECT_TRUE(b->isRunning());  // now the one under the second fade
    // Has to cover the whole default fade time, or b would still be held as the old scene.
    advance(0.5, 1.0f / 60);
    EXPECT_TRUE(secondGone);
    EXPECT_EQ(director()->getRunningScene(), c);
}

TEST_F(DirectorTest, WorkFromOtherThreadsRunsAtTheStartOfTheNextFrame) {
    std::atomic<int> ran{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i) director()->performInMainThread([&] { ++ran; });
        });
    // Joining first means all 4 x 100 calls are queued before the check, so a count of 0 shows
    // that none ran on the thread that handed it over.
    for (auto& t : threads) t.join();
    EXPECT_EQ(ran, 0);
    director()->tick(1.0f / 60);
    // A single frame empties the whole queue, however much has piled up.
    EXPECT_EQ(ran, 400);
}

}  // namespace
}  // namespace enginetest
