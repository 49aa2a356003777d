// The headless harness with a small app: launch, look-ups, taps on menu
// items, recorded sounds and host calls, natives from other threads, the
// lifecycle, screenshots and the temporary data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Audio.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/UserDefault.h"
#include "engine/testing/Harness.h"
#include "platform_fixtures.h"

using namespace engine;
using platform_test::TempDir;

namespace {

const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

struct TinyApp : Application {
    int backgrounds = 0, foregrounds = 0, presses = 0;
    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        d->setDesignResolutionSize(1000, 2000);
        Scene* scene = Scene::create();
        // A red square at (100, 100) .. (300, 300).
        LayerColor* square = LayerColor::create({255, 0, 0, 255}, 200, 200);
        square->setPosition(100, 100);
        scene->addChild(square);
        Label* title = Label::createWithTTF("Lumora 开始", kFont, 60);
        title->setPosition(500, 1500);
        scene->addChild(title);
        auto* item = MenuItemSprite::create(Sprite::create("button_n.png"), Sprite::create("button_c.png"),
                                            [this](Ref*) {
                                                ++presses;
                                                AudioEngine::getInstance()->playEffect("s_button.mp3");
                                                HostCalls::getInstance()->callStaticVoidMethod(
                                                    "AdManage", "openURL", "(Ljava/lang/String;)V",
                                                    {std::string("https://example.org")});
                                            });
        item->setPosition(500, 800);
        Menu* menu = Menu::create({item});
        menu->setPosition(0, 0);
        menu->setName("mainMenu");
        scene->addChild(menu);
        d->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        ++backgrounds;
        UserDefault::getInstance()->setIntegerForKey("presses", presses);
        UserDefault::getInstance()->flush();
    }
    void applicationWillEnterForeground() override { ++foregrounds; }
};

class HarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform_test::savePng(platform_test::solidImage(200, 100, 0x00ff00ff), assets_.file("button_n.png"));
        platform_test::savePng(platform_test::solidImage(200, 100, 0x008800ff), assets_.file("button_c.png"));
        assets_.write("s_button.mp3", "");
    }
    std::unique_ptr<Harness> make(HarnessOptions o = {}) {
        o.assetsDir = assets_.path();
        auto h = std::make_unique<Harness>(o, [] { return std::make_unique<TinyApp>(); });
        return h;
    }
    TinyApp& app(Harness& h) { return *static_cast<TinyApp*>(h.app()); }
    TempDir assets_;
};

TEST_F(HarnessTest, StartsHeadlessWithTheVisibleSizeOfTheFrame) {
    auto h = make({.frame = {1080, 1920}});
    ASSERT_TRUE(h->start());
    Director* d = Director::getInstance();
    ASSERT_NE(d->getRunningScene(), nullptr);
    EXPECT_TRUE(d->getOpenGLView()->isHeadless());
    EXPECT_EQ(d->getFrameSize(), Size(1080, 1920));
    EXPECT_NEAR(d->getVisibleSize().height, 1777.8, 0.1);
    EXPECT_NE(h->findLabel("Lumora 开始"), nullptr);
    EXPECT_EQ(h->findLabel("Lumora"), nullptr) << "the whole text only";
    EXPECT_NE(h->find("mainMenu"), nullptr);
}

TEST_F(HarnessTest, TappingAnItemRunsItAndRecordsSoundAndHostCall) {
    auto h = make();
    ASSERT_TRUE(h->start());
    Vec2 c = h->center("mainMenu", 0);
    EXPECT_NEAR(c.x, 500, 0.01);
    EXPECT_NEAR(c.y, 800, 0.01);
    ASSERT_TRUE(h->tapItem("button_n.png"));
    EXPECT_EQ(app(*h).presses, 1);
    EXPECT_EQ(h->takeSounds(), std::vector<std::string>{"s_button.mp3"});
    auto calls = h->takeHostCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "openURL");
    EXPECT_EQ(std::get<std::string>(calls[0].args[0]), "https://example.org");
    EXPECT_TRUE(h->takeSounds().empty()) << "taken once";

    // Hidden or disabled menus cannot be found or tapped.
    auto* menu = static_cast<Menu*>(h->find("mainMenu"));
    menu->setVisible(false);
    EXPECT_FALSE(h->tapItem("button_n.png"));
    menu->setVisible(true);
    menu->setEnabled(false);
    EXPECT_EQ(h->findItem("button_n.png"), nullptr);
    h->tap(c);
    EXPECT_EQ(app(*h).presses, 1);
}

TEST_F(HarnessTest, NativesFromAnotherThreadRunOnTheMainThreadNextFrame) {
    auto h = make();
    ASSERT_TRUE(h->start());
    std::thread::id ranOn;
    int runs = 0;
    HostCalls::getInstance()->registerNative("AdManage", "setCoins", [&](const std::vector<HostArg>&) {
        ranOn = std::this_thread::get_id();
        ++runs;
    });
    std::thread host([] {
        HostCalls::getInstance()->callNative("AdManage", "setCoins");
        HostCalls::getInstance()->callNative("AdManage", "noSuchNative");
    });
    host.join();
    EXPECT_EQ(runs, 0) << "not on the host's thread";
    ::testing::internal::CaptureStderr();
    h->step(1.0f / 60);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_NE(log.find("noSuchNative"), std::string::npos) << "an unknown native is reported and dropped";
}

TEST_F(HarnessTest, LifecycleReachesTheAppAndTheDataFolderIsRemovedAfterwards) {
    std::string dataDir;
    {
        auto h = make();
        ASSERT_TRUE(h->start());
        dataDir = h->dataDir();
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), dataDir);
        h->tapItem("button_n.png");
        h->background();
        h->foreground();
        EXPECT_EQ(app(*h).backgrounds, 1);
        EXPECT_EQ(app(*h).foregrounds, 1);
        EXPECT_TRUE(std::filesystem::exists(dataDir + "/UserDefault.xml"));
    }
    EXPECT_FALSE(std::filesystem::exists(dataDir));

    // A data folder of the caller is kept, and read by the next run.
    TempDir mine;
    {
        auto h = make({.dataDir = mine.path()});
        ASSERT_TRUE(h->start());
        h->tapItem("button_n.png");
        h->background();
    }
    auto h = make({.dataDir = mine.path()});
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("presses"), 1);
}

TEST_F(HarnessTest, ScreenshotHasTheDrawnRectWhereItWasPlaced) {
    TempDir out;
    auto h = make({.frame = {1080, 1920}});
    ASSERT_TRUE(h->start());
    ASSERT_TRUE(h->screenshot(out.file("shot.png")));
    Image img;
    std::string error;
    ASSERT_TRUE(Image::loadPng(out.file("shot.png"), img, error)) << error;
    ASSERT_EQ(img.width, 1080);
    ASSERT_EQ(img.height, 1920);
    // The square spans design 100..300: pixels 108..324, counted from the bottom.
    auto px = [&](int x, int yUp) { return img.pixel(x, img.height - 1 - yUp); };
    EXPECT_EQ(px(216, 216)[0], 255);
    EXPECT_EQ(px(216, 216)[1], 0);
    EXPECT_EQ(px(100, 216)[0], 0) << "left of the square";
    EXPECT_EQ(px(216, 330)[0], 0) << "above the square";

    auto blind = make({.screenshots = false});
    ASSERT_TRUE(blind->start());
    EXPECT_FALSE(blind->screenshot(out.file("none.png")));
}

TEST_F(HarnessTest, AdvanceRunsWholeFramesOnTheVirtualClock) {
    auto h = make();
    ASSERT_TRUE(h->start());
    double t0 = h->time();
    unsigned long f0 = Director::getInstance()->getTotalFrames();
    h->advance(1.0f);
    EXPECT_NEAR(h->time() - t0, 1.0, 1e-5);
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - f0, 60u);
    h->advance(0.5f, 1.0f / 7);
    EXPECT_NEAR(h->time() - t0, 1.5, 1e-5);
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - f0, 64u) << "three of 1/7 s and a shorter last one";
}

}  // namespace
