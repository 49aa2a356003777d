// Playing a level: limits, beeps, refill, the decision and its records.
#include "adventure_fixture.h"

#include <variant>

#include "engine/input/Touch.h"
#include "modes/LevelData.h"

namespace {

using adventure::Game;

class LevelPlay : public Game {
protected:
    // Level 1's board with one pair of colour `colour` at the bottom left.
    LevelMode* levelWithPair(int index, int colour) {
        LevelMode* level = openLevel(index);
        auto rows = checkerBoard();
        rows[9][0] = rows[9][1] = char('0' + colour);
        layBoard(level, rows);
        return level;
    }

    std::vector<engine::HostCall> uploads() {
        std::vector<engine::HostCall> out;
        for (auto& c : h().takeHostCalls())
            if (c.method == "upLoadScore") out.push_back(c);
        return out;
    }
};

TEST_F(LevelPlay, BuildSetsLimitAndItemFromTheTable) {
    LevelMode* moves = openLevel(0, false);
    EXPECT_EQ(moves->moves(), 3);
    EXPECT_EQ(moves->time(), 0);
    EXPECT_EQ(moves->limitLabel->getString(), "MOVES 3");
    EXPECT_EQ(moves->bombItem->normalImageName(), "btn_addMove_n.png");
    EXPECT_FLOAT_EQ(moves->bombItem->getScale(), 0.64f);
    EXPECT_EQ(model()->levelLimitType, 0);

    LevelMode* seconds = openLevel(4, false);
    EXPECT_EQ(seconds->time(), 12);
    EXPECT_EQ(seconds->moves(), 0);
    EXPECT_EQ(seconds->limitLabel->getString(), "TIME 12");
    EXPECT_EQ(seconds->bombItem->normalImageName(), "btn_addTime_n.png");
    EXPECT_EQ(model()->levelLimitType, 1);
}

TEST_F(LevelPlay, BannerKeepsTheBoardHiddenAndStillUntilItHasGone) {
    LevelMode* level = openLevel(119, false);  // level 120, 100 seconds
    engine::Label* banner = h().findLabel("STAGE 120 \n100 SECONDS LEFT");
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(level->touchListener->isEnabled());
    EXPECT_FALSE(level->starVector.front()->isVisible());
    h().advance(1.5f);
    EXPECT_EQ(level->time(), 100);  // no clock during the banner
    h().advance(0.4f);
    EXPECT_EQ(h().findLabel("STAGE 120 \n100 SECONDS LEFT"), nullptr);
    EXPECT_TRUE(level->touchListener->isEnabled());
    EXPECT_TRUE(level->starVector.front()->isVisible());
    h().advance(1.0f);
    EXPECT_EQ(level->time(), 99);
    EXPECT_EQ(model()->levelUsed, 1);
}

TEST_F(LevelPlay, ClearRefillsTheBoardInPlace) {
    LevelMode* level = levelWithPair(1, 1);  // level 2, 5 moves
    tapCell(level, 0, 0);
    EXPECT_EQ(level->moves(), 4);
    EXPECT_EQ(level->limitLabel->getString(), "MOVES 4");
    EXPECT_EQ(model()->levelUsed, 1);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            ASSERT_NE(level->cell(r, c), 0) << r << "," << c;
            EXPECT_EQ(level->boardStars[r][c]->row, r);
            EXPECT_EQ(level->boardStars[r][c]->col, c);
        }
    EXPECT_EQ(level->starVector.size(), 100u);
    EXPECT_TRUE(level->touchListener->isEnabled());
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(LevelPlay, LastMoveThatMeetsTheGoalWins) {
    LevelMode* level = levelWithPair(0, 1);  // level 1: 2 of colour 1
    setLimitLeft(level, 1);
    tapCell(level, 0, 0);
    EXPECT_EQ(level->moves(), 0);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(level->starNum, 1);
    EXPECT_EQ(model()->levelStars, 1);
    EXPECT_EQ(model()->iStar[0], 1);
    EXPECT_EQ(model()->totalStars, 1);
    EXPECT_EQ(model()->level, 1);
    EXPECT_EQ(level->tipLabel->getString(), "STAGE CLEAR");
    auto up = uploads();
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(std::get<int>(up[0].args[0]), 1);
    EXPECT_EQ(std::get<std::string>(up[0].args[1]), LUMORA_BOARD_ADVENTURE);
}

TEST_F(LevelPlay, LastMoveWithoutTheGoalLosesHalfASecondLater) {
    LevelMode* level = levelWithPair(0, 2);
    setLimitLeft(level, 1);
    h().tap(level->cellPosition(0, 0));
    h().advance(0.6f);  // cleared, fallen, refilled; the decision is waiting
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(level->touchListener->isEnabled());
    h().advance(0.6f);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(model()->levelStars, 0);
    EXPECT_EQ(model()->level, 0);
    EXPECT_EQ(model()->totalStars, 0);
    EXPECT_TRUE(played(h().takeSounds(), "s_clear.mp3"));
    EXPECT_TRUE(uploads().empty());
}

TEST_F(LevelPlay, MovesBeepFromThreeLeft) {
    LevelMode* level = levelWithPair(1, 3);  // level 2, 5 moves
    struct Step { int before; bool beep; };
    for (Step s : {Step{5, false}, Step{4, false}, Step{3, true}, Step{2, true}}) {
        setLimitLeft(level, s.before);
        auto rows = checkerBoard();
        rows[9][0] = rows[9][1] = '3';
        layBoard(level, rows);
        tapCell(level, 0, 0, 0.8f);
        EXPECT_EQ(played(h().takeSounds(), "s_beep.mp3"), s.beep) << s.before << " moves before";
        EXPECT_EQ(level->moves(), s.before - 1);
    }
}

TEST_F(LevelPlay, SecondsBeepFromFiveLeftAndWaitAtZero) {
    LevelMode* level = openLevel(4);  // level 5: 12 seconds, 8 of colour 2
    h().advance(6.0f);
    EXPECT_EQ(level->time(), 6);
    EXPECT_FALSE(played(h().takeSounds(), "s_beep.mp3"));
    h().advance(1.0f);
    EXPECT_EQ(level->limitLabel->getString(), "TIME 5");
    EXPECT_TRUE(played(h().takeSounds(), "s_beep.mp3"));
    h().advance(10.0f);
    EXPECT_EQ(level->time(), 0);
    EXPECT_EQ(model()->levelUsed, 12);
    EXPECT_EQ(panel(), nullptr);  // the next clear decides
    EXPECT_TRUE(level->touchListener->isEnabled());

    model()->coins = 1;
    ASSERT_TRUE(h().tapItem("btn_addTime_n.png"));
    h().step(1.0f / 60);
    EXPECT_EQ(level->time(), 5);
    EXPECT_EQ(model()->coins, 0);
    EXPECT_EQ(level->tipLabel->getString(), "ADDING 5 SECONDS");
    h().advance(1.0f);
    EXPECT_EQ(level->time(), 4);
    EXPECT_EQ(model()->levelUsed, 13);
}

TEST_F(LevelPlay, SecondsLevelAtZeroIsDecidedByTheNextClear) {
    {
        LevelMode* level = levelWithPair(4, 3);  // colour 3 is not the goal
        h().advance(13.0f);
        ASSERT_EQ(level->time(), 0);
        tapCell(level, 0, 0);
        ASSERT_NE(panel(), nullptr);
        EXPECT_EQ(model()->levelStars, 0);
        EXPECT_EQ(panel()->infoLabel->getString(), "RUN OUT OF TIME");
    }
    {
        LevelMode* level = levelWithPair(4, 2);
        level->state.goal.need[1] = 2;
        h().advance(13.0f);
        ASSERT_EQ(level->time(), 0);
        tapCell(level, 0, 0);
        ASSERT_NE(panel(), nullptr);
        EXPECT_EQ(model()->levelStars, 1);
    }
}

TEST_F(LevelPlay, ALongClearOnASecondsLevelUsesItsSeconds) {
    LevelMode* level = openLevel(4);  // level 5: 12 seconds, 8 of colour 2
    while (level->time() > 9) h().advance(0.1f);
    std::vector<std::string> rows(10, std::string(10, '2'));
    layBoard(level, rows);
    h().tap(level->cellPosition(0, 0));  // 100 stars: about 6 seconds of clearing
    h().advance(3.0f);
    EXPECT_LE(level->time(), 7) << "the clock runs while the stars clear";
    EXPECT_EQ(panel(), nullptr);
    h().advance(4.0f);
    ASSERT_NE(panel(), nullptr);
    const int left = level->state.limit.left;
    EXPECT_LE(left, 3);
    EXPECT_EQ(level->starNum, LevelMode::rateLevel(12, 0, left));
    EXPECT_EQ(level->starNum, 1);
    EXPECT_EQ(model()->levelStars, 1);
    EXPECT_EQ(model()->levelUsed, 12 - left);
    EXPECT_GE(model()->levelUsed, 9);
    EXPECT_EQ(panel()->infoLabel->getString(), "USED " + std::to_string(12 - left) + " SECONDS");
}

TEST_F(LevelPlay, AClockThatReachesZeroDuringAClearLosesAfterTheRefill) {
    LevelMode* level = openLevel(4);
    std::vector<std::string> rows(10);
    for (int i = 0; i < 10; ++i) rows[i] = i % 2 ? "4545454545" : "5454545454";
    for (int i = 4; i < 10; ++i) rows[i] = std::string(10, '3');  // 60 stars not in the goal: 3.7 s
    layBoard(level, rows);
    setLimitLeft(level, 2);
    h().tap(level->cellPosition(0, 0));
    h().advance(4.0f);  // cleared, fallen, refilled at TIME 0
    EXPECT_EQ(level->time(), 0);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(level->touchListener->isEnabled()) << "no group after the refill";
    h().advance(0.6f);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(model()->levelStars, 0);
    EXPECT_EQ(panel()->infoLabel->getString(), "RUN OUT OF TIME");
}

TEST_F(LevelPlay, ABoardLeftWithoutAGroupSaysSo) {
    LevelMode* level = openLevel(1);  // level 2, 5 moves; colour 1 is not its goal
    layBoard(level, pairlessAfterRefill());
    tapCell(level, 9, 0, 1.2f);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(level->moves(), 4);
    EXPECT_EQ(model()->levelStars, 0);
    EXPECT_EQ(panel()->titleLabel->getString(), "TRY AGAIN");
    EXPECT_EQ(panel()->infoLabel->getString(), "NO GROUPS LEFT");
}

TEST_F(LevelPlay, AWorseReplayKeepsTheRecordButUploadsAgain) {
    model()->iStar[0] = 3;
    model()->totalStars = 3;
    model()->level = 4;
    LevelMode* level = levelWithPair(0, 1);
    setLimitLeft(level, 1);
    tapCell(level, 0, 0);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(model()->levelStars, 1);
    EXPECT_EQ(model()->iStar[0], 3);
    EXPECT_EQ(model()->totalStars, 3);
    EXPECT_EQ(model()->level, 4);  // a level below the highest unlocks nothing
    auto up = uploads();
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(std::get<int>(up[0].args[0]), 3);
}

TEST_F(LevelPlay, BetterResultRaisesTheTotalByTheDifference) {
    model()->iStar[0] = 1;
    model()->totalStars = 7;
    LevelMode* level = levelWithPair(0, 1);  // 3 moves left before the clear: 2 after, 3 stars
    tapCell(level, 0, 0);
    EXPECT_EQ(model()->levelStars, 3);
    EXPECT_EQ(model()->iStar[0], 3);
    EXPECT_EQ(model()->totalStars, 9);
}

TEST_F(LevelPlay, UnlockingStopsAtTheLastLevel) {
    struct Case { int level, curr, after; };
    for (Case c : {Case{119, 119, 119}, Case{118, 118, 119}, Case{5, 5, 6}, Case{10, 5, 10}}) {
        model()->level = c.level;
        LevelMode* level = openLevel(c.curr, false);
        level->recordWin(1);
        EXPECT_EQ(model()->level, c.after) << "level " << c.level << " playing " << c.curr;
    }
}

TEST_F(LevelPlay, BuyingMovesNeedsACoin) {
    LevelMode* level = openLevel(0);
    model()->coins = 0;
    h().takeHostCalls();
    ASSERT_TRUE(h().tapItem("btn_addMove_n.png"));
    h().step(1.0f / 60);
    EXPECT_EQ(level->moves(), 3);
    EXPECT_EQ(countCalls(h().takeHostCalls(), "showRewarded"), 1);

    model()->coins = 1;
    ASSERT_TRUE(h().tapItem("btn_addMove_n.png"));
    h().step(1.0f / 60);
    EXPECT_EQ(level->moves(), 6);
    EXPECT_EQ(level->limitLabel->getString(), "MOVES 6");
    EXPECT_EQ(level->tipLabel->getString(), "ADDING 3 MOVES");
    EXPECT_EQ(model()->coins, 0);
    EXPECT_EQ(level->coinsLabel->getString(), "0");
    EXPECT_EQ(model()->levelUsed, 0);
    EXPECT_EQ(countCalls(h().takeHostCalls(), "showRewarded"), 0);
}

}  // namespace
