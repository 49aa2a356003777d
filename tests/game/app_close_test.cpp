// Closing the desktop window (or ending the process with SIGTERM) sends the
// game to the background first, so everything changed since launch is saved.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "app/AppDelegate.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/UserDefault.h"
#include "engine/testing/Harness.h"
#include "model/GameModel.h"

using namespace engine;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif
#else
constexpr bool kLeakChecked = false;
#endif

TEST(AppCloseTest, EndingTheWindowedGameSavesTheModel) {
    // The system's GL driver behind the window keeps allocations the leak
    // checker reports as ours; the plain build runs this test.
    if (kLeakChecked) GTEST_SKIP() << "the GL driver's own allocations fail the leak check";
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("lumora-close-" + std::to_string(::getpid()));
    fs::remove_all(data);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a real window loop without a display
    GameModel::resetForTests();
    Director::reset();
    UserDefault::destroyInstance();
    HostCalls::getInstance()->setHost(std::make_shared<RecordingHost>());

    RunOptions options;
    options.frameSize = {540, 960};
    options.assetsDir = builtAssetsDirectory();
    options.dataDir = data.string();
    setRunOptions(options);

    bool changed = false;
    // Once the game runs: change the model, then ask the loop to end.
    Director::getInstance()->performInMainThread([&] {
        GameModel::shareModel()->coins = 23;
        GameModel::shareModel()->save_board(4, 5, 6);
        changed = true;
        std::raise(SIGTERM);
    });
    AppDelegate app;
    const int status = runWindowed(app);
    if (status != 0 && !changed) GTEST_SKIP() << "no window could be opened here";
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(changed);

    UserDefault::destroyInstance();  // read back what reached the file
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("coins", -1), 23);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("iBoard65", -1), 4);

    Director::reset();
    UserDefault::destroyInstance();
    GameModel::resetForTests();
    fs::remove_all(data);
}
