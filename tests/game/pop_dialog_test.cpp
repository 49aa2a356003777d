// The continue-or-retry question of the classic mode and its buttons.
#include "classic_fixture.h"

#include "engine/platform/GLView.h"
#include "engine/platform/HostCalls.h"
#include "modes/OverScene.h"
#include "ui/MenuScene.h"
#include "ui/PopLayer.h"

using namespace classic_test;

class PopDialog : public ClassicTest {
protected:
    void SetUp() override { launchGame(); }

    // Stage 5 entered with 300 points and failed with 320.
    TargetMode* failStage() {
        model().tempStageScore = 300;
        TargetMode* scene = enterStage(lastPairBoard(), 5, 300);
        if (!scene) return nullptr;
        passBanner();
        harness->tap(scene->cellPosition(9, 0));  // the last pair: 320, 98 stars left, no bonus
        harness->advance(0.12f + 0.85f + 98 * 0.06f + 0.85f + 0.2f);
        harness->takeHostCalls();
        return scene;
    }
};

TEST_F(PopDialog, RetryWithExactlyFiveCoinsReplaysTheStageAtOnce) {
    TargetMode* failed = failStage();
    ASSERT_NE(failed, nullptr);
    model().coins = 5;
    ASSERT_TRUE(harness->tapItem("btn_tick_n.png"));
    harness->step(1.0f / 60);
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
    TargetMode* retry = showing<TargetMode>();
    ASSERT_NE(retry, nullptr);
    EXPECT_NE(retry, failed);
    EXPECT_EQ(model().coins, 0);
    EXPECT_EQ(retry->coinsLabel->getString(), "0");
    EXPECT_EQ(findChild<PopLayer>(retry), nullptr);
    EXPECT_EQ(retry->stage(), 5);
    EXPECT_EQ(retry->score(), 300);
    EXPECT_EQ(model().stage, 5);
    EXPECT_FLOAT_EQ(retry->startDelay, 0.0f);
}

TEST_F(PopDialog, RetryWithFourCoinsAsksForAnAdvertAndStaysOpen) {
    TargetMode* failed = failStage();
    ASSERT_NE(failed, nullptr);
    model().coins = 4;
    ASSERT_TRUE(harness->tapItem("btn_tick_n.png"));
    harness->advance(0.6f);
    EXPECT_EQ(countCalls(harness->takeHostCalls(), "showRewarded"), 1);
    EXPECT_EQ(showing<TargetMode>(), failed);
    EXPECT_NE(findChild<PopLayer>(failed), nullptr);
    EXPECT_EQ(model().coins, 4);
    EXPECT_NE(harness->findLabel("TRY STAGE 5 AGAIN - 5 COINS ?"), nullptr);

    // The advert's reward arrives; a further tap retries.
    engine::HostCalls::getInstance()->callNative("AdManage", "setCoins");
    harness->step(1.0f / 60);
    EXPECT_EQ(model().coins, 14);
    ASSERT_TRUE(harness->tapItem("btn_tick_n.png"));
    harness->step(1.0f / 60);
    ASSERT_NE(showing<TargetMode>(), failed);
    EXPECT_EQ(model().coins, 9);
}

TEST_F(PopDialog, DecliningTheRetryShowsTheResults) {
    ASSERT_NE(failStage(), nullptr);
    ASSERT_TRUE(harness->tapItem("btn_close_n.png"));
    harness->step(1.0f / 60);
    EXPECT_TRUE(engine::Director::getInstance()->isInTransition());
    harness->advance(0.6f);
    ASSERT_NE(showing<OverScene>(), nullptr);
    EXPECT_NE(harness->findLabel("CLASSIC - STAGE 5"), nullptr);
    EXPECT_NE(harness->findLabel("320"), nullptr);
}

TEST_F(PopDialog, DecliningToContinueStartsANewGameAtStageOne) {
    model().isContinue = true;
    model().stage = 7;
    model().stageScore = 15000;
    model().tempStageScore = 14000;
    ASSERT_TRUE(harness->tapItem("btn_play_1_n.png"));
    harness->step(1.0f / 60);
    EXPECT_NE(harness->findLabel("CONTINUE GAME AT STAGE 7 ?"), nullptr);
    EXPECT_EQ(model().gameMode, 1);
    auto* mainMenu = dynamic_cast<engine::Menu*>(running()->getChildByName("mainMenu"));
    ASSERT_NE(mainMenu, nullptr);
    EXPECT_FALSE(mainMenu->isEnabled());
    EXPECT_NE(showing<MenuScene>(), nullptr);

    ASSERT_TRUE(harness->tapItem("btn_close_n.png"));
    harness->step(1.0f / 60);
    EXPECT_TRUE(engine::Director::getInstance()->isInTransition());
    harness->advance(0.6f);
    TargetMode* scene = showing<TargetMode>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->stage(), 1);
    EXPECT_EQ(scene->score(), 0);
    EXPECT_EQ(model().tempStageScore, 0);
    EXPECT_TRUE(model().isContinue);  // the new game's board is saved
    EXPECT_FLOAT_EQ(scene->startDelay, 0.5f);
}

TEST_F(PopDialog, ContinueFadesIntoTheSavedStage) {
    model().isContinue = true;
    fillBoard(model().iBoard, lastPairBoard());
    model().stage = 4;
    model().stageScore = 5000;
    ASSERT_TRUE(harness->tapItem("btn_play_1_n.png"));
    harness->step(1.0f / 60);
    ASSERT_TRUE(harness->tapItem("btn_tick_n.png"));
    harness->step(1.0f / 60);
    EXPECT_TRUE(engine::Director::getInstance()->isInTransition());
    harness->advance(0.6f);
    TargetMode* scene = showing<TargetMode>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->stage(), 4);
    EXPECT_EQ(scene->score(), 5000);
    EXPECT_EQ(scene->cell(9, 0), 3);
    EXPECT_EQ(scene->cell(0, 0), 1);
    EXPECT_EQ(int(scene->starVector.size()), 100);
}

namespace {

// A frame of another size, as a window resized while the menu shows.
class ResizedView : public engine::GLView {
public:
    static ResizedView* create(engine::Size frame) {
        auto* v = new ResizedView(frame);
        v->autorelease();
        return v;
    }
    engine::Size getFrameSize() const override { return frame_; }
    const std::string& getTitle() const override { return title_; }
    bool isHeadless() const override { return true; }

private:
    explicit ResizedView(engine::Size frame) : frame_(frame) {}
    engine::Size frame_;
    std::string title_ = "resized";
};

}  // namespace

TEST_F(PopDialog, AQuestionOnAMenuBuiltBeforeAResizeCoversTheMenuAndTheGameGetsTheNewShape) {
    MenuScene* menu = showing<MenuScene>();
    ASSERT_NE(menu, nullptr);
    const engine::Size built = menu->getContentSize();
    engine::Director::getInstance()->setOpenGLView(ResizedView::create({768, 1024}));
    harness->step(1.0f / 60);
    model().isContinue = true;
    fillBoard(model().iBoard, lastPairBoard());
    model().stage = 4;
    ASSERT_TRUE(harness->tapItem("btn_play_1_n.png"));
    harness->step(1.0f / 60);
    PopLayer* pop = findChild<PopLayer>(menu);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->getContentSize(), built) << "the dim layer covers the whole menu";
    ASSERT_FALSE(pop->getChildren().empty());
    EXPECT_NEAR(pop->getChildren().front()->getPositionY(), built.height / 2, 0.01) << "the panel is centred on it";

    ASSERT_TRUE(harness->tapItem("btn_tick_n.png"));
    harness->advance(0.6f);
    TargetMode* game = showing<TargetMode>();
    ASSERT_NE(game, nullptr);
    EXPECT_NEAR(game->getContentSize().height, 1000.0f * 1024 / 768, 0.01) << "the next scene is built for the new frame";
    EXPECT_TRUE(model().isPad) << "and with the layout of its shape (768 / 1024 is a wide screen)";
    EXPECT_EQ(model().padOffset, 108);
}
