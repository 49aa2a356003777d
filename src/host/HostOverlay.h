// What the desktop host draws over the game: the advert banner strip at the
// bottom, and the full-window overlays (interstitial and rewarded adverts,
// the leaderboards) that take every touch while they are open.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/nodes/Label.h"
#include "screen/GameText.h"

namespace host {

// Above everything a scene draws.
constexpr int kBannerZ = 1 << 20;
constexpr int kOverlayZ = kBannerZ + 1;

// A text of the host's screens in the device's language: English, or Chinese.
std::string hostText(TextId id);
// The language of the host's own screens: the device's (2 Chinese, 1 English).
int hostLanguage();

class BannerStrip : public engine::Layer {
public:
    static BannerStrip* create();
    bool init() override;
    static constexpr float kHeight = 100;
    std::string className() const override { return "BannerStrip"; }

protected:
    BannerStrip() = default;
};

class HostOverlay : public engine::Layer {
public:
    enum class Kind { Interstitial, Rewarded, Leaderboard };
    struct Section {
        std::string title;
        std::vector<int> scores;
    };
    // `onClose` runs when the player taps the enabled close button.
    static HostOverlay* create(Kind kind, std::function<void()> onClose,
                               std::vector<Section> sections = {});
    bool init() override;

    Kind kind() const { return kind_; }
    // The close button: its label and whether it reacts.
    void setCloseText(const std::string& text, bool enabled);
    bool isCloseEnabled() const { return closeEnabled_; }
    engine::Rect closeRect() const { return closeRect_; }
    // A line under the title (the rewarded advert's countdown).
    void setStatus(const std::string& text);
    std::string className() const override { return "HostOverlay"; }

protected:
    HostOverlay() = default;
    void buildLeaderboard(float width, float top);

    Kind kind_ = Kind::Interstitial;
    std::function<void()> onClose_;
    std::vector<Section> sections_;
    engine::Label* closeLabel_ = nullptr;
    engine::Label* statusLabel_ = nullptr;
    engine::LayerColor* closeButton_ = nullptr;
    engine::Rect closeRect_;
    bool closeEnabled_ = false;
};

}  // namespace host
