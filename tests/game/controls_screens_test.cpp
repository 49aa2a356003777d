// The screens that keyboard and mouse play changed, on a phone and a tablet
// in English and Chinese: the undo button beside the adventure's goal title
// and screenshots, each the window's size and not blank (kept to be looked at
// when LUMORA_SCREENSHOT_DIR names a folder): the focus ring on a cell, the
// group under the pointer and the pulsing hint, the undo button, the level
// selection's ring.
#include "GameTest.h"
#include "ShotFolder.h"
#include "modes/LevelMode.h"
#include "ui/LevelScene.h"

using namespace gametest;

namespace {

struct Shape {
    engine::Size frame;
    engine::LanguageType lang;
    const char* name;
};

const Shape kShapes[] = {
    {{1080, 1920}, engine::LanguageType::ENGLISH, "phone_en"},
    {{1080, 1920}, engine::LanguageType::CHINESE, "phone_zh"},
    {{1536, 2048}, engine::LanguageType::ENGLISH, "tablet_en"},
    {{1536, 2048}, engine::LanguageType::CHINESE, "tablet_zh"},
};

class ControlsScreens : public GameTest, public ::testing::WithParamInterface<Shape> {
protected:
    void start(bool screenshots) {
        engine::HarnessOptions o = testOptions();
        o.frame = GetParam().frame;
        o.language = GetParam().lang;
        o.screenshots = screenshots;
        launch(o);
        model().hints = true;
    }
    LevelMode* level(int index) {
        model().gameMode = 4;
        model().currLevel = index;
        auto* scene = LevelMode::createScene();
        engine::Director::getInstance()->replaceScene(scene);
        h().advance(3.0f);
        return scene;
    }
    void shoot(const picture::ShotFolder& folder, const std::string& what) {
        EXPECT_TRUE(folder.shoot(h(), what + "-" + GetParam().name));
    }
};

}  // namespace

TEST_P(ControlsScreens, TheAdventuresGoalTitleStopsShortOfTheUndoButton) {
    start(false);
    // the first level of each goal type
    for (int index : {0, 1, 2, 3, 6, 19, 34, 43}) {
        LevelMode* scene = level(index);
        ASSERT_NE(scene->undoItem, nullptr);
        const engine::Rect tip = scene->tipLabel->getBoundingBox();
        EXPECT_LT(tip.maxX(), scene->undoItem->getBoundingBox().minX()) << "level " << index + 1;
        EXPECT_GT(tip.minX(), 0) << "level " << index + 1;
    }
}

TEST_P(ControlsScreens, Screenshots) {
    const picture::ShotFolder folder;
    ASSERT_TRUE(folder.ok());
    start(true);
    model().coins = 10;
    LevelMode* scene = level(3);  // colours and a score: the longest goal title
    for (int r = 0; r < 10; ++r)  // a move to take back
        for (int c = 0; c < 10 && !scene->canUndo(); ++c)
            if (core::findGroup(scene->coreBoard(), r, c).size() >= 2) {
                h().tap(scene->cellPosition(r, c));
                h().advance(2.0f);
            }
    ASSERT_TRUE(h().key("Right"));  // the ring on the bottom-left cell
    ASSERT_TRUE(h().key("Up"));
    h().hover(scene->cellPosition(5, 5));
    h().advance(8.5f);  // the hint pulses
    shoot(folder, "controls-adventure");
    ASSERT_TRUE(h().key("Escape"));
    h().step(1.0f / 60);
    shoot(folder, "controls-pause");

    model().level = 13;
    engine::Director::getInstance()->replaceScene(LevelScene::createScene());
    h().step(1.0f / 60);
    ASSERT_TRUE(h().key("Up"));
    shoot(folder, "controls-levels");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ControlsScreens, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });
