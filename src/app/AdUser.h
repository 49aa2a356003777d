// Forwards the game's requests for adverts, leaderboards and web pages to
// the host app, and receives the host's coin credit.
#pragma once

class AdUser {
public:
    static AdUser* sharedUser();

    void showBannerAd();
    void hideBannerAd();
    void showIntersAd();
    void showRewardedAd();
    void openURL(const char* url);
    void showLeaderboard();
    void upLoadScore(int score, const char* boardId);
    // Spends n coins through GameScene::updateCoins (negative credits).
    void setCoins(int n);

    // Registers the native `AdManage.setCoins` with the host (at launch).
    static void registerNatives();

private:
    AdUser() = default;
};

// The host classes the calls go to.
constexpr const char* kAdClass = "AdManage";
constexpr const char* kActivityClass = "org/lumora/game/AppActivity";
