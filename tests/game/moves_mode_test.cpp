// The moves mode: one move per cleared group, never for a bomb, and the end
// after the move that used the last one.
#include "modes/MoveMode.h"
#include "timed_fixture.h"

using quicktest::pairless;

namespace {

class MovesMode : public quicktest::QuickModeTest {
protected:
    MoveMode* start(const quicktest::BoardRows& rows = pairless()) { return startMode<MoveMode>(3, rows); }

    // Puts a fresh pairless board with one group in the top row and clears it.
    void playGroup(MoveMode* m, const std::string& topRow) {
        int types[10][10];
        gametest::parseBoard(pairless({topRow}), types);
        m->setBoard(types);
        tapCell(9, 0);
        h().advance(0.06f * float(topRow.size()) + 0.15f);
    }
};

TEST_F(MovesMode, BannerShowsThirtyMovesAndEachGroupUsesOne) {
    MoveMode* m = start();
    auto* banner = static_cast<engine::Label*>(h().find("startBanner"));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getString(), "READY GO\n30 MOVES LEFT");
    EXPECT_EQ(text(m->movesLabel), "MOVES 30");
    EXPECT_FALSE(inputOn());
    openBoard();
    EXPECT_TRUE(inputOn());
    h().advance(3.0f);  // no clock in this mode
    EXPECT_EQ(m->moves(), 30);

    playGroup(m, "33");
    EXPECT_EQ(text(m->movesLabel), "MOVES 29");
    EXPECT_EQ(m->score(), 20);
    EXPECT_TRUE(inputOn());
    playGroup(m, "4444");
    EXPECT_EQ(m->moves(), 28);
    EXPECT_EQ(text(m->scoreLabel), "100");
}

TEST_F(MovesMode, BombUsesNoMoveButIsRefilled) {
    MoveMode* m = start();
    openBoard();
    ASSERT_TRUE(h().tapItem("btn_bomb_n.png"));
    tapCell(5, 5);
    h().advance(0.5f);
    EXPECT_EQ(m->moves(), 30);
    EXPECT_EQ(m->score(), 0);
    EXPECT_EQ(m->starVector.size(), 100u);
    EXPECT_TRUE(gametest::boardAgrees(*m));
    EXPECT_TRUE(inputOn());
}

TEST_F(MovesMode, ThirtyGroupsEndTheGameWithTheLastGroupCounted) {
    MoveMode* m = start();
    openBoard();
    h().takeSounds();
    for (int i = 0; i < 29; ++i) playGroup(m, "33");
    EXPECT_EQ(m->moves(), 1);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(count(h().takeSounds(), "s_beep.mp3"), 3);  // at 3, 2 and 1 left

    playGroup(m, "5555");  // the 30th group: 80 points
    EXPECT_EQ(m->moves(), 0);
    EXPECT_EQ(text(m->movesLabel), "MOVES 0");
    EXPECT_EQ(count(h().takeSounds(), "s_beep.mp3"), 1);
    EXPECT_EQ(m->starVector.size(), 100u);  // refilled, then resting
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(runningScene(), "MoveMode");

    h().advance(0.5f);
    EXPECT_EQ(runningScene(), "OverScene");
    EXPECT_EQ(model().lastMoveScore, 29 * 20 + 80);
    EXPECT_EQ(model().bestMoveScore, 29 * 20 + 80);
}

TEST_F(MovesMode, BestScoreRisesOnlyOnAHigherScore) {
    struct Case {
        int best, wantBest;
    };
    for (Case c : {Case{19, 20}, Case{20, 20}, Case{21, 21}}) {
        SCOPED_TRACE(c.best);
        MoveMode* m = start();
        model().bestMoveScore = c.best;
        model().lastMoveScore = -1;
        openBoard();
        m->state.limit.left = 1;
        playGroup(m, "33");
        h().advance(0.6f);
        EXPECT_EQ(runningScene(), "OverScene");
        EXPECT_EQ(model().bestMoveScore, c.wantBest);
        EXPECT_EQ(model().lastMoveScore, 20);
        TearDown();
    }
}

TEST_F(MovesMode, ChineseTexts) {
    engine::HarnessOptions zh = quiet();
    zh.language = engine::LanguageType::CHINESE;
    MoveMode* m = startMode<MoveMode>(3, pairless(), zh);
    EXPECT_EQ(static_cast<engine::Label*>(h().find("startBanner"))->getString(), "准备开始\n限定 30 步");
    EXPECT_EQ(text(m->movesLabel), "步数 30");
    openBoard();
    playGroup(m, "33");
    EXPECT_EQ(text(m->movesLabel), "步数 29");
}

}  // namespace
