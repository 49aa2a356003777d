// The shared fixture of the game's tests: a headless Harness running the
// game's AppDelegate (GameModel reset around every test), and a plain play
// scene shown on a board given as text.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "screen/StorePages.h"
#include "board/GameScene.h"
#include "engine/core/Director.h"
#include "engine/testing/Harness.h"
#include "model/GameModel.h"

namespace gametest {

// A board as text, the top row first: '1'..'5' a star of that colour, '.'
// an empty cell. The last string is row 0; missing rows at the top are empty.
using BoardRows = std::vector<std::string>;

inline void parseBoard(const BoardRows& rows, int out[10][10]) {
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) out[r][c] = 0;
    const int n = int(rows.size());
    for (int i = 0; i < n && i < 10; ++i) {
        const int row = n - 1 - i;
        const std::string& text = rows[i];
        for (int c = 0; c < 10 && c < int(text.size()); ++c)
            if (text[c] >= '1' && text[c] <= '5') out[row][c] = text[c] - '0';
    }
}

// Harness options for tests: a phone in English, seeded, drawing only when a
// test asks for a screenshot-sized renderer (set `screenshots` for that).
inline engine::HarnessOptions testOptions() {
    engine::HarnessOptions o;
    o.screenshots = false;
    return o;
}

// A Harness with the game's AppDelegate, on a zeroed GameModel (not started).
inline std::unique_ptr<engine::Harness> makeHarness(engine::HarnessOptions options = testOptions()) {
    GameModel::resetForTests();
    AppDelegate::nameTheGame();
    return std::make_unique<engine::Harness>(
        options, [] { return std::unique_ptr<engine::Application>(new AppDelegate()); });
}

class GameTest : public ::testing::Test {
protected:
    void TearDown() override {
        harness.reset();
        GameModel::resetForTests();
        setStorePages(StorePages::ofTheBuild());
    }
    // Store pages as a build may name them (the rating request and the
    // menu's "more games" need them).
    static void nameStorePages() { setStorePages({"https://example.org/lumora", "https://example.org/more-games"}); }

    // Builds the harness and runs the launch sequence (main menu shown).
    engine::Harness& launch(engine::HarnessOptions options = testOptions()) {
        harness = makeHarness(options);
        EXPECT_TRUE(harness->start());
        // The menu's visit is saved at once: written before a test reads or
        // writes the store itself.
        GameModel::saveWriter().flush();
        return *harness;
    }
    engine::Harness& h() { return *harness; }
    GameModel& model() { return *GameModel::shareModel(); }

    // Shows `scene` at once (a plain GameScene when null) and lets one frame
    // pass. Launch first when passing a scene, and set model().gameMode
    // before building it: the scene decides its board while it is built.
    // With no scene, this launches if needed and sets `mode` first.
    GameScene* show(GameScene* scene = nullptr, int mode = 1) {
        if (!scene) {
            if (!harness) launch();
            model().gameMode = mode;
            scene = GameScene::createScene();
        }
        model().gameMode = mode;
        EXPECT_NE(scene, nullptr);
        engine::Director::getInstance()->replaceScene(scene);
        harness->step(1.0f / 60);
        return scene;
    }

    // Launches if needed, sets the mode, builds S with S::createScene() and
    // shows it; with rows, puts that board in place (every tile visible).
    template <class S = GameScene>
    S* showAs(int mode, const BoardRows& rows = {}) {
        if (!harness) launch();
        model().gameMode = mode;
        S* scene = S::createScene();
        show(scene, mode);
        if (!rows.empty()) {
            int types[10][10];
            parseBoard(rows, types);
            scene->setBoard(types);
        }
        return scene;
    }

    // A plain play scene on the given board.
    GameScene* showBoard(const BoardRows& rows, int mode = 1) { return showAs<GameScene>(mode, rows); }

    engine::Vec2 cellCenter(int row, int col) const {
        return currentGameScene->cellPosition(row, col);
    }
    void tapCell(int row, int col) { harness->tap(cellCenter(row, col)); }
    // Advances the virtual clock up to time t (no-op when already there).
    void advanceTo(double t, float frame = 1.0f / 60) {
        double left = t - harness->time();
        if (left > 0) harness->advance(float(left), frame);
    }

    std::unique_ptr<engine::Harness> harness;
};

// A plain play scene that records its hooks (and the points of every
// cleared star) so tests can see what the board hands to the modes.
class HookScene : public GameScene {
public:
    static HookScene* createScene() {
        auto* s = new HookScene();
        if (!s->init()) {
            s->release();
            return nullptr;
        }
        s->autorelease();
        return s;
    }
    int count(const std::string& hook) const {
        int n = 0;
        for (const std::string& c : calls) n += c == hook;
        return n;
    }
    void leftStar() override { calls.push_back("leftStar"); GameScene::leftStar(); }
    void continueGame() override { calls.push_back("continueGame"); }
    void saveGame() override { calls.push_back("saveGame"); }
    void scoreAction() override { calls.push_back("scoreAction"); points += starScore(); }
    void updateMoves() override { calls.push_back("updateMoves"); }
    void levelTarget() override { calls.push_back("levelTarget"); }
    void isEndGame() override { calls.push_back("isEndGame"); }

    std::vector<std::string> calls;
    int points = 0;

protected:
    HookScene() = default;
};

// Every tile knows its cell and has a colour, the cells agree with the tiles, and (once the
// moves have ended) each tile stands on its cell.
inline ::testing::AssertionResult boardAgrees(const GameScene& s, bool checkPositions = true) {
    int stars = 0;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) stars += s.cell(r, c) != 0;
    if (stars != int(s.starVector.size()))
        return ::testing::AssertionFailure() << stars << " cells hold stars but starVector has "
                                             << s.starVector.size();
    for (ChessSprite* t : s.starVector) {
        if (t->row < 0 || t->row > 9 || t->col < 0 || t->col > 9)
            return ::testing::AssertionFailure() << "tile outside the board";
        if (s.boardStars[t->row][t->col] != t)
            return ::testing::AssertionFailure() << "boardStars[" << t->row << "][" << t->col
                                                 << "] is not the tile of that cell";
        if (t->type < 1 || t->type > 5)
            return ::testing::AssertionFailure() << "a tile of no colour at " << t->row << "," << t->col;
        if (checkPositions) {
            engine::Vec2 want = s.cellPosition(t->row, t->col);
            engine::Vec2 got = t->getPosition();
            if (std::abs(want.x - got.x) > 0.01f || std::abs(want.y - got.y) > 0.01f)
                return ::testing::AssertionFailure() << "tile of " << t->row << "," << t->col << " stands at "
                                                     << got.x << "," << got.y;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace gametest
