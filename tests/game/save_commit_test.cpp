// A move is committed to the model and saved when it is made, not when its
// animation ends: going to the background (or closing) at any moment of a
// move keeps the board and score after the move, an ended classic stage is
// kept as passed or failed, and a board left without a move ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "classic_fixture.h"
#include "core/PlayState.h"
#include "engine/platform/Device.h"
#include "modes/MoveMode.h"
#include "modes/TimeMode.h"

using namespace classic_test;

namespace {

class SaveCommit : public ClassicTest {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/lumora-commit-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dataDir = tmpl;
        launchGame();
    }
    void TearDown() override {
        ClassicTest::TearDown();
        std::filesystem::remove_all(dataDir);
    }

    // Goes to the background now and ends the process: what the next launch finds.
    void closeAndRelaunch() {
        harness->background();
        harness.reset();
        GameModel::resetForTests();  // a new process
        launchGame();
    }

    // The board and score a classic stage has after `move`, by the rules.
    static core::PlayState after(const Rows& rows, int stage, int score, const core::Move& move, int coins = 30) {
        int types[10][10];
        gametest::parseBoard(rows, types);
        core::PlayState s = core::classicStart(stage, score, core::Board::fromArray(types), coins);
        core::SeededSource unused(1);
        core::apply(s, move, unused);
        return s;
    }

    static core::Board savedBoard() { return core::Board::fromSnapshot(GameModel::shareModel()->iBoard); }
};

// Six 3s along the bottom row of a board that keeps pairs of 5s at the top.
Rows sixInARow() {
    Rows rows = lastPairBoard();
    rows[0][0] = rows[0][1] = '5';
    rows[9] = "3333331212";
    return rows;
}

}  // namespace

TEST_F(SaveCommit, BackgroundMidClearKeepsTheBoardAndScoreAfterTheMove) {
    enterStage(sixInARow(), 1, 0);
    passBanner();
    tapCell(0, 0);
    harness->advance(0.2f);  // four of the six stars are gone from the screen
    const core::PlayState expected = after(sixInARow(), 1, 0, core::Move::tap(0, 0));
    ASSERT_EQ(expected.score, 180);
    closeAndRelaunch();

    EXPECT_EQ(model().stageScore, 180) << "the group scores once, not again after the relaunch";
    EXPECT_TRUE(model().isContinue);
    EXPECT_EQ(savedBoard(), expected.board) << "the stars of the group are gone";
    model().gameMode = 1;
    engine::Director::getInstance()->replaceScene(TargetMode::createScene());
    harness->step(1.0f / 60);
    TargetMode* resumed = showing<TargetMode>();
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->score(), 180);
    EXPECT_EQ(resumed->coreBoard(), expected.board);
}

TEST_F(SaveCommit, BackgroundJustAfterABombKeepsTheBoardAndTheCoinsSpent) {
    model().coins = 10;
    enterStage(sixInARow(), 1, 0);
    passBanner();
    ASSERT_TRUE(harness->tapItem("btn_bomb_n.png"));
    tapCell(5, 5);
    harness->advance(0.1f);
    const core::PlayState expected = after(sixInARow(), 1, 0, core::Move::bomb(5, 5), 10);
    closeAndRelaunch();

    EXPECT_EQ(model().coins, 7);
    EXPECT_EQ(savedBoard().starCount(), 91);
    EXPECT_EQ(savedBoard(), expected.board);
}

TEST_F(SaveCommit, AStagePassedAndClosedDuringItsBonusContinuesAtTheNextStage) {
    enterStage(lonePairBoard(), 1, 990);
    passBanner();
    tapCell(0, 0);
    harness->advance(1.6f);  // the bonus banner is in, the leftover stars go
    ASSERT_NE(showing<TargetMode>()->overLabel, nullptr);
    closeAndRelaunch();

    EXPECT_EQ(model().stage, 2);
    EXPECT_EQ(model().stageScore, 990 + 20 + 2000);
    EXPECT_EQ(model().tempStageScore, 3010);
    EXPECT_TRUE(model().isContinue);
    EXPECT_EQ(savedBoard().starCount(), 100) << "the next stage's board was dealt and saved with the pass";

    ASSERT_TRUE(harness->tapItem("btn_play_1_n.png"));
    harness->advance(0.1f);
    EXPECT_NE(harness->findLabel("CONTINUE GAME AT STAGE 2 ?"), nullptr);
    ASSERT_TRUE(harness->tapItem("btn_tick_n.png"));
    harness->advance(0.6f);
    TargetMode* next = showing<TargetMode>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->stage(), 2);
    EXPECT_EQ(next->score(), 3010);
    EXPECT_EQ(next->coreBoard(), savedBoard());
}

TEST_F(SaveCommit, AFailedStageClosedBeforeTheRetryIsAnsweredIsAFinishedGame) {
    enterStage(lastPairBoard(), 2, 1200);
    passBanner();
    tapCell(9, 0);  // the last pair: 1220 and no bonus for 98 stars, short of 2500
    harness->advance(2.0f);
    closeAndRelaunch();

    EXPECT_FALSE(model().isContinue);
    EXPECT_EQ(model().stage, 1);
    EXPECT_EQ(model().stageScore, 0);
    ASSERT_TRUE(harness->tapItem("btn_play_1_n.png"));
    harness->advance(2.5f);
    TargetMode* fresh = showing<TargetMode>();
    ASSERT_NE(fresh, nullptr) << "Play starts a new game at once: no retry, no continue";
    EXPECT_EQ(fresh->stage(), 1);
    EXPECT_EQ(fresh->score(), 0);
}

TEST_F(SaveCommit, PaintingAwayTheLastPairEndsTheBoard) {
    model().coins = 10;
    TargetMode* scene = enterStage(lastPairBoard(), 1, 0);
    passBanner();
    ASSERT_TRUE(harness->tapItem("btn_paint_n.png"));
    tapCell(9, 0);
    harness->advance(0.1f);
    ASSERT_NE(harness->find("paintPanel"), nullptr);
    ASSERT_TRUE(harness->tapItem("star4.png"));  // no 4 around it: no pair left anywhere
    harness->advance(1.0f);
    ASSERT_NE(scene->overLabel, nullptr) << "the bonus banner of an ended board";
    EXPECT_FALSE(model().isContinue);
    harness->advance(10.0f);
    EXPECT_NE(harness->findLabel("TRY STAGE 1 AGAIN - 5 COINS ?"), nullptr);
}

// A refilled board without a group ends the game, as its limit would.
TEST_F(SaveCommit, ARefilledBoardWithoutAMoveEndsTheTimedAndTheMovesGame) {
    for (int mode : {2, 3}) {
        SCOPED_TRACE(mode);
        launchGame();
        // The pair in the top row is cleared and refilled in place; a seed is
        // picked whose two new stars make no pair with each other or around them.
        Rows rows = lastPairBoard();
        uint64_t seed = 1;
        for (;; ++seed) {
            engine::setRandomSeed(seed);
            const int a = int(engine::random32() % 5) + 1, b = int(engine::random32() % 5) + 1;
            if (a != b && a != rows[1][0] - '0' && b != rows[1][1] - '0' && b != rows[0][2] - '0') break;
        }
        model().gameMode = mode;
        GameScene* scene = mode == 2 ? static_cast<GameScene*>(TimeMode::createScene()) : MoveMode::createScene();
        engine::Director::getInstance()->replaceScene(scene);
        harness->advance(2.0f);
        int types[10][10];
        gametest::parseBoard(rows, types);
        scene->setBoard(types);
        engine::setRandomSeed(seed);
        tapCell(9, 0);
        harness->advance(0.12f + 0.05f);
        EXPECT_FALSE(core::hasPair(scene->coreBoard()));
        EXPECT_FALSE(scene->touchListener->isEnabled());
        harness->advance(0.5f);
        EXPECT_EQ(running()->className(), "OverScene");
        EXPECT_EQ(mode == 2 ? model().lastTimeScore : model().lastMoveScore, 20);
    }
}

// A paint that leaves a timed board without a move ends the game as its clock would.
TEST_F(SaveCommit, PaintingAwayTheLastPairEndsATimedGame) {
    model().coins = 10;
    model().gameMode = 2;
    auto* scene = TimeMode::createScene();
    engine::Director::getInstance()->replaceScene(scene);
    harness->advance(2.0f);
    int types[10][10];
    gametest::parseBoard(lastPairBoard(), types);
    scene->setBoard(types);
    ASSERT_TRUE(harness->tapItem("btn_paint_n.png"));
    tapCell(9, 0);
    harness->advance(0.1f);
    ASSERT_TRUE(harness->tapItem("star4.png"));
    EXPECT_FALSE(scene->touchListener->isEnabled()) << "input is off once the game is over";
    harness->advance(0.6f);
    EXPECT_EQ(running()->className(), "OverScene");
}
