// What the game pays and charges outside a move: the coins a finished game
// earns, and the prices and gifts of the screens around the board. Each
// amount is written here once; the texts that show one take it from here.
#pragma once

#include "core/PlayState.h"

namespace core {

// The most coins a finished game earns.
constexpr int kMostRewardCoins = 10;

// Coins (1 to 10) a finished timed or moves game earns for its score.
int timedRewardCoins(int score);
int movesRewardCoins(int score);

}  // namespace core
