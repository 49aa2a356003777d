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

// The audio engine and the file lookup are process-wide singletons, so the test points the asset
// folder at a temporary directory that holds only one of its two sounds, and puts the old folder
// back at the end.
TEST(SilentAudio, RecordsEveryPlayInOrderAndNamesAMissingFileOnce) {
    platform_test::TempDir dir;
    dir.write("s_button.mp3", "");
    FileUtils* files = FileUtils::getInstance();
    std::string saved = files->getAssetsDirectory();
    files->setAssetsDirectory(dir.path());
    // Forgets which messages were already said, so an earlier report of the same name cannot
    // swallow the one expected here.
    resetLogOnce();
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setSilent(true);
    // Discards plays left over from earlier tests; the list compared below must start empty.
    audio->takePlayed();

    ::testing::internal::CaptureStderr();
    audio->playEffect("s_button.mp3");
    audio->playEffect("s_gone.mp3");
    audio->pauseAll();
    EXPECT_TRUE(audio->isPaused());
    // A second play of the missing sound, this time while paused: it is still recorded, but adds
    // no second message.
    audio->playEffect("s_gone.mp3");
    audio->resumeAll();
    EXPECT_FALSE(audio->isPaused());
    std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(audio->takePlayed(), (std::vector<std::string>{"s_button.mp3", "s_gone.mp3", "s_gone.mp3"}));
    EXPECT_TRUE(audio->takePlayed().empty());
    EXPECT_NE(log.find("s_gone.mp3"), std::string::npos);
    // The first and last match are at the same position only if the name occurs exactly once; the
    // check above rules out that both are npos.
    EXPECT_EQ(log.find("s_gone.mp3"), log.rfind("s_gone.mp3")) << log;
    EXPECT_EQ(log.find("s_button.mp3"), std::string::npos) << "a sound that exists is not reported";
    files->setAssetsDirectory(saved);
}

// A host of a real session: it answers and keeps nothing.
class CountingHost : public Host {
public:
    void callStaticVoidMethod(const HostCall&) override { ++answered; }
    int answered = 0;
};

TEST(HostCallsTest, ARecordingHostKeepsTheCallsWithTheirArguments) {
    HostCalls* hc = HostCalls::getInstance();
    hc->setHost(std::make_shared<RecordingHost>());
    hc->takeCalls();
    hc->callStaticVoidMethod("AdManage", "showBanner", "()V");
    hc->callStaticVoidMethod("AppActivity", "upLoadScore", "(ILjava/lang/String;)V",
                             {1200, std::string("lumora.classic")});
    auto calls = hc->takeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "showBanner");
    EXPECT_EQ(calls[1].className, "AppActivity");
    EXPECT_EQ(calls[1].signature, "(ILjava/lang/String;)V");
    EXPECT_EQ(std::get<int>(calls[1].args[0]), 1200);
    EXPECT_EQ(std::get<std::string>(calls[1].args[1]), "lumora.classic");
    EXPECT_TRUE(hc->takeCalls().empty()) << "a take empties the record";

    // A session that never takes keeps only the latest calls.
    const int many = int(HostCalls::kMaxRecorded) * 3;
    // With a limit of N this sends 0 to 3N - 1, so the 2N oldest calls fall out and 2N to 3N - 1
    // remain, oldest first.
    for (int i = 0; i < many; ++i) hc->callStaticVoidMethod("AdManage", "showInters", "(I)V", {i});
    calls = hc->takeCalls();
    ASSERT_EQ(calls.size(), HostCalls::kMaxRecorded);
    EXPECT_EQ(std::get<int>(calls.back().args[0]), many - 1);
    EXPECT_EQ(std::get<int>(calls.front().args[0]), many - int(HostCalls::kMaxRecorded));
    // The singleton outlives the test, so the recording host is taken off again.
    hc->setHost(nullptr);
}

TEST(HostCallsTest, RealHostsGetEveryCallAndNothingIsKept) {
    HostCalls* hc = HostCalls::getInstance();
    // The test keeps its own reference, so it can read the counter after handing the host over.
    auto host = std::make_shared<CountingHost>();
    hc->setHost(host);
    hc->takeCalls();
    for (int i = 0; i < 5000; ++i) hc->callStaticVoidMethod("AdManage", "showBanner", "()V");
    EXPECT_EQ(host->answered, 5000);
    EXPECT_TRUE(hc->takeCalls().empty());

    // Without a host a call is dropped, with one message per method.
    hc->setHost(nullptr);
    // Needed for the exact count below: a drop already reported earlier in the process would
    // otherwise stay silent.
    resetLogOnce();
    ::testing::internal::CaptureStderr();
    hc->callStaticVoidMethod("AdManage", "showBanner", "()V");
    hc->callStaticVoidMethod("AdManage", "showBanner", "()V");
    hc->callStaticVoidMethod("AppActivity", "upLoadScore", "(ILjava/lang/String;)V", {1, std::string("x")});
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("showBanner"), std::string::npos) << log;
    EXPECT_EQ(log.find("showBanner"), log.rfind("showBanner")) << log;
    EXPECT_NE(log.find("upLoadScore"), std::string::npos);
    EXPECT_TRUE(hc->takeCalls().empty());
}

}  // namespace
