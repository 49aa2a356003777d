// Helpers shared by the timed and moves tests: a quick mode shown on a
// chosen board, stepping to the end of the start banner, and a few look-ups.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"

namespace quicktest {

using gametest::BoardRows;

// A two-colour checkerboard with the characters of `overlay` other than ' '
// written over it, from the top row down. Its only pair is a spare one of 5s
// in the bottom right corner, so that a refilled board always has a move.
inline BoardRows pairless(const BoardRows& overlay = {}) {
    BoardRows rows(10);
    for (int i = 0; i < 10; ++i)
        for (int c = 0; c < 10; ++c) rows[i] += ((i + c) % 2) ? '2' : '1';
    rows[9][8] = rows[9][9] = '5';
    for (int i = 0; i < 10 && i < int(overlay.size()); ++i)
        for (int c = 0; c < 10 && c < int(overlay[i].size()); ++c)
            if (overlay[i][c] != ' ') rows[i][c] = overlay[i][c];
    return rows;
}

// The banner slides in after 0.5 s, stays until 1.75 s, then opens the board.
constexpr float kBannerSeconds = 1.75f;

class QuickModeTest : public gametest::GameTest {
protected:
    // Launches, shows the mode's scene and, when rows are given, puts that
    // board in place of the random one (the banner still runs).
    static engine::HarnessOptions quiet() {
        engine::HarnessOptions o;
        o.screenshots = false;
        return o;
    }

    template <class Mode>
    Mode* startMode(int mode, const BoardRows& rows = {}, engine::HarnessOptions options = quiet()) {
        launch(options);
        model().sound = true;
        Mode* scene = Mode::createScene();
        show(scene, mode);
        if (!rows.empty()) {
            int types[10][10];
            gametest::parseBoard(rows, types);
            scene->setBoard(types);
            for (ChessSprite* s : scene->starVector) s->setVisible(false);  // the banner shows them
        }
        h().takeSounds();
        return scene;
    }

    // Past the banner, with the board just opened.
    void openBoard() { h().advance(kBannerSeconds + 0.05f); }

    bool inputOn() const { return currentGameScene && currentGameScene->touchListener->isEnabled(); }
    std::string runningScene() const {
        return engine::Director::getInstance()->getRunningScene()->className();
    }
    int count(const std::vector<std::string>& sounds, const std::string& file) const {
        return int(std::count(sounds.begin(), sounds.end(), file));
    }
    std::string text(engine::Label* label) const { return label ? label->getString() : "<none>"; }
};

}  // namespace quicktest
