// The timed mode: 60 seconds on a board refilled after every move.
#pragma once

#include "board/GameScene.h"

class TimeMode : public GameScene {
public:
    static TimeMode* createScene();
    bool init() override;
    std::string className() const override { return "TimeMode"; }

    void gameInfo(float width, float height);
    void startAction(float width, float height);

    void leftStar() override;
    void updateTime(float dt) override;
    void scoreAction() override;
    void isEndGame() override;

    // The seconds left and the score, as the play state has them.
    int time() const { return state.limit.left; }
    int score() const { return shownScore(); }

    // The labels of its heads-up display (a QuickHud).
    engine::Label* scoreLabel = nullptr;
    engine::Label* timeLabel = nullptr;

protected:
    TimeMode() = default;
    core::PlayState startState() const override;
    void commitMove(const core::MoveResult& result) override;
    void showPlayState() override;  // after an undo or a redo
    void showOutcome() override;
};
