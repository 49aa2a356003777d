#include "core/Goals.h"

#include "core/LevelTable.h"

namespace core {

namespace {

struct GoalShape {
    bool reads[5];  // index = slot
    bool hasScore;
};

const GoalShape kShapes[kGoalTypes] = {
    {{false, true, false, false, false}, false},
    {{false, false, false, false, false}, true},
    {{false, false, true, true, false}, false},
    {{false, false, true, true, false}, true},
    {{false, true, true, true, false}, false},
    {{false, false, true, true, true}, true},
    {{false, true, true, true, true}, false},
    {{false, false, true, false, false}, true},
};

bool known(int type) { return type >= 0 && type < kGoalTypes; }

}  // namespace

bool goalReadsSlot(int type, int slot) { return known(type) && slot >= 1 && slot <= 4 && kShapes[type].reads[slot]; }
bool goalHasScore(int type) { return known(type) && kShapes[type].hasScore; }

Goal goalOfLevel(int level) {
    Goal g;
    if (level < 0 || level >= kLevelCount) return g;
    g.type = kTarget[level];
    const int* ids[5] = {nullptr, kID1, kID2, kID3, kID4};
    const int* needs[5] = {nullptr, kNeed1, kNeed2, kNeed3, kNeed4};
    for (int slot = 1; slot <= 4; ++slot) {
        g.colour[slot] = ids[slot][level];
        if (goalReadsSlot(g.type, slot) || (slot == 1 && goalHasScore(g.type))) g.need[slot] = needs[slot][level];
    }
    return g;
}

bool goalMet(const Goal& goal, int score) {
    if (!known(goal.type)) return false;
    if (goalHasScore(goal.type) && score < goal.need[1]) return false;
    for (int slot = 1; slot <= 4; ++slot)
        if (goalReadsSlot(goal.type, slot) && goal.need[slot] != 0) return false;
    return true;
}

bool advanceGoal(Goal& goal, int score, int count, int colour) {
    if (!known(goal.type)) return false;
    for (int slot = 1; slot <= 4; ++slot) {
        if (!goalReadsSlot(goal.type, slot) || goal.colour[slot] != colour) continue;
        int& need = goal.need[slot];
        need = need - count <= 0 ? 0 : need - count;
    }
    return goalMet(goal, score);
}

int rateLevel(int limit, int movesLeft, int timeLeft) {
    const float L = float(limit);
    const float a = limit > 20 ? 0.5f : 0.6f;
    const float b = limit > 20 ? 0.25f : 0.3f;
    const float m = float(movesLeft), t = float(timeLeft);
    if (m >= a * L || t >= a * L) return kMostLevelStars;
    if (m >= b * L || t >= b * L) return 2;
    return 1;
}

}  // namespace core
