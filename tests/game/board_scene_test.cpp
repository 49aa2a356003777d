// Building the play scene: the generated board, its layout on phones and
// wide screens, the buttons and labels, and the board decision per mode.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "engine/nodes/Menu.h"

using namespace engine;
using gametest::GameTest;
using gametest::HookScene;

namespace {

class BoardSceneTest : public GameTest {};

MenuItem* itemNamed(GameScene* s, const std::string& frame) {
    for (Node* n : s->gameMenu->getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(n);
        if (item && item->normalImageName() == frame) return item;
    }
    return nullptr;
}

}  // namespace

TEST_F(BoardSceneTest, GeneratedBoardHasAHiddenTileOfColour1To5OnEveryCell) {
    GameScene* s = show(nullptr, 2);
    ASSERT_EQ(s->starVector.size(), 100u);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            EXPECT_GE(s->cell(r, c), 1);
            EXPECT_LE(s->cell(r, c), 5);
        }
    for (ChessSprite* t : s->starVector) EXPECT_FALSE(t->isVisible());
    EXPECT_TRUE(gametest::boardAgrees(*s));
    // Creation order is reading order from the bottom left.
    EXPECT_EQ(s->starVector.front(), s->boardStars[0][0]);
    EXPECT_EQ(s->starVector.back(), s->boardStars[9][9]);
}

TEST_F(BoardSceneTest, BoardIsCentredAndSitsAbove402OnPhonesAnd240OnWideScreens) {
    struct Case { Size frame; float scale, bottomY; };
    for (Case k : {Case{{1080, 1920}, 0.8f, 402}, Case{{1536, 2048}, 0.7f, 240}}) {
        SCOPED_TRACE(k.frame.width);
        HarnessOptions o = gametest::testOptions();
        o.frame = k.frame;
        launch(o);
        GameScene* s = show(nullptr, 3);
        ChessSprite* first = s->boardStars[0][0];
        EXPECT_FLOAT_EQ(first->getScale(), k.scale);
        EXPECT_FLOAT_EQ(s->starSize, first->getContentSize().width * k.scale);
        const float size = s->starSize;
        EXPECT_FLOAT_EQ(first->getPositionX(), (1000 - 9 * size) / 2);
        EXPECT_FLOAT_EQ(s->boardStars[0][9]->getPositionX(), 1000 - (1000 - 9 * size) / 2);
        EXPECT_FLOAT_EQ(first->getPositionY(), k.bottomY);
        EXPECT_FLOAT_EQ(s->boardStars[9][0]->getPositionY(), k.bottomY + 9 * size);
        if (first->getContentSize().width == 120 && k.scale == 0.8f) {
            EXPECT_FLOAT_EQ(size, 96);
            EXPECT_FLOAT_EQ(first->getPositionX(), 68);
            EXPECT_FLOAT_EQ(s->boardStars[0][9]->getPositionX(), 932);
        }
        harness.reset();
    }
}

TEST_F(BoardSceneTest, ButtonsAndLabelsFollowTheVisibleSize) {
    struct Case { Size frame; float pad; float pauseScale, bombScale, paintScale, storeScale, font; };
    for (Case k : {Case{{1080, 1920}, 0, 0.62f, 0.75f, 0.7f, 0.8f, 46},
                   Case{{1536, 2048}, 108, 0.56f, 0.68f, 0.63f, 0.68f, 38}}) {
        SCOPED_TRACE(k.frame.width);
        HarnessOptions o = gametest::testOptions();
        o.frame = k.frame;
        launch(o);
        GameScene* s = show(nullptr, 3);
        const Size vis = Director::getInstance()->getVisibleSize();
        const float W = vis.width, H = vis.height, Y = H / 2 + 748 - 2 * k.pad;
        MenuItem* pause = itemNamed(s, "btn_pause_n.png");
        MenuItem* bomb = itemNamed(s, "btn_bomb_n.png");
        MenuItem* paint = itemNamed(s, "btn_paint_n.png");
        MenuItem* store = itemNamed(s, "btn_store_n.png");
        ASSERT_TRUE(pause && bomb && paint && store);
        EXPECT_EQ(s->bombItem, bomb);
        const float Pw = pause->getContentSize().width;
        const Size S = store->getContentSize();
        EXPECT_EQ(pause->getPosition(), Vec2(0.5f * Pw, Y));
        EXPECT_EQ(bomb->getPosition(), Vec2(W - 1.3f * Pw, Y));
        EXPECT_EQ(paint->getPosition(), Vec2(W - 0.5f * Pw, Y));
        EXPECT_EQ(store->getPosition(), Vec2(W - 0.45f * S.width, H - 0.45f * S.height));
        EXPECT_FLOAT_EQ(pause->getScale(), k.pauseScale);
        EXPECT_FLOAT_EQ(bomb->getScale(), k.bombScale);
        EXPECT_FLOAT_EQ(paint->getScale(), k.paintScale);
        EXPECT_FLOAT_EQ(store->getScale(), k.storeScale);

        ASSERT_TRUE(s->tipLabel && s->coinsLabel);
        EXPECT_EQ(s->tipLabel->getString(), " ");
        EXPECT_EQ(s->tipLabel->getPosition(), Vec2(0.46f * W, H / 2 + 644 - 2 * k.pad));
        EXPECT_FLOAT_EQ(s->tipLabel->getTTFConfig().fontSize, k.font);
        EXPECT_EQ(s->coinsLabel->getString(), "30");
        EXPECT_EQ(s->coinsLabel->getAnchorPoint(), Vec2(1, 0.5f));
        EXPECT_EQ(s->coinsLabel->getPosition(),
                  Vec2(store->getPositionX() - 0.5f * S.width + 8, store->getPositionY() - 5));
        harness.reset();
    }
}

TEST_F(BoardSceneTest, ClassicSceneWithoutASavedGameStoresItsNewBoardBeforeAnyMove) {
    launch();
    model().isContinue = false;
    auto* s = showAs<HookScene>(1);
    EXPECT_TRUE(model().isContinue);
    EXPECT_EQ(s->starVector.size(), 100u);
    EXPECT_EQ(s->calls, std::vector<std::string>{"saveGame"});
}

TEST_F(BoardSceneTest, ClassicSceneWithASavedGameLeavesTheBoardToTheMode) {
    launch();
    model().isContinue = true;
    auto* s = showAs<HookScene>(1);
    EXPECT_TRUE(s->starVector.empty());
    EXPECT_EQ(s->calls, std::vector<std::string>{"continueGame"});
}

TEST_F(BoardSceneTest, BuildingAPlaySceneAsksForTheBannerAndNamesItCurrent) {
    launch();
    h().takeHostCalls();
    GameScene* s = show(nullptr, 2);
    EXPECT_EQ(currentGameScene, s);
    bool banner = false;
    for (const HostCall& c : h().takeHostCalls()) banner |= c.className == "AdManage" && c.method == "showBanner";
    EXPECT_TRUE(banner);
    Director::getInstance()->replaceScene(Scene::create());
    h().step(1.0f / 60);
    h().step(1.0f / 60);
    EXPECT_EQ(currentGameScene, nullptr);
}

TEST(BoardColourTest, ParticleColoursFallBackToType3) {
    EXPECT_EQ(GameScene::getColor4F(0), GameScene::getColor4F(3));
    EXPECT_EQ(GameScene::getColor4F(6), GameScene::getColor4F(3));
    EXPECT_EQ(GameScene::getColor4F(2), Color4F(0.74f, 0.30f, 0.99f, 1.0f));
    EXPECT_EQ(GameScene::getColor4F(4), Color4F(0.51765f, 0.88627f, 0.43530f, 1.0f));
}
