// Adventure play: one of the 120 levels with its goal and limit. The board is
// refilled after every clear; the +3 moves or +5 seconds item takes the
// bomb's place; a met goal is rated with 1 to 3 stars and unlocks the next
// level.
#pragma once

#include "board/GameScene.h"
#include "screen/ModeHud.h"

// The adventure display: the level and the seconds or moves left in the
// top-left corner, and under the buttons the goal: a star of each colour it
// counts with what is still needed, and the score to reach of a goal with one.
class AdventureHud : public ModeHud {
public:
    static AdventureHud* create(int level);
    void show(const core::PlayState& state) override;
    std::string className() const override { return "AdventureHud"; }

    engine::Label* limitLabel = nullptr;
    engine::Label* needLabel[5] = {};  // by slot; slot 1 of a goal with a score: "score/target"

private:
    AdventureHud() = default;
};

// The adventure mode row's display.
ModeHud* newAdventureHud();

class LevelMode : public GameScene {
public:
    static LevelMode* createScene();
    bool init() override;
    std::string className() const override { return "LevelMode"; }

    // --- hooks ----------------------------------------------------------------
    void leftStar() override;
    void paintCancel() override;
    void updateTime(float dt) override;
    void updateMoves() override;
    void levelTarget() override;
    void hintGoal(core::Goal& goal) const override;

    // --- build steps, in this order -------------------------------------------
    void gameInfo(const engine::Size& visible);
    void initTarget(int type, const engine::Size& visible);
    void startAction(const engine::Size& visible);

    // --- the limit item -----------------------------------------------------
    void menuAddMoveCallback(engine::Ref* sender);
    void menuAddTimeCallback(engine::Ref* sender);

    // --- end of the level -----------------------------------------------------
    void completeGame();
    void loseGame();
    // A won level's record: its stars, the total, the next level unlocked.
    void recordWin(int rating);

    // Stars for a met goal: `limit` is the level's kLeft, `movesLeft` and
    // `timeLeft` what remains (the unused one is 0). Single precision, as the
    // thresholds are defined.
    static int rateLevel(int limit, int movesLeft, int timeLeft);
    // Goal title of a goal type in the current language ("" outside 0..7).
    static std::string goalTitle(int type);

    // The level and its counters as the display shows the play state: the
    // 0-based level, the seconds or moves left (the other one 0), the score
    // of a goal with one, what each colour slot (1..4) still needs (slot 1 of
    // a goal with a score: the score to reach; 0 for a slot the goal does not
    // read), and whether the goal is met.
    int levelIndex() const { return state.level; }
    int time() const;
    int moves() const;
    int score() const { return shownState().score; }
    int need(int slot) const { return slot >= 1 && slot <= 4 ? shownState().goal.need[slot] : 0; }
    int need1() const { return need(1); }
    int need2() const { return need(2); }
    int need3() const { return need(3); }
    int need4() const { return need(4); }
    bool isReached() const { return shownState().reached; }
    // The stars of the ended level as its panel shows them (0 when lost).
    int starNum = 0;
    // The labels of its heads-up display.
    engine::Label* needLabel1 = nullptr;
    engine::Label* needLabel2 = nullptr;
    engine::Label* needLabel3 = nullptr;
    engine::Label* needLabel4 = nullptr;
    engine::Label* limitLabel = nullptr;

protected:
    LevelMode() = default;
    core::PlayState startState() const override;
    void commitMove(const core::MoveResult& result) override;
    void showPlayState() override;  // after an undo or a redo
    void showOutcome() override;

private:
    bool buyLimit(const core::Move& move);
    void showMoves();
    void showTime();
    void showGoalTitle();
    // The tip line between the pause and the undo buttons, at one size for every goal.
    void placeGoalLine();
    engine::Label** slotLabel(int slot);
};
