#include "core/Progress.h"

#include "core/Counters.h"
#include "core/Rewards.h"

namespace core {

bool spendCoins(Progress& p, int price) {
    if (p.coins < price) return false;
    takeCoins(p, price);
    return true;
}

int takeCoins(Progress& p, int coins) {
    const int taken = coins <= 0 ? 0 : coins < p.coins ? coins : p.coins;
    p.coins -= taken;
    p.coinsSpent = saturatingAdd(p.coinsSpent, taken);
    return taken;
}

void creditCoins(Progress& p, int coins) { p.coins = saturatingAdd(p.coins, coins); }

void creditRewardedAdvert(Progress& p) { creditCoins(p, kRewardedAdvertCoins); }

bool recordFinishedGame(Progress& p, ScoreFields scores, int score, int reward) {
    const bool newBest = scores.best && score > p.*scores.best;
    if (newBest) p.*scores.best = score;
    if (scores.last) p.*scores.last = score;
    // The reward is the player's the moment the game ends; the results only show it arrive.
    creditCoins(p, reward);
    return newBest;
}

void recordStagePassed(Progress& p, const PlayState& passed, const PlayState& next) {
    p.stageScore = passed.score;
    p.stage = next.stage;
    p.tempStageScore = passed.score;
    next.board.toSnapshot(p.iBoard);
    p.isContinue = true;
}

void recordStageFailed(Progress& p, const PlayState& failed) {
    p.tempStage = failed.stage;
    p.lastTargetScore = failed.score;
    p.isContinue = false;
    for (int& cell : p.iBoard) cell = 0;
    p.stage = 1;
    p.stageScore = 0;
}

bool retryFailedStage(Progress& p) {
    if (!spendCoins(p, kRetryPrice)) return false;
    p.stage = p.tempStage;
    p.stageScore = p.tempStageScore;
    return true;
}

void recordLevelWin(Progress& p, int level, int rating) {
    p.levelStars = rating;
    if (level >= 0 && level < kLevelCount) {
        int& best = p.iStar[level];
        if (rating > best) {
            p.totalStars = saturatingAdd(p.totalStars, rating - best);
            best = rating;
        }
    }
    if (p.level <= kLevelCount - 2 && p.level <= p.currLevel) p.level += 1;
}

void recordLevelLoss(Progress& p) { p.levelStars = 0; }

int levelAfter(int level) { return level > kLevelCount - 2 ? 0 : level + 1; }

bool advertAfterLevelWin(int level) { return level > 10 || level % 2 == 1; }

void countMenuVisit(Progress& p) { p.playCount = saturatingAdd(p.playCount, 1); }

bool ratingRequestDue(const Progress& p) { return !p.isReview && p.playCount >= 4; }

}  // namespace core
