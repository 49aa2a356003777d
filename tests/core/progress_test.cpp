// The rules outside a move on the player's progress: what a retry costs and
// gives back, what a failed stage resets, what a finished game and a won
// level record, and when an advert follows a win.
#include <gtest/gtest.h>

#include <climits>

#include "CoreTest.h"
#include "core/Progress.h"
#include "core/Rewards.h"

using namespace core;

TEST(Progress, ARetryCostsItsPriceAndGivesTheFailedStageBack) {
    Progress p;
    p.stage = 7;
    PlayState failed = classicStart(7, 9000, coretest::randomBoard(1), 0);
    p.isContinue = true;
    p.iBoard[5] = 3;
    recordStageFailed(p, failed);
    EXPECT_EQ(p.stage, 1);
    EXPECT_EQ(p.stageScore, 0);
    EXPECT_FALSE(p.isContinue);
    EXPECT_EQ(p.iBoard[5], 0) << "the failed board is not continued";
    EXPECT_EQ(p.tempStage, 7);
    EXPECT_EQ(p.lastTargetScore, 9000);

    p.tempStageScore = 6300;
    p.coins = kRetryPrice - 1;
    EXPECT_FALSE(retryFailedStage(p));
    EXPECT_EQ(p.coins, kRetryPrice - 1);
    EXPECT_EQ(p.stage, 1);
    p.coins = kRetryPrice;
    EXPECT_TRUE(retryFailedStage(p));
    EXPECT_EQ(p.coins, 0);
    EXPECT_EQ(p.stage, 7);
    EXPECT_EQ(p.stageScore, 6300);
}

TEST(Progress, EveryCoinTakenIsCountedAsSpentAndTheWalletStaysAtOrAboveZero) {
    Progress p;
    p.coins = kRetryPrice + 2;
    p.tempStage = 4;
    EXPECT_TRUE(retryFailedStage(p));
    EXPECT_EQ(p.coinsSpent, kRetryPrice);
    EXPECT_FALSE(spendCoins(p, 3)) << "two coins do not pay three";
    EXPECT_EQ(p.coins, 2);
    EXPECT_EQ(p.coinsSpent, kRetryPrice);
    EXPECT_EQ(takeCoins(p, 3), 2) << "only what the wallet holds";
    EXPECT_EQ(p.coins, 0);
    EXPECT_EQ(takeCoins(p, -4), 0);
    EXPECT_EQ(p.coins, 0);
    EXPECT_EQ(p.coinsSpent, kRetryPrice + 2);
    creditRewardedAdvert(p);
    EXPECT_EQ(p.coinsSpent, kRetryPrice + 2) << "a gift is no spending";
    p.coinsSpent = INT_MAX - 1;
    takeCoins(p, 5);
    EXPECT_EQ(p.coinsSpent, INT_MAX);
}

TEST(Progress, AFinishedGameRecordsItsScoresAndItsReward) {
    const ScoreFields timed{&Progress::bestTimeScore, &Progress::lastTimeScore};
    const ScoreFields moves{&Progress::bestMoveScore, &Progress::lastMoveScore};
    Progress p;
    p.coins = 3;
    p.bestTimeScore = 5000;
    EXPECT_FALSE(recordFinishedGame(p, timed, 1001, 4));
    EXPECT_EQ(p.bestTimeScore, 5000);
    EXPECT_EQ(p.lastTimeScore, 1001);
    EXPECT_EQ(p.coins, 7);
    EXPECT_TRUE(recordFinishedGame(p, moves, 5601, 10));
    EXPECT_EQ(p.bestMoveScore, 5601);
    EXPECT_EQ(p.lastMoveScore, 5601);
    EXPECT_EQ(p.bestTimeScore, 5000) << "only the mode's own fields";
    EXPECT_EQ(p.coins, 17);
    // A mode that keeps only its last score never has a new best.
    EXPECT_FALSE(recordFinishedGame(p, {.last = &Progress::lastTargetScore}, 900, 0));
    EXPECT_EQ(p.lastTargetScore, 900);
    p.coins = INT_MAX - 1;
    recordFinishedGame(p, moves, 0, 10);
    EXPECT_EQ(p.coins, INT_MAX) << "a full purse stays full";
}

TEST(Progress, AWonLevelKeepsItsBestAndUnlocksTheNextUpToTheLast) {
    Progress p;
    recordLevelWin(p, 0, 2);
    EXPECT_EQ(p.iStar[0], 2);
    EXPECT_EQ(p.totalStars, 2);
    EXPECT_EQ(p.level, 1);
    recordLevelWin(p, 0, 1);
    EXPECT_EQ(p.levelStars, 1);
    EXPECT_EQ(p.iStar[0], 2) << "a worse result keeps the record";
    EXPECT_EQ(p.totalStars, 2);
    EXPECT_EQ(p.level, 1) << "a level below the highest unlocks nothing";
    p.level = p.currLevel = kLevelCount - 1;
    recordLevelWin(p, kLevelCount - 1, 3);
    EXPECT_EQ(p.level, kLevelCount - 1);
    EXPECT_EQ(levelAfter(kLevelCount - 1), 0);
    EXPECT_EQ(levelAfter(4), 5);
    recordLevelLoss(p);
    EXPECT_EQ(p.levelStars, 0);
}

TEST(Progress, AnAdvertFollowsAWinOnEvenLevelsFromTwoAndEveryLevelFromTwelve) {
    EXPECT_FALSE(advertAfterLevelWin(0));
    EXPECT_TRUE(advertAfterLevelWin(1));
    EXPECT_FALSE(advertAfterLevelWin(10));
    EXPECT_TRUE(advertAfterLevelWin(11));
}
