// The goals of the adventure levels: which colour slots a goal type reads,
// whether it has a score, the progress of one cleared group, and the rating
// of a won level.
#pragma once

namespace core {

constexpr int kGoalTypes = 8;

// Slots are numbered 1 to 4, as in the level table.
bool goalReadsSlot(int type, int slot);
bool goalHasScore(int type);

struct Goal {
    int type = -1;        // 0..7; anything else is never met
    int colour[5] = {};   // star colour of slots 1..4
    int need[5] = {};     // stars still to clear in slots 1..4; slot 1 holds the
                          // target score in the goal types with a score
    bool operator==(const Goal&) const = default;
};

// The goal of level `level` (0-based) as the level starts.
Goal goalOfLevel(int level);

// A cleared group of `count` stars of `colour` with the level's score now
// `score`: the slots of that colour count down to 0. True when the goal is met.
bool advanceGoal(Goal& goal, int score, int count, int colour);

// Whether the goal is met at `score`.
bool goalMet(const Goal& goal, int score);

// The most stars a level gives.
constexpr int kMostLevelStars = 3;

// Stars (1 to kMostLevelStars) for a met goal: `limit` is the level's grant, `movesLeft` and
// `timeLeft` what remains (the unused one is 0). Single precision, as the
// thresholds are defined.
int rateLevel(int limit, int movesLeft, int timeLeft);

}  // namespace core
