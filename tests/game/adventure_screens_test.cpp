// Screenshots of the adventure screens on a phone and a tablet shape, in
// English and Chinese: each picture is the window's size and not blank.
// With LUMORA_SCREENSHOT_DIR set they are kept there to be looked at.
#include "adventure_fixture.h"

#include "ShotFolder.h"

#include "engine/nodes/ScrollView.h"
#include "ui/LevelScene.h"

namespace {

using adventure::Game;

struct Shape {
    engine::Size frame;
    engine::LanguageType lang;
    const char* name;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class AdventureScreens : public Game, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        launchWith(adventure::options(GetParam().frame, GetParam().lang));
    }

    void shoot(const std::string& what) { EXPECT_TRUE(folder.shoot(h(), what + "-" + GetParam().name)); }

    picture::ShotFolder folder;
};

TEST_P(AdventureScreens, LevelSelection) {
    engine::Director::getInstance()->replaceScene(LevelScene::createScene());
    h().step(1.0f / 60);
    shoot("select-new");

    model()->level = 57;
    for (int i = 0; i < 57; ++i) model()->iStar[i] = 1 + i % 3;
    model()->totalStars = 114;
    engine::Director::getInstance()->replaceScene(LevelScene::createScene());
    h().step(1.0f / 60);
    shoot("select-far");

    // Just after the fade into the grid opened at its last levels: the top
    // rows in view, nothing springing back.
    model()->level = 119;
    engine::Director::getInstance()->replaceSceneWithFade(LevelScene::createScene(), 0.5f);
    h().advance(0.6f);
    shoot("select-top");
}

TEST_P(AdventureScreens, LevelOfEachGoalType) {
    // One level of each goal type, the seconds kind among them. The banner
    // stands over the level's own goal line and board, so one picture a
    // level shows both; the first level is also shown once the banner is gone.
    for (int level : {1, 2, 3, 4, 7, 20, 35, 44, 120}) {
        ASSERT_NE(openLevel(level - 1, false), nullptr);
        h().advance(1.0f);  // the banner in the middle
        shoot("level" + std::to_string(level) + "-banner");
    }
    ASSERT_NE(openLevel(0), nullptr);
    shoot("level1-play");
}

TEST_P(AdventureScreens, WinAndLosePanels) {
    LevelMode* level = openLevel(11);
    model()->levelLimitType = 0;
    model()->levelUsed = 12;
    level->state.limit.left = 20;
    level->recordWin(LevelMode::rateLevel(30, 20, 0));  // level 12 grants 30 moves
    level->completeGame();
    h().advance(0.1f);
    shoot("win");

    level = openLevel(4);
    level->loseGame();
    h().advance(0.1f);
    shoot("lose");

    // A level whose board is left without a group says so, on one line inside the panel.
    level = openLevel(1);
    layBoard(level, pairlessAfterRefill());
    h().tap(level->cellPosition(9, 0));
    h().advance(1.2f);
    WinLayer* lost = panel();
    ASSERT_NE(lost, nullptr);
    const bool zh = GetParam().lang == engine::LanguageType::CHINESE;
    EXPECT_EQ(lost->infoLabel->getString(), zh ? "没有可消除的星星了" : "NO GROUPS LEFT");
    const engine::Rect info = lost->infoLabel->getBoundingBox();
    const engine::Size box = lost->panelSprite->getContentSize();
    EXPECT_GT(info.minX(), 0);
    EXPECT_LT(info.maxX(), box.width);
    EXPECT_LT(info.maxY(), lost->titleLabel->getBoundingBox().minY()) << "below the title";
    shoot("lose-no-groups");
}

INSTANTIATE_TEST_SUITE_P(Shapes, AdventureScreens,
                         ::testing::Values(Shape{{1080, 1920}, engine::LanguageType::ENGLISH, "phone-en"},
                                           Shape{{1080, 1920}, engine::LanguageType::CHINESE, "phone-zh"},
                                           Shape{{1536, 2048}, engine::LanguageType::ENGLISH, "tablet-en"},
                                           Shape{{1536, 2048}, engine::LanguageType::CHINESE, "tablet-zh"}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

}  // namespace
