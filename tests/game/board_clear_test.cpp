// A tap on the board: the group search on the tiles, the clearing
// sequence and its timing, the gravity pass and the column compaction.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameTest.h"
#include "engine/core/Director.h"
#include "modes/MoveMode.h"

using namespace engine;
using gametest::BoardRows;
using gametest::GameTest;
using gametest::HookScene;

namespace {

constexpr float kFrame = 0.005f;

// Rows of a 10 x 10 checkerboard of colours a and b, with no pair anywhere.
BoardRows checker(char a = '2', char b = '3') {
    BoardRows rows;
    for (int r = 0; r < 10; ++r) {
        std::string line;
        for (int c = 0; c < 10; ++c) line += (r + c) % 2 ? a : b;
        rows.push_back(line);
    }
    return rows;
}

class BoardClearTest : public GameTest {
protected:
    HookScene* showHooks(const BoardRows& rows, int mode = 1) {
        return showAs<HookScene>(mode, rows);
    }
    bool inputOn(GameScene* s) const { return s->touchListener->isEnabled() && s->gameMenu->isEnabled(); }
    int count(const std::vector<std::string>& sounds, const std::string& name) const {
        return int(std::count(sounds.begin(), sounds.end(), name));
    }
};

}  // namespace

TEST_F(BoardClearTest, TapOnALoneStarDoesNothing) {
    HookScene* s = showHooks(checker());
    h().takeSounds();
    s->calls.clear();
    tapCell(4, 4);
    h().advance(0.5f);
    EXPECT_EQ(s->starVector.size(), 100u);
    EXPECT_TRUE(s->selectedStars.empty());
    EXPECT_TRUE(s->calls.empty());
    EXPECT_TRUE(h().takeSounds().empty());
    EXPECT_TRUE(inputOn(s));
    EXPECT_EQ(s->tipLabel->getString(), " ");
}

TEST_F(BoardClearTest, TapOnTheEdgeBetweenTwoLoneStarsOfDifferentColoursClearsNothing) {
    HookScene* s = showHooks(checker());
    Vec2 a = cellCenter(4, 4), b = cellCenter(4, 5);
    h().tap({(a.x + b.x) / 2, a.y});
    h().advance(0.5f);
    EXPECT_EQ(s->starVector.size(), 100u);
    EXPECT_EQ(s->points, 0);
}

TEST_F(BoardClearTest, GroupScoresFiveTimesItsSizeSquared) {
    struct Case { const char* name; BoardRows rows; int row, col, stars; };
    BoardRows two = checker();
    two[9][0] = two[9][1] = '1';  // row 0: a pair among 2s and 3s
    const Case cases[] = {
        {"pair", two, 0, 0, 2},
        {"ten in a row", [] { auto r = checker(); r[0] = "1111111111"; return r; }(), 9, 3, 10},
        {"whole board", BoardRows(10, "4444444444"), 5, 5, 100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HookScene* s = showHooks(k.rows);
        tapCell(k.row, k.col);
        h().advance(0.06f * k.stars + 0.5f);
        EXPECT_EQ(s->count("scoreAction"), k.stars);
        EXPECT_EQ(s->points, 5 * k.stars * k.stars);
        EXPECT_EQ(s->count("updateMoves"), 1);
        EXPECT_EQ(s->count("levelTarget"), 0);
        EXPECT_EQ(int(s->starVector.size()), 100 - k.stars);
        char tip[64];
        std::snprintf(tip, sizeof tip, "%d STARS : %d", k.stars, 5 * k.stars * k.stars);
        EXPECT_EQ(s->tipLabel->getString(), tip);
        EXPECT_TRUE(gametest::boardAgrees(*s));
    }
}

TEST_F(BoardClearTest, TipIsChineseWhenTheLanguageIsChinese) {
    HarnessOptions o = gametest::testOptions();
    o.language = LanguageType::CHINESE;
    launch(o);
    BoardRows rows = checker();
    rows[9] = "1111121212";
    HookScene* s = showHooks(rows);
    tapCell(0, 0);
    h().advance(1.0f);
    EXPECT_EQ(s->tipLabel->getString(), "5 个星 : 125");
}

TEST_F(BoardClearTest, AdventureModeLeavesTheTipAndReportsTheGroupToTheGoal) {
    BoardRows rows = checker();
    rows[9] = "5552323232";
    HookScene* s = showHooks(rows, 4);
    tapCell(0, 1);
    h().advance(1.0f);
    EXPECT_EQ(s->tipLabel->getString(), " ");
    EXPECT_EQ(s->count("levelTarget"), 1);
    EXPECT_EQ(s->dispelCount, 3);
    EXPECT_EQ(s->dispelType, 5);
    // levelTarget comes after the last star and before updateMoves.
    auto at = [&](const char* hook) { return std::find(s->calls.begin(), s->calls.end(), hook) - s->calls.begin(); };
    EXPECT_LT(at("levelTarget"), at("updateMoves"));
    EXPECT_GT(at("levelTarget"), at("scoreAction"));
}

TEST_F(BoardClearTest, StarsGoOneEvery60MsFromTheFrameOfTheTapAndGravityStartsAfterTheLast) {
    BoardRows rows = checker();
    rows[9] = "1111123232";  // five stars in row 0, first tapped at (0,0)
    rows[8] = "2323232323";
    HookScene* s = showHooks(rows);
    h().takeSounds();
    const double t0 = h().time();
    h().press(cellCenter(0, 0));  // one frame
    ASSERT_EQ(s->starVector.size(), 99u) << "the first star goes in the frame of the tap";
    EXPECT_FALSE(inputOn(s));
    h().release(cellCenter(0, 0));
    std::vector<double> removedAt{t0};
    double gravityAt = -1;
    ChessSprite* above = s->boardStars[1][2];
    const float restY = above->getPositionY();
    while (h().time() < t0 + 1.0) {
        size_t before = s->starVector.size();
        h().step(kFrame);
        if (s->starVector.size() < before) removedAt.push_back(h().time());
        if (gravityAt < 0 && above->getPositionY() < restY) gravityAt = h().time() - kFrame;
    }
    ASSERT_EQ(removedAt.size(), 5u);
    // Each star goes in the frame that reaches its time.
    for (size_t k = 1; k < 5; ++k) {
        EXPECT_GE(removedAt[k] - t0, 0.06 * k - 1e-4) << "star " << k + 1;
        EXPECT_LT(removedAt[k] - t0, 0.06 * k + kFrame) << "star " << k + 1;
    }
    EXPECT_NEAR(gravityAt - t0, 0.06 * 5, kFrame + 1e-4) << "the fall starts with the sixth step";
    EXPECT_EQ(count(h().takeSounds(), "s_dispel.mp3"), 5);
}

TEST_F(BoardClearTest, TapsDuringAClearAreIgnored) {
    BoardRows rows = checker();
    rows[9] = "1111123232";
    rows[0] = "4423232323";
    HookScene* s = showHooks(rows);
    tapCell(0, 0);
    h().step(kFrame);
    tapCell(9, 0);
    h().advance(0.1f);
    EXPECT_EQ(s->cell(9, 0), 4);
    h().advance(1.0f);
    EXPECT_EQ(s->count("scoreAction"), 5);
    EXPECT_TRUE(inputOn(s));
    ASSERT_EQ(s->cell(8, 0), 4) << "the pair has fallen one row";
    tapCell(8, 0);
    h().advance(0.5f);
    EXPECT_EQ(s->count("scoreAction"), 7);
}

TEST_F(BoardClearTest, ADeepHoleIsFallenIn200MsAndTheDropSoundPlaysOnLanding) {
    // Column 0: three 1s at the bottom under a 5, under a checkerboard.
    BoardRows rows = checker();
    rows[9][0] = rows[8][0] = rows[7][0] = '1';
    rows[9][1] = '2'; rows[8][1] = '3'; rows[7][1] = '2';
    rows[6][0] = '5';
    HookScene* s = showHooks(rows);
    ChessSprite* falling = s->boardStars[3][0];
    const float fromY = falling->getPositionY();
    const double t0 = h().time();
    tapCell(0, 0);
    const double g = t0 + 0.18;  // the finishing step of a group of three
    advanceTo(g + kFrame, kFrame);
    h().takeSounds();
    EXPECT_EQ(falling->row, 0);
    EXPECT_EQ(s->boardStars[0][0], falling);
    for (int r = 7; r < 10; ++r) EXPECT_EQ(s->cell(r, 0), 0) << "row " << r;
    advanceTo(g + 0.1, kFrame);
    EXPECT_NEAR(falling->getPositionY(), fromY - 1.5f * s->starSize, s->starSize * 0.1f) << "half way at 0.1 s";
    EXPECT_FALSE(inputOn(s));
    advanceTo(g + 0.2 - kFrame, kFrame);
    EXPECT_FALSE(inputOn(s)) << "input stays off until the stars have landed";
    EXPECT_EQ(count(h().takeSounds(), "s_drop.mp3"), 0);
    advanceTo(g + 0.2 + 2 * kFrame, kFrame);
    EXPECT_TRUE(inputOn(s));
    EXPECT_NEAR(falling->getPositionY(), fromY - 3 * s->starSize, 0.01f);
    EXPECT_EQ(count(h().takeSounds(), "s_drop.mp3"), 1);
    EXPECT_TRUE(gametest::boardAgrees(*s));
}

TEST_F(BoardClearTest, ClearingTheTopRowSettlesAtOnceWithoutTheDropSound) {
    BoardRows rows = checker();
    rows[0] = "1111111111";
    HookScene* s = showHooks(rows);
    const double t0 = h().time();
    tapCell(9, 4);
    advanceTo(t0 + 0.6 - 0.002, kFrame);  // ten stars: the finishing step comes at 0.6 s
    h().takeSounds();
    EXPECT_EQ(s->count("leftStar"), 0);
    advanceTo(t0 + 0.6 + kFrame, kFrame);
    EXPECT_EQ(s->count("leftStar"), 1);
    EXPECT_TRUE(inputOn(s));
    EXPECT_FALSE(s->isDrop);
    EXPECT_EQ(count(h().takeSounds(), "s_drop.mp3"), 0);
}

TEST_F(BoardClearTest, EmptyColumnsCloseUpOneOrTwoPlaces) {
    struct Case { const char* name; std::vector<int> cleared; int shift; };
    for (const Case& k : {Case{"column 0", {0}, 1}, Case{"columns 3 and 4", {3, 4}, 2}}) {
        SCOPED_TRACE(k.name);
        BoardRows rows = checker();
        for (auto& line : rows)
            for (int c : k.cleared) line[c] = '1';
        HookScene* s = showHooks(rows);
        const int firstMoved = k.cleared.back() + 1;
        ChessSprite* mover = s->boardStars[5][firstMoved];
        ChessSprite* last = s->boardStars[9][9];
        const float fromX = mover->getPositionX();
        tapCell(0, k.cleared.front());
        h().advance(0.06f * 10 * k.cleared.size() + 0.03f, kFrame);
        // Compaction is on the arrays at once and input is back on; tiles slide for 0.2 s.
        EXPECT_EQ(mover->col, firstMoved - k.shift);
        EXPECT_EQ(s->boardStars[5][firstMoved - k.shift], mover);
        EXPECT_EQ(last->col, 9 - k.shift);
        for (int c = 10 - k.shift; c < 10; ++c)
            for (int r = 0; r < 10; ++r) EXPECT_EQ(s->cell(r, c), 0);
        EXPECT_TRUE(inputOn(s));
        EXPECT_TRUE(gametest::boardAgrees(*s, false));
        h().advance(0.25f, kFrame);
        EXPECT_NEAR(mover->getPositionX(), fromX - k.shift * s->starSize, 0.01f);
        EXPECT_TRUE(gametest::boardAgrees(*s));
        EXPECT_EQ(s->count("isEndGame"), 1);
        EXPECT_EQ(s->calls.back(), "isEndGame");
    }
}

TEST_F(BoardClearTest, ArraysAndTilesAgreeAfterEveryMoveOfAWholeGame) {
    GameScene* s = show(nullptr, 2);
    s->showAllStars();
    int moves = 0;
    while (s->isHaveDispel() && moves < 40) {
        int target = -1;
        for (int cell = 0; cell < 100 && target < 0; ++cell)
            if (core::findGroup(s->coreBoard(), cell / 10, cell % 10).size() >= 2) target = cell;
        ASSERT_GE(target, 0) << "isHaveDispel said yes but no group exists";
        const size_t group = core::findGroup(s->coreBoard(), target / 10, target % 10).size();
        const size_t before = s->starVector.size();
        tapCell(target / 10, target % 10);
        h().advance(0.06f * group + 0.5f);
        ASSERT_EQ(s->starVector.size(), before - group);
        ASSERT_TRUE(gametest::boardAgrees(*s)) << "after move " << moves;
        ++moves;
    }
    EXPECT_GT(moves, 5);
    EXPECT_TRUE(s->selectedStars.empty());
}

TEST_F(BoardClearTest, MoveCheckOnTheSceneLeavesNoSelection) {
    GameScene* s = showBoard(checker());
    EXPECT_FALSE(s->isHaveDispel());
    BoardRows rows = checker();
    rows[3][7] = rows[3][8];
    int types[10][10];
    gametest::parseBoard(rows, types);
    s->setBoard(types);
    EXPECT_TRUE(s->isHaveDispel());
    EXPECT_TRUE(s->selectedStars.empty());
}

TEST_F(BoardClearTest, ReplacingTheBoardDuringAClearDropsTheClearAndKeepsPlaying) {
    BoardRows rows = checker();
    rows[9] = "1111123232";
    HookScene* s = showHooks(rows);
    tapCell(0, 0);
    h().advance(0.1f);
    ASSERT_EQ(s->starVector.size(), 97u);
    int types[10][10];
    gametest::parseBoard(checker(), types);
    s->setBoard(types);
    h().advance(1.0f);
    EXPECT_EQ(s->starVector.size(), 100u);
    EXPECT_EQ(s->count("updateMoves"), 0) << "the dropped group is not counted as a move";
    EXPECT_EQ(s->tipLabel->getString(), " ");
    EXPECT_TRUE(inputOn(s));
    EXPECT_TRUE(gametest::boardAgrees(*s));
}

// Replacing the board at any moment of a move leaves nothing of that move
// running: no later hook sees it, the new board is not compacted or ended
// by the old move's steps, and input is on.
TEST_F(BoardClearTest, ReplacingTheBoardStopsEveryPendingStepOfTheMove) {
    BoardRows big = checker();
    for (int line = 5; line < 10; ++line) big[size_t(line)] = "1111111111";  // rows 0..4: 50 stars
    BoardRows pair = checker();
    pair[9][0] = pair[9][1] = '1';
    BoardRows replacement = checker();
    for (std::string& line : replacement) line[4] = '.';  // an empty column a compaction would close
    struct Case { const char* name; BoardRows rows; bool bomb; float wait; };
    const Case cases[] = {
        {"halfway through clearing 50 stars", big, false, 0.5f},
        {"while the stars above a pair fall", pair, false, 0.2f},
        {"while the stars above a bomb fall", checker(), true, 0.1f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HookScene* s = showHooks(k.rows);
        if (k.bomb) s->menuBombCallback(nullptr);
        tapCell(k.bomb ? 5 : 0, k.bomb ? 5 : 0);
        h().advance(k.wait, kFrame);
        ASSERT_FALSE(inputOn(s)) << "the move is still running";
        int types[10][10];
        gametest::parseBoard(replacement, types);
        s->setBoard(types);
        s->calls.clear();
        EXPECT_TRUE(inputOn(s));
        h().advance(3.0f, kFrame);
        EXPECT_TRUE(s->calls.empty()) << s->calls.size() << " hooks ran after the board was replaced, first "
                                      << (s->calls.empty() ? "" : s->calls.front());
        EXPECT_EQ(s->coreBoard(), core::Board::fromArray(types)) << "the new board was changed";
        EXPECT_EQ(s->starVector.size(), 90u);
        EXPECT_TRUE(gametest::boardAgrees(*s));
        EXPECT_TRUE(inputOn(s));
    }
}

TEST_F(BoardClearTest, ReplacingTheBoardClosesAnOpenPaintPanel) {
    HookScene* s = showHooks(checker());
    s->menuPaintCallback(nullptr);
    tapCell(3, 3);
    h().step(kFrame);
    ASSERT_NE(s->paintPanel, nullptr);
    const int coins = s->coinCount();
    int types[10][10];
    gametest::parseBoard(checker('4', '5'), types);
    s->setBoard(types);
    h().step(kFrame);
    EXPECT_EQ(s->paintPanel, nullptr);
    EXPECT_EQ(s->paintStar, nullptr) << "it pointed at a tile of the old board";
    EXPECT_FALSE(s->isPaint);
    EXPECT_TRUE(inputOn(s));
    EXPECT_EQ(s->coinCount(), coins) << "nothing was painted";
}

TEST_F(BoardClearTest, SortVectorPutsTheStarsInReadingOrderFromTheBottomLeft) {
    GameScene* s = showBoard({"1.3", "22.", ".45"});
    std::reverse(s->starVector.begin(), s->starVector.end());
    s->sortVector();
    std::vector<int> keys;
    for (ChessSprite* t : s->starVector) keys.push_back(t->row * 10 + t->col);
    EXPECT_EQ(keys, (std::vector<int>{1, 2, 10, 11, 20, 22}));
}

// The automation's board replacement in the middle of a moves game's clear:
// the interrupted group uses no move and the game goes on.
TEST_F(BoardClearTest, ReplacingTheBoardMidClearInTheMovesModeUsesNoMove) {
    launch();
    model().gameMode = 3;
    MoveMode* m = MoveMode::createScene();
    show(m, 3);
    h().advance(2.0f);  // past the start banner
    BoardRows big = checker();
    for (int line = 5; line < 10; ++line) big[size_t(line)] = "1111111111";
    int types[10][10];
    gametest::parseBoard(big, types);
    m->setBoard(types);
    tapCell(0, 0);
    h().advance(0.5f, kFrame);
    gametest::parseBoard(checker(), types);
    m->setBoard(types);
    h().advance(4.0f, kFrame);
    EXPECT_EQ(m->moves(), 30);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), m) << "no results for a game that goes on";
    EXPECT_TRUE(inputOn(m));
    EXPECT_EQ(m->starVector.size(), 100u);
}
