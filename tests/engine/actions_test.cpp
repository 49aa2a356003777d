// Actions: relative moves add up, sequences hand on leftover time, and
// stopping works from anywhere, including from inside a call-back.
#include "EngineFixture.h"
#include "engine/actions/Action.h"

namespace enginetest {
namespace {

using ActionsTest = EngineTest;

TEST_F(ActionsTest, ConcurrentMoveBysAddUp) {
    // Three moves of one cell each at once: three cells in the time of one.
    Node* node = Node::create();
    node->setPosition(10, 20);
    scene->addChild(node);
    for (int i = 0; i < 3; ++i) node->runAction(MoveBy::create(0.2f, {0, -50}));
    advance(0.1, 1.0f / 60);
    EXPECT_NEAR(node->getPositionY(), 20 - 75, 1e-3);
    advance(0.1, 1.0f / 60);
    EXPECT_NEAR(node->getPositionY(), 20 - 150, 1e-3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    // A position set by hand during a move is kept: the move adds its share.
    node->runAction(MoveBy::create(0.2f, {100, 0}));
    advance(0.1, 1.0f / 60);
    node->setPositionY(0);
    advance(0.2, 1.0f / 60);
    EXPECT_NEAR(node->getPositionX(), 110, 1e-3);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0);
}

TEST_F(ActionsTest, IntervalActionsReachTheirEndValues) {
    Node* node = Node::create();
    scene->addChild(node);
    node->setRotation(10);
    node->runAction(Spawn::create({MoveTo::create(0.3f, {40, 50}), ScaleTo::create(0.2f, 2, 0.5f),
                                   RotateBy::create(0.25f, 90), FadeOut::create(0.1f)}));
    advance(0.15, 1.0f / 7);
    EXPECT_NEAR(node->getPositionX(), 20, 1e-3);
    EXPECT_EQ(node->getOpacity(), 0);
    advance(0.5, 1.0f / 7);
    EXPECT_NEAR(node->getPositionX(), 40, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-4);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(node->getRotation(), 100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);

    node->runAction(FadeTo::create(0.2f, 128));
    advance(0.3, 1.0f / 60);
    EXPECT_EQ(node->getOpacity(), 128);
    node->runAction(FadeIn::create(0.2f));
    advance(0.3, 1.0f / 60);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionsTest, SequenceHandsLeftoverTimeToTheNextStep) {
    // One long frame runs through the move and into the delay after it.
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<double> done;
    node->runAction(Sequence::create({MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.3f, {0, 30}),
                                      CallFunc::create([&] { done.push_back(director()->getTotalTime()); })}));
    director()->tick(0.2f);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-4);  // 0.1 s of the second move
    director()->tick(0.2f);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-4);
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(ActionsTest, RepeatForeverKeepsCycling) {
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    auto* cycle = RepeatForever::create(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++calls; })}));
    cycle->setTag(7);
    node->runAction(cycle);
    advance(1.0, 1.0f / 7);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(node->getActionByTag(7), cycle);
    node->stopActionByTag(7);
    advance(1.0, 1.0f / 7);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
}

TEST_F(ActionsTest, RepeatForeverOfAnInstantActionRunsOnceAFrame) {
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    advance(0.1, 1.0f / 60);
    EXPECT_EQ(calls, 6);
}

TEST_F(ActionsTest, CallBackMayStopEveryActionOfItsNode) {
    Node* node = Node::create();
    scene->addChild(node);
    int after = 0;
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { node->stopAllActions(); }),
                                      CallFunc::create([&] { ++after; })}));
    node->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++after; })}));
    advance(1.0, 1.0f / 60);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, CallBackMayRemoveItsNodeFromTheScene) {
    bool destroyed = false;
    Probe* node = Probe::create(&destroyed);
    scene->addChild(node);
    int later = 0;
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([node] { node->removeFromParent(); }),
                                      CallFunc::create([&] { ++later; })}));
    advance(0.5, 1.0f / 60);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(later, 0);
}

TEST_F(ActionsTest, StopActionLeavesTheNodeWhereItWas) {
    Node* node = Node::create();
    scene->addChild(node);
    Action* move = node->runAction(MoveBy::create(1.0f, {100, 0}));
    advance(0.5, 1.0f / 60);
    node->stopAction(move);
    advance(1.0, 1.0f / 60);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
}

TEST_F(ActionsTest, CloneRunsAFreshCopy) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    Action* seq = Sequence::create({MoveBy::create(0.2f, {10, 0}), Repeat::create(MoveBy::create(0.1f, {0, 5}), 3)});
    EXPECT_FLOAT_EQ(seq->getDuration(), 0.5f);
    a->runAction(seq);
    advance(0.3, 1.0f / 60);
    b->runAction(seq->clone());
    advance(1.0, 1.0f / 60);
    EXPECT_NEAR(a->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(a->getPositionY(), 15, 1e-3);
    EXPECT_NEAR(b->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(b->getPositionY(), 15, 1e-3);
}

}  // namespace
}  // namespace enginetest
