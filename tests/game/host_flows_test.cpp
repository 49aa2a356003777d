// The desktop host in the game's own flows: the store button's rewarded
// advert pays 10 coins, a lost classic game's score reaches the local
// leaderboard, and the menu's leaderboard button shows it.
#include "desktop_host_fixture.h"
#include "engine/platform/HostCalls.h"
#include "host/DesktopHost.h"
#include "modes/OverScene.h"
#include "modes/TargetMode.h"
#include "modes/TimeMode.h"
#include "screen/Settings.h"

namespace {

class HostFlows : public gametest::DesktopHostGame {
protected:
    void start(bool adsOn = false) { launchWithDesktopHost(adsOn); }
    // A classic game lost on its first stage, up to its results; its score.
    int loseClassicGame() {
        EXPECT_TRUE(h().tapItem("btn_play_1_n.png"));
        h().advance(3);
        auto* play = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
        if (!play) {
            ADD_FAILURE() << "no play scene";
            return 0;
        }
        // One pair, and then 18 lone stars (no bonus): the stage ends far below its target.
        gametest::BoardRows rows = {"5151515151", "2234343434"};
        int board[10][10];
        gametest::parseBoard(rows, board);
        play->setBoard(board);
        h().tap(play->cellPosition(0, 0));
        h().advance(6);
        // The retry question first; closing it leads to the results.
        if (h().findItem("btn_close_n.png")) {
            h().tapItem("btn_close_n.png");
            h().advance(2);
        }
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->className(), "OverScene");
        return model().lastTargetScore;
    }
    void closeOverlayByTap() {
        ASSERT_NE(desktop->overlay(), nullptr);
        engine::Rect r = desktop->overlay()->closeRect();
        h().tap({r.midX(), r.midY()});
        h().advance(0.1f);
    }
};

}  // namespace

TEST_F(HostFlows, StoreButtonsRewardedAdvertPaysTenCoinsIntoThePlayScene) {
    start();
    ASSERT_TRUE(h().tapItem("btn_play_1_n.png"));
    h().advance(3);
    auto* play = dynamic_cast<TargetMode*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(play, nullptr);
    const int coins = model().coins;
    ASSERT_TRUE(h().tapItem("btn_store_n.png"));
    h().advance(0.1f);
    ASSERT_NE(desktop->overlay(), nullptr) << "the store shows a rewarded advert";
    h().tapItem("btn_pause_n.png");  // under the advert: nothing happens
    h().advance(0.5f);
    EXPECT_EQ(h().findIf([](engine::Node* n) { return n->className() == "PauseLayer"; }), nullptr);
    h().advance(5);
    EXPECT_EQ(model().coins, coins + 10);
    EXPECT_NE(h().findLabel(std::to_string(coins + 10)), nullptr) << "the coin label shows the credit";
}

// With `adsOn`, the results scene's interstitial holds the screen until closed;
// by default the host closes it at once and the results take touches.
void loseAClassicGame(gametest::DesktopHostGame& test);

TEST_F(HostFlows, AnUndoWithoutCoinsIsDoneWhenTheRewardedAdvertHasPaid) {
    start();
    ASSERT_TRUE(h().tapItem("btn_play_1_n.png"));
    h().advance(3);
    auto* play = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(play, nullptr);
    gametest::BoardRows rows = {"5151515151", "2233434343"};  // two pairs: the board goes on
    int board[10][10];
    gametest::parseBoard(rows, board);
    play->setBoard(board);
    const core::Board start = play->state.board;
    h().tap(play->cellPosition(0, 0));
    h().advance(1.5f);
    ASSERT_NE(play->state.board, start);
    model().coins = 0;
    play->showCoins();
    ASSERT_TRUE(h().key("ctrl+z"));
    h().advance(0.1f);
    ASSERT_NE(desktop->overlay(), nullptr) << "the rewarded advert is offered";
    h().advance(5.5f);
    EXPECT_EQ(desktop->overlay(), nullptr);
    EXPECT_EQ(play->state.board, start) << "the undo asked for is done";
    EXPECT_EQ(model().coins, 9);
}

TEST_F(HostFlows, LostClassicGameReachesTheLocalLeaderboardAndNoAdvertCoversTheResults) {
    start();
    const int score = loseClassicGame();
    EXPECT_GT(score, 0);
    EXPECT_EQ(desktop->leaderboard().best(settings::kBoardClassic), std::vector<int>{score});
    // The results asked for an interstitial and the host, without an advert
    // network, closed it at once: the leaderboard button answers.
    EXPECT_EQ(desktop->overlay(), nullptr);
    ASSERT_TRUE(h().tapItem("btn_center_n.png"));
    h().advance(0.1f);
    ASSERT_NE(desktop->overlay(), nullptr);
    EXPECT_EQ(desktop->overlay()->kind(), host::HostOverlay::Kind::Leaderboard);
    EXPECT_NE(h().findLabel(std::to_string(score)), nullptr);
}

TEST_F(HostFlows, WithAdsOnTheResultsInterstitialHoldsTheScreenUntilClosed) {
    start(true);
    const int score = loseClassicGame();
    ASSERT_NE(desktop->overlay(), nullptr);
    EXPECT_EQ(desktop->overlay()->kind(), host::HostOverlay::Kind::Interstitial);
    h().tapItem("btn_center_n.png");
    h().advance(2.1f);
    EXPECT_EQ(desktop->overlay()->kind(), host::HostOverlay::Kind::Interstitial) << "no touch got through";
    closeOverlayByTap();
    ASSERT_TRUE(h().tapItem("btn_center_n.png"));
    h().advance(0.1f);
    ASSERT_NE(desktop->overlay(), nullptr);
    EXPECT_EQ(desktop->overlay()->kind(), host::HostOverlay::Kind::Leaderboard);
    EXPECT_NE(h().findLabel(std::to_string(score)), nullptr);
}

TEST_F(HostFlows, SettingsPanelsLeaderboardButtonShowsTheBoard) {
    start();
    desktop->leaderboard().submit(settings::kBoardMoves, 3210);
    ASSERT_TRUE(h().tapItem("btn_show_n.png"));
    h().advance(1);
    ASSERT_TRUE(h().tapItem("btn_center_n.png"));
    h().advance(0.1f);
    ASSERT_NE(desktop->overlay(), nullptr);
    EXPECT_EQ(desktop->overlay()->kind(), host::HostOverlay::Kind::Leaderboard);
    EXPECT_NE(h().findLabel("3210"), nullptr);
    closeOverlayByTap();
    EXPECT_EQ(desktop->overlay(), nullptr);
}

TEST_F(HostFlows, TimedClockStopsWhileAnAdvertIsOpen) {
    start(true);
    ASSERT_TRUE(h().tapItem("btn_time_mode_c.png"));
    ASSERT_TRUE(h().tapItem("btn_play_1_n.png"));
    h().advance(4);
    auto* timed = dynamic_cast<TimeMode*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(timed, nullptr);
    const int before = timed->time();
    ASSERT_LT(before, 60) << "the clock runs";

    ASSERT_TRUE(h().tapItem("btn_store_n.png"));
    h().advance(5.5f);  // the rewarded advert runs to its end and pays
    EXPECT_EQ(desktop->overlay(), nullptr);
    EXPECT_EQ(timed->time(), before) << "no second passed under the advert";
    EXPECT_TRUE(timed->touchListener->isEnabled());
    EXPECT_TRUE(timed->gameMenu->isEnabled());
    h().advance(2.05f);
    EXPECT_EQ(timed->time(), before - 2) << "the clock runs again";

    // Paused first: the advert from the pause panel leaves the game paused.
    ASSERT_TRUE(h().tapItem("btn_pause_n.png"));
    h().advance(0.6f);
    const int paused = timed->time();
    ASSERT_NE(desktop->overlay(), nullptr) << "the pause panel asks for an interstitial";
    h().advance(2.1f);
    closeOverlayByTap();
    h().advance(3);
    EXPECT_EQ(timed->time(), paused);
    EXPECT_FALSE(timed->touchListener->isEnabled()) << "still paused";
}

// Going to the background and an advert over the game are one kind of
// cover: either stops the clock and the input, and the game comes back only
// when neither covers it any more.
TEST_F(HostFlows, BackgroundAndAnAdvertCoverTheGameAlikeAndTogether) {
    start();
    ASSERT_TRUE(h().tapItem("btn_time_mode_c.png"));
    ASSERT_TRUE(h().tapItem("btn_play_1_n.png"));
    h().advance(4);
    auto* timed = dynamic_cast<TimeMode*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(timed, nullptr);
    auto inputOn = [&] { return timed->touchListener->isEnabled() && timed->gameMenu->isEnabled(); };

    h().background();
    EXPECT_FALSE(inputOn());
    EXPECT_FALSE(timed->isScheduled("updateTime"));
    h().foreground();
    EXPECT_TRUE(inputOn());
    EXPECT_TRUE(timed->isScheduled("updateTime"));

    ASSERT_TRUE(h().tapItem("btn_store_n.png"));  // a rewarded advert covers the game
    h().advance(0.5f);
    ASSERT_NE(desktop->overlay(), nullptr);
    h().background();
    h().foreground();
    EXPECT_FALSE(inputOn()) << "the advert still covers the game";
    h().advance(5);  // it pays and closes
    EXPECT_EQ(desktop->overlay(), nullptr);
    EXPECT_TRUE(inputOn());
    const int before = timed->time();
    h().advance(1.05f);
    EXPECT_EQ(timed->time(), before - 1);
}
