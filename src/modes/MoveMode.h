// The moves mode: 30 moves on a board refilled after every move.
#pragma once

#include "board/GameScene.h"

class MoveMode : public GameScene {
public:
    static MoveMode* createScene();
    bool init() override;
    std::string className() const override { return "MoveMode"; }

    void gameInfo(float width, float height);
    void startAction(float width, float height);

    void leftStar() override;
    void scoreAction() override;
    void updateMoves() override;
    void isEndGame() override;

    // The moves left and the score, as the display shows the play state.
    int moves() const { return shownState().limit.left; }
    int score() const { return shownScore(); }

    // The labels of its heads-up display (a QuickHud).
    engine::Label* scoreLabel = nullptr;
    engine::Label* movesLabel = nullptr;

protected:
    MoveMode() = default;
    core::PlayState startState() const override;
    void commitMove(const core::MoveResult& result) override;
    void showPlayState() override;  // after an undo or a redo
    void showOutcome() override;
};
