// The classic mode: endless stages with rising targets. The score runs on
// from stage to stage; a board ends when no group of two is left, the stars
// that remain earn a bonus, and the stage is passed when the target is met.
#pragma once

#include "board/GameScene.h"
#include "screen/ModeHud.h"

// The classic display: the score above the board (green once the target is
// met), the stage and its target in the top-left corner.
class ClassicHud : public ModeHud {
public:
    static ClassicHud* create(int stage, int target);
    // The score, and `reached` as the score's colour.
    void show(const core::PlayState& state) override;
    std::string className() const override { return "ClassicHud"; }

    engine::Label* scoreLabel = nullptr;

private:
    ClassicHud() = default;
};

// The classic mode row's display.
ModeHud* newClassicHud();

class TargetMode : public GameScene {
public:
    // `isNewStart`: the classic mode is entered afresh (from the menu or a
    // replay), so the banner waits 0.5 s; the next stage and a paid retry
    // start at once.
    static TargetMode* createScene(bool isNewStart = false);
    bool init() override;
    std::string className() const override { return "TargetMode"; }

    // Target score of stage s (32-bit signed arithmetic, wrapping like it).
    static int targetOfStage(int s);
    // Bonus for n stars left when no group remains.
    static int bonusForLeft(int n);

    // The hooks this mode overrides.
    void continueGame() override;
    void saveGame() override;
    void scoreAction() override;
    void isEndGame() override;

    void gameInfo(float w, float h);
    void startAction(float w, float h);
    void clearGame();
    void overAction();
    void dispelLeftStar(float dt);
    void deleteOverLabel();
    void toNextStage();

    // The score as the display shows it (the end bonus once it has landed
    // on it), the stage and its target, as the play state has them.
    int score() const;
    int stage() const { return state.stage; }
    int target() const { return state.target; }

    engine::Label* scoreLabel = nullptr;  // its heads-up display's
    engine::Label* overLabel = nullptr;
    int leftIndex = -1;
    float startDelay = 0;
    bool isReached = false;

protected:
    explicit TargetMode(bool isNewStart) : isNewStart(isNewStart) {}
    bool isNewStart = false;
    void commitMove(const core::MoveResult& result) override;
    void showPlayState() override;  // after an undo or a redo
    // The display's score holds the end bonus from its landing on, and is
    // green from the cheer on.
    core::PlayState displayState() const override;
    void markReached();

private:
    void landBonus();
    bool bonusLanded_ = false;
};
