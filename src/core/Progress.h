// The player's progress beside the play state: the wallet, the classic game
// to continue or retry, the best and last scores, the adventure's stars and
// unlocks, and the switches. A plain value; every rule that changes it
// outside a move is one function here, and each amount is written once.
#pragma once

#include "core/LevelTable.h"
#include "core/PlayState.h"

namespace core {

// Prices and gifts outside a move, in coins.
constexpr int kRetryPrice = 5;            // the failed classic stage once more
constexpr int kUndoPrice = 1;             // one move taken back
constexpr int kRewardedAdvertCoins = 10;  // a rewarded advert watched to its end

struct Progress {
    // switches and the menu's visits
    bool music = false;
    bool sound = false;
    bool hints = false;  // the hint shows after a while without a move
    bool isContinue = false;  // a classic game waits to be continued
    bool isReview = false;    // the rating request was answered
    int coins = 0;
    int coinsSpent = 0;  // every coin the player has ever spent
    int playCount = 0;
    // classic
    int stage = 0;
    int stageScore = 0;
    int tempStage = 0;       // the failed stage a retry plays again
    int tempStageScore = 0;  // the score a retry of that stage starts with
    int lastTargetScore = 0;
    // timed and moves
    int bestMoveScore = 0;
    int lastMoveScore = 0;
    int bestTimeScore = 0;
    int lastTimeScore = 0;
    int score = 0;
    // adventure
    int level = 0;      // the highest unlocked level
    int currLevel = 0;  // the level chosen
    int levelLimitType = 0;
    int levelStars = 0;  // the last level's stars: 0 lost
    int levelUsed = 0;
    int totalStars = 0;
    int iStar[kLevelCount] = {};
    int iBoard[100] = {};  // the classic board to continue
};

// --- the wallet ---------------------------------------------------------------
// Every coin leaves the wallet through one of these two, which count it as spent.
// Takes `price` coins when there are enough; false leaves the wallet as it is.
bool spendCoins(Progress& p, int price);
// Takes up to `coins` (what a move already paid on the board, a host's
// charge): the wallet never goes below 0. Returns the coins taken.
int takeCoins(Progress& p, int coins);
// Adds coins; a full purse stays full.
void creditCoins(Progress& p, int coins);
void creditRewardedAdvert(Progress& p);

// --- a mode's scores -----------------------------------------------------------
// Where a mode keeps its scores in the progress: the best (null: none kept)
// and the last game's (null: none kept).
struct ScoreFields {
    int Progress::*best = nullptr;
    int Progress::*last = nullptr;
};
// A finished game: the best only rises on a higher score, the last is always
// written, and the game's `reward` is credited. True when the score beat the best.
bool recordFinishedGame(Progress& p, ScoreFields scores, int score, int reward);

// --- classic --------------------------------------------------------------------
// A passed stage: `next` is the stage dealt after it, stored to be continued.
void recordStagePassed(Progress& p, const PlayState& passed, const PlayState& next);
// A failed stage ends the classic game: the retry offer keeps the stage, and a
// new game would start from stage 1.
void recordStageFailed(Progress& p, const PlayState& failed);
// The paid retry of the failed stage; false (and nothing paid) with too few coins.
bool retryFailedStage(Progress& p);

// --- adventure ------------------------------------------------------------------
// A won level: its stars, a better record raising the total, the next level unlocked.
void recordLevelWin(Progress& p, int level, int rating);
void recordLevelLoss(Progress& p);
// The level after `level`; after the last, the first.
int levelAfter(int level);
// Whether an interstitial advert follows a win of the 0-based level (every
// loss has one).
bool advertAfterLevelWin(int level);

// --- switches and visits ------------------------------------------------------
void countMenuVisit(Progress& p);
// The rating request is due on a visit of the menu.
bool ratingRequestDue(const Progress& p);

}  // namespace core
