// Screenshots of the timed and moves modes (start banner, play, results) on
// a phone and a tablet shape, in English and Chinese: each picture is the
// window's size and not blank. With LUMORA_SCREENSHOT_DIR set they are kept
// there to be looked at.
#include "ShotFolder.h"
#include "modes/MoveMode.h"
#include "modes/TimeMode.h"
#include "timed_fixture.h"

namespace {

struct Shape {
    engine::Size frame;
    engine::LanguageType lang;
    const char* name;
};

class QuickScreens : public quicktest::QuickModeTest, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override { ASSERT_TRUE(folder.ok()); }

    engine::HarnessOptions options() const {
        engine::HarnessOptions o;
        o.frame = GetParam().frame;
        o.language = GetParam().lang;
        return o;
    }

    void shoot(const std::string& what) { EXPECT_TRUE(folder.shoot(h(), what + "-" + GetParam().name)); }

    // Clears the first group found, scanning from the bottom row.
    bool clearAnyGroup() {
        GameScene* s = currentGameScene;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c)
                if (core::findGroup(s->coreBoard(), r, c).size() >= 2) {
                    tapCell(r, c);
                    h().advance(2.0f);
                    return true;
                }
        return false;
    }

    picture::ShotFolder folder;
};

TEST_P(QuickScreens, TimedGame) {
    launch(options());
    model().bestTimeScore = 4210;
    TimeMode* m = TimeMode::createScene();
    show(m, 2);
    h().advance(1.0f);
    shoot("timed-banner");
    h().advance(4.0f);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(clearAnyGroup());
    shoot("timed-play");
    m->state.limit.left = 1;  // the clock reaches 0 just after the move
    ASSERT_TRUE(clearAnyGroup());
    h().advance(4.0f);  // the rest, the fade and the reward coins
    EXPECT_EQ(runningScene(), "OverScene");
    shoot("timed-results");
}

TEST_P(QuickScreens, MovesGame) {
    launch(options());
    model().bestMoveScore = 1375;
    MoveMode* m = MoveMode::createScene();
    show(m, 3);
    h().advance(1.0f);
    shoot("moves-banner");
    h().advance(1.0f);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(clearAnyGroup());
    shoot("moves-play");
    m->state.limit.left = 1;
    ASSERT_TRUE(clearAnyGroup());
    h().advance(4.0f);
    EXPECT_EQ(runningScene(), "OverScene");
    shoot("moves-results");
}

INSTANTIATE_TEST_SUITE_P(Shapes, QuickScreens,
                         ::testing::Values(Shape{{1080, 1920}, engine::LanguageType::ENGLISH, "phone_en"},
                                           Shape{{1080, 1920}, engine::LanguageType::CHINESE, "phone_zh"},
                                           Shape{{1536, 2048}, engine::LanguageType::ENGLISH, "tablet_en"},
                                           Shape{{1536, 2048}, engine::LanguageType::CHINESE, "tablet_zh"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
