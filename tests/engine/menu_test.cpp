// Menus claim a touch only when it begins on an enabled item of a visible,
// enabled menu whose ancestors are all visible, show the press while held
// and activate the item when the touch ends on it.
#include "EngineFixture.h"
#include "engine/nodes/Menu.h"
#include "engine/platform/Texture.h"

namespace enginetest {
namespace {

// A plain item with a size and no images.
class BoxItem : public MenuItem {
public:
    // The item is 100 x 50 around its centre, so one at (200, 300) spans x 150 to 250 and y 275 to
    // 325. The edge cases below rest on these numbers.
    static BoxItem* create(const Vec2& centre, Callback cb) {
        auto* item = new BoxItem();
        item->setContentSize({100, 50});
        item->setPosition(centre);
        item->setCallback(std::move(cb));
        item->autorelease();
        return item;
    }
};

// The item sits in a menu inside a holder, so that a test can hide an ancestor without touching
// the menu. A listener behind them counts the touches that get past.
class MenuTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Reset here and not only where they are declared, because the case table calls SetUp
        // again on the same object.
        activations = below = 0;
        holder = Node::create();
        scene->addChild(holder);
        item = BoxItem::create({200, 300}, [this](Ref*) { ++activations; });
        menu = Menu::create({item});
        menu->setPosition(0, 0);
        holder->addChild(menu);
        // Below the menu: sees the touches the menu does not swallow.
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch*, Event*) {
            ++below;
            // Counts the touch without claiming it, so this listener plays no part in the rest of
            // the touch.
            return false;
        };
        Node* under = Node::create();
        // The negative z puts the node behind the holder, so the menu is offered each touch before
        // this listener.
        scene->addChild(under, -1);
        touches()->addListenerWithSceneGraphPriority(l, under);
    }
    // Touches are only queued by the first call; the frame run after it delivers them. Each helper
    // therefore leaves its effect ready to check.
    void press(const Vec2& p) {
        touches()->queueTouchBegan(0, p);
        director()->tick(1.0f / 60);
    }
    void moveTo(const Vec2& p) {
        touches()->queueTouchMoved(0, p);
        director()->tick(1.0f / 60);
    }
    void release(const Vec2& p) {
        touches()->queueTouchEnded(0, p);
        director()->tick(1.0f / 60);
    }

public:  // the case table below sets these up
    // Public because the setup lambdas reach them through a MenuTest reference. C++ does not let
    // code in the derived test class use protected members that way.
    Node* holder = nullptr;
    Menu* menu = nullptr;
    BoxItem* item = nullptr;
    int activations = 0, below = 0;
};

TEST_F(MenuTest, ClaimsOnlyOnAnEnabledItemOfAVisibleEnabledMenu) {
    struct Case {
        const char* what;
        std::function<void(MenuTest&)> setup;
        Vec2 at;
        bool claims;
    };
    const Case cases[] = {
        {"on the item", [](MenuTest&) {}, {200, 300}, true},
        {"on the item's edge", [](MenuTest&) {}, {250, 325}, true},
        {"beside the item", [](MenuTest&) {}, {251, 300}, false},
        {"menu disabled", [](MenuTest& t) { t.menu->setEnabled(false); }, {200, 300}, false},
        {"item disabled", [](MenuTest& t) { t.item->setEnabled(false); }, {200, 300}, false},
        {"item hidden", [](MenuTest& t) { t.item->setVisible(false); }, {200, 300}, false},
        {"menu hidden", [](MenuTest& t) { t.menu->setVisible(false); }, {200, 300}, false},
        {"ancestor hidden", [](MenuTest& t) { t.holder->setVisible(false); }, {200, 300}, false},
        {"menu moved", [](MenuTest& t) { t.menu->setPosition(100, 0); }, {300, 300}, true},
    };
    for (const Case& c : cases) {
        // Rebuilds the scene for each case. Starting with TearDown keeps the pairs balanced, as
        // the framework calls SetUp before the test body and TearDown after it.
        TearDown();
        SetUp();
        c.setup(*this);
        press(c.at);
        release(c.at);
        EXPECT_EQ(activations, c.claims ? 1 : 0) << c.what;
        EXPECT_EQ(below, c.claims ? 0 : 1) << c.what << ": a claim swallows, no claim passes it on";
    }
}

TEST_F(MenuTest, ShowsThePressWhileHeldAndActivatesOnlyOnReleaseOverTheItem) {
    press({200, 300});
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(activations, 0);
    moveTo({600, 600});  // slides off: no longer pressed
    EXPECT_FALSE(item->isSelected());
    release({600, 600});
    EXPECT_EQ(activations, 0);

    press({200, 300});
    moveTo({600, 600});
    // The menu keeps the touch it claimed even while the finger is off the item, so sliding back
    // shows the press again and the release counts.
    moveTo({210, 310});  // back on it
    EXPECT_TRUE(item->isSelected());
    release({210, 310});
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, DisabledWhileHeldDoesNotActivate) {
    press({200, 300});
    menu->setEnabled(false);
    // The release still has to clear the pressed look, although the disabled menu must not
    // activate the item.
    release({200, 300});
    EXPECT_EQ(activations, 0);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, HandlerMayReplaceTheSceneThatHoldsTheMenu) {
    bool oldGone = false;
    auto* own = ProbeScene::create(&oldGone);
    director()->replaceScene(own);
    auto* go = BoxItem::create({200, 300}, [](Ref*) { Director::getInstance()->replaceScene(ProbeScene::create()); });
    Menu* m = Menu::create({go});
    m->setPosition(0, 0);
    own->addChild(m);
    press({200, 300});
    release({200, 300});
    // The handler drops the scene while its own menu is still dealing with the touch. The scene
    // may go only once that is over, yet before the release's frame has ended.
    EXPECT_TRUE(oldGone);
    EXPECT_NE(director()->getRunningScene(), own);
}

TEST_F(MenuTest, ToggleMovesToTheNextStateThenCallsBack) {
    std::vector<unsigned> seen;
    // Declared before it is assigned so that the callback can capture it by reference. The
    // callback first runs on a touch, when the pointer is already set.
    MenuItemToggle* toggle = nullptr;
    toggle = MenuItemToggle::createWithCallback([&](Ref*) { seen.push_back(toggle->getSelectedIndex()); },
                                                {BoxItem::create({}, nullptr), BoxItem::create({}, nullptr)});
    toggle->setPosition(500, 500);
    menu->addChild(toggle);
    EXPECT_EQ(toggle->getContentSize(), Size(100, 50));
    for (int i = 0; i < 3; ++i) {
        press({500, 500});
        release({500, 500});
    }
    // The index starts at 0 and moves on before the callback, which therefore sees 1, then 0 after
    // wrapping round, then 1.
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0, 1}));
    toggle->setSelectedIndex(0);
    // Only the selected state is attached as a child; the others are kept in the list of
    // sub-items.
    EXPECT_EQ(toggle->getChildrenCount(), 1);
    EXPECT_EQ(toggle->getChildren()[0], toggle->getSubItems()[0]);
}

// The frame covers the whole texture. Sizes should be whole numbers, as the image size is cut to
// an int while the frame keeps the float.
Sprite* solidSprite(float w, float h) {
    Texture2D* texture = Texture2D::createWithImage(Image(int(w), int(h)));
    return Sprite::createWithSpriteFrame(SpriteFrame::create(texture, {0, 0, w, h}, false, {}, {w, h}));
}

TEST_F(MenuTest, SpriteItemShowsItsPressedAndDisabledImages) {
    Sprite* normal = solidSprite(120, 60);
    Sprite* pressed = solidSprite(120, 60);
    Sprite* disabled = solidSprite(120, 60);
    auto* button = MenuItemSprite::create(normal, pressed, disabled, [this](Ref*) { ++activations; });
    button->setPosition(600, 700);
    button->setScale(0.5f);  // the touch area follows the scale: 60 x 30
    menu->addChild(button);
    EXPECT_EQ(button->getContentSize(), Size(120, 60));
    auto shown = [&] { return std::vector<bool>{normal->isVisible(), pressed->isVisible(), disabled->isVisible()}; };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

    // Scaled, the button spans x 570 to 630 and y 685 to 715, so this point is just inside. The
    // miss at x 640 below would be a hit at full size, where the button reaches x 660.
    press({625, 710});
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    release({625, 710});
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(activations, 1);

    press({640, 700});  // outside the scaled button
    release({640, 700});
    EXPECT_EQ(activations, 1);

    button->setEnabled(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    press({600, 700});
    release({600, 700});
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, ItemFromMissingFramesIsNull) {
    // A caller that builds items from frame names has to check for null before using the result.
    EXPECT_EQ(MenuItemSprite::createWithFrames("no_such_n.png", "no_such_c.png", nullptr), nullptr);
}

}  // namespace
}  // namespace enginetest
