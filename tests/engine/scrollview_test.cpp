// The vertical scroll view: offsets, dragging, inertia that settles inside
// the bounds, clipping, and touches left to the listeners inside it.
#include "EngineFixture.h"
#include "engine/nodes/ScrollView.h"

namespace enginetest {
namespace {

// Drives a scroll view with scripted touches, one tick per step, and reads the resulting container
// offset. Each test starts with a container 3000 high in a view 800 high whose lower edge sits at
// y 200, so the view covers y 200 to 1000, and the touch points and expected offsets below depend
// on those numbers. Touches are only queued, so nothing reaches the view until the director ticks.
class ScrollViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        container = Node::create();
        container->setContentSize({1000, 3000});
        view = ScrollView::create({1000, 800}, container);
        view->setPosition(0, 200);
        scene->addChild(view);
    }
    // Needs at least one point, since the first is read unchecked. The release repeats the last
    // point, so it adds no movement of its own. Pausing holds the touch still for half a second
    // first, which keeps a drag from ending as a flick.
    void drag(std::initializer_list<Vec2> points, bool pauseBeforeRelease) {
        auto it = points.begin();
        touches()->queueTouchBegan(0, *it);
        director()->tick(1.0f / 60);
        Vec2 last = *it;
        for (++it; it != points.end(); ++it) {
            touches()->queueTouchMoved(0, *it);
            director()->tick(1.0f / 60);
            last = *it;
        }
        if (pauseBeforeRelease) advance(0.5, 1.0f / 60);
        touches()->queueTouchEnded(0, last);
        director()->tick(1.0f / 60);
    }
    Node* container = nullptr;
    ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, OffsetsAndTheirBounds) {
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));  // the bottom of the container shows
    // View height less container height: 800 - 3000 = -2200, where the container's top meets the
    // view's top.
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -2200));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    view->setContentOffset({0, -900});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -900));
    // The second argument animates the move, so the offset is read only after half a second of
    // ticks.
    view->setContentOffset({0, -300}, true);
    advance(0.5, 1.0f / 60);
    EXPECT_NEAR(view->getContentOffset().y, -300, 1e-3);
}

TEST_F(ScrollViewTest, DragMovesTheContainerVerticallyOnly) {
    // The touch falls from 600 to 300, giving -300; its 40 units of sideways drift must leave x at
    // 0.
    drag({{500, 600}, {480, 500}, {460, 300}}, true);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -300);
    advance(1.0, 1.0f / 60);  // no flick after a pause
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -300);
    // A small wobble is a tap, not a drag.
    drag({{500, 600}, {500, 595}}, true);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -300);
    // Outside the view nothing happens.
    drag({{500, 100}, {500, 0}}, true);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -300);
}

TEST_F(ScrollViewTest, FlickCarriesOnAndSettlesInsideTheBounds) {
    drag({{500, 900}, {500, 800}, {500, 700}}, false);
    // Read straight after the release tick, as the baseline that inertia must carry the offset
    // below.
    float released = view->getContentOffset().y;
    advance(0.1, 1.0f / 60);
    EXPECT_LT(view->getContentOffset().y, released);
    advance(5.0, 1.0f / 60);
    float settled = view->getContentOffset().y;
    EXPECT_GE(settled, -2200);
    advance(1.0, 1.0f / 60);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, settled);

    // Pulled past the top (the bottom of the container) it springs back.
    view->setContentOffset({0, 0});
    // Pulls up by 300 from offset 0, already the maximum, so the offset turns positive.
    drag({{500, 300}, {500, 400}, {500, 600}}, true);
    EXPECT_GT(view->getContentOffset().y, 0);
    advance(2.0, 1.0f / 60);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);
}

TEST_F(ScrollViewTest, ListenersInsideStillGetEveryTouch) {
    Node* tile = Node::create();
    container->addChild(tile);
    int began = 0, ended = 0;
    auto* l = EventListenerTouchOneByOne::create();
    // Returns true for any touch, wherever it lands, so the listener claims it; the view must
    // scroll by 400 - 600 = -200 all the same.
    l->onTouchBegan = [&](Touch*, Event*) { return ++began > 0; };
    l->onTouchEnded = [&](Touch*, Event*) { ++ended; };
    touches()->addListenerWithSceneGraphPriority(l, tile);
    drag({{500, 600}, {500, 500}, {500, 400}}, true);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -200);
}

TEST_F(ScrollViewTest, WhatIsScrolledOutOfTheWindowTakesNoTouches) {
    Node* tile = Node::create();
    container->addChild(tile);
    int began = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) { return ++began > 0; };
    touches()->addListenerWithSceneGraphPriority(l, tile);
    // Above the view, below it, and exactly on its top edge (200 + 800), which counts as inside.
    for (Vec2 p : {Vec2(500, 1100), Vec2(500, 150), Vec2(500, 1000)}) {
        touches()->queueTouchBegan(0, p);
        touches()->queueTouchEnded(0, p);
        director()->tick(1.0f / 60);
    }
    EXPECT_EQ(began, 1);  // only the one on the window's edge
}

TEST_F(ScrollViewTest, ClipsToTheViewRectangle) {
    RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    director()->drawScene();
    ASSERT_EQ(renderer.clips.size(), 1u);
    EXPECT_EQ(renderer.clips[0].origin, Vec2(0, 200));
    EXPECT_EQ(renderer.clips[0].size, Size(1000, 800));
    EXPECT_EQ(renderer.openClips, 0);
}

}  // namespace
}  // namespace enginetest
