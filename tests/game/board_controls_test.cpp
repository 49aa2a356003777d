// The board at a desk: arrows over the cells, Enter as a tap, the group
// under the mouse pointer, and the hint after a while without a move.
#include "GameTest.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "automation/StateDump.h"
#include "board/BoardControls.h"
#include "engine/input/FocusRing.h"

using namespace gametest;

namespace {

// A board with one big group (the blue L at the bottom left) and a pair.
const BoardRows kBoard = {
    "1212121212", "2121212121", "1212121212", "2121212121", "1212121212",
    "2121212121", "1212121212", "5121212133", "5212121212", "5551212121",
};

}  // namespace

class BoardControlsTest : public GameTest {
protected:
    BoardControls* controls() { return BoardControls::of(currentGameScene); }
    const engine::FocusTarget* focus() { return engine::FocusRing::getInstance()->current(); }
    GameScene* board() {
        launch();
        model().hints = true;
        return showBoard(kBoard);
    }
};

TEST_F(BoardControlsTest, ArrowsWalkTheCellsFromTheBottomLeftAndEnterTapsOne) {
    GameScene* scene = board();
    ASSERT_TRUE(h().key("Right"));  // shows the ring where it starts
    ASSERT_NE(focus(), nullptr);
    EXPECT_EQ(focus()->row, 0);
    EXPECT_EQ(focus()->col, 0);
    for (const char* k : {"Right", "Right", "Up", "Left"}) ASSERT_TRUE(h().key(k));
    EXPECT_EQ(focus()->row, 1);
    EXPECT_EQ(focus()->col, 1);
    ASSERT_TRUE(h().key("Return"));  // a lone star: nothing happens
    EXPECT_EQ(scene->cell(1, 1), 2);
    ASSERT_TRUE(h().key("Left"));
    ASSERT_TRUE(h().key("space"));  // the blue group goes
    h().advance(1.5f);
    int blue = 0;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) blue += scene->cell(r, c) == 5;
    EXPECT_EQ(blue, 0);
    ASSERT_NE(focus(), nullptr);  // the ring stays on its cell through the move
    EXPECT_EQ(focus()->row, 1);
    EXPECT_EQ(focus()->col, 0);
}

// The ring left on a cell that a move emptied moves to the nearest star,
// as the dump tells the automation.
TEST_F(BoardControlsTest, TheRingOnACellAMoveEmptiedMovesToTheNearestStar) {
    launch();
    GameScene* scene = showBoard({"........22", "4545454545"});
    ASSERT_TRUE(h().key("Right"));
    ASSERT_TRUE(engine::FocusRing::getInstance()->focusWhere(
        [](const engine::FocusTarget& t) { return t.row == 1 && t.col == 9; }));
    ASSERT_TRUE(h().key("Return"));  // the pair on top goes; nothing falls into its cells
    h().advance(1.5f);
    EXPECT_EQ(scene->cell(1, 9), 0);
    const nlohmann::json dump = nlohmann::json::parse(automation::dumpState(h()));
    EXPECT_EQ(dump["focus"], nlohmann::json::array({0, 9})) << dump["focus"];
    // A ring on a cell that keeps its star stays where it is.
    ASSERT_TRUE(h().key("Left"));
    EXPECT_EQ(focus()->col, 8);
    h().advance(1);
    EXPECT_EQ(focus()->row, 0);
    EXPECT_EQ(focus()->col, 8);
}

// The group under the pointer or the ring tells on the tip line what it
// would score, dimmer; the last move's tip comes back when it leaves.
TEST_F(BoardControlsTest, TheTipLineTellsWhatTheGroupUnderThePointerOrTheRingWouldScore) {
    GameScene* scene = board();
    engine::Label* tip = scene->tipLabel;
    h().tap(cellCenter(2, 9));  // the pair of 3s: 20 points
    h().advance(1.5f);
    const std::string moved = tip->getString();
    EXPECT_EQ(moved, "2 STARS : 20");
    h().hover(cellCenter(0, 0));  // the blue L of 5 stars
    h().step(1.0f / 60);
    EXPECT_EQ(tip->getString(), "5 STARS : 125");
    EXPECT_LT(tip->getTextColor().r, 255) << "dimmer than a move's tip";
    EXPECT_EQ(nlohmann::json::parse(automation::dumpState(h()))["tip"], "5 STARS : 125");
    h().hover(cellCenter(5, 5));  // a lone star
    h().step(1.0f / 60);
    EXPECT_EQ(tip->getString(), moved);
    EXPECT_EQ(tip->getTextColor().r, 255);
    // The focus ring resting on a group tells the same.
    h().hover({-100, -100});
    ASSERT_TRUE(h().key("Right"));  // the ring shows on the bottom-left cell, in the L
    h().step(1.0f / 60);
    EXPECT_EQ(tip->getString(), "5 STARS : 125");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(h().key("Right"));  // (0, 3): a lone star
    h().step(1.0f / 60);
    EXPECT_EQ(tip->getString(), moved);
}

TEST_F(BoardControlsTest, TheMousePointerHighlightsItsGroupAndATouchDoesNot) {
    GameScene* scene = board();
    EXPECT_TRUE(controls()->highlight().empty());
    h().tap(scene->cellPosition(9, 9));  // a touch: no highlight
    EXPECT_TRUE(controls()->highlight().empty());
    h().hover(scene->cellPosition(2, 8));  // the mouse over the pair of pink stars
    core::CellList cells = controls()->highlight();
    ASSERT_EQ(cells.size(), 2);
    EXPECT_TRUE(cells.contains(core::cellOf(2, 8)));
    EXPECT_TRUE(cells.contains(core::cellOf(2, 9)));
    h().hover(scene->cellPosition(9, 9));  // a lone star is no group
    EXPECT_TRUE(controls()->highlight().empty());
    h().hover({500, 10});  // below the board
    EXPECT_TRUE(controls()->highlight().empty());
    h().hover(scene->cellPosition(1, 0));
    EXPECT_EQ(controls()->highlight().size(), 5);
    h().unhover();
    EXPECT_TRUE(controls()->highlight().empty());
}

TEST_F(BoardControlsTest, TheHintComesAfterEightSecondsAndGoesWithTheNextTap) {
    GameScene* scene = board();
    h().advance(BoardControls::kHintDelay - 0.1f);
    EXPECT_TRUE(controls()->hint().empty());
    h().advance(0.2f);
    core::CellList hint = controls()->hint();
    ASSERT_EQ(hint.size(), 5);  // the search recommends the blue group
    EXPECT_TRUE(hint.contains(core::cellOf(0, 0)));
    h().advance(0.45f);
    EXPECT_GT(scene->boardStars[0][0]->getScale(), 0.81f);  // pulsing
    h().tap(scene->cellPosition(9, 9));  // a tap on a lone star ends it
    EXPECT_TRUE(controls()->hint().empty());
    EXPECT_FLOAT_EQ(scene->boardStars[0][0]->getScale(), 0.8f);
    h().advance(BoardControls::kHintDelay - 0.1f);  // and it comes back after another wait
    EXPECT_TRUE(controls()->hint().empty());
    h().advance(0.2f);
    EXPECT_FALSE(controls()->hint().empty());
}

TEST_F(BoardControlsTest, HShowsTheHintAtOnceEvenWithHintsSwitchedOff) {
    board();
    model().hints = false;
    h().advance(BoardControls::kHintDelay + 1);
    EXPECT_TRUE(controls()->hint().empty());  // no hint by itself
    ASSERT_TRUE(h().key("h"));
    h().step(1.0f / 60);
    EXPECT_EQ(controls()->hint().size(), 5);
}

TEST_F(BoardControlsTest, NoHintOnABoardWithoutAMoveNorWhileTheBoardIsSwitchedOff) {
    GameScene* scene = board();
    scene->gameEnable(false);
    h().advance(BoardControls::kHintDelay + 1);
    EXPECT_TRUE(controls()->hint().empty());
    scene->gameEnable(true);
    showBoard({"1212121212", "2121212121"});
    h().advance(BoardControls::kHintDelay + 1);
    EXPECT_TRUE(controls()->hint().empty());
}

// The hint's search on its worker thread while the scene plays on, under
// the thread checker: boards change while answers are on their way.
class BoardHintThreads : public BoardControlsTest {};

TEST_F(BoardHintThreads, AnswersForBoardsThatChangedAreDroppedAndTheHintFitsTheBoardShown) {
    GameScene* scene = board();
    for (int round = 0; round < 5; ++round) {
        h().advance(0.5f);  // a search is on its way for this board
        showBoard(round % 2 ? kBoard : BoardRows{"1212121212", "2121212121", "3312121212"});
        ASSERT_TRUE(h().key("h"));
        h().step(1.0f / 60);
        core::CellList hint = controls()->hint();
        ASSERT_FALSE(hint.empty());
        for (uint8_t cell : hint) EXPECT_NE(currentGameScene->cell(core::rowOf(cell), core::colOf(cell)), 0);
        EXPECT_EQ(hint.size(), round % 2 ? 5 : 2);
    }
    (void)scene;
}

TEST_F(BoardControlsTest, ABoardWaitingForAMoveLetsTheWindowSleepUntilTheHintIsDue) {
    board();
    h().advance(1.0f);
    engine::Director* d = engine::Director::getInstance();
    EXPECT_FALSE(d->isLive());
    EXPECT_NEAR(d->secondsToNextTimer(), BoardControls::kHintDelay - 1.0, 0.05);
    h().advance(BoardControls::kHintDelay);  // the hint pulses: a gentle, ambient motion
    ASSERT_FALSE(controls()->hint().empty());
    EXPECT_TRUE(d->isOnlyAmbient());
}

TEST_F(BoardControlsTest, AfterTenSecondsOfPulsingTheHintRestsLitAndNothingIsDrawnUntilTheNextTap) {
    GameScene* scene = board();
    engine::Director::getInstance()->setDrawOnlyChanges(true);  // as in a window: a frame only when something changed
    h().advance(BoardControls::kHintDelay + 0.1f);
    const core::CellList hint = controls()->hint();
    ASSERT_EQ(hint.size(), 5);
    h().advance(10.0f);
    EXPECT_TRUE(engine::Director::getInstance()->isOnlyAmbient()) << "still pulsing at ten seconds";
    h().advance(0.5f);
    EXPECT_EQ(controls()->hint(), hint);
    EXPECT_FALSE(engine::Director::getInstance()->isLive());
    EXPECT_EQ(engine::Director::getInstance()->secondsToNextTimer(), std::numeric_limits<double>::infinity());
    const float rest = scene->boardStars[0][0]->getScale();
    EXPECT_NEAR(rest, 0.8f * 1.12f, 1e-4) << "at rest at its larger size";
    EXPECT_FLOAT_EQ(scene->boardStars[9][9]->getScale(), 0.8f);
    int drawn = 0;
    for (int i = 0; i < 600; ++i) {  // ten more seconds
        h().step(1.0f / 60);
        drawn += engine::Director::getInstance()->drewLastTick();
    }
    EXPECT_EQ(drawn, 0);
    EXPECT_FLOAT_EQ(scene->boardStars[0][0]->getScale(), rest);
    EXPECT_EQ(nlohmann::json::parse(automation::dumpState(h()))["hint"].size(), 5u);  // what a script sees
    h().tap(scene->cellPosition(9, 9));  // a lone star: the hint goes and its tiles shrink back
    EXPECT_TRUE(controls()->hint().empty());
    for (uint8_t cell : hint) EXPECT_FLOAT_EQ(scene->boardStars[core::rowOf(cell)][core::colOf(cell)]->getScale(), 0.8f);
}
