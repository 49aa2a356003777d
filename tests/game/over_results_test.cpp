// The results scene: reward tables, the two coin phases, the host calls and
// the buttons.
#include "classic_fixture.h"

#include <variant>

#include "screen/Settings.h"

#include "modes/MoveMode.h"
#include "modes/OverScene.h"
#include "modes/RefillModes.h"
#include "modes/TimeMode.h"
#include "ui/MenuScene.h"

using namespace classic_test;

TEST(OverRewards, TimedTableBorders) {
    const struct { int score, coins; } cases[] = {
        {0, 1},    {1000, 1}, {1001, 2}, {2500, 2}, {2501, 3}, {4500, 3}, {4501, 4}, {6000, 4},
        {6001, 5}, {7500, 5}, {7501, 6}, {8000, 6}, {8001, 7}, {8500, 7}, {8501, 8}, {8800, 8},
        {8801, 9}, {9000, 9}, {9001, 10}, {50000, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(OverScene::getTimeCoins(c.score), c.coins) << c.score;
}

TEST(OverRewards, MovesTableBorders) {
    const struct { int score, coins; } cases[] = {
        {0, 1},    {500, 1},  {501, 2},  {800, 2},  {801, 3},  {1500, 3}, {1501, 4}, {2100, 4},
        {2101, 5}, {3000, 5}, {3001, 6}, {3700, 6}, {3701, 7}, {4500, 7}, {4501, 8}, {5000, 8},
        {5001, 9}, {5600, 9}, {5601, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(OverScene::getMoveCoins(c.score), c.coins) << c.score;
}

class OverResults : public ClassicTest {
protected:
    void SetUp() override { launchGame(); }

    OverScene* show(int mode) {
        model().gameMode = mode;
        OverScene* scene = OverScene::createScene();
        EXPECT_NE(scene, nullptr);
        engine::Director::getInstance()->replaceScene(scene);
        harness->step(1.0f / 60);
        return showing<OverScene>();
    }
};

TEST_F(OverResults, ClassicShowsTheFailedStageAndTheButtonsAtOnce) {
    model().tempStage = 12;
    model().lastTargetScore = 31000;
    model().coins = 30;
    OverScene* scene = show(1);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->overMenu->isVisible());
    EXPECT_EQ(scene->titleLabel->getString(), "CLASSIC - STAGE 12");
    EXPECT_EQ(scene->scoreLabel->getString(), "31000");
    const auto calls = harness->takeHostCalls();
    ASSERT_EQ(countCalls(calls, "upLoadScore"), 1);
    for (const auto& c : calls)
        if (c.method == "upLoadScore") {
            ASSERT_EQ(c.args.size(), 2u);
            EXPECT_EQ(std::get<int>(c.args[0]), 31000);
            EXPECT_EQ(std::get<std::string>(c.args[1]), settings::kBoardClassic);
        }
    EXPECT_EQ(countCalls(calls, "showInters"), 1);
    harness->advance(3.0f);
    EXPECT_EQ(model().coins, 30);  // a classic game earns nothing
    EXPECT_EQ(countCalls(harness->takeHostCalls(), "showInters"), 0);
}

TEST_F(OverResults, TimedCoinsAppearThenTheCounterCountsUpAsEachLands) {
    model().lastTimeScore = 1001;  // two coins, credited when the game ended
    model().coins = 9;
    OverScene* scene = show(2);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->titleLabel->getString(), "TIMED - 60 SECONDS");
    EXPECT_EQ(scene->rewardCoins, 2);
    EXPECT_EQ(scene->coinsLabel->getString(), "7");
    EXPECT_FALSE(scene->overMenu->isVisible());
    harness->takeSounds();
    // Coins appear at 0.5 s and 0.7 s; they take off at 1.0 s and 1.05 s and
    // land 0.5 s later; the buttons come at 1.1 s.
    harness->advance(0.45f);
    EXPECT_EQ(scene->coinSprites[0], nullptr);
    harness->advance(0.1f);
    EXPECT_NE(scene->coinSprites[0], nullptr);
    EXPECT_EQ(scene->coinSprites[1], nullptr);
    harness->advance(0.2f);
    EXPECT_NE(scene->coinSprites[1], nullptr);
    EXPECT_EQ(harness->takeSounds(), (std::vector<std::string>{"s_createcoin.mp3", "s_createcoin.mp3"}));
    harness->advance(0.4f);  // 1.15 s
    EXPECT_TRUE(scene->overMenu->isVisible());
    EXPECT_TRUE(played(harness->takeSounds(), "s_addcoin.mp3"));
    EXPECT_EQ(scene->coinsLabel->getString(), "7");
    harness->advance(0.36f);  // 1.52 s: the first has landed
    EXPECT_EQ(scene->coinsLabel->getString(), "8");
    harness->advance(0.05f);  // 1.57 s
    EXPECT_EQ(scene->coinsLabel->getString(), "9");
    harness->advance(2.0f);
    EXPECT_EQ(scene->coinsLabel->getString(), "9");
    EXPECT_EQ(model().coins, 9) << "landing coins credit nothing more";
}

TEST_F(OverResults, MovesRewardTenCoins) {
    model().lastMoveScore = 5601;
    model().coins = 10;
    OverScene* scene = show(3);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->titleLabel->getString(), "MOVES - 30 MOVES");
    EXPECT_EQ(scene->rewardCoins, 10);
    const auto calls = harness->takeHostCalls();
    for (const auto& c : calls)
        if (c.method == "upLoadScore") EXPECT_EQ(std::get<std::string>(c.args[1]), settings::kBoardMoves);
    EXPECT_EQ(scene->coinsLabel->getString(), "0");
    harness->advance(4.0f);
    EXPECT_EQ(scene->coinsLabel->getString(), "10");
    EXPECT_EQ(model().coins, 10);
    EXPECT_TRUE(scene->overMenu->isVisible());
}

// After a timed or moves game the results say what was won: "+N COINS"
// under the counter as the coins fly in, and "NEW BEST" when the score beat
// the mode's best (not when it only equals it).
TEST_F(OverResults, TheResultsSayTheCoinsWonAndANewBest) {
    struct Case { int mode, best, score, language; const char* coins; bool newBest; const char* bestText; };
    const Case cases[] = {
        {2, 1000, 2600, 1, "+3 COINS", true, "NEW BEST"},
        {3, 700, 700, 1, "+2 COINS", false, "NEW BEST"},
        {3, 0, 5601, 2, "+10 金币", true, "新纪录"},
        {2, 9000, 100, 2, "+1 金币", false, "新纪录"},
    };
    for (const Case& c : cases) {
        model().language = c.language;
        model().coins = 30;
        int& best = c.mode == 2 ? model().bestTimeScore : model().bestMoveScore;
        best = c.best;
        recordQuickGame(*findMode(c.mode), c.score);
        OverScene* scene = show(c.mode);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(harness->findLabel(c.bestText) != nullptr, c.newBest) << c.score;
        EXPECT_EQ(harness->findLabel(c.coins), nullptr) << "not before the coins fly";
        harness->advance(2.55f);  // past the call that follows the last of up to ten coins
        engine::Label* won = harness->findLabel(c.coins);
        ASSERT_NE(won, nullptr) << c.coins;
        harness->advance(2);
        EXPECT_EQ(won->getOpacity(), 255);
        // Beside the counter, clear of it and of the store icon.
        const engine::Rect box = won->getBoundingBox(), store = scene->storeItem->getBoundingBox();
        EXPECT_LE(box.maxY(), store.minY() + 1);
        EXPECT_GT(box.minX(), 0);
        EXPECT_LE(box.maxX(), engine::Director::getInstance()->getVisibleSize().width);
        if (c.newBest) {
            const engine::Rect b = harness->findLabel(c.bestText)->getBoundingBox();
            EXPECT_LT(b.maxY(), scene->titleLabel->getBoundingBox().minY() + 1) << "under the title";
            EXPECT_GT(b.minY(), scene->scoreLabel->getBoundingBox().maxY()) << "above the score";
        }
    }
}

TEST_F(OverResults, StoreIconDoesNothingHere) {
    model().lastTimeScore = 0;
    OverScene* scene = show(2);
    ASSERT_NE(scene, nullptr);
    harness->advance(3.0f);
    harness->takeHostCalls();
    harness->tap(harness->center(scene->storeItem));
    harness->advance(0.2f);
    EXPECT_TRUE(harness->takeHostCalls().empty());
    EXPECT_EQ(showing<OverScene>(), scene);
}

TEST_F(OverResults, ButtonsLeadBackReplayAndSwitchSound) {
    model().tempStage = 2;
    OverScene* scene = show(1);
    ASSERT_NE(scene, nullptr);

    model().sound = true;
    ASSERT_TRUE(harness->tapItem("btn_sound_n.png"));
    harness->step(1.0f / 60);
    EXPECT_FALSE(model().sound);
    EXPECT_EQ(scene->soundItem->normalImageName(), "btn_sound_c.png");

    harness->takeHostCalls();
    ASSERT_TRUE(harness->tapItem("btn_center_n.png"));
    harness->step(1.0f / 60);
    EXPECT_EQ(countCalls(harness->takeHostCalls(), "showLeader"), 1);

    ASSERT_TRUE(harness->tapItem("btn_replay_n.png"));
    harness->advance(0.6f);
    TargetMode* replay = showing<TargetMode>();
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->stage(), 1);
    EXPECT_FLOAT_EQ(replay->startDelay, 0.5f);

    show(2);
    harness->advance(3.0f);
    ASSERT_TRUE(harness->tapItem("btn_replay_n.png"));
    harness->advance(0.6f);
    EXPECT_NE(showing<TimeMode>(), nullptr);

    show(3);
    harness->advance(4.0f);
    ASSERT_TRUE(harness->tapItem("btn_exit_n.png"));
    harness->advance(0.6f);
    EXPECT_NE(showing<MenuScene>(), nullptr);
}
