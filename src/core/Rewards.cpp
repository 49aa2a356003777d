#include "core/Rewards.h"

namespace core {

namespace {

// Smallest row whose upper bound holds the score; above the last, the most.
int coinsFromTable(const int (&upTo)[kMostRewardCoins - 1], int score) {
    for (int i = 0; i < kMostRewardCoins - 1; ++i)
        if (score <= upTo[i]) return i + 1;
    return kMostRewardCoins;
}

}  // namespace

int timedRewardCoins(int score) {
    static const int kUpTo[kMostRewardCoins - 1] = {1000, 2500, 4500, 6000, 7500, 8000, 8500, 8800, 9000};
    return coinsFromTable(kUpTo, score);
}

int movesRewardCoins(int score) {
    static const int kUpTo[kMostRewardCoins - 1] = {500, 800, 1500, 2100, 3000, 3700, 4500, 5000, 5600};
    return coinsFromTable(kUpTo, score);
}

}  // namespace core
