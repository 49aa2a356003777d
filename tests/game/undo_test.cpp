// Taking moves back and making them again: every mode, every item, the
// coins, the clocks, and the keys.
#include "classic_fixture.h"

#include "board/UndoHistory.h"
#include "engine/platform/HostCalls.h"
#include "modes/LevelMode.h"
#include "modes/MoveMode.h"
#include "modes/TimeMode.h"
#include "ui/PauseLayer.h"

using namespace classic_test;

namespace {

// A checkerboard of 4 and 5 with a pair of 3 at the bottom left and a pair
// of 2 further right on the bottom row: the only two moves.
Rows twoPairs() {
    Rows rows;
    for (int line = 0; line < 10; ++line) {
        const int row = 9 - line;
        std::string s;
        for (int col = 0; col < 10; ++col) s += (row + col) % 2 ? '5' : '4';
        rows.push_back(s);
    }
    rows[9][0] = rows[9][1] = '3';
    rows[9][4] = rows[9][5] = '2';
    return rows;
}

}  // namespace

class Undo : public ClassicTest {
protected:
    void SetUp() override { launchGame(); }

    // A game of `mode` (adventure: `level`) past its start, on the board.
    GameScene* playing(int mode, const Rows& rows, int level = 0) {
        model().gameMode = mode;
        model().currLevel = level;
        GameScene* scene = nullptr;
        if (mode == 1) {
            scene = enterStage(rows, 2, 500);
            passBanner();
        } else {
            scene = mode == 2 ? static_cast<GameScene*>(TimeMode::createScene())
                    : mode == 3 ? static_cast<GameScene*>(MoveMode::createScene())
                                : static_cast<GameScene*>(LevelMode::createScene());
            engine::Director::getInstance()->replaceScene(scene);
            harness->advance(3.0f);
            int types[10][10];
            gametest::parseBoard(rows, types);
            scene->setBoard(types);
        }
        harness->step(1.0f / 60);
        harness->takeHostCalls();
        return scene;
    }
    void tapCell(GameScene* s, int row, int col) {
        harness->tap(s->cellPosition(row, col));
        harness->advance(1.5f);
    }
    bool undoShown() { return harness->findItem("btn_undo_n.png") != nullptr; }
    void key(const char* chord) { ASSERT_TRUE(harness->key(chord)) << chord; }
};

TEST_F(Undo, ClassicTakesTheMoveBackForOneCoinAndRedoMakesItAgainForFree) {
    model().coins = 5;
    auto* scene = static_cast<TargetMode*>(playing(1, twoPairs()));
    const core::Board start = scene->state.board;
    EXPECT_FALSE(undoShown());  // dimmed: nothing to take back
    tapCell(scene, 0, 0);
    const core::Board after = scene->state.board;
    ASSERT_NE(after, start);
    EXPECT_EQ(scene->state.score, 520);
    ASSERT_TRUE(harness->tapItem("btn_undo_n.png"));
    EXPECT_EQ(scene->state.board, start);
    EXPECT_EQ(scene->coreBoard(), start);  // the tiles too
    EXPECT_EQ(scene->state.score, 500);
    EXPECT_EQ(scene->score(), 500);
    EXPECT_EQ(model().stageScore, 500);
    EXPECT_EQ(core::Board::fromSnapshot(model().get_board()), start);  // saved as it is now
    EXPECT_EQ(model().coins, 4);
    EXPECT_FALSE(undoShown());  // back at the start of the board
    key("ctrl+y");
    EXPECT_EQ(scene->state.board, after);
    EXPECT_EQ(scene->state.score, 520);
    EXPECT_EQ(model().coins, 4);  // redo is free
    key("ctrl+z");
    key("shift+ctrl+z");  // the other redo key
    EXPECT_EQ(scene->state.board, after);
    EXPECT_EQ(model().coins, 3);
    tapCell(scene, 0, 2);  // a new move: nothing left to redo
    const core::Board third = scene->state.board;
    key("ctrl+y");
    EXPECT_EQ(scene->state.board, third);
    EXPECT_TRUE(scene->history.canUndo());
    EXPECT_EQ(scene->history.size(), 2);
}

TEST_F(Undo, TooFewCoinsOfferTheRewardedAdvertAndUndoNothing) {
    model().coins = 1;
    GameScene* scene = playing(1, twoPairs());
    tapCell(scene, 0, 0);
    model().coins = 0;
    scene->showCoins();
    const core::Board after = scene->state.board;
    ASSERT_TRUE(harness->tapItem("btn_undo_n.png"));
    EXPECT_EQ(scene->state.board, after);
    EXPECT_EQ(countCalls(harness->takeHostCalls(), "showRewarded"), 1);
}

// The undo asked for with too few coins is carried out, and charged, once
// the rewarded advert's 10 coins land; a move made meanwhile or the store's
// own advert drops it, and an advert that pays nothing undoes nothing.
TEST_F(Undo, AnUndoAskedWithTooFewCoinsIsDoneWhenTheRewardLands) {
    model().coins = 0;
    GameScene* scene = playing(1, twoPairs());
    const core::Board start = scene->state.board;
    tapCell(scene, 0, 0);
    const core::Board after = scene->state.board;
    key("ctrl+z");
    EXPECT_EQ(scene->state.board, after) << "nothing yet: the advert is showing";
    EXPECT_EQ(countCalls(harness->takeHostCalls(), "showRewarded"), 1);
    harness->advance(3);
    EXPECT_EQ(scene->state.board, after) << "an advert closed early pays nothing and undoes nothing";
    engine::HostCalls::getInstance()->callNative("AdManage", "setCoins");
    harness->step(0);
    EXPECT_EQ(scene->state.board, start);
    EXPECT_EQ(scene->state.score, 500);
    EXPECT_EQ(model().coins, 9) << "10 coins in, the undo's 1 out";
    EXPECT_EQ(scene->coinsLabel->getString(), "9");

    // Asked again, then a move before the reward: the undo is dropped.
    model().coins = 0;
    scene->showCoins();
    tapCell(scene, 0, 0);
    ASSERT_TRUE(harness->tapItem("btn_undo_n.png"));
    tapCell(scene, 0, 2);
    const core::Board two = scene->state.board;
    engine::HostCalls::getInstance()->callNative("AdManage", "setCoins");
    harness->step(0);
    EXPECT_EQ(scene->state.board, two);
    EXPECT_EQ(model().coins, 10);

    // Asked, then the store's advert: its coins are the store's.
    model().coins = 0;
    scene->showCoins();
    key("ctrl+z");
    ASSERT_TRUE(harness->tapItem("btn_store_n.png"));
    engine::HostCalls::getInstance()->callNative("AdManage", "setCoins");
    harness->step(0);
    EXPECT_EQ(scene->state.board, two);
    EXPECT_EQ(model().coins, 10);
}

TEST_F(Undo, ABombOrAPaintComesBackWithoutItsCoins) {
    model().coins = 10;
    GameScene* scene = playing(1, twoPairs());
    const core::Board start = scene->state.board;
    ASSERT_TRUE(harness->tapItem("btn_bomb_n.png"));
    tapCell(scene, 5, 5);
    EXPECT_EQ(model().coins, 7);
    ASSERT_TRUE(harness->tapItem("btn_undo_n.png"));
    EXPECT_EQ(scene->state.board, start);
    EXPECT_EQ(model().coins, 6);  // the bomb's 3 coins stay spent
    ASSERT_TRUE(harness->tapItem("btn_paint_n.png"));
    harness->tap(scene->cellPosition(3, 3));
    harness->step(1.0f / 60);
    ASSERT_TRUE(harness->tapItem("star1.png"));
    harness->step(1.0f / 60);
    EXPECT_EQ(scene->state.board.at(3, 3), 1);
    EXPECT_EQ(model().coins, 4);
    key("Backspace");
    EXPECT_EQ(scene->state.board, start);
    EXPECT_EQ(model().coins, 3);
    EXPECT_EQ(model().coinsSpent, 7) << "the bomb, two undos and the paint, each counted once";
}

TEST_F(Undo, TheTimedClockDoesNotTurnBack) {
    model().coins = 5;
    auto* scene = static_cast<TimeMode*>(playing(2, twoPairs()));
    tapCell(scene, 0, 0);
    harness->advance(2.0f);
    const int clock = scene->state.limit.left;
    ASSERT_LT(clock, 60);
    ASSERT_GT(scene->state.score, 0);
    key("ctrl+z");
    EXPECT_EQ(scene->state.score, 0);
    EXPECT_EQ(scene->score(), 0);
    EXPECT_EQ(scene->state.limit.left, clock);
    EXPECT_EQ(scene->time(), clock);
}

TEST_F(Undo, TheMovesModeGetsTheMoveBack) {
    model().coins = 5;
    auto* scene = static_cast<MoveMode*>(playing(3, twoPairs()));
    tapCell(scene, 0, 0);
    ASSERT_EQ(scene->state.limit.left, 29);
    key("ctrl+z");
    EXPECT_EQ(scene->state.limit.left, 30);
    EXPECT_EQ(scene->moves(), 30);
    EXPECT_EQ(scene->state.score, 0);
}

TEST_F(Undo, AnAdventureMovesLevelGetsItsMoveAndGoalBackButKeepsTheMovesBought) {
    model().coins = 5;
    auto* scene = static_cast<LevelMode*>(playing(4, twoPairs(), 0));  // 3 moves; clear 2 yellow
    tapCell(scene, 0, 0);
    ASSERT_EQ(scene->state.limit.left, 2);
    ASSERT_EQ(model().levelUsed, 1);
    ASSERT_TRUE(harness->tapItem("btn_addMove_n.png"));  // bought after the move: kept
    ASSERT_EQ(scene->state.limit.left, 5);
    key("ctrl+z");
    EXPECT_EQ(scene->state.limit.left, 6);
    EXPECT_EQ(scene->moves(), 6);
    EXPECT_EQ(model().levelUsed, 0);
    EXPECT_EQ(model().coins, 3);
}

TEST_F(Undo, AnAdventureSecondsLevelGetsItsGoalBackNotItsSeconds) {
    model().coins = 5;
    auto* scene = static_cast<LevelMode*>(playing(4, twoPairs(), 4));  // 12 seconds; clear 8 purple
    tapCell(scene, 0, 4);  // the pair of purple
    harness->advance(1.0f);
    ASSERT_EQ(scene->need1(), 6);
    const int clock = scene->state.limit.left, used = model().levelUsed;
    key("ctrl+z");
    EXPECT_EQ(scene->need1(), 8);
    EXPECT_EQ(scene->state.goal.need[1], 8);
    EXPECT_EQ(scene->state.limit.left, clock);
    EXPECT_EQ(model().levelUsed, used);
}

TEST_F(Undo, NothingIsTakenBackOnceTheBoardHasEndedNorAfterARelaunch) {
    model().coins = 5;
    GameScene* scene = playing(1, lonePairBoard());
    tapCell(scene, 0, 0);  // the board is empty: it has ended
    ASSERT_TRUE(scene->state.over);
    EXPECT_FALSE(scene->canUndo());
    EXPECT_FALSE(undoShown());
    key("ctrl+z");
    EXPECT_EQ(model().coins, 5);

    launchGame();
    GameScene* again = playing(1, twoPairs());
    tapCell(again, 0, 0);
    harness->background();
    launchGame();  // a relaunch continues the saved board with nothing to take back
    model().gameMode = 1;
    auto* continued = TargetMode::createScene();
    engine::Director::getInstance()->replaceScene(continued);
    harness->advance(2.0f);
    EXPECT_FALSE(continued->canUndo());
}

TEST_F(Undo, CtrlNStartsANewGameOfTheModeAsTheReplayButtonDoes) {
    GameScene* scene = playing(3, twoPairs());
    key("ctrl+n");
    harness->advance(0.6f);
    auto* fresh = showing<MoveMode>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, scene);
    harness->advance(3.0f);
    key("Escape");  // from the pause panel too
    ASSERT_NE(findChild<PauseLayer>(fresh), nullptr);
    key("ctrl+n");
    harness->advance(0.6f);
    EXPECT_NE(showing<MoveMode>(), fresh);
}

TEST(UndoHistory, AMoveTakenBackGivesBackWhatItChangedAndNothingElse) {
    core::PlayState before;
    before.mode = core::Mode::Adventure;
    before.limit = {core::LimitKind::Moves, 10};
    before.score = 100;
    core::PlayState after = before;
    after.limit.left = 9;
    after.used = 1;
    after.score = 145;
    after.board.set(0, 0, 3);
    UndoHistory h;
    h.record(before, after);
    core::PlayState now = after;
    now.limit.left = 12;  // 3 moves bought since
    now.coins = 7;
    core::PlayState undone = h.undo(now);
    EXPECT_EQ(undone.limit.left, 13);
    EXPECT_EQ(undone.used, 0);
    EXPECT_EQ(undone.score, 100);
    EXPECT_EQ(undone.board, before.board);
    EXPECT_EQ(undone.coins, 7);
    EXPECT_FALSE(h.canUndo());
    ASSERT_TRUE(h.canRedo());
    core::PlayState redone = h.redo(undone);
    EXPECT_EQ(redone, now);
    // a clock stays where it is
    core::PlayState timed = before;
    timed.limit = {core::LimitKind::Seconds, 50};
    core::PlayState timedAfter = timed;
    timedAfter.score = 20;
    UndoHistory t;
    t.record(timed, timedAfter);
    core::PlayState later = timedAfter;
    later.limit.left = 41;
    EXPECT_EQ(t.undo(later).limit.left, 41);
}
