#include "host/DesktopHost.h"

#include <cmath>

#include "app/Settings.h"
#include "board/GameScene.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "modes/ModeTable.h"

namespace host {

namespace {

std::string stringArg(const engine::HostCall& call, size_t i) {
    if (i < call.args.size() && std::holds_alternative<std::string>(call.args[i]))
        return std::get<std::string>(call.args[i]);
    return "";
}

bool intArg(const engine::HostCall& call, size_t i, int& out) {
    if (i < call.args.size() && std::holds_alternative<int>(call.args[i])) {
        out = std::get<int>(call.args[i]);
        return true;
    }
    return false;
}

}  // namespace

DesktopHost::DesktopHost(Options options)
    : options_(std::move(options)), leaderboard_(options_.dataDir), pages_(options_.opener) {}

DesktopHost::~DesktopHost() {
    // Nodes go with the scene graph; the openers are left to finish alone.
    if (banner_) banner_->removeFromParent();
    if (overlay_) overlay_->removeFromParent();
}

std::vector<std::pair<std::string, std::string>> DesktopHost::boardSections() {
    // The modes under the names the main menu gives them, in its order.
    std::vector<std::pair<std::string, std::string>> sections;
    for (int i = 0; i < kModeCount; ++i)
        sections.emplace_back(modeRows()[i].leaderboard, hostText(modeRows()[i].boardName));
    return sections;
}

void DesktopHost::callStaticVoidMethod(const engine::HostCall& call) {
    const std::string& m = call.method;
    if (m == "showBanner") {
        bannerWanted_ = !options_.adsOff;
    } else if (m == "hideBanner") {
        bannerWanted_ = false;
    } else if (m == "showInters") {
        if (!options_.adsOff) showOverlay(HostOverlay::Kind::Interstitial);
    } else if (m == "showRewarded") {
        if (options_.adsOff) grantReward();
        else showOverlay(HostOverlay::Kind::Rewarded);
    } else if (m == "openURL") {
        std::string error;
        if (pages_.open(stringArg(call, 0), error) == PageOpener::Result::Refused) engine::logMessage(error);
    } else if (m == "showLeader") {
        showOverlay(HostOverlay::Kind::Leaderboard);
    } else if (m == "upLoadScore") {
        int score = 0;
        const std::string id = stringArg(call, 1);
        if (intArg(call, 0, score) && !id.empty()) leaderboard_.submit(id, score);
        else if (engine::firstTime("host.upLoadScore.args"))
            engine::logMessage("upLoadScore needs a score and a leaderboard id; dropped");
    } else if (engine::firstTime("host.unknown." + call.className + "." + m)) {
        engine::logMessage("the desktop host has no " + call.className + "." + m + "; dropped");
    }
    attachToRunningScene();
}

void DesktopHost::showOverlay(HostOverlay::Kind kind) {
    if (overlay_) return;  // one at a time; the open one keeps the screen
    if (!engine::Director::getInstance()->getRunningScene()) return;
    std::vector<HostOverlay::Section> sections;
    if (kind == HostOverlay::Kind::Leaderboard)
        for (const auto& [id, title] : boardSections()) sections.push_back({title, leaderboard_.best(id)});
    overlay_ = HostOverlay::create(kind, [this] { closeOverlay(); }, std::move(sections));
    overlayTime_ = 0;
    if (!overlay_) return;
    if (kind != HostOverlay::Kind::Leaderboard) freezeGame();
    if (kind == HostOverlay::Kind::Interstitial)
        overlay_->setCloseText(hostText(TextId::HostClose) + " (" +
                                   std::to_string(int(std::ceil(options_.interstitialCloseDelay))) + ")",
                               options_.interstitialCloseDelay <= 0);
    update(0);
}

bool DesktopHost::closeOverlay() {
    if (!overlay_ || !overlay_->isCloseEnabled()) return false;
    finishOverlay(false);  // a rewarded advert closed early grants nothing
    return true;
}

void DesktopHost::finishOverlay(bool rewarded) {
    overlay_->removeFromParent();
    overlay_ = nullptr;
    thawGame();
    if (rewarded) grantReward();
}

namespace {
constexpr const char* kClockKey = "updateTime";  // the play scene's one-second timer
}

void DesktopHost::freezeGame() {
    GameScene* scene = currentGameScene;
    if (!scene || scene != engine::Director::getInstance()->getRunningScene()) return;
    frozen_.scene = scene;
    frozen_.touches = scene->touchListener && scene->touchListener->isEnabled();
    frozen_.menu = scene->gameMenu && scene->gameMenu->isEnabled();
    frozen_.clock = scene->isScheduled(kClockKey);
    scene->gameEnable(false);
    if (frozen_.clock) scene->stopUpdateTime();
}

void DesktopHost::thawGame() {
    GameScene* scene = frozen_.scene;
    if (scene && scene == currentGameScene) {
        // Only what was on comes back on; what the game switched on meanwhile stays on.
        if (frozen_.touches && scene->touchListener) scene->touchListener->setEnabled(true);
        if (frozen_.menu && scene->gameMenu) scene->gameMenu->setEnabled(true);
        if (frozen_.clock && !scene->isScheduled(kClockKey)) scene->startUpdateTime();
    }
    frozen_ = Frozen{};
}

void DesktopHost::grantReward() {
    engine::HostCalls::getInstance()->callNative("AdManage", "setCoins");
}

void DesktopHost::update(float dt) {
    pages_.isOpening();  // reaps an opener that has ended
    if (overlay_) {
        overlayTime_ += dt;
        if (overlay_->kind() == HostOverlay::Kind::Interstitial) {
            float left = options_.interstitialCloseDelay - overlayTime_;
            if (left > 0)
                overlay_->setCloseText(hostText(TextId::HostClose) + " (" +
                                           std::to_string(int(std::ceil(left))) + ")",
                                       false);
            else if (!overlay_->isCloseEnabled())
                overlay_->setCloseText(hostText(TextId::HostClose), true);
        } else if (overlay_->kind() == HostOverlay::Kind::Rewarded) {
            float left = options_.rewardedSeconds - overlayTime_;
            if (left <= 0) {
                finishOverlay(true);
            } else {
                int s = int(std::ceil(left));
                overlay_->setStatus(formatText(hostText(TextId::HostRewardIn).c_str(), s));
            }
        }
    }
    attachToRunningScene();
}

bool DesktopHost::isLive() const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (overlay_) return true;
    if (bannerWanted_ != bool(banner_)) return true;
    return banner_ && scene && banner_->getParent() != scene;
}

void DesktopHost::attachToRunningScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (bannerWanted_ && !banner_ && scene) banner_ = BannerStrip::create();
    if (!bannerWanted_ && banner_) {
        banner_->removeFromParent();
        banner_ = nullptr;
    }
    // The overlays follow the running scene when it is replaced.
    auto place = [scene](engine::Node* n, int z) {
        if (!n || !scene || n->getParent() == scene) return;
        if (n->getParent()) n->getParent()->removeChild(n, false);
        scene->addChild(n, z);
    };
    place(banner_.get(), kBannerZ);
    place(overlay_.get(), kOverlayZ);
}

}  // namespace host
