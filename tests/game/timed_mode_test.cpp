// The timed mode: banner, countdown, scoring, refill and the end of the game.
#include <map>
#include <set>

#include "modes/TimeMode.h"
#include "timed_fixture.h"

using quicktest::pairless;

namespace {

class TimedMode : public quicktest::QuickModeTest {
protected:
    TimeMode* start(const quicktest::BoardRows& rows = pairless()) { return startMode<TimeMode>(2, rows); }

};

// Three stars of colour 3 in the top row: nothing falls, so the move
// settles as soon as the last star is gone (3 x 0.06 s after the tap).
const quicktest::BoardRows kTopTriple = pairless({"333"});

TEST_F(TimedMode, BannerHoldsTheClockAndTheFirstTickComesOneSecondAfterTheBoardOpens) {
    TimeMode* m = start();
    auto* banner = static_cast<engine::Label*>(h().find("startBanner"));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getString(), "READY GO\n60 SECONDS LEFT");
    EXPECT_EQ(text(m->timeLabel), "TIME 60");
    EXPECT_FALSE(inputOn());

    h().advance(0.6f);
    EXPECT_EQ(h().takeSounds(), std::vector<std::string>{"s_ready.mp3"});
    h().advance(1.1f);  // 1.7 s: the banner is still up
    EXPECT_FALSE(inputOn());
    EXPECT_FALSE(m->starVector.front()->isVisible());

    h().advance(0.1f);  // 1.8 s: board open, every star shown, clock not yet ticked
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(h().find("startBanner"), nullptr);
    for (ChessSprite* s : m->starVector) EXPECT_TRUE(s->isVisible());
    h().advance(0.9f);
    EXPECT_EQ(text(m->timeLabel), "TIME 60");
    h().advance(0.1f);
    EXPECT_EQ(text(m->timeLabel), "TIME 59");
    EXPECT_EQ(m->time(), 59);
}

TEST_F(TimedMode, SixBeepsThenTheGameEndsWhenTheClockReachesZero) {
    TimeMode* m = start(kTopTriple);
    openBoard();
    h().advance(54.5f);  // six seconds left
    EXPECT_EQ(m->time(), 6);
    EXPECT_EQ(count(h().takeSounds(), "s_beep.mp3"), 0);
    h().advance(5.6f);  // just past the tick that reaches 0
    EXPECT_EQ(m->time(), 0);
    EXPECT_EQ(text(m->timeLabel), "TIME 0");
    EXPECT_EQ(count(h().takeSounds(), "s_beep.mp3"), 6);
    // Input is off from the tick that reached 0; a tap then scores nothing.
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(model().lastTimeScore, 0);
    tapCell(9, 0);
    EXPECT_EQ(m->starVector.size(), 100u);
    EXPECT_EQ(m->state.score, 0);
    EXPECT_EQ(runningScene(), "TimeMode");
    h().advance(0.6f);  // the results come 0.5 s after the last tick
    EXPECT_EQ(runningScene(), "OverScene");
}

TEST_F(TimedMode, NoTickWhilePausedOrWhileThePaintPanelIsOpen) {
    TimeMode* m = start();
    openBoard();

    ASSERT_TRUE(h().tapItem("btn_pause_n.png"));
    h().advance(5.0f);
    EXPECT_EQ(m->time(), 60);
    EXPECT_FALSE(inputOn());
    ASSERT_TRUE(h().tapItem("btn_continue_n.png"));
    h().advance(1.05f);
    EXPECT_EQ(m->time(), 59);

    ASSERT_TRUE(h().tapItem("btn_paint_n.png"));
    tapCell(4, 4);
    h().advance(0.1f);
    ASSERT_NE(h().find("paintPanel"), nullptr);
    h().advance(5.0f);
    EXPECT_EQ(m->time(), 59);
    ASSERT_TRUE(h().tapItem("btn_back_n.png"));
    h().advance(1.05f);
    EXPECT_EQ(m->time(), 58);
}

TEST_F(TimedMode, AMoveUnderWayAtZeroCountsAndTheResultsFollowHalfASecondAfterItSettles) {
    TimeMode* m = start(kTopTriple);
    openBoard();
    while (m->time() > 1) h().advance(0.05f);
    // The last tick comes during the clear; the move finishes and counts.
    h().advance(0.9f);
    tapCell(9, 0);
    h().advance(0.12f);
    EXPECT_EQ(m->time(), 0);
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(model().lastTimeScore, 45) << "the move made before 0 counts";
    h().advance(0.1f);  // cleared (0.18 s) and refilled, resting before the end
    EXPECT_EQ(m->score(), 45);
    EXPECT_EQ(text(m->scoreLabel), "45");
    EXPECT_TRUE(gametest::boardAgrees(*m, false));
    EXPECT_EQ(m->starVector.size(), 100u);
    EXPECT_EQ(runningScene(), "TimeMode");
    h().advance(0.5f);
    EXPECT_EQ(model().bestTimeScore, 45);
    EXPECT_EQ(runningScene(), "OverScene");
}

TEST_F(TimedMode, ClockReachingZeroDuringAClearEndsTheGameWithThatMove) {
    // Twenty stars of colour 3 in the two top rows take 1.2 s to clear.
    TimeMode* m = start(pairless({"3333333333", "3333333333"}));
    openBoard();
    while (m->time() > 1) h().advance(0.25f);

    tapCell(9, 0);
    h().advance(1.1f);
    EXPECT_EQ(m->time(), 0);
    EXPECT_FALSE(inputOn());
    h().advance(1.0f);
    EXPECT_EQ(model().lastTimeScore, 2000);  // 5 x 20 x 20
    EXPECT_EQ(runningScene(), "OverScene");
}

TEST_F(TimedMode, BombIsFollowedByTheRefillAndTheEndCheck) {
    TimeMode* m = start();
    openBoard();
    const int coins = model().coins;

    ASSERT_TRUE(h().tapItem("btn_bomb_n.png"));
    tapCell(5, 5);
    h().advance(0.5f);
    EXPECT_EQ(m->starVector.size(), 100u);
    EXPECT_TRUE(gametest::boardAgrees(*m));
    EXPECT_TRUE(inputOn());  // time left: play goes on
    EXPECT_EQ(m->score(), 0);
    EXPECT_EQ(model().coins, coins - 3);
}

TEST_F(TimedMode, BestScoreRisesOnlyOnAHigherScore) {
    struct Case {
        int best, wantBest;
    };
    for (Case c : {Case{44, 45}, Case{45, 45}, Case{46, 46}}) {
        SCOPED_TRACE(c.best);
        TimeMode* m = start(kTopTriple);
        model().bestTimeScore = c.best;
        model().lastTimeScore = -1;
        openBoard();
        m->state.limit.left = 1;  // the clock reaches 0 just after the move
        tapCell(9, 0);
        h().advance(1.0f);
        EXPECT_EQ(model().bestTimeScore, c.wantBest);
        EXPECT_EQ(model().lastTimeScore, 45);
        TearDown();
    }
}

TEST_F(TimedMode, EmptiedCellsAreRefilledInPlaceTopRowFirst) {
    struct Case {
        const char* name;
        quicktest::BoardRows rows;
        int tapRow, tapCol;
        std::set<std::pair<int, int>> refilled;  // (row, col)
    };
    const Case cases[] = {
        {"whole column 3", pairless({"   3", "   3", "   3", "   3", "   3", "   3", "   3", "   3", "   3", "   3"}),
         0, 3, {{9, 3}, {8, 3}, {7, 3}, {6, 3}, {5, 3}, {4, 3}, {3, 3}, {2, 3}, {1, 3}, {0, 3}}},
        // A pair at the bottom of column 5: the column falls by two, so its
        // two top cells are the new ones.
        {"fall then refill", pairless({"", "", "", "", "", "", "", "", "     3", "     3"}), 0, 5,
         {{9, 5}, {8, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeMode* m = start(c.rows);
        openBoard();
        // Held, so that no new tile can take the address of a cleared one.
        std::vector<engine::Ptr<ChessSprite>> before(m->starVector.begin(), m->starVector.end());
        std::map<ChessSprite*, int> columnOf;
        for (ChessSprite* s : before) columnOf[s] = s->col;

        tapCell(c.tapRow, c.tapCol);
        h().advance(0.06f * 11 + 0.25f);  // clear, fall, refill
        ASSERT_EQ(m->starVector.size(), 100u);

        std::set<std::pair<int, int>> fresh;
        std::vector<std::pair<int, int>> order;
        for (ChessSprite* s : m->starVector) {
            auto old = columnOf.find(s);
            if (old == columnOf.end()) {
                fresh.insert({s->row, s->col});
                order.push_back({s->row, s->col});
                EXPECT_GE(s->type, 1);
                EXPECT_LE(s->type, 5);
            } else {
                EXPECT_EQ(s->col, old->second) << "a column moved";
            }
        }
        EXPECT_EQ(fresh, c.refilled);
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end(),
                                   [](auto a, auto b) { return a.first > b.first || (a.first == b.first && a.second < b.second); }));
        EXPECT_TRUE(gametest::boardAgrees(*m));
        EXPECT_TRUE(inputOn());
        TearDown();
    }
}

TEST_F(TimedMode, NewStarsGrowFromNothing) {
    TimeMode* m = start(kTopTriple);
    openBoard();
    engine::Ptr<ChessSprite> old = m->boardStars[9][0];  // held: its address stays its own
    tapCell(9, 0);
    for (int i = 0; i < 60 && (m->boardStars[9][0] == old || !m->boardStars[9][0]); ++i) h().step(1.0f / 60);
    ChessSprite* fresh = m->boardStars[9][0];
    ASSERT_NE(fresh, old.get());
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_LT(fresh->getScale(), 0.2f);
    h().advance(0.15f + 1.0f / 60);
    EXPECT_FLOAT_EQ(fresh->getScale(), 0.8f);
}

TEST_F(TimedMode, ChineseTexts) {
    engine::HarnessOptions zh = quiet();
    zh.language = engine::LanguageType::CHINESE;
    TimeMode* m = startMode<TimeMode>(2, pairless(), zh);
    ASSERT_EQ(model().language, 2);
    EXPECT_EQ(static_cast<engine::Label*>(h().find("startBanner"))->getString(), "准备开始\n限时 60 秒");
    EXPECT_EQ(text(m->timeLabel), "时间 60");
    EXPECT_NE(h().findLabel("最高 0"), nullptr);
    openBoard();
    h().advance(1.0f);
    EXPECT_EQ(text(m->timeLabel), "时间 59");
}

// From the main menu to the end of a timed game and back into a new one
// through the results scene's replay button.
TEST_F(TimedMode, MenuToResultsAndReplay) {
    launch(quiet());
    model().sound = true;
    ASSERT_TRUE(h().tapItem("btn_time_mode_c.png"));
    ASSERT_TRUE(h().tapItem("btn_play_1_n.png"));
    h().advance(0.6f);
    ASSERT_EQ(runningScene(), "TimeMode");
    auto* game = static_cast<TimeMode*>(engine::Director::getInstance()->getRunningScene());
    EXPECT_EQ(model().gameMode, 2);

    h().advance(quicktest::kBannerSeconds + 60.1f);
    EXPECT_EQ(game->time(), 0);
    h().advance(4.0f);  // rest, fade, reward coin
    ASSERT_EQ(runningScene(), "OverScene");
    EXPECT_EQ(model().lastTimeScore, 0);

    ASSERT_TRUE(h().tapItem("btn_replay_n.png"));
    h().advance(0.6f);
    ASSERT_EQ(runningScene(), "TimeMode");
    auto* again = static_cast<TimeMode*>(engine::Director::getInstance()->getRunningScene());
    EXPECT_EQ(again->time(), 60);
    EXPECT_EQ(again->score(), 0);
}

}  // namespace
