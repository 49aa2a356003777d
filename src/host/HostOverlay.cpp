#include "host/HostOverlay.h"

#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/Device.h"
#include "screen/Languages.h"
#include "screen/Settings.h"

namespace host {

namespace {

engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, float x, float y,
                        const engine::Color4B& colour = {255, 255, 255, 255}) {
    engine::Label* l = engine::Label::createWithTTF(text, settings::kFontFile, size,
                                                    engine::TextHAlignment::CENTER);
    if (!l) return nullptr;  // no font: the message is out, the overlay still works
    l->setPosition(x, y);
    l->setTextColor(colour);
    parent->addChild(l);
    return l;
}

engine::LayerColor* addRect(engine::Node* parent, const engine::Color4B& colour, const engine::Rect& r) {
    engine::LayerColor* c = engine::LayerColor::create(colour, r.size.width, r.size.height);
    c->setPosition(r.origin);
    parent->addChild(c);
    return c;
}

// Takes every touch; `inside` tells whether a touch ended on the given area.
void swallowAllTouches(engine::Node* node, std::function<void(const engine::Vec2&)> ended) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [ended](engine::Touch* t, engine::Event*) {
        if (ended) ended(t->getLocation());
    };
    engine::Director::getInstance()->getTouchDispatcher()->addListenerWithSceneGraphPriority(listener,
                                                                                            node);
}

}  // namespace

int hostLanguage() { return languageOfDevice(engine::getCurrentLanguage()); }

std::string hostText(TextId id) { return textIn(hostLanguage(), id); }

BannerStrip* BannerStrip::create() { return engine::initAutoreleased(new BannerStrip()); }

bool BannerStrip::init() {
    if (!Layer::init()) return false;
    const engine::Size vis = engine::Director::getInstance()->getVisibleSize();
    setContentSize({vis.width, kHeight});
    addRect(this, {40, 44, 60, 235}, {0, 0, vis.width, kHeight});
    addRect(this, {250, 200, 60, 255}, {0, kHeight - 4, vis.width, 4});
    addLabel(this, hostText(TextId::HostBanner), 34,
             vis.width / 2, kHeight / 2, {220, 220, 230, 255});
    // A tap on the banner stays on the banner, as it would on a real one.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch* t, engine::Event*) {
        return t->getLocation().y <= kHeight;
    };
    engine::Director::getInstance()->getTouchDispatcher()->addListenerWithSceneGraphPriority(listener,
                                                                                            this);
    return true;
}

HostOverlay* HostOverlay::create(Kind kind, std::function<void()> onClose, std::vector<Section> sections) {
    auto* o = new HostOverlay();
    o->kind_ = kind;
    o->onClose_ = std::move(onClose);
    o->sections_ = std::move(sections);
    return engine::initAutoreleased(o);
}

bool HostOverlay::init() {
    if (!Layer::init()) return false;
    const engine::Size vis = engine::Director::getInstance()->getVisibleSize();
    const float w = vis.width, h = vis.height;
    setContentSize(vis);

    addRect(this, {8, 10, 30, 240}, {0, 0, w, h});
    TextId title = TextId::HostAdvert;
    if (kind_ == Kind::Rewarded) title = TextId::HostRewarded;
    if (kind_ == Kind::Leaderboard) title = TextId::HostLeaderboard;
    addLabel(this, hostText(title), 64, w / 2, h - 160);

    if (kind_ == Kind::Leaderboard) {
        buildLeaderboard(w, h - 260);
    } else {
        // The advert's placeholder picture.
        addRect(this, {60, 70, 120, 255}, {100, h / 2 - 300, w - 200, 600});
        addLabel(this, hostText(TextId::HostPlaceholder), 48, w / 2, h / 2 + 40,
                 {200, 205, 255, 255});
        if (kind_ == Kind::Rewarded) {
            statusLabel_ = addLabel(this, "", 44, w / 2, h / 2 - 60, {255, 230, 120, 255});
            addLabel(this, hostText(TextId::HostEarlyClose), 34, w / 2,
                     h / 2 - 360, {170, 170, 190, 255});
        }
    }

    closeRect_ = engine::Rect(w / 2 - 170, 150, 340, 110);
    closeButton_ = addRect(this, {90, 90, 110, 255}, closeRect_);
    closeLabel_ = addLabel(this, "", 44, w / 2, closeRect_.midY());
    setCloseText(hostText(TextId::HostClose), true);

    swallowAllTouches(this, [this](const engine::Vec2& p) {
        if (closeEnabled_ && closeRect_.containsPoint(p) && onClose_) onClose_();
    });
    return true;
}

void HostOverlay::buildLeaderboard(float width, float top) {
    // Two columns of two sections: one section per mode.
    const float colWidth = width / 2;
    const float sectionHeight = 480;
    for (size_t i = 0; i < sections_.size(); ++i) {
        const float cx = colWidth * float(i % 2) + colWidth / 2;
        const float y = top - sectionHeight * float(i / 2);
        addLabel(this, sections_[i].title, 44, cx, y - 30, {255, 220, 90, 255});
        const auto& scores = sections_[i].scores;
        if (scores.empty())
            addLabel(this, hostText(TextId::HostNoScores), 36, cx, y - 100, {170, 170, 190, 255});
        // Ranks right-aligned, scores left-aligned, so the column reads straight.
        for (size_t k = 0; k < scores.size(); ++k) {
            const float rowY = y - 100 - 40 * float(k);
            if (auto* rank = addLabel(this, std::to_string(k + 1) + ".", 36, cx - 50, rowY, {200, 200, 215, 255}))
                rank->setAnchorPoint({1, 0.5f});
            if (auto* score = addLabel(this, std::to_string(scores[k]), 36, cx - 30, rowY))
                score->setAnchorPoint({0, 0.5f});
        }
    }
}

void HostOverlay::setCloseText(const std::string& text, bool enabled) {
    closeEnabled_ = enabled;
    if (closeLabel_) {
        closeLabel_->setString(text);
        closeLabel_->setOpacity(enabled ? 255 : 120);
    }
    if (closeButton_) closeButton_->setOpacity(enabled ? 255 : 110);
}

void HostOverlay::setStatus(const std::string& text) {
    if (statusLabel_) statusLabel_->setString(text);
}

}  // namespace host
