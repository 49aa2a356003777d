// The board's bar of buttons, one row each: the pause button on the left,
// the items right to left from the right edge (paint, bomb, undo) and the
// store in the top right corner. A row is the button's art, its key role,
// where it stands and what a tap on it does; the price and the rule of an
// item are the play core's.
#pragma once

#include <span>

#include "engine/nodes/Menu.h"
#include "screen/ButtonRole.h"

class GameScene;

struct BarButton {
    ButtonRole role = ButtonRole::None;
    const char* frames = nullptr;  // stem of the "_n.png" / "_c.png" frames
    enum class Place { Left, Right, Corner } place = Place::Right;
    // Left and Right: the centre's distance from that edge, in widths of the
    // pause button, in the row of the bar. Corner: the top right corner.
    float slot = 0;
    float scale = 1, padScale = 1;  // phone and tablet
    void (GameScene::*tap)(engine::Ref* sender) = nullptr;
    bool startsOff = false;  // shown faded and off until it can be used (undo)
};

// The rows in the menu's order.
std::span<const BarButton> barButtons();

// The bar's menu for `scene`, its row at height `rowY`: every button whose
// frames exist, placed, scaled and given its role.
engine::Menu* buildItemBar(GameScene& scene, float rowY, bool pad);

// The button of `role` in the bar, or null.
engine::MenuItemSprite* barButton(engine::Menu* bar, ButtonRole role);
