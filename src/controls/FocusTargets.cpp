#include "controls/FocusTargets.h"

#include <algorithm>
#include <string>

#include "board/GameScene.h"
#include "controls/KeyControls.h"
#include "host/HostOverlay.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/ScrollView.h"
#include "model/GameModel.h"
#include "screen/ButtonRole.h"
#include "ui/LevelScene.h"
#include "ui/LevelSprite.h"
#include "ui/PopLayer.h"

using namespace engine;

namespace controls {

namespace {

constexpr int kStart = 10;

bool inside(const Node* n, const Node* ancestor) {
    for (; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// The role of the button a screen (or its open panel) starts on.
ButtonRole startRole(Scene* scene, Node* panel) {
    GameModel* model = GameModel::shareModel();
    const std::string name = panel ? panel->className() : scene->className();
    if (auto* pop = dynamic_cast<PopLayer*>(panel))
        return pop->popType == PopLayer::kQuestion && !pop->isRetry ? ButtonRole::Yes : ButtonRole::No;
    if (name == "PauseLayer") return ButtonRole::Resume;
    if (name == "WinLayer") return model->levelStars != 0 ? ButtonRole::Next : ButtonRole::Replay;
    if (name == "OverScene") return ButtonRole::Replay;
    if (name == "MenuScene") return ButtonRole::Play;
    return ButtonRole::None;
}

// Scrolls the level selection so that the tile's row is in its window.
void revealTile(ScrollView* view, LevelSprite* tile) {
    const float pitch = tile->getContentSize().height + 84;
    const float y = tile->getPositionY() + view->getContentOffset().y;  // in the window
    const float window = view->getViewSize().height;
    float offset = view->getContentOffset().y;
    if (y + pitch / 2 > window) offset -= y + pitch / 2 - window;
    else if (y - pitch / 2 < 0) offset -= y - pitch / 2;
    const float lo = view->minContainerOffset().y, hi = view->maxContainerOffset().y;
    offset = std::min(std::max(offset, lo), hi);
    if (offset != view->getContentOffset().y) view->setContentOffset(Vec2(0, offset));
}

void addLevelTiles(LevelScene* scene, std::vector<FocusTarget>& out) {
    if (!scene->scrollView) return;
    const int highest = GameModel::shareModel()->level;
    for (LevelSprite* tile : scene->levelTiles) {
        if (!tile || !tile->getSpriteFrame()) continue;  // a tile without its image takes no taps
        FocusTarget t;
        t.node = tile;
        Rect box = tile->getBoundingBox();
        t.box = tile->getParent()->nodeToWorldTransform().applyToRect(box);
        t.name = tile->isLocked() ? "level2.png" : "level1.png";
        t.start = tile->levelIndex == highest ? kStart : 0;
        t.round = false;
        ScrollView* view = scene->scrollView;
        Ptr<LevelSprite> keep(tile);
        t.reveal = [view, keep] { revealTile(view, keep.get()); };
        out.push_back(std::move(t));
    }
}

// The board's cells while it takes taps; the focus starts on the bottom left.
void addCells(GameScene* scene, std::vector<FocusTarget>& out) {
    if (!scene->touchListener || !scene->touchListener->isEnabled() || scene->starSize <= 0) return;
    const float side = scene->starSize;
    const AffineTransform toWorld = scene->nodeToWorldTransform();
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col) {
            FocusTarget t;
            t.node = scene;
            Vec2 c = toWorld.apply(scene->cellPosition(row, col));
            t.box = Rect(c.x - side / 2, c.y - side / 2, side, side);
            t.row = row;
            t.col = col;
            t.start = row == 0 && col == 0 ? kStart : 0;
            out.push_back(std::move(t));
        }
}

}  // namespace

std::vector<FocusTarget> focusTargets(Scene* scene) {
    std::vector<FocusTarget> out = FocusRing::menuItemTargets(scene);
    if (!scene) return out;
    Node* panel = openPanel(scene);
    if (auto* advert = dynamic_cast<host::HostOverlay*>(panel)) {  // only its close button
        out.clear();
        FocusTarget t;
        t.node = advert;
        const Rect r = advert->closeRect();
        t.box = advert->nodeToWorldTransform().applyToRect(r);
        t.name = "close";
        t.start = kStart;
        t.round = false;
        out.push_back(std::move(t));
        return out;
    }
    if (panel)  // a panel or dialog keeps the focus to itself
        out.erase(std::remove_if(out.begin(), out.end(),
                                 [&](const FocusTarget& t) { return !inside(t.node.get(), panel); }),
                  out.end());
    else if (auto* levels = dynamic_cast<LevelScene*>(scene))
        addLevelTiles(levels, out);
    else if (auto* play = dynamic_cast<GameScene*>(scene))
        addCells(play, out);
    const ButtonRole start = startRole(scene, panel);
    if (start == ButtonRole::None) return out;
    for (FocusTarget& t : out)
        if (auto* item = dynamic_cast<MenuItem*>(t.node.get()); item && roleOf(*item) == start) t.start = kStart;
    return out;
}

}  // namespace controls
