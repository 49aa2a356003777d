// What the timed and moves modes share around their refilled board: the
// heads-up labels, the start banner that slides in and opens the board, the
// end-or-continue step after each refill and the hand-over to the results.
#pragma once

#include <functional>
#include <string>

#include "engine/nodes/Label.h"

class GameScene;

// English and Chinese forms of one text; the Chinese one is shown when the
// game's language is Chinese, after the English one was used for layout.
struct BilingualText {
    std::string english;
    std::string chinese;
};

// The game's one font.
extern const char* const kGameFont;

// Sets a label's text; a label that could not be made (missing font) is
// skipped so that the game goes on without it.
void setLabelText(engine::Label* label, const std::string& text);

struct QuickHud {
    engine::Label* scoreLabel = nullptr;
    engine::Label* counterLabel = nullptr;  // "TIME %d" or "MOVES %d"
    engine::Label* bestLabel = nullptr;
};

// The score above the board, the counter in the top-left corner and the best
// score beside it, all children of `scene`.
QuickHud buildQuickHud(GameScene& scene, float width, float height, const BilingualText& counter,
                       const BilingualText& best);

// The banner that waits 0.5 s, plays the ready sound, slides to the middle in
// 0.25 s, stays 1 s, then goes away, switches the board on and shows every star.
void runStartBanner(GameScene& scene, float width, float height, const BilingualText& text);

// After the refill of a move: when the game goes on, switch input on again;
// when it is over, leave input off and call `end` after 0.5 s.
void continueOrEnd(GameScene& scene, bool gameOver, std::function<void()> end);

// The score of a finished game: the best only rises on a higher score, the
// last is always written.
void recordQuickScore(int score, int& best, int& last);

// Replaces the running scene with the results through a 0.5 s fade.
void showQuickResults();
