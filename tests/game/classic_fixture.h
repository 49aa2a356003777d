// A small fixture for the classic mode, the menus and the dialogs: the real
// game in the headless harness, with helpers to enter a classic stage on a
// board of our choosing and to find what is showing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/AdUser.h"
#include "app/AppDelegate.h"
#include "board/GameScene.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/testing/Harness.h"
#include "model/GameModel.h"
#include "modes/TargetMode.h"

namespace classic_test {

// Ten rows, top row (row 9) first, one character a cell: '1'..'5' a star,
// '.' an empty cell.
using Rows = std::vector<std::string>;

inline void fillBoard(int* cells, const Rows& rows) {
    for (int i = 0; i < 100; ++i) cells[i] = 0;
    for (int line = 0; line < int(rows.size()) && line < 10; ++line) {
        const int row = 9 - line;
        for (int col = 0; col < 10 && col < int(rows[line].size()); ++col) {
            const char c = rows[line][col];
            cells[row * 10 + col] = (c >= '1' && c <= '5') ? c - '0' : 0;
        }
    }
}

// Two colours in a checkerboard (no pair anywhere), except the top row's two
// left cells, which hold a pair of colour 3: the only move on the board.
// Clearing it moves nothing, so the board then ends with 98 stars.
inline Rows lastPairBoard() {
    Rows rows;
    for (int line = 0; line < 10; ++line) {
        std::string s;
        const int row = 9 - line;
        for (int col = 0; col < 10; ++col) s += char('1' + (row + col) % 2);
        rows.push_back(s);
    }
    rows[0][0] = rows[0][1] = '3';
    return rows;
}

// Only a pair in the bottom-left corner: clearing it empties the board.
inline Rows lonePairBoard() {
    Rows rows(10, std::string(10, '.'));
    rows[9][0] = rows[9][1] = '4';
    return rows;
}

class ClassicTest : public ::testing::Test {
protected:
    engine::HarnessOptions options() const {
        engine::HarnessOptions o;
        o.frame = frame;
        o.language = language;
        o.screenshots = screenshots;
        o.dataDir = dataDir;
        return o;
    }

    // Launches the game; the main menu is showing afterwards.
    void launch() {
        h.reset();  // one engine at a time
        GameModel::resetForTests();
        h = std::make_unique<engine::Harness>(options(), [] { return std::make_unique<AppDelegate>(); });
        ASSERT_TRUE(h->start());
        h->advance(0.1f);
        h->takeSounds();
        h->takeHostCalls();
    }

    void TearDown() override { h.reset(); }

    GameModel* model() const { return GameModel::shareModel(); }
    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }
    template <class T>
    T* showing() const { return dynamic_cast<T*>(running()); }

    // Enters a classic stage at once on the given board, as a saved game would.
    TargetMode* enterStage(const Rows& rows, int stage, int stageScore, bool newStart = false) {
        GameModel* m = model();
        m->gameMode = 1;
        fillBoard(m->iBoard, rows);
        m->isContinue = true;
        m->stage = stage;
        m->stageScore = stageScore;
        m->isNewStart = newStart;
        TargetMode* scene = TargetMode::createScene();
        EXPECT_NE(scene, nullptr);
        engine::Director::getInstance()->replaceScene(scene);
        h->step(1.0f / 60);
        return showing<TargetMode>();
    }

    // Past the start banner of a stage entered without delay.
    void passBanner() { h->advance(1.4f); }

    void tapCell(int row, int col) {
        TargetMode* scene = showing<TargetMode>();
        ASSERT_NE(scene, nullptr);
        h->tap(scene->cellPosition(row, col));
    }

    // Host calls whose method is `method`, since the last take.
    int countCalls(const std::vector<engine::HostCall>& calls, const std::string& method) const {
        return int(std::count_if(calls.begin(), calls.end(),
                                 [&](const engine::HostCall& c) { return c.method == method; }));
    }
    static bool played(const std::vector<std::string>& sounds, const std::string& file) {
        return std::find(sounds.begin(), sounds.end(), file) != sounds.end();
    }

    template <class T>
    T* findChild(engine::Node* parent) const {
        if (!parent) return nullptr;
        for (engine::Node* n : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(n)) return t;
        return nullptr;
    }

    engine::Size frame{1080, 1920};
    engine::LanguageType language = engine::LanguageType::ENGLISH;
    bool screenshots = false;
    std::string dataDir;
    std::unique_ptr<engine::Harness> h;
};

}  // namespace classic_test
