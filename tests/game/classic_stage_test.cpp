// The classic stages: targets, bonus, start banner, scoring, end of a board,
// the next stage or the retry question, and the saved game.
#include "classic_fixture.h"

#include <stdlib.h>

#include <cstdlib>

#include "modes/OverScene.h"
#include "ui/MenuScene.h"
#include "ui/PopLayer.h"

using namespace classic_test;

TEST(ClassicRules, StageTargets) {
    const struct { int stage, target; } cases[] = {
        {1, 1000},   {2, 2500},   {3, 4500},   {4, 6520},    {5, 8560},    {6, 10600},
        {7, 12700},  {8, 14840},  {10, 19240}, {15, 30940},  {20, 43640},  {21, 46540},
        {22, 49480}, {25, 59020}, {30, 77320}, {50, 180520}, {100, 648520},
        // Large stages still follow the formula in 32 bits.
        {1000, 60372520}, {5000, 1501812520},
    };
    for (const auto& c : cases) EXPECT_EQ(TargetMode::targetOfStage(c.stage), c.target) << "stage " << c.stage;
}

TEST(ClassicRules, RemainingStarsBonus) {
    const int expected[10] = {2000, 1980, 1920, 1820, 1680, 1500, 1280, 1020, 720, 380};
    for (int n = 0; n < 10; ++n) EXPECT_EQ(TargetMode::bonusForLeft(n), expected[n]) << n << " left";
    EXPECT_EQ(TargetMode::bonusForLeft(10), 0);
    EXPECT_EQ(TargetMode::bonusForLeft(98), 0);
}

class ClassicStage : public ClassicTest {
protected:
    void SetUp() override { launchGame(); }
};

TEST_F(ClassicStage, BannerWaitsHalfASecondOnlyForAFreshGame) {
    TargetMode* scene = enterStage(lastPairBoard(), 1, 0, /*newStart=*/true);
    ASSERT_NE(scene, nullptr);
    EXPECT_FLOAT_EQ(scene->startDelay, 0.5f);
    harness->advance(0.4f);
    EXPECT_FALSE(played(harness->takeSounds(), "s_ready.mp3"));
    harness->advance(0.2f);
    EXPECT_TRUE(played(harness->takeSounds(), "s_ready.mp3"));
    // Stars stay hidden and the board off until the banner has gone.
    EXPECT_FALSE(scene->starVector.front()->isVisible());
    EXPECT_FALSE(scene->touchListener->isEnabled());
    harness->advance(1.3f);
    EXPECT_TRUE(scene->starVector.front()->isVisible());
    EXPECT_TRUE(scene->touchListener->isEnabled());

    TargetMode* next = enterStage(lastPairBoard(), 2, 1000);
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(next->startDelay, 0.0f);
    EXPECT_TRUE(played(harness->takeSounds(), "s_ready.mp3"));
}

TEST_F(ClassicStage, HudShowsStageTargetAndCarriedScore) {
    TargetMode* scene = enterStage(lastPairBoard(), 4, 4520);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->target(), 6520);
    EXPECT_NE(harness->findLabel("STAGE 4"), nullptr);
    EXPECT_NE(harness->findLabel("TARGET 6520"), nullptr);
    EXPECT_EQ(scene->scoreLabel->getString(), "4520");
}

TEST_F(ClassicStage, CarriedScoreAtTargetTurnsGreenOnTheFirstStar) {
    TargetMode* scene = enterStage(lastPairBoard(), 1, 1500);
    ASSERT_NE(scene, nullptr);
    passBanner();
    EXPECT_EQ(scene->scoreLabel->getTextColor(), engine::Color4B(255, 255, 255, 255));
    EXPECT_FALSE(scene->isReached);
    harness->takeSounds();
    harness->press(scene->cellPosition(9, 0));  // the first of the two stars goes at once
    EXPECT_TRUE(scene->isReached);
    EXPECT_EQ(scene->scoreLabel->getTextColor(), engine::Color4B(1, 253, 126, 255));
    EXPECT_TRUE(played(harness->takeSounds(), "s_cheer.mp3"));
    EXPECT_EQ(scene->score(), 1510);
    EXPECT_EQ(model().stageScore, 1520) << "the model takes the whole move at once";
    harness->release(scene->cellPosition(9, 0));
}

TEST_F(ClassicStage, MovesAreSnapshottedInTheModel) {
    Rows rows = lastPairBoard();
    rows[0][8] = rows[0][9] = '5';  // a second pair in the top row: play goes on
    TargetMode* scene = enterStage(rows, 1, 0);
    ASSERT_NE(scene, nullptr);
    passBanner();
    tapCell(9, 0);
    // The move is in the model from the tap on, before it has been shown.
    EXPECT_TRUE(model().isContinue);
    EXPECT_EQ(model().iBoard[90], 0);
    EXPECT_EQ(model().iBoard[91], 0);
    EXPECT_EQ(model().iBoard[92], 1 + (9 + 2) % 2);
    EXPECT_EQ(model().iBoard[98], 5);
    EXPECT_EQ(model().stageScore, 20);
    harness->advance(0.3f);
    for (int cell = 0; cell < 100; ++cell) EXPECT_EQ(model().iBoard[cell], scene->cell(cell / 10, cell % 10));

    // The move that ends a failed board drops the saved game.
    tapCell(9, 8);
    EXPECT_FALSE(model().isContinue);
    EXPECT_EQ(*std::max_element(model().iBoard, model().iBoard + 100), 0);
}

TEST_F(ClassicStage, EmptiedBoardEarnsTheFullBonusAndPasses) {
    TargetMode* scene = enterStage(lonePairBoard(), 1, 0);
    ASSERT_NE(scene, nullptr);
    passBanner();
    tapCell(0, 0);
    harness->advance(0.4f);  // group cleared, board ended, banner moving in
    ASSERT_NE(scene->overLabel, nullptr);
    EXPECT_EQ(scene->overLabel->getString(), "BONUS 2000\nREMAINED 0");
    EXPECT_EQ(scene->score(), 20);
    EXPECT_EQ(scene->scoreLabel->getString(), "20") << "the bonus is shown once it lands";
    EXPECT_FALSE(scene->isReached);
    harness->takeSounds();
    harness->advance(1.3f);  // the number has landed on the score
    EXPECT_EQ(scene->score(), 2020);
    EXPECT_EQ(scene->scoreLabel->getString(), "2020");
    EXPECT_TRUE(scene->isReached);
    EXPECT_TRUE(played(harness->takeSounds(), "s_cheer.mp3"));
    harness->advance(1.0f);
    TargetMode* next = showing<TargetMode>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, scene);
    EXPECT_EQ(model().stage, 2);
    EXPECT_EQ(model().stageScore, 2020);
    EXPECT_EQ(model().tempStageScore, 2020);
    EXPECT_EQ(next->score(), 2020);
    EXPECT_EQ(next->target(), 2500);
    EXPECT_TRUE(model().isContinue);  // the new stage's fresh board is saved
}

TEST_F(ClassicStage, TenOrMoreLeftEarnNoBonusAndNoFlyingNumber) {
    TargetMode* scene = enterStage(lastPairBoard(), 2, 2480);
    ASSERT_NE(scene, nullptr);
    passBanner();
    tapCell(9, 0);
    harness->advance(1.2f);
    ASSERT_NE(scene->overLabel, nullptr);
    EXPECT_EQ(scene->overLabel->getString(), "BONUS 0\nREMAINED 98");
    // Only the banner and the HUD labels carry digits; no "0" label flies.
    EXPECT_EQ(harness->findLabel("0"), nullptr);
    EXPECT_EQ(scene->score(), 2500);
}

TEST_F(ClassicStage, InterstitialFollowsEveryThirdStagePassed) {
    for (int stage : {2, 3, 6}) {
        TargetMode* scene = enterStage(lastPairBoard(), stage, TargetMode::targetOfStage(stage) - 20);
        ASSERT_NE(scene, nullptr);
        passBanner();
        harness->takeHostCalls();
        tapCell(9, 0);
        harness->advance(9.0f);  // 98 stars cleared one by one, banner gone
        ASSERT_NE(showing<TargetMode>(), scene) << "stage " << stage;
        EXPECT_EQ(model().stage, stage + 1);
        EXPECT_EQ(countCalls(harness->takeHostCalls(), "showInters"), stage % 3 == 0 ? 1 : 0) << "stage " << stage;
    }
}

TEST_F(ClassicStage, FailedStageOffersARetryAndResetsTheGame) {
    model().tempStageScore = 700;  // the score stage 3 started with
    TargetMode* scene = enterStage(lastPairBoard(), 3, 700);
    ASSERT_NE(scene, nullptr);
    passBanner();
    tapCell(9, 0);
    harness->advance(9.0f);
    EXPECT_EQ(showing<TargetMode>(), scene);
    PopLayer* pop = findChild<PopLayer>(scene);
    ASSERT_NE(pop, nullptr);
    EXPECT_NE(harness->findLabel("TRY STAGE 3 AGAIN - 5 COINS ?"), nullptr);
    EXPECT_EQ(pop->popType, PopLayer::kQuestion);
    EXPECT_TRUE(pop->isRetry);
    EXPECT_EQ(model().tempStage, 3);
    EXPECT_EQ(model().tempStageScore, 700);
    EXPECT_EQ(model().lastTargetScore, 720);
    EXPECT_EQ(model().stage, 1);
    EXPECT_EQ(model().stageScore, 0);
    EXPECT_FALSE(model().isContinue);
    EXPECT_FALSE(scene->touchListener->isEnabled());
    EXPECT_FALSE(scene->gameMenu->isEnabled());
}

TEST_F(ClassicStage, FreshGameForgetsTheScoreOfAnEarlierGame) {
    // An earlier game passed stages and left its score behind.
    model().tempStageScore = 900000;
    model().isContinue = false;
    model().stage = 1;
    model().stageScore = 0;
    ASSERT_TRUE(harness->tapItem("btn_play_1_n.png"));
    harness->advance(1.0f);
    ASSERT_NE(showing<TargetMode>(), nullptr);
    EXPECT_EQ(model().tempStageScore, 0);

    // A continued game keeps it: its retry restores the score it passed with.
    model().tempStageScore = 4600;
    enterStage(lastPairBoard(), 3, 4600, /*newStart=*/true);
    EXPECT_EQ(model().tempStageScore, 4600);
}

TEST_F(ClassicStage, GameResumedAfterTheAppWasClosed) {
    char tmpl[] = "/tmp/lumora-classic-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dataDir = tmpl;
    launchGame();
    ASSERT_TRUE(harness->tapItem("btn_play_1_n.png"));
    harness->advance(2.5f);
    TargetMode* scene = showing<TargetMode>();
    ASSERT_NE(scene, nullptr);
    // Play the first group found on the board.
    bool moved = false;
    for (int r = 0; r < 10 && !moved; ++r)
        for (int c = 0; c < 9 && !moved; ++c)
            if (scene->cell(r, c) == scene->cell(r, c + 1)) {
                tapCell(r, c);
                moved = true;
            }
    ASSERT_TRUE(moved);
    harness->advance(2.0f);
    const core::Board before = scene->coreBoard();
    const int score = scene->score();
    ASSERT_GT(score, 0);
    harness->background();
    harness.reset();

    launchGame();  // a new process on the same data
    ASSERT_TRUE(harness->tapItem("btn_play_1_n.png"));
    harness->advance(0.1f);
    EXPECT_NE(harness->findLabel("CONTINUE GAME AT STAGE 1 ?"), nullptr);
    ASSERT_TRUE(harness->tapItem("btn_tick_n.png"));
    harness->advance(0.6f);
    TargetMode* resumed = showing<TargetMode>();
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->score(), score);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) EXPECT_EQ(resumed->cell(r, c), before.at(r, c)) << r << "," << c;
    EXPECT_FALSE(resumed->starVector.front()->isVisible());  // until the banner has passed
    harness->advance(2.0f);
    EXPECT_TRUE(resumed->starVector.front()->isVisible());
    harness.reset();
    std::string cmd = "rm -rf '" + dataDir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(ClassicStage, PlayedWithTapsFromTheMenuToTheResults) {
    ASSERT_TRUE(harness->tapItem("btn_play_1_n.png"));
    harness->advance(2.5f);
    int stagesSeen = 0;
    TargetMode* last = nullptr;
    for (int turn = 0; turn < 2000 && !showing<OverScene>(); ++turn) {
        if (findChild<PopLayer>(running())) {
            ASSERT_TRUE(harness->tapItem("btn_close_n.png"));  // decline the retry
            harness->advance(0.7f);
            continue;
        }
        TargetMode* scene = showing<TargetMode>();
        ASSERT_NE(scene, nullptr);
        if (scene != last) {
            ++stagesSeen;
            last = scene;
        }
        if (!scene->touchListener->isEnabled()) {
            harness->advance(0.25f);
            continue;
        }
        // Tap the first star that has a same-coloured neighbour.
        bool tapped = false;
        for (int r = 0; r < 10 && !tapped; ++r)
            for (int c = 0; c < 10 && !tapped; ++c) {
                const int t = scene->cell(r, c);
                if (t && ((c < 9 && scene->cell(r, c + 1) == t) || (r < 9 && scene->cell(r + 1, c) == t))) {
                    tapCell(r, c);
                    tapped = true;
                }
            }
        harness->advance(tapped ? 0.5f : 0.25f);
    }
    OverScene* over = showing<OverScene>();
    ASSERT_NE(over, nullptr);
    EXPECT_GE(stagesSeen, 1);
    EXPECT_EQ(over->titleLabel->getString(), "CLASSIC - STAGE " + std::to_string(model().tempStage));
    EXPECT_EQ(over->scoreLabel->getString(), std::to_string(model().lastTargetScore));
    EXPECT_TRUE(over->overMenu->isVisible());
}
