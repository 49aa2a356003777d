// Screenshots of the adventure screens on a phone and a tablet shape, in
// English and Chinese, for looking at. Written only when
// LUMORA_SCREENSHOT_DIR names a folder (e.g. one inside the build folder).
#include "adventure_fixture.h"

#include "PictureCheck.h"

#include <cstdlib>
#include <filesystem>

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
        const char* dir = std::getenv("LUMORA_SCREENSHOT_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "LUMORA_SCREENSHOT_DIR is not set";
        folder = dir;
        std::filesystem::create_directories(folder);
        launchWith(adventure::options(GetParam().frame, GetParam().lang));
    }

    void shoot(const std::string& what) {
        const std::string path = folder + "/" + what + "-" + GetParam().name + ".png";
        ASSERT_TRUE(h().screenshot(path)) << path;
        picture::Shot shot;
        EXPECT_TRUE(shot.load(path, GetParam().frame)) << path << " " << shot.error;
        EXPECT_TRUE(shot.isVaried()) << path << " is blank";
    }

    std::string folder;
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
    // One level of each goal type, the seconds kind among them.
    for (int level : {1, 2, 3, 4, 7, 20, 35, 44, 120}) {
        LevelMode* scene = openLevel(level - 1, false);
        h().advance(1.0f);  // the banner in the middle
        shoot("level" + std::to_string(level) + "-banner");
        h().advance(1.0f);
        shoot("level" + std::to_string(level) + "-play");
        ASSERT_NE(scene, nullptr);
    }
}

TEST_P(AdventureScreens, WinAndLosePanels) {
    LevelMode* level = openLevel(11);
    model()->levelLimitType = 0;
    model()->levelUsed = 12;
    level->moves = 20;
    level->recordWin(LevelMode::rateLevel(30, 20, 0));  // level 12 grants 30 moves
    level->completeGame();
    h().advance(0.1f);
    shoot("win");

    level = openLevel(4);
    level->loseGame();
    h().advance(0.1f);
    shoot("lose");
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
