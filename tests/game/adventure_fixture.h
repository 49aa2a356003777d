// A launched game on the virtual clock, with helpers to open an adventure
// level, lay out its board and play it by taps.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GameTest.h"
#include "app/AppDelegate.h"
#include "core/Board.h"
#include "engine/core/Director.h"
#include "engine/platform/Device.h"
#include "engine/nodes/Label.h"
#include "engine/testing/Harness.h"
#include "model/GameModel.h"
#include "modes/LevelMode.h"
#include "modes/WinLayer.h"

namespace adventure {

inline engine::HarnessOptions options(engine::Size frame = {1080, 1920},
                                      engine::LanguageType lang = engine::LanguageType::ENGLISH) {
    engine::HarnessOptions o;
    o.frame = frame;
    o.language = lang;
    return o;
}

class Game : public gametest::GameTest {
protected:
    void SetUp() override { launchWith(options()); }

    void launchWith(const engine::HarnessOptions& o) {
        harness.reset();
        launch(o);
        h().advance(0.1f);
        model()->gameMode = 4;
        model()->sound = true;
    }

    GameModel* model() { return GameModel::shareModel(); }
    engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }

    // Opens level `index` at once and, unless told otherwise, waits until the
    // start banner has gone and play has begun.
    LevelMode* openLevel(int index, bool waitForBanner = true) {
        model()->gameMode = 4;
        model()->currLevel = index;
        LevelMode* level = LevelMode::createScene();
        EXPECT_NE(level, nullptr);
        if (!level) return nullptr;
        engine::Director::getInstance()->replaceScene(level);
        h().step(1.0f / 60);
        if (waitForBanner) h().advance(1.9f);
        h().takeSounds();
        h().takeHostCalls();
        return level;
    }

    // Lays out the board: rows[0] is the top row (row 9), one digit per
    // column, each a colour 1..5.
    static void layBoard(LevelMode* level, const gametest::BoardRows& rows) {
        int types[10][10];
        gametest::parseBoard(rows, types);
        level->setBoard(types);
    }

    // A board without any group of two, except where a test paints one and
    // a spare group of 3s in the top right corner that keeps the level going.
    static std::vector<std::string> checkerBoard() {
        std::vector<std::string> rows;
        for (int r = 0; r < 10; ++r) rows.push_back(r % 2 ? "4545454545" : "5454545454");
        rows[0][8] = rows[0][9] = rows[1][9] = '3';
        return rows;
    }

    // A board whose only group is a pair of 1s at the top left, and the
    // game's generator seeded so that the two stars refilled there make no
    // group: clearing the pair leaves the board without one.
    static std::vector<std::string> pairlessAfterRefill() {
        std::vector<std::string> rows;
        for (int r = 0; r < 10; ++r) rows.push_back(r % 2 ? "4545454545" : "5454545454");
        rows[0][0] = rows[0][1] = '1';
        struct Peek : core::StarSource {
            uint32_t next32() override { return engine::random32(); }
        } peek;
        for (uint64_t seed = 1;; ++seed) {
            engine::setRandomSeed(seed);
            const int a = peek.nextColour(), b = peek.nextColour();  // into (9,0), then (9,1)
            if (a != b && a != 4 && b != 5) {
                engine::setRandomSeed(seed);
                return rows;
            }
        }
    }

    // The moves or seconds left, as if the level had come to them.
    static void setLimitLeft(LevelMode* level, int left) {
        level->state.limit.left = left;
    }

    // Taps the star at (row, col) and lets the group clear, fall and refill.
    void tapCell(LevelMode* level, int row, int col, float settle = 1.2f) {
        h().tap(level->cellPosition(row, col));
        h().advance(settle);
    }

    // Clears a group of `n` stars of `colour` (n < 90): a board of two other
    // colours with the group along the bottom rows from the left, tapped.
    void clearGroup(LevelMode* level, int colour, int n) {
        int other[2], k = 0;
        for (int c = 1; c <= 5 && k < 2; ++c)
            if (c != colour) other[k++] = c;
        std::vector<std::string> rows(10);
        for (int i = 0; i < 10; ++i)
            for (int c = 0; c < 10; ++c) rows[i] += char('0' + other[(i + c) % 2]);
        rows[0][9] = char('0' + other[1]);  // a spare group in the top right corner
        rows[0][8] = rows[1][9] = rows[0][9];
        for (int cell = 0; cell < n; ++cell) rows[9 - cell / 10][cell % 10] = char('0' + colour);
        layBoard(level, rows);
        h().tap(level->cellPosition(0, 0));
        h().advance(0.06f * float(n) + 0.3f);
    }

    WinLayer* panel() {
        engine::Node* n = h().findIf([](engine::Node* x) { return dynamic_cast<WinLayer*>(x) != nullptr; });
        return static_cast<WinLayer*>(n);
    }

    bool played(const std::vector<std::string>& sounds, const std::string& file) {
        return std::find(sounds.begin(), sounds.end(), file) != sounds.end();
    }

    int countCalls(const std::vector<engine::HostCall>& calls, const std::string& method) {
        return int(std::count_if(calls.begin(), calls.end(),
                                 [&](const engine::HostCall& c) { return c.method == method; }));
    }
};

}  // namespace adventure
