// Counters stop at their limit instead of wrapping: coins credited or earned
// at the top, a classic score and stage at the top, the play count, the
// adventure total, and a save holding such values loaded again.
#include <climits>
#include <filesystem>

#include "classic_fixture.h"
#include "modes/LevelMode.h"
#include "modes/OverScene.h"
#include "ui/MenuScene.h"

using namespace classic_test;

namespace {

class CountersAtTheirLimit : public ClassicTest {
protected:
    void SetUp() override { launchGame(); }
};

}  // namespace

TEST_F(CountersAtTheirLimit, CoinsCreditedOrEarnedAtTheTopStayThere) {
    model().coins = INT_MAX - 5;
    GameScene::updateCoins(-10);  // the host's reward
    EXPECT_EQ(model().coins, INT_MAX);

    model().gameMode = 2;
    model().lastTimeScore = 9500;  // ten reward coins
    engine::Director::getInstance()->replaceScene(OverScene::createScene());
    harness->advance(10.0f);
    EXPECT_EQ(model().coins, INT_MAX);

    // And a paid item still costs what it costs.
    TargetMode* scene = enterStage(lastPairBoard(), 1, 0);
    passBanner();
    ASSERT_TRUE(harness->tapItem("btn_bomb_n.png"));
    tapCell(5, 5);
    EXPECT_EQ(model().coins, INT_MAX - 3);
    EXPECT_EQ(scene->coinsLabel->getString(), std::to_string(INT_MAX - 3));
}

TEST_F(CountersAtTheirLimit, AClassicScoreAndStageAtTheTopStayThere) {
    Rows rows = lonePairBoard();  // clearing it passes the stage with the full bonus
    // Held, since passing the stage replaces the scene at once.
    engine::Ptr<TargetMode> scene = enterStage(rows, INT_MAX, INT_MAX - 100);
    passBanner();
    tapCell(0, 0);
    EXPECT_EQ(model().stageScore, INT_MAX);
    EXPECT_EQ(model().stage, INT_MAX) << "no stage after the last one";
    harness->advance(1.7f);  // the bonus has landed on the shown score; the next stage is not up yet
    ASSERT_EQ(showing<TargetMode>(), scene);
    EXPECT_EQ(scene->score(), INT_MAX);
}

TEST_F(CountersAtTheirLimit, ThePlayCountAtTheTopStaysThere) {
    model().playCount = INT_MAX;
    model().isReview = true;
    engine::Director::getInstance()->replaceScene(MenuScene::createScene());
    harness->step(1.0f / 60);
    EXPECT_EQ(model().playCount, INT_MAX);
}

TEST_F(CountersAtTheirLimit, TheAdventureTotalAtTheTopStaysThere) {
    model().totalStars = INT_MAX - 1;
    model().gameMode = 4;
    model().currLevel = 0;
    auto* level = LevelMode::createScene();
    engine::Director::getInstance()->replaceScene(level);
    harness->step(1.0f / 60);
    level->recordWin(3);
    EXPECT_EQ(model().totalStars, INT_MAX);
    EXPECT_EQ(model().iStar[0], 3);
}

TEST_F(CountersAtTheirLimit, SavedValuesAtTheTopLoadAsTheyAreAndStayThere) {
    char tmpl[] = "/tmp/lumora-limits-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dataDir = tmpl;
    launchGame();
    model().coins = INT_MAX;
    model().playCount = INT_MAX;
    model().stageScore = INT_MAX;
    model().bestTimeScore = INT_MAX;
    harness->background();
    harness.reset();
    GameModel::resetForTests();
    launchGame();  // the menu counts one more play
    EXPECT_EQ(model().coins, INT_MAX);
    EXPECT_EQ(model().playCount, INT_MAX);
    EXPECT_EQ(model().stageScore, INT_MAX);
    EXPECT_EQ(model().bestTimeScore, INT_MAX);
    GameScene::updateCoins(-10);
    EXPECT_EQ(model().coins, INT_MAX) << "the next start does not find it wrapped and clamped to 0";
    harness.reset();
    std::filesystem::remove_all(dataDir);
}
