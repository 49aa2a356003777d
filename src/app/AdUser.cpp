#include "app/AdUser.h"

#include "board/GameScene.h"
#include "engine/core/Director.h"
#include "engine/platform/HostCalls.h"

namespace {

void callHost(const char* className, const char* method, const char* signature,
              std::vector<engine::HostArg> args = {}) {
    // The host drops (and logs once) a call it cannot answer; nothing to do here.
    engine::HostCalls::getInstance()->callStaticVoidMethod(className, method, signature, std::move(args));
}

// The host's reward: 10 coins, whatever it passes.
void creditReward() {
    AdUser::sharedUser();
    GameScene::updateCoins(-10);
}

}  // namespace

AdUser* AdUser::sharedUser() {
    static AdUser* user = new AdUser();  // lives for the whole process
    return user;
}

void AdUser::showBannerAd() { callHost(kAdClass, "showBanner", "()V"); }
void AdUser::hideBannerAd() { callHost(kAdClass, "hideBanner", "()V"); }
void AdUser::showIntersAd() { callHost(kAdClass, "showInters", "()V"); }
void AdUser::showRewardedAd() { callHost(kAdClass, "showRewarded", "()V"); }

void AdUser::openURL(const char* url) {
    callHost(kAdClass, "openURL", "(Ljava/lang/String;)V", {std::string(url ? url : "")});
}

void AdUser::showLeaderboard() { callHost(kActivityClass, "showLeader", "()V"); }

void AdUser::upLoadScore(int score, const char* boardId) {
    callHost(kActivityClass, "upLoadScore", "(ILjava/lang/String;)V",
             {score, std::string(boardId ? boardId : "")});
}

void AdUser::setCoins(int n) { GameScene::updateCoins(n); }

void AdUser::registerNatives() {
    engine::HostCalls::getInstance()->registerNative(kAdClass, "setCoins", [](const std::vector<engine::HostArg>&) {
        // The model and the coin label belong to the main thread.
        if (engine::isMainThread())
            creditReward();
        else
            engine::Director::getInstance()->performInMainThread(creditReward);
    });
}
