// Touch dispatch: queued until the next frame, topmost listener first,
// swallowing, disabled and hidden listeners, and input off during a fade.
#include "EngineFixture.h"

namespace enginetest {
namespace {

class TouchTest : public EngineTest {
protected:
    // A node covering the screen with a listener that logs under `name`.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [=, this](Touch*, Event*) {
            log += name + "+";
            return claim;
        };
        l->onTouchMoved = [=, this](Touch*, Event*) { log += name + "~"; };
        l->onTouchEnded = [=, this](Touch*, Event*) { log += name + "-"; };
        l->onTouchCancelled = [=, this](Touch*, Event*) { log += name + "x"; };
        touches()->addListenerWithSceneGraphPriority(l, node);
        return l;
    }
    Node* child(Node* parent, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    void tap() {
        touches()->queueTouchBegan(0, {5, 5});
        touches()->queueTouchMoved(0, {6, 6});
        touches()->queueTouchEnded(0, {6, 6});
        director()->tick(1.0f / 60);
    }
    std::string log;
};

TEST_F(TouchTest, TouchesWaitForTheNextFrame) {
    listen(child(scene), "a", true, false);
    touches()->queueTouchBegan(0, {1, 1});
    EXPECT_EQ(log, "");
    director()->tick(1.0f / 60);
    EXPECT_EQ(log, "a+");
}

TEST_F(TouchTest, TopmostNodeIsAskedFirstAndASwallowingClaimHidesTheTouch) {
    Node* back = child(scene, -1);
    Node* front = child(scene, 5);
    Node* middle = child(scene, 0);
    Node* onMiddle = child(middle, -1);  // drawn before its parent
    listen(back, "back", true, false);
    listen(middle, "mid", true, false);
    listen(onMiddle, "under", true, false);
    listen(front, "front", false, true);  // declines: does not swallow anything
    tap();
    EXPECT_EQ(log, "front+mid+under+back+mid~under~back~mid-under-back-");

    log.clear();
    listen(child(middle, 1), "top", true, true);
    tap();
    EXPECT_EQ(log, "front+top+top~top-");
}

TEST_F(TouchTest, DisabledListenersAndHiddenNodesSeeNothing) {
    Node* hiddenParent = child(scene);
    listen(child(hiddenParent), "hidden", true, true);
    hiddenParent->setVisible(false);
    auto* off = listen(child(scene), "off", true, true);
    off->setEnabled(false);
    listen(child(scene, -1), "below", true, false);
    tap();
    EXPECT_EQ(log, "below+below~below-");

    // Disabled after claiming: its moves and end are not delivered either.
    log.clear();
    off->setEnabled(true);
    off->onTouchBegan = [&](Touch*, Event*) {
        log += "off+";
        off->setEnabled(false);
        return true;
    };
    tap();
    EXPECT_EQ(log, "off+");
}

TEST_F(TouchTest, GlobalSwitchDropsTouchesAndCancelsOnesInProgress) {
    listen(child(scene), "a", true, false);
    touches()->queueTouchBegan(0, {5, 5});
    director()->tick(1.0f / 60);
    touches()->setInputEnabled(false);
    touches()->queueTouchEnded(0, {5, 5});
    touches()->queueTouchBegan(1, {5, 5});
    director()->tick(1.0f / 60);
    EXPECT_EQ(log, "a+ax");
    touches()->setInputEnabled(true);
    tap();
    EXPECT_EQ(log, "a+axa+a~a-");
}

TEST_F(TouchTest, InputIsOffDuringAFadeAndBackAfterIt) {
    auto* next = ProbeScene::create();
    listen(child(next), "new", true, false);
    director()->replaceSceneWithFade(next, 0.5f);
    for (int i = 0; i < 29; ++i) tap();
    EXPECT_EQ(log, "");
    tap();  // the frame that ends the fade drops its input too
    EXPECT_EQ(log, "");
    tap();
    EXPECT_EQ(log, "new+new~new-");
}

TEST_F(TouchTest, ListenerGoesAwayWithItsNode) {
    Node* n = child(scene);
    listen(n, "a", true, false);
    EXPECT_EQ(touches()->listenerCount(), 1);
    n->removeFromParent();
    director()->tick(1.0f / 60);
    EXPECT_EQ(touches()->listenerCount(), 0);
}

TEST_F(TouchTest, HandlerMayRemoveTheNodeOfAListenerBelow) {
    Node* top = child(scene, 1);
    Node* below = child(scene, 0);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        below->removeFromParent();
        return false;
    };
    touches()->addListenerWithSceneGraphPriority(l, top);
    listen(below, "below", true, false);
    tap();
    EXPECT_EQ(log, "");
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

// A node that notes when it is freed.
class Watched : public Node {
public:
    explicit Watched(bool* freed) : freed_(freed) {}
    ~Watched() override { *freed_ = true; }

private:
    bool* freed_;
};

TEST_F(TouchTest, AHandlerMayRemoveItsOwnPanelWhichIsFreedAfterTheHandler) {
    bool freed = false;
    auto* panel = new Watched(&freed);
    scene->addChild(panel);
    panel->release();  // the scene holds the only reference
    Node* menu = child(child(panel));  // the listener sits two levels below the panel
    bool freedDuringHandler = true;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) { return true; };
    l->onTouchEnded = [&](Touch*, Event*) {
        panel->removeFromParent();
        freedDuringHandler = freed;
        log += panel->getParent() ? "attached" : "detached";  // still a valid node here
    };
    touches()->addListenerWithSceneGraphPriority(l, menu);
    tap();
    EXPECT_EQ(log, "detached");
    EXPECT_FALSE(freedDuringHandler);
    EXPECT_TRUE(freed);  // once the handler has returned
    EXPECT_EQ(touches()->listenerCount(), 0);
}

}  // namespace
}  // namespace enginetest
