// The win panel and the rating request are drawn see-through as their
// layouts say, yet nothing behind them reads through: the panel lies on an
// opaque copy of itself, so what it shows is the same over any board.
#include "GameTest.h"
#include "engine/platform/Image.h"
#include "modes/LevelMode.h"
#include "modes/WinLayer.h"

using namespace gametest;

namespace {

class PanelOpacity : public GameTest {
protected:
    // The screenshot of a won level's panel over a board of one colour.
    engine::Image panelOver(int colour) {
        engine::HarnessOptions o = testOptions();
        o.screenshots = true;
        launch(o);
        model().gameMode = 4;
        model().currLevel = 0;
        auto* scene = LevelMode::createScene();
        engine::Director::getInstance()->replaceScene(scene);
        h().advance(3.0f);
        int types[10][10];
        for (auto& row : types)
            for (int& v : row) v = colour;
        scene->setBoard(types);
        model().levelStars = 3;
        GameScene::sceneEnable(false);
        scene->addChild(WinLayer::create());
        h().step(1.0f / 60);
        const std::string path = h().dataDir() + "/panel.png";
        EXPECT_TRUE(h().screenshot(path));
        engine::Image img;
        std::string error;
        EXPECT_TRUE(engine::Image::loadPng(path, img, error)) << error;
        harness.reset();
        return img;
    }
};

}  // namespace

TEST_F(PanelOpacity, TheBoardBehindTheWinPanelDoesNotReadThrough) {
    const engine::Image yellow = panelOver(1), blue = panelOver(5);
    ASSERT_FALSE(yellow.empty());
    ASSERT_EQ(yellow.width, blue.width);
    // The panel's middle (its title, rating and info line) over the board.
    int differing = 0, looked = 0;
    for (int y = yellow.height * 38 / 100; y < yellow.height * 62 / 100; y += 3)
        for (int x = yellow.width * 20 / 100; x < yellow.width * 80 / 100; x += 3) {
            const uint8_t* a = yellow.pixel(x, y);
            const uint8_t* b = blue.pixel(x, y);
            differing += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 6;
            ++looked;
        }
    EXPECT_EQ(differing, 0) << "of " << looked << " pixels";
}
