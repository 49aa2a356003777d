// What a player can see and touch, for the automation mode's taps and dump:
// a node is shown when it and all its ancestors are visible, its drawn
// opacity is above 0, and its centre lies on the visible screen and is not
// clipped away by an ancestor (a scroll view's window).
#pragma once

#include <string>

namespace engine { class Harness; class Label; class MenuItem; class Node; }

namespace automation {

// The opacity the node is drawn with (0..1): its own times what its
// ancestors cascade to it.
float drawnOpacity(const engine::Node* n);
bool isShown(const engine::Harness& h, const engine::Node* n);

// A shown menu item in its menu (not an item inside another item).
bool isShownItem(const engine::Harness& h, const engine::Node* n);
// The item takes touches: it and its menu are enabled.
bool isItemEnabled(const engine::MenuItem* item);

// The first shown, enabled menu item whose normal frame is `frame`, or null.
engine::MenuItem* findShownItem(const engine::Harness& h, const std::string& frame);
// The first shown label whose whole text is `text`, or null.
engine::Label* findShownLabel(const engine::Harness& h, const std::string& text);

}  // namespace automation
