#include "host/DesktopHost.h"

#include <cmath>

#include "app/Settings.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "modes/ModeTable.h"

namespace host {


DesktopHost::DesktopHost(Options options)
    : options_(std::move(options)), leaderboard_(options_.dataDir), pages_(options_.opener, options_.pageClock) {}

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

void DesktopHost::showBanner() {
    bannerWanted_ = !options_.adsOff;
    attachToRunningScene();
}

void DesktopHost::hideBanner() {
    bannerWanted_ = false;
    attachToRunningScene();
}

void DesktopHost::showInterstitial() {
    if (!options_.adsOff) showOverlay(HostOverlay::Kind::Interstitial);
}

void DesktopHost::showRewarded() {
    if (options_.adsOff) grantReward();
    else showOverlay(HostOverlay::Kind::Rewarded);
}

void DesktopHost::uploadScore(int score, const std::string& leaderboardId) {
    if (!leaderboardId.empty()) leaderboard_.submit(leaderboardId, score);
    else if (engine::firstTime("host.upLoadScore.args"))
        engine::logMessage("upLoadScore needs a leaderboard id; dropped");
}

void DesktopHost::showLeaderboard() { showOverlay(HostOverlay::Kind::Leaderboard); }

void DesktopHost::openPage(const std::string& url) {
    std::string error;
    if (pages_.open(url, error) == PageOpener::Result::Refused) engine::logMessage(error);
}

void DesktopHost::callStaticVoidMethod(const engine::HostCall& call) {
    // The game reaches this host through its services; a raw static call
    // names nothing it answers.
    if (engine::firstTime("host.unknown." + call.className + "." + call.method))
        engine::logMessage("the desktop host has no " + call.className + "." + call.method + "; dropped");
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
    // A full-window advert takes the game's place, as on a phone.
    if (kind != HostOverlay::Kind::Leaderboard) {
        interrupted_ = true;
        hostEvents::interrupt();
    }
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
    if (interrupted_) {
        interrupted_ = false;
        hostEvents::resume();
    }
    if (rewarded) grantReward();
}

void DesktopHost::grantReward() {
    hostEvents::coinsCredited();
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
