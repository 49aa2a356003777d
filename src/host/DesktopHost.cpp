#include "host/DesktopHost.h"

#include <cmath>
#include <set>

#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "screen/ModeTable.h"
#include "screen/Settings.h"

namespace host {


DesktopHost::DesktopHost(Options options)
    : options_(std::move(options)), leaderboard_(options_.dataDir), pages_(options_.opener, options_.pageClock) {
    leaderboard_.holdOneTotal(settings::kBoardAdventure);  // the stars won so far, uploaded after every win
    // The boards of the modes; others in the file are kept only up to a bound.
    if (!modeRows().empty()) {
        std::set<std::string> shown;
        for (const ModeRow& row : modeRows()) shown.insert(row.leaderboard);
        leaderboard_.setKnownBoards(std::move(shown));
    }
}

DesktopHost::~DesktopHost() {
    // Nodes go with the scene graph; the openers are left to finish alone.
    if (banner_) banner_->removeFromParent();
    if (overlay_) overlay_->removeFromParent();
}

std::vector<std::pair<std::string, std::string>> DesktopHost::boardSections() {
    // The modes under the names the main menu gives them, in its order.
    std::vector<std::pair<std::string, std::string>> sections;
    for (const ModeRow& row : modeRows()) sections.emplace_back(row.leaderboard, modeBoardName(row, hostLanguage()));
    return sections;
}

bool DesktopHost::simulatesAllAds() const { return options_.adsOn && !options_.adsOff; }

void DesktopHost::showBanner() {
    bannerWanted_ = simulatesAllAds();
    attachToRunningScene();
}

void DesktopHost::hideBanner() {
    bannerWanted_ = false;
    attachToRunningScene();
}

void DesktopHost::showInterstitial() {
    // Without an advert network the interstitial is over as soon as it is asked for.
    if (simulatesAllAds()) showOverlay(HostOverlay::Kind::Interstitial);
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
    if (!overlay_) return;
    // A full-window advert takes the game's place, as on a phone.
    if (kind != HostOverlay::Kind::Leaderboard) {
        interrupted_ = true;
        hostEvents::interrupt();
    }
    if (kind == HostOverlay::Kind::Interstitial) startCountdown(options_.interstitialCloseDelay);
    if (kind == HostOverlay::Kind::Rewarded) startCountdown(options_.rewardedSeconds);
    update(0);
}

void DesktopHost::startCountdown(float seconds) {
    secondsLeft_ = seconds > 0 ? int(std::ceil(seconds)) : 0;
    showSecondsLeft();
    if (secondsLeft_ == 0) return;
    // A timer of the overlay's, due each time the whole seconds shown change:
    // in between the window sleeps, as over any still screen.
    const float first = seconds - float(secondsLeft_ - 1);
    overlay_->schedule("countdown", [this](float) {
        --secondsLeft_;
        showSecondsLeft();
    }, 1, secondsLeft_, first);
}

void DesktopHost::showSecondsLeft() {
    if (overlay_->kind() == HostOverlay::Kind::Interstitial) {
        if (secondsLeft_ > 0)
            overlay_->setCloseText(hostText(TextId::HostClose) + " (" + std::to_string(secondsLeft_) + ")", false);
        else
            overlay_->setCloseText(hostText(TextId::HostClose), true);
    } else if (overlay_->kind() == HostOverlay::Kind::Rewarded && secondsLeft_ > 0) {
        overlay_->setStatus(formatText(hostText(TextId::HostRewardIn).c_str(), secondsLeft_));
    }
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

void DesktopHost::update(float) {  // the adverts count down on the Director's timers
    pages_.isOpening();  // reaps an opener that has ended
    // A rewarded advert whose countdown has run out (outside its timer, which
    // closing the overlay would remove while it runs).
    if (overlay_ && overlay_->kind() == HostOverlay::Kind::Rewarded && secondsLeft_ == 0) finishOverlay(true);
    attachToRunningScene();
}

bool DesktopHost::isLive() const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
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
