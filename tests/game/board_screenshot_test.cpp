// Screenshots of the play scene on a phone and a tablet shape in both
// languages, kept in LUMORA_SCREENSHOT_DIR for review when it is set:
// one after a clear (tip text shown) and one with the colour panel open.
#include <gtest/gtest.h>

#include <string>

#include "GameTest.h"
#include "ShotFolder.h"

using namespace engine;
using gametest::GameTest;

namespace {

class BoardScreenshotTest : public GameTest {};

}  // namespace

TEST_F(BoardScreenshotTest, PlaySceneOnPhoneAndTabletInBothLanguages) {
    const picture::ShotFolder folder;
    ASSERT_TRUE(folder.ok());
    struct Shape { Size frame; const char* name; };
    struct Lang { LanguageType type; const char* name; };
    for (Shape shape : {Shape{{1080, 1920}, "1080x1920"}, Shape{{1536, 2048}, "1536x2048"}})
        for (Lang lang : {Lang{LanguageType::ENGLISH, "en"}, Lang{LanguageType::CHINESE, "zh"}}) {
            SCOPED_TRACE(std::string(shape.name) + " " + lang.name);
            HarnessOptions o = gametest::testOptions();
            o.screenshots = true;
            o.frame = shape.frame;
            o.language = lang.type;
            launch(o);
            GameScene* s = show(nullptr, 3);
            s->showAllStars();
            int target = -1;
            for (int cell = 0; cell < 100 && target < 0; ++cell)
                if (core::findGroup(s->coreBoard(), cell / 10, cell % 10).size() >= 3) target = cell;
            ASSERT_GE(target, 0);
            tapCell(target / 10, target % 10);
            h().advance(1.5f);
            const std::string base = std::string("board-") + shape.name + "-" + lang.name;
            ASSERT_TRUE(folder.shoot(h(), base));

            ASSERT_TRUE(h().tapItem("btn_paint_n.png"));
            h().advance(0.2f);
            h().tap(h().center(s->starVector[s->starVector.size() / 2]));
            h().advance(0.25f);
            ASSERT_NE(s->paintPanel, nullptr);
            EXPECT_TRUE(folder.shoot(h(), base + "-paint"));
            harness.reset();
        }
}
