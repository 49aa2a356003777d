// The main menu: visits and the rating request, mode toggles and their
// labels, the settings panel, and where the play button leads.
#include "classic_fixture.h"

#include "app/Settings.h"
#include "ui/LevelScene.h"
#include "ui/MenuScene.h"
#include "ui/PopLayer.h"

using namespace classic_test;

class MenuTest : public ClassicTest {
protected:
    void SetUp() override { launch(); }

    MenuScene* rebuildMenu() {
        MenuScene* menu = MenuScene::createScene();
        EXPECT_NE(menu, nullptr);
        engine::Director::getInstance()->replaceScene(menu);
        h->step(1.0f / 60);
        return showing<MenuScene>();
    }
    engine::Menu* mainMenu() const { return dynamic_cast<engine::Menu*>(running()->getChildByName("mainMenu")); }
};

TEST_F(MenuTest, RatingRequestFromTheFourthVisitUntilAccepted) {
    EXPECT_EQ(model()->playCount, 1);  // the launch built the first menu
    for (int visit = 2; visit <= 3; ++visit) {
        MenuScene* menu = rebuildMenu();
        EXPECT_EQ(model()->playCount, visit);
        EXPECT_EQ(findChild<PopLayer>(menu), nullptr) << "visit " << visit;
    }
    MenuScene* fourth = rebuildMenu();
    ASSERT_NE(findChild<PopLayer>(fourth), nullptr);
    EXPECT_NE(h->findLabel("Enjoy our game?"), nullptr);
    EXPECT_FALSE(mainMenu()->isEnabled());

    // "Later" closes it; it comes back on the next visit.
    ASSERT_TRUE(h->tapItem("btn_close_n.png"));
    h->step(1.0f / 60);
    EXPECT_EQ(findChild<PopLayer>(fourth), nullptr);
    EXPECT_TRUE(mainMenu()->isEnabled());
    EXPECT_FALSE(model()->isReview);

    MenuScene* fifth = rebuildMenu();
    ASSERT_NE(findChild<PopLayer>(fifth), nullptr);
    h->takeHostCalls();
    ASSERT_TRUE(h->tapItem("btn_tick_n.png"));
    h->step(1.0f / 60);
    EXPECT_TRUE(model()->isReview);
    EXPECT_TRUE(mainMenu()->isEnabled());
    const auto calls = h->takeHostCalls();
    ASSERT_EQ(countCalls(calls, "openURL"), 1);
    for (const auto& c : calls)
        if (c.method == "openURL") EXPECT_EQ(std::get<std::string>(c.args[0]), settings::kStoreUrl);

    for (int i = 0; i < 2; ++i) EXPECT_EQ(findChild<PopLayer>(rebuildMenu()), nullptr);
}

TEST_F(MenuTest, EveryBuildHidesTheBanner) {
    h->takeHostCalls();
    rebuildMenu();
    EXPECT_EQ(countCalls(h->takeHostCalls(), "hideBanner"), 1);
}

TEST_F(MenuTest, ModeTogglesChooseOneModeAndRestartTheLabels) {
    MenuScene* menu = showing<MenuScene>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->modeLabel->getString(), "CLASSIC");
    const float descScale = menu->descLabel->getScale();
    EXPECT_FLOAT_EQ(descScale, 0.7f);
    h->advance(4.1f);
    EXPECT_EQ(menu->modeLabel->getOpacity(), 0);
    EXPECT_EQ(menu->descLabel->getOpacity(), 0);

    h->tap(h->center(menu->stepToggle));
    h->step(1.0f / 60);
    EXPECT_EQ(menu->selectMode, 3);
    EXPECT_EQ(menu->modeLabel->getString(), "MOVES - 30 MOVES");
    EXPECT_EQ(menu->descLabel->getString(), "FREE TO PLAY, WIN UP TO 10 COINS");
    EXPECT_EQ(menu->modeLabel->getOpacity(), 255);
    EXPECT_FLOAT_EQ(menu->descLabel->getScale(), descScale);
    EXPECT_EQ(menu->stepToggle->getSelectedIndex(), 0u);
    EXPECT_EQ(menu->targetToggle->getSelectedIndex(), 1u);
    EXPECT_EQ(menu->timeToggle->getSelectedIndex(), 1u);
    EXPECT_EQ(menu->levelToggle->getSelectedIndex(), 1u);

    // The chosen mode tapped again stays chosen and shows the labels anew.
    h->advance(3.5f);
    EXPECT_LT(menu->modeLabel->getOpacity(), 255);
    h->tap(h->center(menu->stepToggle));
    h->step(1.0f / 60);
    EXPECT_EQ(menu->stepToggle->getSelectedIndex(), 0u);
    EXPECT_EQ(menu->modeLabel->getOpacity(), 255);
    h->advance(2.9f);
    EXPECT_EQ(menu->modeLabel->getOpacity(), 255);
    h->advance(1.2f);
    EXPECT_EQ(menu->modeLabel->getOpacity(), 0);
}

TEST_F(MenuTest, SettingsPanelSlidesInAndOut) {
    MenuScene* menu = showing<MenuScene>();
    ASSERT_NE(menu, nullptr);
    const engine::Size ps = menu->setPanel->getContentSize();
    EXPECT_FLOAT_EQ(menu->setPanel->getPositionX(), -0.325f * ps.width);
    h->tap(h->center(menu->showItem));
    h->step(1.0f / 60);
    EXPECT_TRUE(menu->isSetShown);
    h->advance(0.3f);
    EXPECT_FLOAT_EQ(menu->setPanel->getPositionX(), 0.325f * ps.width);
    EXPECT_FLOAT_EQ(menu->setPanel->getPositionY(), 0.325f * ps.height);
    EXPECT_EQ(menu->showItem->normalImageName(), "btn_hide_n.png");

    // The sound switch on the panel.
    model()->sound = true;
    h->tap(h->center(menu->soundItem));
    h->step(1.0f / 60);
    EXPECT_FALSE(model()->sound);
    EXPECT_EQ(menu->soundItem->normalImageName(), "btn_sound_c.png");

    h->tap(h->center(menu->showItem));
    h->advance(0.3f);
    EXPECT_FALSE(menu->isSetShown);
    EXPECT_FLOAT_EQ(menu->setPanel->getPositionX(), -0.325f * ps.width);
    EXPECT_EQ(menu->showItem->normalImageName(), "btn_show_n.png");
}

TEST_F(MenuTest, PlayOpensTheChosenMode) {
    MenuScene* menu = showing<MenuScene>();
    ASSERT_NE(menu, nullptr);
    h->tap(h->center(menu->levelToggle));
    h->step(1.0f / 60);
    ASSERT_TRUE(h->tapItem("btn_play_1_n.png"));
    h->step(1.0f / 60);
    EXPECT_EQ(model()->gameMode, 4);
    h->advance(0.6f);
    EXPECT_NE(showing<LevelScene>(), nullptr);

    menu = rebuildMenu();
    ASSERT_TRUE(h->tapItem("btn_play_1_n.png"));
    h->advance(0.6f);
    TargetMode* classic = showing<TargetMode>();
    ASSERT_NE(classic, nullptr);
    EXPECT_EQ(model()->gameMode, 1);
    EXPECT_FLOAT_EQ(classic->startDelay, 0.5f);
}

TEST_F(MenuTest, ChineseMenuUsesItsOwnPlayButtonAndTexts) {
    language = engine::LanguageType::CHINESE;
    launch();
    MenuScene* menu = showing<MenuScene>();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(h->findItem("btn_play_2_n.png"), nullptr);
    EXPECT_EQ(menu->modeLabel->getString(), "经典过关");
    EXPECT_FLOAT_EQ(menu->descLabel->getScale(), 0.75f);
}
