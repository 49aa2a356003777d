// What the timed and moves modes share around their refilled board: the
// heads-up labels, the start banner that slides in and opens the board, the
// end-or-continue step after each refill and the hand-over to the results.
#pragma once

#include <functional>
#include <string>

#include "engine/nodes/Label.h"
#include "core/PlayState.h"
#include "screen/GameText.h"
#include "screen/ModeHud.h"
#include "screen/ModeTable.h"

class GameScene;

// The timed and moves modes' display: the score above the board, the
// counter (the seconds or the moves left) in the top-left corner and the
// best score beside it; placed by their English texts.
class QuickHud : public ModeHud {
public:
    // `counter`: "TIME %d" or "MOVES %d", shown with `count` to begin with;
    // `counterName` names its label.
    static QuickHud* create(TextId counter, int count, int best, const char* counterName);
    void show(const core::PlayState& state) override;
    std::string className() const override { return "QuickHud"; }

    engine::Label* scoreLabel = nullptr;
    engine::Label* counterLabel = nullptr;
    engine::Label* bestLabel = nullptr;

private:
    QuickHud() = default;
    TextId counter_{};
};

// The displays of the timed and the moves game, for their mode rows.
ModeHud* newTimedHud();
ModeHud* newMovesHud();

// The banner (text `banner` with the game's `limit`) that waits 0.5 s, plays
// the ready sound, slides to the middle in 0.25 s, stays 1 s, then goes away,
// switches the board on and shows every star.
void runStartBanner(GameScene& scene, float width, float height, TextId banner, int limit);

// After the refill of a move: when the game goes on, switch input on again;
// when it is over, leave input off and call `end` after 0.5 s.
void continueOrEnd(GameScene& scene, bool gameOver, std::function<void()> end);

// A finished game of `mode`: its scores and reward in the player's progress;
// the model notes whether the score was a new best, for the results.
void recordQuickGame(const ModeRow& mode, int score);

// Replaces the running scene with the results through a 0.5 s fade.
void showQuickResults();
