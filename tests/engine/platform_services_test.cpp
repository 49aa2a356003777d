// Silent audio and host calls: what the game asked for is recorded, and
// what cannot be answered is said once and dropped.
#include <gtest/gtest.h>

#include "engine/platform/Audio.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/Log.h"
#include "platform_fixtures.h"

using namespace engine;

namespace {

TEST(SilentAudio, RecordsEveryPlayInOrderAndNamesAMissingFileOnce) {
    platform_test::TempDir dir;
    dir.write("s_button.mp3", "");
    FileUtils* files = FileUtils::getInstance();
    std::string saved = files->getAssetsDirectory();
    files->setAssetsDirectory(dir.path());
    resetLogOnce();
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setSilent(true);
    audio->takePlayed();

    ::testing::internal::CaptureStderr();
    audio->playEffect("s_button.mp3");
    audio->playEffect("s_gone.mp3");
    audio->pauseAll();
    EXPECT_TRUE(audio->isPaused());
    audio->playEffect("s_gone.mp3");
    audio->resumeAll();
    EXPECT_FALSE(audio->isPaused());
    std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(audio->takePlayed(), (std::vector<std::string>{"s_button.mp3", "s_gone.mp3", "s_gone.mp3"}));
    EXPECT_TRUE(audio->takePlayed().empty());
    EXPECT_NE(log.find("s_gone.mp3"), std::string::npos);
    EXPECT_EQ(log.find("s_gone.mp3"), log.rfind("s_gone.mp3")) << log;
    EXPECT_EQ(log.find("s_button.mp3"), std::string::npos) << "a sound that exists is not reported";
    files->setAssetsDirectory(saved);
}

TEST(HostCallsTest, CallsAreRecordedAndWithoutAHostDroppedWithOneMessage) {
    HostCalls* hc = HostCalls::getInstance();
    hc->setHost(nullptr);
    hc->takeCalls();
    resetLogOnce();
    ::testing::internal::CaptureStderr();
    hc->callStaticVoidMethod("AdManage", "showBanner", "()V");
    hc->callStaticVoidMethod("AdManage", "showBanner", "()V");
    hc->callStaticVoidMethod("AppActivity", "upLoadScore", "(ILjava/lang/String;)V",
                             {1200, std::string("lumora.classic")});
    std::string log = ::testing::internal::GetCapturedStderr();
    auto calls = hc->takeCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].className, "AppActivity");
    EXPECT_EQ(calls[2].signature, "(ILjava/lang/String;)V");
    EXPECT_EQ(std::get<int>(calls[2].args[0]), 1200);
    EXPECT_EQ(std::get<std::string>(calls[2].args[1]), "lumora.classic");
    EXPECT_EQ(log.find("showBanner"), log.rfind("showBanner")) << log;
    EXPECT_NE(log.find("upLoadScore"), std::string::npos);

    // A host that is installed gets each call, in order.
    auto host = std::make_shared<RecordingHost>();
    hc->setHost(host);
    hc->callStaticVoidMethod("AdManage", "hideBanner", "()V");
    ASSERT_EQ(host->calls.size(), 1u);
    EXPECT_EQ(host->calls[0].method, "hideBanner");
    hc->takeCalls();
    hc->setHost(nullptr);
}

}  // namespace
