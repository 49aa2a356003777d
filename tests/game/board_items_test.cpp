// The play scene's items and coins: bomb and paint thresholds and costs,
// the bomb square, the colour panel, the store and pause buttons, and coin
// credits from the host.
#include <gtest/gtest.h>

#include <thread>

#include "GameTest.h"
#include "engine/nodes/Menu.h"
#include "modes/LevelMode.h"
#include "modes/MoveMode.h"
#include "modes/TargetMode.h"
#include "modes/TimeMode.h"

using namespace engine;
using gametest::BoardRows;
using gametest::GameTest;
using gametest::HookScene;

namespace {

BoardRows full() { return BoardRows(10, "1234512345"); }

class BoardItemsTest : public GameTest {
protected:
    HookScene* showHooks(const BoardRows& rows, int mode = 1, int coins = 30) {
        launch();
        model().coins = coins;
        return showAs<HookScene>(mode, rows);
    }
    bool inputOn(GameScene* s) const { return s->touchListener->isEnabled() && s->gameMenu->isEnabled(); }
    int rewardedAds() {
        int n = 0;
        for (const HostCall& c : h().takeHostCalls()) n += c.className == "AdManage" && c.method == "showRewarded";
        return n;
    }
    MenuItem* panelItem(GameScene* s, int tag) {
        for (Node* menu : s->paintPanel->getChildren())
            for (Node* n : menu->getChildren())
                if (auto* item = dynamic_cast<MenuItem*>(n); item && item->getTag() == tag) return item;
        return nullptr;
    }
    MenuItem* backItem(GameScene* s) {
        for (Node* menu : s->paintPanel->getChildren())
            for (Node* n : menu->getChildren())
                if (auto* item = dynamic_cast<MenuItem*>(n); item && item->normalImageName() == "btn_back_n.png")
                    return item;
        return nullptr;
    }
};

}  // namespace

TEST_F(BoardItemsTest, ItemButtonsAskForAnAdvertBelowTheirPrice) {
    struct Case { const char* button; int coins; bool arms; };
    for (Case k : {Case{"btn_bomb_n.png", 2, false}, Case{"btn_bomb_n.png", 3, true},
                   Case{"btn_paint_n.png", 1, false}, Case{"btn_paint_n.png", 2, true}}) {
        SCOPED_TRACE(std::string(k.button) + " with " + std::to_string(k.coins));
        HookScene* s = showHooks(full(), 1, k.coins);
        h().takeHostCalls();
        h().takeSounds();
        ASSERT_TRUE(h().tapItem(k.button));
        h().advance(0.1f);
        EXPECT_EQ(rewardedAds(), k.arms ? 0 : 1);
        EXPECT_EQ(s->isBomb || s->isPaint, k.arms);
        EXPECT_EQ(model().coins, k.coins) << "pressing a button costs nothing";
        EXPECT_EQ(h().takeSounds(), std::vector<std::string>{"s_button.mp3"});
        harness.reset();
    }
}

TEST_F(BoardItemsTest, ArmingOneItemDisarmsTheOtherAndTheTipFollowsTheLastPress) {
    GameScene* s = showHooks(full());
    h().tapItem("btn_bomb_n.png");
    h().advance(0.1f);
    EXPECT_TRUE(s->isBomb);
    EXPECT_EQ(s->tipLabel->getString(), "BOMB 3x3 STARS OFF");
    h().tapItem("btn_paint_n.png");
    h().advance(0.1f);
    EXPECT_TRUE(s->isPaint);
    EXPECT_FALSE(s->isBomb);
    EXPECT_EQ(s->tipLabel->getString(), "CHANGE A STAR COLOR");
    h().tapItem("btn_bomb_n.png");
    h().advance(0.1f);
    EXPECT_TRUE(s->isBomb);
    EXPECT_FALSE(s->isPaint);
    h().tapItem("btn_bomb_n.png");
    h().advance(0.1f);
    EXPECT_FALSE(s->isBomb);
    EXPECT_EQ(s->tipLabel->getString(), "");
    h().tapItem("btn_paint_n.png");
    h().advance(0.1f);
    h().tapItem("btn_paint_n.png");
    h().advance(0.1f);
    EXPECT_FALSE(s->isPaint);
    EXPECT_EQ(s->tipLabel->getString(), "") << "paintCancel empties the tip";
}

TEST_F(BoardItemsTest, BombClearsTheClippedSquareForThreeCoinsAndScoresNothing) {
    struct Case { int row, col; size_t removed; };
    for (Case k : {Case{5, 5, 9}, Case{0, 0, 4}, Case{9, 9, 4}, Case{0, 4, 6}}) {
        SCOPED_TRACE(std::to_string(k.row) + "," + std::to_string(k.col));
        HookScene* s = showHooks(full(), 1, 3);
        const int spent = model().coinsSpent;
        h().takeSounds();
        h().tapItem("btn_bomb_n.png");
        h().advance(0.1f);
        s->calls.clear();
        tapCell(k.row, k.col);
        h().step(1.0f / 60);
        EXPECT_EQ(s->starVector.size(), 100 - k.removed);
        EXPECT_FALSE(s->isBomb);
        EXPECT_EQ(model().coins, 0);
        EXPECT_EQ(model().coinsSpent, spent + 3);
        EXPECT_EQ(s->coinsLabel->getString(), "0");
        EXPECT_EQ(s->tipLabel->getString(), "BOMB COSTS 3 COINS");
        EXPECT_TRUE(s->selectedStars.empty());
        h().advance(0.5f);
        EXPECT_EQ(s->count("scoreAction") + s->count("updateMoves") + s->count("levelTarget"), 0);
        EXPECT_EQ(s->count("isEndGame"), 1);
        EXPECT_TRUE(gametest::boardAgrees(*s));
        auto sounds = h().takeSounds();
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), "s_clear.mp3"), sounds.end());
        harness.reset();
    }
}

TEST_F(BoardItemsTest, AnArmedItemWhosePriceWasSpentMeanwhileAsksForAnAdvertInstead) {
    struct Case { const char* button; int coins, spentMeanwhile; };
    for (Case k : {Case{"btn_paint_n.png", 2, 1}, Case{"btn_bomb_n.png", 3, 1}}) {
        SCOPED_TRACE(k.button);
        HookScene* s = showHooks(full(), 1, k.coins);
        ASSERT_TRUE(h().tapItem(k.button));
        h().advance(0.1f);
        GameScene::updateCoins(k.spentMeanwhile);  // e.g. the adventure's limit item
        h().takeHostCalls();
        tapCell(4, 4);
        h().advance(0.3f);
        EXPECT_FALSE(s->isBomb || s->isPaint);
        EXPECT_EQ(s->paintPanel, nullptr);
        EXPECT_EQ(s->starVector.size(), 100u);
        EXPECT_EQ(model().coins, k.coins - k.spentMeanwhile) << "never charged below the price";
        EXPECT_EQ(rewardedAds(), 1);
        EXPECT_TRUE(inputOn(s));
        harness.reset();
    }
}

TEST_F(BoardItemsTest, BombNextToEmptyCellsTakesOnlyTheOccupiedOnes) {
    HookScene* s = showHooks({"1..", ".2.", "..3"});
    h().tapItem("btn_bomb_n.png");
    h().advance(0.1f);
    tapCell(1, 1);
    h().step(1.0f / 60);
    EXPECT_TRUE(s->starVector.empty());
}

TEST_F(BoardItemsTest, NoTapGetsThroughWhileTheBombsStarsFall) {
    BoardRows rows = full();
    HookScene* s = showHooks(rows);
    h().tapItem("btn_bomb_n.png");
    h().advance(0.1f);
    tapCell(0, 5);  // stars above fall for 0.2 s
    h().step(1.0f / 60);
    EXPECT_FALSE(inputOn(s)) << "board and buttons are off";
    tapCell(8, 2);  // a whole column of one colour: a clear if the tap got through
    h().advance(0.1f);
    EXPECT_EQ(s->dispelIndex, -1);
    EXPECT_TRUE(s->selectedStars.empty());
    EXPECT_EQ(s->count("scoreAction"), 0);
    h().advance(0.3f);
    EXPECT_TRUE(inputOn(s));
    EXPECT_TRUE(gametest::boardAgrees(*s));
}

TEST_F(BoardItemsTest, PaintingAStarCostsTwoCoinsAndRestoresInput) {
    HookScene* s = showHooks(full(), 1, 5);
    const int spent = model().coinsSpent;
    h().tapItem("btn_paint_n.png");
    h().advance(0.1f);
    ChessSprite* star = s->boardStars[4][4];
    tapCell(4, 4);
    h().advance(0.3f);
    ASSERT_NE(s->paintPanel, nullptr);
    EXPECT_EQ(s->paintStar, star);
    EXPECT_TRUE(s->isPaint);
    EXPECT_FALSE(inputOn(s));
    EXPECT_LT(star->getScale(), 0.8f) << "the picked star pulses";
    EXPECT_EQ(model().coins, 5);
    s->calls.clear();

    MenuItem* green = panelItem(s, 3);
    ASSERT_NE(green, nullptr);
    h().tap(h().center(green));
    h().advance(0.1f);
    EXPECT_EQ(star->type, 4);
    EXPECT_EQ(s->cell(4, 4), 4);
    EXPECT_EQ(star->getImageName(), "star4.png");
    EXPECT_EQ(model().coins, 3);
    EXPECT_EQ(model().coinsSpent, spent + 2);
    EXPECT_EQ(s->coinsLabel->getString(), "3");
    EXPECT_EQ(s->tipLabel->getString(), "PAINT COSTS 2 COINS");
    EXPECT_FALSE(s->isPaint);
    EXPECT_EQ(s->paintPanel, nullptr);
    EXPECT_TRUE(inputOn(s));
    EXPECT_EQ(s->calls, std::vector<std::string>{"saveGame"});
    h().advance(1.0f);
    EXPECT_FLOAT_EQ(star->getScale(), 0.8f) << "the pulse has stopped";
}

TEST_F(BoardItemsTest, PickingTheStarsOwnColourClosesThePanelAndChargesNothing) {
    HookScene* s = showHooks(full(), 2, 5);
    const int spent = model().coinsSpent;
    s->startUpdateTime();
    h().tapItem("btn_paint_n.png");
    h().advance(0.1f);
    ChessSprite* star = s->boardStars[4][4];
    const int own = star->type;
    tapCell(4, 4);
    h().advance(0.3f);
    ASSERT_NE(s->paintPanel, nullptr);
    int colours = 0;
    for (int i = 0; i < 5; ++i) colours += panelItem(s, i) != nullptr;
    EXPECT_EQ(colours, 5) << "the panel keeps its five colours";
    s->calls.clear();
    MenuItem* same = panelItem(s, own - 1);
    ASSERT_NE(same, nullptr);
    h().tap(h().center(same));
    h().advance(0.1f);
    EXPECT_EQ(s->paintPanel, nullptr);
    EXPECT_FALSE(s->isPaint);
    EXPECT_EQ(model().coins, 5);
    EXPECT_EQ(model().coinsSpent, spent);
    EXPECT_EQ(star->type, own);
    EXPECT_TRUE(inputOn(s));
    EXPECT_TRUE(s->isScheduled("updateTime"));
    EXPECT_FALSE(s->history.canUndo()) << "no move was made";
    EXPECT_TRUE(s->calls.empty()) << "nothing to save";
}

TEST_F(BoardItemsTest, ClosingTheColourPanelIsFreeAndRestartsTheClockInTheTimedMode) {
    HookScene* s = showHooks(full(), 2, 5);
    s->startUpdateTime();
    h().tapItem("btn_paint_n.png");
    h().advance(0.1f);
    tapCell(2, 7);
    h().advance(0.3f);
    ASSERT_NE(s->paintPanel, nullptr);
    EXPECT_FALSE(s->isScheduled("updateTime")) << "the clock stops while the panel is open";
    MenuItem* back = backItem(s);
    ASSERT_NE(back, nullptr);
    h().tap(h().center(back));
    h().advance(0.1f);
    EXPECT_EQ(s->paintPanel, nullptr);
    EXPECT_FALSE(s->isPaint);
    EXPECT_EQ(model().coins, 5);
    EXPECT_TRUE(inputOn(s));
    EXPECT_TRUE(s->isScheduled("updateTime"));
    EXPECT_EQ(s->tipLabel->getString(), "");
    h().advance(1.0f);
    EXPECT_FLOAT_EQ(s->boardStars[2][7]->getScale(), 0.8f);
    EXPECT_EQ(s->boardStars[2][7]->type, s->state.board.at(2, 7));
}

TEST_F(BoardItemsTest, StoreAsksForARewardedAdvertAndPauseSwitchesInputOff) {
    GameScene* s = showHooks(full());
    h().takeHostCalls();
    ASSERT_TRUE(h().tapItem("btn_store_n.png"));
    h().advance(0.1f);
    EXPECT_EQ(rewardedAds(), 1);
    const int children = s->getChildrenCount();
    ASSERT_TRUE(h().tapItem("btn_pause_n.png"));
    h().advance(0.1f);
    EXPECT_FALSE(inputOn(s));
    EXPECT_EQ(s->getChildrenCount(), children + 1) << "the pause panel lies on the scene";
}

TEST_F(BoardItemsTest, HostRewardCreditsTenCoinsToTheShowingScene) {
    GameScene* s = showHooks(full(), 1, 7);
    HostCalls::getInstance()->callNative("AdManage", "setCoins", {});
    h().step(1.0f / 60);
    EXPECT_EQ(model().coins, 17);
    EXPECT_EQ(s->coinsLabel->getString(), "17");
}

TEST_F(BoardItemsTest, HostRewardDuringTheMenuOnlyChangesTheModelAndTheNextSceneShowsIt) {
    launch();
    ASSERT_EQ(currentGameScene, nullptr);
    HostCalls::getInstance()->callNative("AdManage", "setCoins", {7, std::string("ignored")});
    h().step(1.0f / 60);
    EXPECT_EQ(model().coins, 40);
    GameScene* s = show(nullptr, 2);
    EXPECT_EQ(s->coinsLabel->getString(), "40");
}

TEST_F(BoardItemsTest, HostRewardFromAnotherThreadIsCarriedOutOnTheMainThread) {
    GameScene* s = showHooks(full(), 1, 0);
    std::thread host([] { HostCalls::getInstance()->callNative("AdManage", "setCoins", {}); });
    host.join();
    EXPECT_EQ(model().coins, 0) << "nothing changes off the main thread";
    h().step(1.0f / 60);
    EXPECT_EQ(model().coins, 10);
    EXPECT_EQ(s->coinsLabel->getString(), "10");
}

namespace {

// A node's box in scene coordinates.
Rect sceneBox(const Node* n) {
    const Size s = n->getContentSize();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 c : {Vec2(0, 0), Vec2(s.width, 0), Vec2(0, s.height), Vec2(s.width, s.height)}) {
        const Vec2 p = n->convertToWorldSpace(c);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// The colour panel opened on a star of the top row stays below everything
// the heads-up display shows, on a phone and on a tablet, in every mode's
// heads-up display (the adventure adds its goal row).
TEST_F(BoardItemsTest, TheColourPanelOfATopRowStarStaysBelowTheHeadsUpDisplay) {
    struct Shape { Size frame; const char* name; };
    for (Shape shape : {Shape{{1080, 1920}, "phone"}, Shape{{1536, 2048}, "tablet"}})
        for (int mode : {1, 2, 3, 4}) {
            SCOPED_TRACE(std::string(shape.name) + " mode " + std::to_string(mode));
            HarnessOptions o = gametest::testOptions();
            o.frame = shape.frame;
            launch(o);
            model().coins = 30;
            model().currLevel = 4;  // a level with three goal colours
            model().gameMode = mode;
            GameScene* s = mode == 1   ? static_cast<GameScene*>(TargetMode::createScene())
                           : mode == 2 ? static_cast<GameScene*>(TimeMode::createScene())
                           : mode == 3 ? static_cast<GameScene*>(MoveMode::createScene())
                                       : static_cast<GameScene*>(LevelMode::createScene());
            show(s, mode);
            h().advance(2.0f);  // past the start banner
            int types[10][10];
            gametest::parseBoard(full(), types);
            s->setBoard(types);
            ASSERT_TRUE(h().tapItem("btn_paint_n.png"));
            h().advance(0.1f);
            tapCell(9, 4);
            h().advance(0.1f);
            ASSERT_NE(s->paintPanel, nullptr);
            const float panelTop = sceneBox(s->paintPanel).maxY();
            float hudBottom = 1e9f;
            const float boardTop = sceneBox(s->boardStars[9][4]).maxY();
            for (Node* n : h().findAll([&](Node* n) -> bool {
                     return n != s && n->getParent() == s && n->isVisible() && n != s->paintPanel &&
                            !dynamic_cast<ChessSprite*>(n) && sceneBox(n).minY() > boardTop;
                 })) {
                // Menus and labels above the board: take what they show.
                if (auto* menu = dynamic_cast<Menu*>(n)) {
                    for (Node* item : menu->getChildren()) hudBottom = std::min(hudBottom, sceneBox(item).minY());
                } else if (!dynamic_cast<Label*>(n) || !static_cast<Label*>(n)->getString().empty()) {
                    hudBottom = std::min(hudBottom, sceneBox(n).minY());
                }
            }
            EXPECT_LE(panelTop, hudBottom);
            // It leaves the picked star in view, its pointer between the two.
            const Rect star = sceneBox(s->boardStars[9][4]), panel = sceneBox(s->paintPanel);
            EXPECT_FALSE(panel.intersects(star));
            int pointers = 0;
            for (Node* n : s->paintPanel->getChildren())
                if (auto* pointer = dynamic_cast<Sprite*>(n); pointer && pointer->getImageName() == "delta.png") {
                    ++pointers;
                    EXPECT_GE(sceneBox(pointer).midY(), panel.maxY());
                    EXPECT_LE(sceneBox(pointer).midY(), star.minY());
                }
            EXPECT_EQ(pointers, 1);

            // A star in the middle of the board has its panel above it, as ever.
            ASSERT_TRUE(h().tapItem("btn_back_n.png"));
            h().advance(0.1f);
            ASSERT_TRUE(h().tapItem("btn_paint_n.png"));
            h().advance(0.1f);
            tapCell(4, 4);
            h().advance(0.1f);
            ASSERT_NE(s->paintPanel, nullptr);
            EXPECT_GT(sceneBox(s->paintPanel).minY(), sceneBox(s->boardStars[4][4]).maxY());
        }
}

}  // namespace
