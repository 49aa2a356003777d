// Screenshots of the play scene on a phone and a tablet shape in both
// languages, kept in LUMORA_SCREENSHOT_DIR for review when it is set:
// one after a clear (tip text shown) and one with the colour panel open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <unistd.h>

#include "GameTest.h"
#include "engine/platform/Image.h"

using namespace engine;
using gametest::GameTest;

namespace {

class BoardScreenshotTest : public GameTest {
protected:
    // Different colours in a coarse sample of the picture: a blank or
    // one-colour frame has very few.
    static size_t colourVariety(const std::string& path) {
        Image img;
        std::string error;
        if (!Image::loadPng(path, img, error)) return 0;
        std::set<uint32_t> colours;
        for (int y = 0; y < img.height; y += 37)
            for (int x = 0; x < img.width; x += 37) {
                const uint8_t* p = img.pixel(x, y);
                colours.insert(uint32_t(p[0] >> 4) << 8 | uint32_t(p[1] >> 4) << 4 | uint32_t(p[2] >> 4));
            }
        return colours.size();
    }
};

}  // namespace

TEST_F(BoardScreenshotTest, PlaySceneOnPhoneAndTabletInBothLanguages) {
    // Kept for review in LUMORA_SCREENSHOT_DIR when set, else in the test's temporary folder.
    const char* env = std::getenv("LUMORA_SCREENSHOT_DIR");
    // (one folder per process: test runs side by side must not read each other's half-written files)
    const std::filesystem::path dir = env && *env ? std::filesystem::path(env)
                                                  : std::filesystem::path(testing::TempDir()) /
                                                        ("lumora-board-shots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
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
            const std::string base = (dir / "board-").string() + shape.name + "-" + lang.name;
            ASSERT_TRUE(h().screenshot(base + ".png"));
            EXPECT_GT(colourVariety(base + ".png"), 20u);

            ASSERT_TRUE(h().tapItem("btn_paint_n.png"));
            h().advance(0.2f);
            h().tap(h().center(s->starVector[s->starVector.size() / 2]));
            h().advance(0.25f);
            ASSERT_NE(s->paintPanel, nullptr);
            ASSERT_TRUE(h().screenshot(base + "-paint.png"));
            EXPECT_GT(colourVariety(base + "-paint.png"), 20u);
            harness.reset();
        }
    if (!(env && *env)) std::filesystem::remove_all(dir);
}
