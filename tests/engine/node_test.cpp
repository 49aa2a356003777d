// The node tree: draw order, look-ups, transforms between node spaces,
// cascading of opacity and colour, and reference counting.
#include "EngineFixture.h"

namespace enginetest {
namespace {

using NodeTest = EngineTest;

Node* named(const std::string& name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

// Joins the names in the order the parent holds its children, so a whole ordering can be compared
// as one short string.
std::string order(const Node* parent) {
    std::string out;
    for (Node* c : parent->getChildren()) out += c->getName();
    return out;
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenInsertion) {
    Node* root = Node::create();
    root->addChild(named("a"), 1);
    root->addChild(named("b"), -1);
    root->addChild(named("c"), 1);
    root->addChild(named("d"), 0);
    root->addChild(named("e"), -1);
    // z -1 holds b and e, z 0 holds d and z 1 holds a and c, each group in the order added.
    EXPECT_EQ(order(root), "bedac");
    root->getChildByName("a")->setLocalZOrder(1);  // unchanged z keeps its place
    EXPECT_EQ(order(root), "bedac");
    root->getChildByName("b")->setLocalZOrder(0);  // joins z 0 after those there
    // Changing z counts as a new arrival: b goes behind d in z 0, although it was added to the
    // parent earlier.
    EXPECT_EQ(order(root), "edbac");
    root->removeChild(root->getChildByName("d"));
    EXPECT_EQ(order(root), "ebac");
}

TEST_F(NodeTest, DrawingFollowsZWithTheParentBetweenNegativeAndOtherChildren) {
    // Colour layers make draw calls we can tell apart by colour.
    RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    auto* parent = LayerColor::create({10, 0, 0, 255}, 10, 10);
    parent->addChild(LayerColor::create({30, 0, 0, 255}, 10, 10), 1);
    parent->addChild(LayerColor::create({20, 0, 0, 255}, 10, 10), -1);
    parent->addChild(LayerColor::create({40, 0, 0, 255}, 10, 10), 1);
    scene->addChild(parent);
    director()->drawScene();
    std::vector<int> reds;
    for (auto& call : renderer.calls) reds.push_back(call.vertices[0].color.r);
    // The child at z -1 comes first, then the parent's own colour, then the two at z 1 in the
    // order added.
    EXPECT_EQ(reds, (std::vector<int>{20, 10, 30, 40}));
}

TEST_F(NodeTest, LookUpByNameAndTagAmongDirectChildren) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* deep = Node::create();
    root->addChild(a, 0, "menu");
    a->addChild(deep, 0, 42);
    root->addChild(Node::create(), 0, 7);
    EXPECT_EQ(root->getChildByName("menu"), a);
    EXPECT_EQ(root->getChildByName("none"), nullptr);
    EXPECT_EQ(root->getChildByTag(42), nullptr);  // not a direct child
    EXPECT_EQ(a->getChildByTag(42), deep);
    EXPECT_EQ(root->getChildByTag(7)->getTag(), 7);
    // The scene is found through the chain of parents, so it is null until the top of the tree is
    // attached to one.
    EXPECT_EQ(deep->getScene(), nullptr);
    scene->addChild(root);
    EXPECT_EQ(deep->getScene(), scene);
}

void expectNear(const Vec2& got, const Vec2& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-3) << "y";
}

TEST_F(NodeTest, PointsConvertBetweenSpacesWithAnchorScaleAndRotation) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);   // in the parent: its centre is there
    parent->addChild(child);
    scene->addChild(parent);

    expectNear(child->convertToWorldSpace({20, 10}), {120, 220});  // the anchor
    // The origin lies (-20, -10) from the anchor, which puts it at (-10, 0) in the parent. Doubled
    // and moved by (100, 200), that is (80, 200).
    expectNear(child->convertToWorldSpace({0, 0}), {80, 200});
    expectNear(child->convertToNodeSpace({120, 220}), {20, 10});

    child->setRotation(90);  // clockwise, y up: +x of the child points down
    // The point is 10 to the right of the anchor. Turned clockwise it is 10 below, at (10, 0) in
    // the parent, hence (120, 200) in the world.
    expectNear(child->convertToWorldSpace({30, 10}), {120, 200});
    expectNear(child->convertToWorldSpace({20, 20}), {140, 220});
    expectNear(child->convertToNodeSpace(child->convertToWorldSpace({3, 7})), {3, 7});

    child->setRotation(0);
    child->setScale(0.5f, 2);
    // Scaling works about the anchor: the offset (-20, -10) becomes (-10, -20), giving (0, -10) in
    // the parent and (100, 180) in the world.
    expectNear(child->convertToWorldSpace({0, 0}), {100, 180});
    child->setIgnoreAnchorPointForPosition(true);  // the origin sits at the position
    expectNear(child->convertToWorldSpace({0, 0}), {120, 220});
}

TEST_F(NodeTest, BoundingBoxIsInTheParentsSpaceWithScaleAndRotation) {
    Node* n = Node::create();
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 100);
    Rect box = n->getBoundingBox();
    EXPECT_FLOAT_EQ(box.minX(), 80);
    EXPECT_FLOAT_EQ(box.minY(), 90);
    EXPECT_FLOAT_EQ(box.size.width, 40);
    n->setScale(1.5f);
    n->setRotation(90);
    box = n->getBoundingBox();
    // Scaled, the node is 60 x 30, and the quarter turn swaps the sides. The box now spans x 85 to
    // 115 and y 70 to 130, so the point tested below is its corner.
    EXPECT_NEAR(box.size.width, 30, 1e-3);
    EXPECT_NEAR(box.size.height, 60, 1e-3);
    EXPECT_NEAR(box.midX(), 100, 1e-3);
    EXPECT_TRUE(box.containsPoint({85, 130}));  // edges count as inside
    EXPECT_FALSE(box.containsPoint({84, 100}));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyFromNodesThatCascade) {
    RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    // A half-transparent dimming layer keeps its panel opaque...
    auto* dim = LayerColor::create({0, 0, 0, 150});
    auto* panel = LayerColor::create({255, 255, 255, 200}, 10, 10);
    dim->addChild(panel);
    // ...while a node that cascades fades and tints what it holds.
    Node* group = Node::create();
    group->setCascadeOpacityEnabled(true);
    group->setCascadeColorEnabled(true);
    group->setOpacity(128);
    group->setColor({255, 0, 255});
    group->addChild(LayerColor::create({200, 200, 200, 255}, 10, 10));
    scene->addChild(dim);
    scene->addChild(group);
    director()->drawScene();
    // The group draws nothing itself, so the calls are the dimming layer, its panel and the
    // group's layer, in that order.
    ASSERT_EQ(renderer.calls.size(), 3u);
    EXPECT_EQ(renderer.calls[0].vertices[0].color.a, 150);
    EXPECT_EQ(renderer.calls[1].vertices[0].color.a, 200);
    Color4B tinted = renderer.calls[2].vertices[0].color;
    // The layer's 255 times the group's 128 / 255 is 128. Colour multiplies in the same way: red
    // stays 200 x 255 / 255 and green falls to 0.
    EXPECT_EQ(tinted.a, 128);
    EXPECT_EQ(tinted.r, 200);
    EXPECT_EQ(tinted.g, 0);
}

TEST_F(NodeTest, InvisibleNodesAndTheirChildrenAreNotDrawn) {
    RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    auto* layer = LayerColor::create({1, 2, 3, 255});
    layer->addChild(LayerColor::create({4, 5, 6, 255}));
    scene->addChild(layer);
    layer->setVisible(false);
    director()->drawScene();
    // The child's own visible flag was never changed; hiding its parent is enough to leave it out.
    EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(NodeTest, AutoreleasedNodesLiveUntilThePoolDrainsUnlessRetained) {
    bool keptGone = false, looseGone = false;
    Probe* kept = Probe::create(&keptGone);
    Probe::create(&looseGone);
    scene->addChild(kept);
    director()->tick(1.0f / 60);
    EXPECT_TRUE(looseGone);
    EXPECT_FALSE(keptGone);
    // The frame has drained the pool and only the scene's reference is left. Removing the node
    // drops that one, so it dies at once and kept must not be used afterwards.
    EXPECT_EQ(kept->referenceCount(), 1);
    kept->removeFromParent();
    EXPECT_TRUE(keptGone);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    EXPECT_FALSE(b->isRunning());
    scene->addChild(a);
    EXPECT_TRUE(b->isRunning());
    Node* late = Node::create();
    b->addChild(late);
    // A child added to a running node enters at once, without waiting for a frame.
    EXPECT_TRUE(late->isRunning());
    // Holds the subtree through the removal, so that late can still be asked whether it is
    // running.
    Ptr<Node> keep(a);
    a->removeFromParent();
    EXPECT_FALSE(late->isRunning());
}

}  // namespace
}  // namespace enginetest
