// A window drawn in software starts a frame from a copy of the picture its
// first draws left when they are the last frame's first draws. Every frame
// must still be exactly the pixels that drawing all of it gives: through the
// menu's shine, the fade to a board, a board bursting, the pause panel, and
// the level selection scrolling.
#include "GameTest.h"

#include <cstdint>

#include "engine/nodes/ScrollView.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/SdlRenderer.h"
#include "ui/LevelScene.h"

namespace {

using gametest::GameTest;

class SoftwareWindowFrames : public GameTest {
protected:
    // A fingerprint of every frame drawn while the game is played the same way.
    std::vector<uint64_t> play(bool reuse) {
        engine::HarnessOptions o = gametest::testOptions();
        o.frame = {540, 960};
        launch(o);
        auto renderer = engine::makeOffscreenRenderer(540, 960, reuse);
        engine::Director* d = engine::Director::getInstance();
        d->setRenderer(renderer.get());
        std::vector<uint64_t> frames;
        auto run = [&](int n) {
            for (int i = 0; i < n; ++i) {
                h().step(1.0f / 60);
                engine::Image img;
                EXPECT_TRUE(renderer->readPixels(img));
                uint64_t hash = 1469598103934665603ull;  // FNV-1a
                for (uint8_t b : img.rgba) hash = (hash ^ b) * 1099511628211ull;
                frames.push_back(hash);
            }
        };
        run(30);  // the menu's entrance and shine
        EXPECT_TRUE(h().tapItem("btn_play_1_n.png"));
        run(70);  // the fade, the board dealt
        auto* board = dynamic_cast<GameScene*>(d->getRunningScene());
        EXPECT_NE(board, nullptr);
        if (board) {
            int types[10][10];
            for (int r = 0; r < 10; ++r)
                for (int c = 0; c < 10; ++c) types[r][c] = r < 5 ? 1 : 2 + (r + c) % 4;
            board->setBoard(types);
            run(2);
            h().tap(board->cellPosition(0, 0));  // half the board bursts
            run(90);
        }
        EXPECT_TRUE(h().tapItem("btn_pause_n.png"));
        run(40);
        EXPECT_TRUE(h().tapItem("btn_exit_n.png"));
        run(60);
        EXPECT_TRUE(h().tapItem("btn_level_mode_c.png"));
        run(10);
        EXPECT_TRUE(h().tapItem("btn_play_1_n.png"));
        run(60);
        if (auto* levels = dynamic_cast<LevelScene*>(d->getRunningScene())) {
            for (int i = 0; i < 20; ++i) {
                levels->scrollView->setContentOffset(engine::Vec2(0, -37.0f * float(i)));
                run(1);
            }
        } else {
            ADD_FAILURE() << "no level selection";
        }
        d->setRenderer(nullptr);
        renderer.reset();
        harness.reset();
        GameModel::resetForTests();
        return frames;
    }
};

TEST_F(SoftwareWindowFrames, ReusedPicturesGiveTheSamePixelsAsDrawingEverything) {
    const std::vector<uint64_t> drawn = play(false);
    const unsigned long reusedBefore = engine::stillPicturesReused();
    const std::vector<uint64_t> reused = play(true);
    ASSERT_EQ(drawn.size(), reused.size());
    for (size_t i = 0; i < drawn.size(); ++i) ASSERT_EQ(drawn[i], reused[i]) << "frame " << i;
    // Most frames began from a kept picture (else this compared nothing).
    EXPECT_GT(engine::stillPicturesReused() - reusedBefore, drawn.size() / 2);
}

}  // namespace
